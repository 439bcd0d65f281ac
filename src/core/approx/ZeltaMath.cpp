#include "approx/ZeltaMath.h"

#include "approx/ZeltaChecked.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

namespace zc {

using namespace zm;

namespace {

// Below this magnitude a coefficient counts as zero when solving for X.
constexpr long double kTiny = 1e-300L;
// Stands for a zero coordinate where a logarithm or a reciprocal of it is taken.
constexpr long double kZeroSubstitute = 1e-320L;
// Correlation indexes this close (relative) are equal when choosing the family: Pokaz and Expon
// describe the same curve and differ only by rounding.
constexpr long double kSameR = 1e-12L;
// Rows of a normal matrix this close to proportional (relative) make it singular.
constexpr long double kProportional = 16 * LDBL_EPSILON;

const char* const kPowerOp = "Power";

// base^e for an integral e ≠ 0, by squaring and multiplying; a negative e takes the reciprocal of
// the positive power, so an intermediate overflow is an overflow even where the result would be tiny.
long double IntegralPower(long double base, long double e) {
    const long double magnitude = std::fabs(e);
    if (magnitude >= 0x1p64L) {
        // Such exponents are even: only the size of the base matters.
        if (base == 0) throw EZeroDivide(ZeroDivideText(), kPowerOp);
        const long double p = e * std::log(std::fabs(base));
        return p < 0 ? std::exp(p) : Exp(p, kPowerOp);
    }
    auto n = static_cast<std::uint64_t>(magnitude);
    long double result = 1, x = base;
    for (;;) {
        if (n & 1u) result = Fin(result * x, kPowerOp);
        n >>= 1;
        if (n == 0) break;
        x = Fin(x * x, kPowerOp);
    }
    return e < 0 ? Div(1, result, kPowerOp) : result;
}

template <std::size_t N> using TMatrix = std::array<std::array<long double, N>, N>;

template <std::size_t N> TMatrix<N> Transposed(const TMatrix<N>& m) {
    TMatrix<N> t{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j) t[i][j] = m[j][i];
    return t;
}

// A zero row, or two rows proportional up to rounding. Rows are compared by their cross products,
// each row first divided by its largest element so that nothing overflows.
template <std::size_t N> bool HasDependentRows(const TMatrix<N>& m) {
    std::array<long double, N> scale{};
    for (std::size_t r = 0; r < N; ++r) {
        for (long double v : m[r]) scale[r] = std::max(scale[r], std::fabs(v));
        if (scale[r] == 0) return true;
    }
    for (std::size_t a = 0; a < N; ++a)
        for (std::size_t b = a + 1; b < N; ++b) {
            bool proportional = true;
            for (std::size_t i = 0; i < N && proportional; ++i)
                for (std::size_t j = i + 1; j < N && proportional; ++j) {
                    const long double p = (m[a][i] / scale[a]) * (m[b][j] / scale[b]);
                    const long double q = (m[a][j] / scale[a]) * (m[b][i] / scale[b]);
                    proportional = std::fabs(p - q) <= kProportional * (std::fabs(p) + std::fabs(q));
                }
            if (proportional) return true;
        }
    return false;
}

// The determinant by Gaussian elimination; rows are exchanged only for an exactly zero pivot.
template <std::size_t N> long double Determinant(TMatrix<N> m, const char* op) {
    if (HasDependentRows(m) || HasDependentRows(Transposed(m))) return 0;
    bool negative = false;
    for (std::size_t k = 0; k < N; ++k) {
        if (m[k][k] == 0) {
            std::size_t r = k + 1;
            while (r < N && m[r][k] == 0) ++r;
            if (r == N) return 0;
            std::swap(m[k], m[r]);
            negative = !negative;
        }
        for (std::size_t r = k + 1; r < N; ++r) {
            const long double f = Div(m[r][k], m[k][k], op);
            m[r][k] = 0;
            for (std::size_t c = k + 1; c < N; ++c) m[r][c] = Fin(m[r][c] - Fin(f * m[k][c], op), op);
        }
    }
    long double det = m[0][0];
    for (std::size_t k = 1; k < N; ++k) det = Fin(det * m[k][k], op);
    return negative ? -det : det;
}

// The Frobenius norm. Scaling by a power of two keeps every rounding of the plain sum of squares
// and lets matrices of huge elements through without overflow.
long double FrobeniusNorm(const TMatrix<3>& m) {
    long double largest = 0;
    for (const auto& row : m)
        for (long double v : row) largest = std::max(largest, std::fabs(v));
    if (largest == 0) return 0;
    int e = 0;
    std::frexp(largest, &e);
    long double sum = 0;
    for (const auto& row : m)
        for (long double v : row) {
            const long double s = std::ldexp(v, -e);
            sum += s * s;
        }
    return std::ldexp(std::sqrt(sum), e);
}

// At least three different X values: otherwise the normal matrix of the parabola is singular.
bool HasThreeDistinctX(const TzmPoints& pts) {
    const int n = pts.Count();
    int distinct = 0;
    long double first = 0, second = 0;
    for (int i = 0; i < n && distinct < 3; ++i) {
        const long double x = pts.PointX(i);
        if (distinct == 0) {
            first = x;
            distinct = 1;
        } else if (x != first && (distinct == 1 || x != second)) {
            second = x;
            ++distinct;
        }
    }
    return distinct >= 3;
}

// A straight line v = a + b·u by least squares. The sums are taken about the means of u and v (a
// second pass over the values), so a u far from zero - years, depths in metres, pressures in pascals -
// keeps its precision: the sums of raw squares would cancel all of it away.
struct TLineSums {
    std::vector<long double> U, V;
    long double MeanU = 0, MeanV = 0, Suu = 0, Suv = 0;
    bool SameU = true; // every u equal: no slope can be fitted

