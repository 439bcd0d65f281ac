#pragma once
// Measured points, their approximation by six model families and their interpolation.
// All arithmetic is extended precision; a division by zero, an invalid operation or an overflow is an
// EMathError (common/Errors.h), never an infinity or NaN in a result.
#include "approx/ZeltaVectors.h"

#include <array>
#include <string>
#include <vector>

namespace zc {

struct TzmPoint {
    long double X = 0, Y = 0;
};

// An ordered list of points; it keeps the order they were added in and is never sorted. Equal X
// values are allowed. A coordinate that is not finite is refused (EMathError); an index outside the
// list is an EZeltaError.
class TzmPoints {
public:
    void AddPoint(long double x, long double y);
    void InsertPoint(int index, long double x, long double y); // index 0..Count()
    long double PointX(int i) const;
    long double PointY(int i) const;
    void SetPointX(int i, long double v);
    void SetPointY(int i, long double v);
    int Count() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

private:
    void CheckIndex(int i) const;
    std::vector<TzmPoint> points_;
};

// The power of the approximation models: exponent 0 gives 1, base 0 with a positive exponent 0, an
// integral exponent is applied by multiplication (negative bases allowed), any other is
// e^(exponent·ln base).
long double ZmPower(long double base, long double exponent);

// One fitted family: coefficients, correlation index, condition number (family 1) and the shift of X.
struct TzmModel {
    long double A0 = 0, A1 = 0, A2 = 0, R = 0, Turing = 0, X0 = 0;
};

// The model families, numbered as in Models.
enum : int { zmPolinom = 1, zmLinear, zmGiperb, zmStepen, zmPokaz, zmExpon };

// Fits the points with the families
//   1 Polinom Y = A0 + A1·X + A2·X²     2 Linear Y = A0 + A1·X       3 Giperb Y = A0 + A1/X
//   4 Stepen  Y = A0·(X − X0)^A1        5 Pokaz  Y = 10^(A0 + A1·X)   6 Expon  Y = A0·e^(A1·(X − X0))
// and picks the one with the greatest correlation index R. A fit returns false with the reason in
// LastError (code page 1251); families 3 to 6 write a 1e-320 substitute for a zero coordinate back
// into the points. An arithmetic fault a fit does not account for reaches the caller as EMathError.
class TzmApproxer : public TzmPoints {
public:
    bool ShiftX = false;  // families 4 and 6 measure X from the smallest X
    int CurrentModel = 0; // the family last fitted or evaluated
    std::string LastError;
    std::array<TzmModel, 7> Models{}; // 1..6 used

    long double ShiftedX(int i) const; // PointX(i) − the X0 of CurrentModel
    void ComputeShift(int m);

    bool FitPolinom();
    bool FitLinear();
    bool FitGiperb();
    bool FitStepen();
    bool FitPokaz();
    bool FitExpon();
    bool Fit(int family); // 1..6; any other number: false, LastError unchanged

    // Bit m of `allowed` (1 << m) admits family m. False when no family could be fitted.
    bool FindBestModel(unsigned allowed, int& best);
    bool FindBest(int& best);

    long double Evaluate(int m, long double x);
    // The X at which family m takes the value y; 0 with errorText set when it has none (family 1
    // always gives 0 without an error).
    long double SolveX(int m, long double y, std::string& errorText);

private:
    long double X0Of(int m) const;
    bool StoreR(int m, bool clamp, const char* equalYKey);
    bool Fail(const char* key);
};

// Interpolation of points given in ascending X (not sorted here): piecewise linear, natural cubic
// spline, or a smooth chain of cubic Bézier segments.
class TzmInterpoler : public TzmPoints {
public:
    long double Tolerance = 1e-5L; // how near in X the curve must come to the requested X
    int Method = 0;                // 0 none, 1 linear, 2 natural cubic spline, 3 smooth curve

    // Call after the last point is added: fewer than two points give method 0, two points method 1
    // whatever was asked. Returns the method in force.
    int Prepare(int method);
    long double Interpolate(long double x) const;

private:
    void PrepareSpline();
    void PrepareCurve();
    long double Linear(long double x) const;
    long double Spline(long double x) const;
    long double Curve(long double x) const;

    std::vector<long double> sa_, sb_, sc_, sd_; // spline, one per point
    std::vector<TzmVector> ca_, cb_, cc_;        // curve in power form, one per segment
    std::vector<TzmVector> p1_, p2_;             // curve control points, one per segment
};

} // namespace zc
