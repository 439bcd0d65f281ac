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

// Sums of a straight-line fit v = a + b·u over the points, in list order.
struct TLineSums {
    long double Su = 0, Sv = 0, Suv = 0, Suu = 0;
    bool SameU = true; // every u equal: no slope can be fitted
    long double FirstU = 0;
    int Count = 0;

    void Add(long double u, long double v, const char* op) {
        if (Count == 0)
            FirstU = u;
        else if (u != FirstU)
            SameU = false;
        ++Count;
        Su = Fin(Su + u, op);
        Sv = Fin(Sv + v, op);
        Suv = Fin(Suv + Fin(u * v, op), op);
        Suu = Fin(Suu + Fin(u * u, op), op);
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

bool TzmApproxer::FitPolinom() {
    const char* op = "Polinom";
    const int count = Count();
    if (count < 3) return Fail("dzsPolinom_dlja_ra");
    if (!HasThreeDistinctX(*this)) return Fail("dzsPolinom_matrica");

    // Normal matrix N = DᵀD of the design rows (1, X, X²). Its element (j, l) sums the products of
    // design columns j and l; the products 1·X², X·X and X²·1 are the same rounded X², and X·X² the
    // same as X²·X, so five sums give all nine elements exactly as nine would.
    long double sx = 0, sx2 = 0, sx3 = 0, sx4 = 0;
    for (int i = 0; i < count; ++i) {
        const long double x = PointX(i);
        const long double x2 = Fin(x * x, op);
        sx = Fin(sx + x, op);
        sx2 = Fin(sx2 + x2, op);
        sx3 = Fin(sx3 + Fin(x * x2, op), op);
        sx4 = Fin(sx4 + Fin(x2 * x2, op), op);
    }
    const TMatrix<3> normal{{{static_cast<long double>(count), sx, sx2}, {sx, sx2, sx3}, {sx2, sx3, sx4}}};

    // N⁻¹ as the adjugate over the determinant.
    const long double det = Determinant<3>(normal, op);
    if (det == 0) return Fail("dzsPolinom_matrica");
    TMatrix<3> inverse{};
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
            inverse[j][i] = Div(cofactor, det, op);
        }

    // (A0, A1, A2) = (N⁻¹·Dᵀ)·Y, the columns of N⁻¹·Dᵀ taken point by point.
    std::array<long double, 3> a{};
    for (int i = 0; i < count; ++i) {
        const long double x = PointX(i), y = PointY(i);
        const std::array<long double, 3> d{1, x, Fin(x * x, op)};
        for (std::size_t k = 0; k < 3; ++k) {
            long double p = 0;
            for (std::size_t j = 0; j < 3; ++j) p = Fin(p + Fin(inverse[k][j] * d[j], op), op);
            a[k] = Fin(a[k] + Fin(p * y, op), op);
        }
    }

    TzmModel& model = Models[zmPolinom];
    model.A0 = a[0];
    model.A1 = a[1];
    model.A2 = a[2];
    const long double turing = Fin(Fin((1.0L / 3) * FrobeniusNorm(normal), op) * FrobeniusNorm(inverse), op);
    model.Turing = std::floor(Fin(10 * turing + 0.5L, op)) / 10;
    return StoreR(zmPolinom, false, "dzsPolinom_dannie_");
}

bool TzmApproxer::FitLinear() {
    const char* op = "Linear";
    const int count = Count();
    if (count < 2) return Fail("dzsLinear_dlja_ras");
    const long double n = count;
    TLineSums s;
    for (int i = 0; i < count; ++i) s.Add(PointX(i), PointY(i), op);
    const long double den = Fin(Fin(s.Su * s.Su, op) - Fin(n * s.Suu, op), op);
    if (s.SameU || den == 0) return Fail("dzsLinear_dannie_X");
    TzmModel& model = Models[zmLinear];
    model.A1 = Div(Fin(Fin(s.Su * s.Sv, op) - Fin(n * s.Suv, op), op), den, op);
    model.A0 = Div(Fin(s.Sv - Fin(model.A1 * s.Su, op), op), n, op);
    return StoreR(zmLinear, false, nullptr);
}

bool TzmApproxer::FitGiperb() {
    const char* op = "Giperb";
    const int count = Count();
    if (count < 3) return Fail("dzsGiperb_dlja_ras");
    if (PointX(0) == 0) return Fail("dzsGiperb_X_ne_moj");
    for (int i = 1; i < count; ++i)
        if (PointX(i) == 0) SetPointX(i, kZeroSubstitute);

    const long double n = count;
    long double s1 = 0, s2 = 0, sy = 0, syx = 0, firstInv = 0;
    bool sameX = true;
    for (int i = 0; i < count; ++i) {
        const long double x = PointX(i), y = PointY(i);
        const long double inv = Div(1, x, op);
        if (i == 0)
            firstInv = inv;
        else if (inv != firstInv)
            sameX = false;
        s1 = Fin(s1 + inv, op);
        s2 = Fin(s2 + Div(1, Fin(x * x, op), op), op);
        sy = Fin(sy + y, op);
        syx = Fin(syx + Div(y, x, op), op);
    }
    const long double den = Fin(Fin(n * s2, op) - Fin(s1 * s1, op), op);
    if (sameX || den == 0) return Fail("dzsGiperb_dannie_X");
    TzmModel& model = Models[zmGiperb];
    model.A1 = Div(Fin(Fin(n * syx, op) - Fin(s1 * sy, op), op), den, op);
    model.A0 = Div(Fin(sy - Fin(model.A1 * s1, op), op), n, op);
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
            s.Add(Ln(t, op), Ln(PointY(i), op), op);
        }
    } catch (const EMathError&) {
        return false; // negative data: the family does not apply, the last message stands
    }
    const long double n = count;
    const long double den = Fin(Fin(s.Su * s.Su, op) - Fin(n * s.Suu, op), op);
    if (s.SameU || den == 0) return Fail("dzsStepen_dannie_X");
    TzmModel& model = Models[zmStepen];
    model.A1 = Div(Fin(Fin(s.Su * s.Sv, op) - Fin(n * s.Suv, op), op), den, op);
    model.A0 = Exp(Div(Fin(s.Sv - Fin(model.A1 * s.Su, op), op), n, op), op);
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
            s.Add(PointX(i), Log10(PointY(i), op), op);
        }
    } catch (const EMathError&) {
        return false;
    }
    const long double n = count;
    const long double den = Fin(Fin(n * s.Suu, op) - Fin(s.Su * s.Su, op), op);
    if (s.SameU || den == 0) return Fail("dzsPokaz_dannie_X");
    TzmModel& model = Models[zmPokaz];
    model.A1 = Div(Fin(Fin(n * s.Suv, op) - Fin(s.Su * s.Sv, op), op), den, op);
    model.A0 = Div(Fin(s.Sv - Fin(s.Su * model.A1, op), op), n, op);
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
            s.Add(ShiftedX(i), Ln(PointY(i), op), op);
        }
    } catch (const EMathError&) {
        return false;
    }
    const long double n = count;
    const long double den = Fin(Fin(s.Su * s.Su, op) - Fin(n * s.Suu, op), op);
    if (s.SameU || den == 0) return Fail("dzsExpon_dannie_X");
    TzmModel& model = Models[zmExpon];
    model.A1 = Div(Fin(Fin(s.Su * s.Sv, op) - Fin(n * s.Suv, op), op), den, op);
    model.A0 = Exp(Div(Fin(s.Sv - Fin(model.A1 * s.Su, op), op), n, op), op);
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
