#pragma once
// Plane vectors of the smooth interpolation curve. Components are kept in double precision, as the
// curve's control points are; the arithmetic runs in extended precision and a component past the
// double range is an overflow error.

namespace zc {

struct TzmVector {
    double X = 0, Y = 0;
};

TzmVector VecSum(TzmVector a, TzmVector b);
TzmVector VecDiff(TzmVector a, TzmVector b); // a − b
long double VecLength(TzmVector v);
// The unit vector of v; a zero vector stays zero.
TzmVector VecUnit(TzmVector v);
// v scaled to the given length; a zero vector stays zero.
TzmVector VecScaledTo(TzmVector v, long double length);
// The mirror image of v about the perpendicular of the direction w: the component along w changes
// sign, the one across it stays. Zero when w is zero.
TzmVector VecMirror(TzmVector v, TzmVector w);
// The handle at B of the path A → B → C: B plus the sum of the unit vectors of B − C and A − B,
// scaled to a third of |A − B| (a zero sum stays zero).
TzmVector VecHandle(TzmVector a, TzmVector b, TzmVector c);

} // namespace zc