    void Add(long double u, long double v) {
        if (!U.empty() && u != U.front()) SameU = false;
        U.push_back(u);
        V.push_back(v);
    }

    // The means and the centred sums; an overflow is an arithmetic fault of the fit.
    void Centre(const char* op) {
        const long double n = static_cast<long double>(U.size());
        long double su = 0, sv = 0;
        for (std::size_t i = 0; i < U.size(); ++i) {
            su = Fin(su + U[i], op);
            sv = Fin(sv + V[i], op);
        }
        MeanU = su / n;
        MeanV = sv / n;
        for (std::size_t i = 0; i < U.size(); ++i) {
            const long double du = Fin(U[i] - MeanU, op);
            const long double dv = Fin(V[i] - MeanV, op);
            Suu = Fin(Suu + Fin(du * du, op), op);
            Suv = Fin(Suv + Fin(du * dv, op), op);
        }
    }

    // The slope b and the intercept a = v̄ − b·ū; false when the u give no slope.
    bool Solve(long double& a, long double& b, const char* op) const {
        if (SameU || Suu == 0) return false;
        b = Div(Suv, Suu, op);
        a = Fin(MeanV - Fin(b * MeanU, op), op);
        return true;
    }
};

} // namespace

// ---- Points ----------------------------------------------------------------------------------------

void TzmPoints::CheckIndex(int i) const {
    if (i < 0 || i >= Count()) throw EZeltaError(Ru("Индекс списка вне границ (") + std::to_string(i) + ")");
}

void TzmPoints::AddPoint(long double x, long double y) {
    points_.push_back({Fin(x, "AddPoint"), Fin(y, "AddPoint")});
}

void TzmPoints::InsertPoint(int index, long double x, long double y) {
    if (index != Count()) CheckIndex(index);
    const TzmPoint p{Fin(x, "InsertPoint"), Fin(y, "InsertPoint")};
    points_.insert(points_.begin() + index, p);
}

long double TzmPoints::PointX(int i) const {
    CheckIndex(i);
    return points_[static_cast<std::size_t>(i)].X;
}

long double TzmPoints::PointY(int i) const {
    CheckIndex(i);
    return points_[static_cast<std::size_t>(i)].Y;
}

void TzmPoints::SetPointX(int i, long double v) {
    CheckIndex(i);
    points_[static_cast<std::size_t>(i)].X = Fin(v, "SetPointX");
}

void TzmPoints::SetPointY(int i, long double v) {
    CheckIndex(i);
    points_[static_cast<std::size_t>(i)].Y = Fin(v, "SetPointY");
}

// ---- Power -----------------------------------------------------------------------------------------

long double ZmPower(long double base, long double exponent) {
    Fin(base, kPowerOp);
    Fin(exponent, kPowerOp);
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (exponent == std::trunc(exponent)) return IntegralPower(base, exponent);
    return Exp(Fin(exponent * Ln(base, kPowerOp), kPowerOp), kPowerOp);
}

// ---- Approximation ---------------------------------------------------------------------------------

long double TzmApproxer::X0Of(int m) const {
    return m >= 0 && m < static_cast<int>(Models.size()) ? Models[static_cast<std::size_t>(m)].X0 : 0;
}

long double TzmApproxer::ShiftedX(int i) const {
    return Fin(PointX(i) - X0Of(CurrentModel), "ShiftedX");
}

void TzmApproxer::ComputeShift(int m) {
    if (m < 0 || m >= static_cast<int>(Models.size())) return;
    long double x0 = 0;
    if (ShiftX && Count() > 0) {
        x0 = PointX(0);
        for (int i = 1; i < Count(); ++i) x0 = std::min(x0, PointX(i));
    }
    Models[static_cast<std::size_t>(m)].X0 = x0;
}

bool TzmApproxer::Fail(const char* key) {
    LastError = TextByKey(key);
    return false;
}

// R = √|1 − SSres/SStot| over the points. All Y equal (SStot = 0) fails with `equalYKey`, or gives
// R = 1 when there is none (a straight line through equal Y is exact). With `clamp` an R above 1,
// possible only for a fit worse than the mean, counts as 0.
bool TzmApproxer::StoreR(int m, bool clamp, const char* equalYKey) {
    const char* op = "R";
    const int count = Count();
    const long double n = count;
    long double sy = 0;
    for (int i = 0; i < count; ++i) sy = Fin(sy + PointY(i), op);
    const long double mean = sy / n;
    long double ssRes = 0, ssTot = 0;
    for (int i = 0; i < count; ++i) {
        const long double y = PointY(i);
        const long double res = Fin(y - Evaluate(m, PointX(i)), op);
        ssRes = Fin(ssRes + Fin(res * res, op), op);
        const long double dev = Fin(y - mean, op);
        ssTot = Fin(ssTot + Fin(dev * dev, op), op);
    }
    TzmModel& model = Models[static_cast<std::size_t>(m)];
    if (ssTot == 0) {
        if (equalYKey) return Fail(equalYKey);
        model.R = 1;
    } else {
        long double r = std::sqrt(std::fabs(Fin(1 - Div(ssRes, ssTot, op), op)));
        if (clamp && r > 1) r = 0;
        model.R = r;
    }
    LastError.clear();
    return true;
}

namespace {

// The adjugate of N and its determinant; false when N is singular.
bool Adjugate(const TMatrix<3>& normal, TMatrix<3>& adjugate, long double& det, const char* op) {
    det = Determinant<3>(normal, op);
    if (det == 0) return false;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            TMatrix<2> minor{};
            for (std::size_t r = 0, mr = 0; r < 3; ++r) {
                if (r == i) continue;
                for (std::size_t c = 0, mc = 0; c < 3; ++c)
                    if (c != j) minor[mr][mc++] = normal[r][c];
                ++mr;
            }
            long double cofactor = Determinant<2>(minor, op);
            if ((i + j) % 2 == 1) cofactor = -cofactor;
            adjugate[j][i] = cofactor;
        }
    return true;
}

// The normal matrix DᵀD of the design rows (1, u, u²). Its element (j, l) sums the products of design
// columns j and l; the products 1·u², u·u and u²·1 are the same rounded u², and u·u² the same as u²·u,
// so five sums give all nine elements exactly as nine would.
TMatrix<3> ParabolaNormalMatrix(const std::vector<long double>& u, const char* op) {
    long double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    for (long double x : u) {
        const long double x2 = Fin(x * x, op);
        s1 = Fin(s1 + x, op);
        s2 = Fin(s2 + x2, op);
        s3 = Fin(s3 + Fin(x * x2, op), op);
        s4 = Fin(s4 + Fin(x2 * x2, op), op);
    }
    return {{{static_cast<long double>(u.size()), s1, s2}, {s1, s2, s3}, {s2, s3, s4}}};
}

template <std::size_t N> TMatrix<N> Product(const TMatrix<N>& a, const TMatrix<N>& b, const char* op) {
    TMatrix<N> p{};
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j)
            for (std::size_t k = 0; k < N; ++k) p[i][j] = Fin(p[i][j] + Fin(a[i][k] * b[k][j], op), op);
    return p;
}

} // namespace

