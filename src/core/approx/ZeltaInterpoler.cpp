// TzmInterpoler: piecewise linear, natural cubic spline and smooth Bézier curve through the points.
#include "approx/ZeltaMath.h"

#include "approx/ZeltaChecked.h"
#include "common/CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace zc {

using namespace zm;

namespace {

TzmVector Scaled(TzmVector v, long double f, const char* op) {
    return {ToDoubleChecked(v.X * f, op), ToDoubleChecked(v.Y * f, op)};
}

// The bisection stops when the parameter interval is this narrow.
constexpr long double kParamStep = 1e-10L;

} // namespace

int TzmInterpoler::Prepare(int method) {
    const int n = Count();
    const int inForce = n < 2 ? 0 : n == 2 ? 1 : method;
    Method = 0; // until the coefficients are ready: a fault leaves nothing half-built in force
    if (inForce == 2) PrepareSpline();
    if (inForce == 3) PrepareCurve();
    Method = inForce;
    return Method;
}

long double TzmInterpoler::Interpolate(long double x) const {
    switch (Method) {
    case 1:
        return Linear(x);
    case 2:
        return Spline(x);
    case 3:
        return Curve(x);
    default:
        return 0;
    }
}

// The segment that holds x; beyond the ends the end segments go on.
long double TzmInterpoler::Linear(long double x) const {
    const char* op = "Linear";
    const int n = Count();
    if (n < 2) return 0;
    int i = -1;
    if (x < PointX(0))
        i = 0;
    else if (x > PointX(n - 1))
        i = n - 2;
    else
        for (int k = 0; k + 1 < n && i < 0; ++k)
            if (PointX(k) <= x && x <= PointX(k + 1)) i = k;
    if (i < 0) return 0; // no segment holds x
    const long double x0 = PointX(i), y0 = PointY(i);
    const long double rise = Fin(Fin(x - x0, op) * Fin(PointY(i + 1) - y0, op), op);
    return Fin(Div(rise, Fin(PointX(i + 1) - x0, op), op) + y0, op);
}

// Natural cubic spline: the second derivatives (2·c) solve a tridiagonal system with c = 0 at both
// ends; the forward sweep keeps c[i−1] = α[i−1]·c[i] + β[i−1].
void TzmInterpoler::PrepareSpline() {
    const char* op = "Spline";
    const int n = Count();
    std::vector<long double> h(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i) {
        h[i] = Fin(PointX(i) - PointX(i - 1), op);
        d[i] = Div(Fin(PointY(i) - PointY(i - 1), op), h[i], op);
    }
    std::vector<long double> alpha(static_cast<std::size_t>(n)), beta(static_cast<std::size_t>(n));
    const long double h12 = Fin(h[1] + h[2], op);
    alpha[1] = Div(Fin(-0.5L * h[2], op), h12, op);
    beta[1] = Div(Fin(1.5L * Fin(d[2] - d[1], op), op), h12, op);
    for (int i = 2; i <= n - 2; ++i) {
        const long double q =
            Fin(Fin(Fin(2 * h[i], op) + Fin(2 * h[i + 1], op), op) + Fin(h[i] * alpha[i - 1], op), op);
        alpha[i] = Div(-h[i + 1], q, op);
        const long double rhs =
            Fin(Fin(Fin(3 * d[i + 1], op) - Fin(3 * d[i], op), op) - Fin(h[i] * beta[i - 1], op), op);
        beta[i] = Div(rhs, q, op);
    }
    sa_.assign(static_cast<std::size_t>(n), 0);
    sb_.assign(static_cast<std::size_t>(n), 0);
    sc_.assign(static_cast<std::size_t>(n), 0);
    sd_.assign(static_cast<std::size_t>(n), 0);
    for (int i = n - 2; i >= 1; --i) sc_[i] = Fin(Fin(alpha[i] * sc_[i + 1], op) + beta[i], op);
    for (int i = 1; i < n; ++i) {
        const long double twice = Fin(Fin(2 * sc_[i], op) * h[i], op);
        sb_[i] = Fin(Fin(twice + Fin(sc_[i - 1] * h[i], op), op) / 3 + d[i], op);
        sd_[i] = Div(Fin(sc_[i] - sc_[i - 1], op), Fin(3 * h[i], op), op);
        sa_[i] = PointY(i);
    }
}

