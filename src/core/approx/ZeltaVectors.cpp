/*
 * Plane-vector helpers for the smooth interpolation curve. Every result passes through Make, which
 * turns the extended-precision components back into doubles with a range check, so an overflow
 * raises an error instead of producing an infinity. VecUnit and VecScaledTo return a zero vector
 * for a zero input. VecMirror and VecHandle are built from them.
 */
#include "approx/ZeltaVectors.h"

#include "common/CheckedMath.h"

#include <cmath>

namespace zc {
namespace {

const char* const kOp = "ZeltaVectors";

TzmVector Make(long double x, long double y) {
    return {ToDoubleChecked(x, kOp), ToDoubleChecked(y, kOp)};
}

} // namespace

TzmVector VecSum(TzmVector a, TzmVector b) {
    return Make(static_cast<long double>(a.X) + b.X, static_cast<long double>(a.Y) + b.Y);
}

TzmVector VecDiff(TzmVector a, TzmVector b) {
    return Make(static_cast<long double>(a.X) - b.X, static_cast<long double>(a.Y) - b.Y);
}

long double VecLength(TzmVector v) {
    // Squares of doubles cannot overflow in extended precision.
    const long double x = v.X, y = v.Y;
    return std::sqrt(x * x + y * y);
}

TzmVector VecUnit(TzmVector v) {
    const long double len = VecLength(v);
    if (len == 0) return {};
    return Make(v.X / len, v.Y / len);
}

TzmVector VecScaledTo(TzmVector v, long double length) {
    const long double len = VecLength(v);
    if (len == 0) return {};
    const long double f = CheckedDiv(length, len, kOp);
    return Make(CheckFinite(v.X * f, kOp), CheckFinite(v.Y * f, kOp));
}

TzmVector VecMirror(TzmVector v, TzmVector w) {
    const TzmVector u = VecUnit(w);
    if (u.X == 0 && u.Y == 0) return {};
    const long double ux = u.X, uy = u.Y;
    const long double px = -uy, py = ux; // u turned a quarter left
    // The same vector in the frame (u, p). For example, w = (1, 0) and v = (3, 2) give along 3 and
    // across 2, and the result is (−3, 2).
    const long double along = v.X * ux + v.Y * uy;
    const long double across = v.X * px + v.Y * py;
    return Make(-along * ux + across * px, -along * uy + across * py);
}

TzmVector VecHandle(TzmVector a, TzmVector b, TzmVector c) {
    const TzmVector ab = VecDiff(a, b);
    const TzmVector dir = VecSum(VecUnit(VecDiff(b, c)), VecUnit(ab));
    // The direction bisects the incoming and outgoing directions at B, so the handles on either
    // side of B stay collinear. The handle's length is a third of the A−B chord.
    return VecSum(b, VecScaledTo(dir, VecLength(ab) / 3));
}

} // namespace zc
