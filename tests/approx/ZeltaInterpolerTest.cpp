// The interpolator's three methods and the plane vectors of its curve. Expected values were worked
// out apart from the program (the spline from its full linear system, the curve from its geometric
// construction and an exact root of X(t) = x).
#include "approx/ZeltaMath.h"
#include "approx/ZeltaVectors.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace zc {
namespace {

TzmInterpoler Interpoler(std::initializer_list<std::pair<long double, long double>> pts) {
    TzmInterpoler ip;
    for (auto [x, y] : pts) ip.AddPoint(x, y);
    return ip;
}

testing::AssertionResult Near(long double actual, long double expected, long double tol) {
    if (std::fabs(actual - expected) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << static_cast<double>(actual) << " instead of " << static_cast<double>(expected);
}

TEST(InterpolPrepare, MethodInForce) {
    TzmInterpoler none;
    EXPECT_EQ(none.Prepare(2), 0);
    EXPECT_EQ(none.Interpolate(1), 0);
    none.AddPoint(1, 5);
    EXPECT_EQ(none.Prepare(1), 0);
    EXPECT_EQ(none.Interpolate(1), 0);

    for (int asked : {0, 1, 2, 3}) {
        TzmInterpoler two = Interpoler({{0, 0}, {1, 1}});
        EXPECT_EQ(two.Prepare(asked), 1);
        EXPECT_EQ(two.Interpolate(2), 2);
        EXPECT_EQ(two.Interpolate(-1), -1);
        EXPECT_EQ(two.Interpolate(0.25L), 0.25L);
    }

    TzmInterpoler three = Interpoler({{0, 0}, {1, 1}, {2, 4}});
    EXPECT_EQ(three.Prepare(3), 3);
    EXPECT_EQ(three.Prepare(7), 7);
    EXPECT_EQ(three.Interpolate(1), 0);
    EXPECT_EQ(three.Tolerance, 1e-5L);
}

TEST(InterpolLinear, SegmentsAndEnds) {
    TzmInterpoler ip = Interpoler({{1, 10}, {2, 30}, {2, 50}, {4, 40}});
    ASSERT_EQ(ip.Prepare(1), 1);
    const std::pair<long double, long double> cases[] = {
        {1, 10},  {1.5L, 20}, {2, 30}, {3, 45}, {4, 40}, // equal X: the first segment that holds X
        {0, -10}, {6, 30},                               // the end segments go on
    };
    for (auto [x, y] : cases) EXPECT_TRUE(Near(ip.Interpolate(x), y, 1e-17L)) << static_cast<double>(x);
}

TEST(InterpolSpline, ThroughThreePoints) {
    TzmInterpoler ip = Interpoler({{0, 0}, {1, 1}, {2, 4}});
    ASSERT_EQ(ip.Prepare(2), 2);
    const std::pair<long double, long double> cases[] = {
        {1, 1},
        {3, 4},
        {-1, 0},
        {0, 0},
        {2, 4},
        // S = x/2 + x³/2 on [0, 1], 1 + 2(x−1) + 1.5(x−1)² − 0.5(x−1)³ on [1, 2].
        {0.5L, 0.3125L},
        {1.5L, 2.3125L},
    };
    for (auto [x, y] : cases) EXPECT_TRUE(Near(ip.Interpolate(x), y, 1e-18L)) << static_cast<double>(x);
}

TEST(InterpolSpline, UnevenSteps) {
    TzmInterpoler ip = Interpoler({{0, 1}, {1, 3}, {2.5L, 2}, {3, -1}, {4.5L, 0.5L}});
    ASSERT_EQ(ip.Prepare(2), 2);
    const std::pair<long double, long double> cases[] = {
        {0.5L, 2.025537634408602150537634L},
        {1.75L, 3.865927419354838709677419L},
        {2.75L, 0.4631496415770609318996416L},
        {4, -1.295898048586220629231382L},
        {2.5L, 2},
    };
    for (auto [x, y] : cases) EXPECT_TRUE(Near(ip.Interpolate(x), y, 1e-17L)) << static_cast<double>(x);
}

TEST(InterpolSpline, EqualXIsAnError) {
    TzmInterpoler ip = Interpoler({{0, 0}, {1, 1}, {1, 2}, {2, 3}});
    EXPECT_THROW(ip.Prepare(2), EMathError);
    EXPECT_EQ(ip.Method, 0);
}

TEST(InterpolCurve, CollinearPointsStayOnTheLine) {
    for (auto pts : {std::initializer_list<std::pair<long double, long double>>{{0, 0}, {1, 1}, {2, 2}},
                     {{0, 1}, {1, 3}, {3, 7}, {3.5L, 8}}}) {
        TzmInterpoler ip = Interpoler(pts);
        ASSERT_EQ(ip.Prepare(3), 3);
        const long double x0 = ip.PointX(0), x1 = ip.PointX(ip.Count() - 1);
        const long double slope = (ip.PointY(1) - ip.PointY(0)) / (ip.PointX(1) - x0);
        for (int i = 0; i <= 40; ++i) {
            const long double x = x0 + (x1 - x0) * i / 40;
            const long double line = ip.PointY(0) + slope * (x - x0);
            EXPECT_TRUE(Near(ip.Interpolate(x), line, slope * ip.Tolerance + 1e-14L))
                << static_cast<double>(x);
        }
    }
}

TEST(InterpolCurve, WorkedValues) {
    TzmInterpoler ip = Interpoler({{0, 0}, {1, 1}, {2, 4}});
    ASSERT_EQ(ip.Prepare(3), 3);
    // The answer may be off by the local slope times the tolerance on X.
    const struct {
        long double x, y, slope;
    } cases[] = {
        {0, 0, 0},
        {1, 1, 0},
        {2, 4, 0},
        {0.5L, 0.3865634646886423722L, 0.95L},
        {1.5L, 1.9801660337842600115L, 2.42L},
        {1.9L, 3.3039777378342246465L, 5.08L},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(ip.Interpolate(c.x), c.y, c.slope * ip.Tolerance + 1e-14L))
            << static_cast<double>(c.x);
    EXPECT_EQ(ip.Interpolate(-0.5L), 0); // outside the table
    EXPECT_EQ(ip.Interpolate(2.5L), 0);

    ip.Tolerance = 1e-9L;
    EXPECT_TRUE(Near(ip.Interpolate(1.9L), 3.3039777378342246465L, 6e-9L));
}

TEST(InterpolVectors, Operations) {
    const TzmVector zero{};
    auto same = [](TzmVector a, TzmVector b) {
        return std::fabs(a.X - b.X) < 1e-15 && std::fabs(a.Y - b.Y) < 1e-15;
    };
    EXPECT_EQ(VecLength({3, 4}), 5);
    EXPECT_TRUE(same(VecUnit({3, 4}), {0.6, 0.8}));
    EXPECT_TRUE(same(VecUnit(zero), zero));
    EXPECT_TRUE(same(VecScaledTo({3, 4}, 10), {6, 8}));
    EXPECT_TRUE(same(VecScaledTo(zero, 10), zero));
    // The mirror about the perpendicular of w: along w the sign changes, across it stays.
    EXPECT_TRUE(same(VecMirror({1, 2}, {5, 0}), {-1, 2}));
    EXPECT_TRUE(same(VecMirror({1, 2}, {0, -3}), {1, -2}));
    EXPECT_TRUE(same(VecMirror({2, 0}, {1, 1}), {0, -2}));
    EXPECT_TRUE(same(VecMirror({1, 2}, zero), zero));
    // Handle at B on the path A → B → C: along the bisecting tangent, a third of |A − B| long.
    EXPECT_TRUE(same(VecHandle({3, 0}, {0, 0}, {-6, 0}), {1, 0}));
    EXPECT_TRUE(same(VecHandle({0, 3}, {0, 0}, {-3, 0}), {1 / std::sqrt(2.0), 1 / std::sqrt(2.0)}));
    EXPECT_TRUE(same(VecHandle({1, 0}, {0, 0}, {1, 0}), {0, 0})); // turning back: zero sum
    EXPECT_THROW(VecSum({1e308, 0}, {1e308, 0}), EOverflow);
}

} // namespace
} // namespace zc