bool TzmApproxer::FitPolinom() {
    const char* op = "Polinom";
    const int count = Count();
    if (count < 3) return Fail("dzsPolinom_dlja_ra");
    if (!HasThreeDistinctX(*this)) return Fail("dzsPolinom_matrica");

    // The parabola is solved in u = X − X̄ and turned back into powers of X afterwards: the normal
    // equations in X itself lose every digit when X lies far from zero (years, depths, pressures).
    const auto n = static_cast<std::size_t>(count);
    long double sx = 0;
    for (int i = 0; i < count; ++i) sx = Fin(sx + PointX(i), op);
    const long double m = sx / static_cast<long double>(count);
    std::vector<long double> u(n), x(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = PointX(static_cast<int>(i));
        u[i] = Fin(x[i] - m, op);
    }
    TMatrix<3> adjugate{};
    long double det = 0;
    if (!Adjugate(ParabolaNormalMatrix(u, op), adjugate, det, op)) return Fail("dzsPolinom_matrica");

    // (b0, b1, b2) = N⁻¹·(Dᵀ·Y) in u, divided by the determinant last: the rounding of N⁻¹'s elements
    // is not multiplied by large Y.
    std::array<long double, 3> dy{};
    for (std::size_t i = 0; i < n; ++i) {
        const long double y = PointY(static_cast<int>(i));
        dy[0] = Fin(dy[0] + y, op);
        dy[1] = Fin(dy[1] + Fin(u[i] * y, op), op);
        dy[2] = Fin(dy[2] + Fin(Fin(u[i] * u[i], op) * y, op), op);
    }
    std::array<long double, 3> b{};
    TMatrix<3> inverse{};
    for (std::size_t k = 0; k < 3; ++k) {
        long double sum = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            sum = Fin(sum + Fin(adjugate[k][j] * dy[j], op), op);
            inverse[k][j] = Div(adjugate[k][j], det, op);
        }
        b[k] = Div(sum, det, op);
    }

    // b0 + b1·(X − m) + b2·(X − m)² in powers of X.
    TzmModel& model = Models[zmPolinom];
    const long double m2 = Fin(m * m, op);
    model.A2 = b[2];
    model.A1 = Fin(b[1] - Fin(2 * Fin(m * b[2], op), op), op);
    model.A0 = Fin(Fin(b[0] - Fin(m * b[1], op), op) + Fin(m2 * b[2], op), op);

    // The condition number is the one of the equations in X, as the data give them: with the row
    // (1, X, X²) = (1, u, u²)·T, N = Tᵀ·Nᵤ·T and N⁻¹ = T⁻¹·Nᵤ⁻¹·T⁻ᵀ, which keeps N⁻¹ accurate where the
    // adjugate of N itself would cancel its digits away.
    const TMatrix<3> tInverse{{{1, -m, m2}, {0, 1, Fin(-2 * m, op)}, {0, 0, 1}}};
    const TMatrix<3> normalInverse = Product<3>(Product<3>(tInverse, inverse, op), Transposed(tInverse), op);
    const TMatrix<3> normal = ParabolaNormalMatrix(x, op);
    const long double turing =
        Fin(Fin((1.0L / 3) * FrobeniusNorm(normal), op) * FrobeniusNorm(normalInverse), op);
    model.Turing = std::floor(Fin(10 * turing + 0.5L, op)) / 10;
    return StoreR(zmPolinom, false, "dzsPolinom_dannie_");
}