// Piece i runs from X[i−1] to X[i] and is written about its right end.
long double TzmInterpoler::Spline(long double x) const {
    const char* op = "Spline";
    const int n = std::min(Count(), static_cast<int>(sa_.size()));
    if (n < 2) return 0;
    if (x <= PointX(0)) return PointY(0);
    if (x >= PointX(n - 1)) return PointY(n - 1);
    for (int i = 1; i < n; ++i)
        if (PointX(i - 1) <= x && x < PointX(i)) {
            const long double u = Fin(x - PointX(i), op);
            const long double u2 = Fin(u * u, op);
            long double v = Fin(sa_[i] + Fin(sb_[i] * u, op), op);
            v = Fin(v + Fin(sc_[i] * u2, op), op);
            return Fin(v + Fin(sd_[i] * Fin(u2 * u, op), op), op);
        }
    return PointY(0);
}

// Each segment is a cubic Bézier curve from P[k] to P[k+1]. Inner control points follow the tangent
// of the neighbouring chords; at the two ends the handle is the mirror image of the neighbouring one
// about the perpendicular of the end chord.
void TzmInterpoler::PrepareCurve() {
    const char* op = "Curve";
    const int n = Count();
    const auto segments = static_cast<std::size_t>(n - 1);
    std::vector<TzmVector> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) p[i] = {ToDoubleChecked(PointX(i), op), ToDoubleChecked(PointY(i), op)};
    p1_.assign(segments, {});
    p2_.assign(segments, {});
    for (int k = 0; k + 1 < n; ++k) {
        if (k < n - 2) p2_[k] = VecHandle(p[k], p[k + 1], p[k + 2]);
        if (k > 0) p1_[k] = VecHandle(p[k + 1], p[k], p[k - 1]);
    }
    {
        const TzmVector v = VecDiff(p2_[0], p[1]);
        p1_[0] = VecSum(p[0], VecScaledTo(VecMirror(v, VecDiff(p[0], p[1])), VecLength(v)));
    }
    {
        const int k = n - 2;
        const TzmVector v = VecDiff(p1_[k], p[k]);
        p2_[k] = VecSum(p[k + 1], VecScaledTo(VecMirror(v, VecDiff(p[k + 1], p[k])), VecLength(v)));
    }
    ca_.assign(segments, {});
    cb_.assign(segments, {});
    cc_.assign(segments, {});
    for (std::size_t k = 0; k < segments; ++k) {
        cc_[k] = Scaled(VecDiff(p1_[k], p[k]), 3, op);
        cb_[k] = VecDiff(Scaled(VecDiff(p2_[k], p1_[k]), 3, op), cc_[k]);
        ca_[k] = VecDiff(VecDiff(VecDiff(p[k + 1], p[k]), cc_[k]), cb_[k]);
    }
}

long double TzmInterpoler::Curve(long double x) const {
    const char* op = "Curve";
    const int segments = std::min(Count() - 1, static_cast<int>(ca_.size()));
    for (int k = 0; k < segments; ++k) {
        const long double x0 = PointX(k), y0 = PointY(k);
        if (!(x0 <= x && x <= PointX(k + 1))) continue;
        const TzmVector a = ca_[k], b = cb_[k], c = cc_[k];
        // t lies in [0, 1]: only the sum with the point can overflow.
        auto at = [&](long double t, long double p0, double ca, double cb, double cc) {
            return Fin(p0 + (cc * t + cb * t * t + ca * t * t * t), op);
        };
        auto bx = [&](long double t) { return at(t, x0, a.X, b.X, c.X); };
        auto by = [&](long double t) { return at(t, y0, a.Y, b.Y, c.Y); };
        if (std::fabs(bx(0) - x) < Tolerance) return by(0);
        if (std::fabs(bx(1) - x) < Tolerance) return by(1);
        long double lo = 0, hi = 1;
        while (hi - lo > kParamStep) {
            const long double t = (lo + hi) / 2;
            const long double xt = bx(t);
            if (std::fabs(xt - x) < Tolerance) return by(t);
            if (x > xt)
                lo = t;
            else
                hi = t;
        }
    }
    return 0;
}

} // namespace zc