bool TzmApproxer::FitLinear() {
    const char* op = "Linear";
    const int count = Count();
    if (count < 2) return Fail("dzsLinear_dlja_ras");
    TLineSums s;
    for (int i = 0; i < count; ++i) s.Add(PointX(i), PointY(i));
    s.Centre(op);
    TzmModel& model = Models[zmLinear];
    long double a0 = 0, a1 = 0;
    if (!s.Solve(a0, a1, op)) return Fail("dzsLinear_dannie_X");
    model.A0 = a0;
    model.A1 = a1;
    return StoreR(zmLinear, false, nullptr);
}

bool TzmApproxer::FitGiperb() {
    const char* op = "Giperb";
    const int count = Count();
    if (count < 3) return Fail("dzsGiperb_dlja_ras");
    if (PointX(0) == 0) return Fail("dzsGiperb_X_ne_moj");
    for (int i = 1; i < count; ++i)
        if (PointX(i) == 0) SetPointX(i, kZeroSubstitute);

    // Y linear in 1/X.
    TLineSums s;
    for (int i = 0; i < count; ++i) s.Add(Div(1, PointX(i), op), PointY(i));
    s.Centre(op);
    TzmModel& model = Models[zmGiperb];
    long double a0 = 0, a1 = 0;
    if (!s.Solve(a0, a1, op)) return Fail("dzsGiperb_dannie_X");
    model.A0 = a0;
    model.A1 = a1;
    return StoreR(zmGiperb, true, "dzsGiperb_dannie_Y");
}

bool TzmApproxer::FitStepen() {
    const char* op = "Stepen";
    const int count = Count();
    if (count < 3) return Fail("dzsStepen_dlja_ras");
    ComputeShift(zmStepen);
    CurrentModel = zmStepen;
    TLineSums s;
    try {
        for (int i = 0; i < count; ++i) {
            if (PointY(i) == 0) SetPointY(i, kZeroSubstitute);
            long double t = ShiftedX(i);
            if (t == 0) t = kZeroSubstitute; // for this sum only
            s.Add(Ln(t, op), Ln(PointY(i), op));
        }
        s.Centre(op);
    } catch (const EMathError&) {
        return false; // negative data: the family does not apply, the last message stands
    }
    TzmModel& model = Models[zmStepen];
    long double lnA0 = 0, a1 = 0;
    if (!s.Solve(lnA0, a1, op)) return Fail("dzsStepen_dannie_X");
    model.A1 = a1;
    model.A0 = Exp(lnA0, op);
    if (model.A0 == 0) return Fail("dzsStepen_koeffici");
    return StoreR(zmStepen, true, "dzsStepen_dannie_Y");
}

bool TzmApproxer::FitPokaz() {
    const char* op = "Pokaz";
    const int count = Count();
    if (count < 3) return Fail("dzsPokaz_dlja_rasch");
    TLineSums s;
    try {
        for (int i = 0; i < count; ++i) {
            if (PointY(i) == 0) SetPointY(i, kZeroSubstitute);
            s.Add(PointX(i), Log10(PointY(i), op));
        }
        s.Centre(op);
    } catch (const EMathError&) {
        return false;
    }
    TzmModel& model = Models[zmPokaz];
    long double a0 = 0, a1 = 0;
    if (!s.Solve(a0, a1, op)) return Fail("dzsPokaz_dannie_X");
    model.A0 = a0;
    model.A1 = a1;
    return StoreR(zmPokaz, true, "dzsPokaz_dannie_Y");
}

bool TzmApproxer::FitExpon() {
    const char* op = "Expon";
    const int count = Count();
    if (count < 3) return Fail("dzsExpon_dlja_rasch");
    ComputeShift(zmExpon);
    CurrentModel = zmExpon;
    TLineSums s;
    try {
        for (int i = 0; i < count; ++i) {
            if (PointY(i) == 0) SetPointY(i, kZeroSubstitute);
            s.Add(ShiftedX(i), Ln(PointY(i), op));
        }
        s.Centre(op);
    } catch (const EMathError&) {
        return false;
    }
    TzmModel& model = Models[zmExpon];
    long double lnA0 = 0, a1 = 0;
    if (!s.Solve(lnA0, a1, op)) return Fail("dzsExpon_dannie_X");
    model.A1 = a1;
    model.A0 = Exp(lnA0, op);
    if (model.A0 == 0) return Fail("dzsExpon_koefficie");
    return StoreR(zmExpon, true, "dzsExpon_dannie_Y");
}

bool TzmApproxer::Fit(int family) {
    switch (family) {
    case zmPolinom:
        return FitPolinom();
    case zmLinear:
        return FitLinear();
    case zmGiperb:
        return FitGiperb();
    case zmStepen:
        return FitStepen();
    case zmPokaz:
        return FitPokaz();
    case zmExpon:
        return FitExpon();
    default:
        return false;
    }
}

bool TzmApproxer::FindBestModel(unsigned allowed, int& best) {
    int found = 0;
    long double bestR = 0;
    for (int m = zmPolinom; m <= zmExpon; ++m) {
        if (!(allowed & (1u << m)) || !Fit(m)) continue;
        const long double r = Models[static_cast<std::size_t>(m)].R;
        // A later family wins only with a clearly greater R: the lower number wins a tie.
        const bool same = std::fabs(r - bestR) <= kSameR * std::max(std::fabs(r), std::fabs(bestR));
        if (found == 0 || (r > bestR && !same)) {
            found = m;
            bestR = r;
        }
    }
    if (found == 0) return Fail("dzsNevozmojno_ispo");
    LastError.clear();
    best = found;
    return true;
}

bool TzmApproxer::FindBest(int& best) {
    return FindBestModel(0x7Eu, best);
}

long double TzmApproxer::Evaluate(int m, long double x) {
    CurrentModel = m;
    if (m < zmPolinom || m > zmExpon) return 0;
    const char* op = "Evaluate";
    const TzmModel& model = Models[static_cast<std::size_t>(m)];
    const long double t = Fin(x - model.X0, op);
    switch (m) {
    case zmPolinom:
        return Fin(Fin(model.A0 + Fin(model.A1 * t, op), op) + Fin(model.A2 * Fin(t * t, op), op), op);
    case zmLinear:
        return Fin(model.A0 + Fin(model.A1 * t, op), op);
    case zmGiperb:
        return Fin(model.A0 + Div(model.A1, t, op), op);
    case zmStepen:
        return t == 0 ? 0 : Fin(model.A0 * ZmPower(t, model.A1), op);
    case zmPokaz:
        return ZmPower(10, Fin(model.A0 + Fin(model.A1 * t, op), op));
    default:
        return Fin(model.A0 * Exp(Fin(model.A1 * t, op), op), op);
    }
}

long double TzmApproxer::SolveX(int m, long double y, std::string& errorText) {
    errorText.clear();
    CurrentModel = m;
    if (m <= zmPolinom || m > zmExpon) return 0;
    const char* op = "SolveX";
    const TzmModel& model = Models[static_cast<std::size_t>(m)];
    auto tiny = [](long double v) { return std::fabs(v) < kTiny; };
    bool failed = false;
    long double x = 0;
    switch (m) {
    case zmLinear:
        if (!(failed = tiny(model.A1))) x = Div(Fin(y - model.A0, op), model.A1, op);
        break;
    case zmGiperb: {
        const long double d = Fin(y - model.A0, op);
        if (!(failed = tiny(d))) x = Div(model.A1, d, op);
        break;
    }
    case zmStepen:
        failed = tiny(model.A0) || tiny(model.A1);
        if (!failed) x = Fin(ZmPower(Div(y, model.A0, op), Div(1, model.A1, op)) + model.X0, op);
        break;
    case zmPokaz:
        failed = tiny(model.A1) || y <= 0;
        if (!failed) x = Div(Fin(Log10(y, op) - model.A0, op), model.A1, op);
        break;
    default: {
        failed = tiny(model.A0) || tiny(model.A1);
        const long double q = failed ? 0 : Div(y, model.A0, op);
        failed = failed || q <= 0;
        if (!failed) x = Fin(Div(Ln(q, op), model.A1, op) + model.X0, op);
        break;
    }
    }
    if (failed) {
        errorText = TextByKey("dzsOshibka_vichisl");
        return 0;
    }
    return x;
}

} // namespace zc
