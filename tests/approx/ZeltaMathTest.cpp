// The approximator: the point list, each family's fit against values worked out apart from the
// program, the choice of the best family with its edge cases, evaluation, solving for X and the power.
#include "approx/ZeltaMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zc {
namespace {

constexpr unsigned Families(std::initializer_list<int> ms) {
    unsigned bits = 0;
    for (int m : ms) bits |= 1u << m;
    return bits;
}

TzmApproxer Approxer(std::initializer_list<std::pair<long double, long double>> pts, bool shift = false) {
    TzmApproxer a;
    a.ShiftX = shift;
    for (auto [x, y] : pts) a.AddPoint(x, y);
    return a;
}

// Measured-looking data that every family can fit.
TzmApproxer DataA(bool shift = false) {
    return Approxer({{1, 2.1L}, {2, 3.9L}, {3, 6.2L}, {4, 7.8L}, {5, 10.1L}, {6, 12.2L}}, shift);
}

// |actual − expected| within tol·max(1, |expected|), in extended precision.
testing::AssertionResult Near(long double actual, long double expected, long double tol) {
    if (std::fabs(actual - expected) <= tol * std::max(1.0L, std::fabs(expected)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << static_cast<double>(actual) << " instead of " << static_cast<double>(expected);
}

TEST(ApproxPoints, KeepOrderAndRefuseBadIndexes) {
    TzmPoints p;
    p.AddPoint(3, 30);
    p.AddPoint(1, 10);
    p.InsertPoint(0, 2, 20);
    p.InsertPoint(3, 1, 11); // at the end; equal X allowed
    const long double xs[] = {2, 3, 1, 1}, ys[] = {20, 30, 10, 11};
    ASSERT_EQ(p.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.PointX(i), xs[i]);
        EXPECT_EQ(p.PointY(i), ys[i]);
    }
    p.SetPointX(1, -5);
    p.SetPointY(1, 7);
    EXPECT_EQ(p.PointX(1), -5);
    EXPECT_EQ(p.PointY(1), 7);

    EXPECT_THROW(p.InsertPoint(5, 0, 0), EZeltaError);
    EXPECT_THROW(p.InsertPoint(-1, 0, 0), EZeltaError);
    EXPECT_THROW(p.PointX(4), EZeltaError);
    EXPECT_THROW(p.PointY(-1), EZeltaError);
    EXPECT_THROW(p.SetPointX(4, 0), EZeltaError);
    EXPECT_THROW(p.AddPoint(NAN, 0), EMathError);
    EXPECT_THROW(p.SetPointY(0, INFINITY), EMathError);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
}

struct TFitCase {
    int family;
    bool shift;
    long double a0, a1, a2, r, x0;
};

// Expected values from the least-squares formulas evaluated with 50 significant digits.
const TFitCase kDataA[] = {
    {1, false, 0.23L, 1.8325L, 0.02678571428571428571428571L, 0.9992923036773568036244343L, 0},
    {2, false, -0.02L, 2.02L, 0, 0.9991049324808179652891435L, 0},
    {3, false, 11.33524752475247524752475L, -10.49448373408769448373409L, 0, 0.8694212460808293911043851L, 0},
    {4, false, 2.053774921036297964001116L, 0.9845316651176694274413227L, 0, 0.9988802446669581494182556L, 0},
    {5, false, 0.2653909770846104488514936L, 0.1474335969475657553033432L, 0, 0.9598535579931084125250071L,
     0},
    {6, false, 1.842429917365892677531638L, 0.3394784025379573445761738L, 0, 0.9598535579931084125250071L, 0},
    // X measured from the smallest X, 1; Stepen's zero distance enters its sums as 1e-320.
    {4, true, 7.458690672022171562928263L, 0.001722202975327703911157613L, 0, 0.5741341465886468251971283L,
     1},
    {6, true, 2.58716766110090722457152L, 0.3394784025379573445761738L, 0, 0.9598535579931084125250071L, 1},
};

TEST(ApproxFamilies, WorkedValues) {
    for (const TFitCase& c : kDataA) {
        TzmApproxer a = DataA(c.shift);
        a.LastError = "old";
        ASSERT_TRUE(a.Fit(c.family)) << c.family;
        EXPECT_EQ(a.LastError, "");
        EXPECT_EQ(a.CurrentModel, c.family);
        const TzmModel& m = a.Models[static_cast<std::size_t>(c.family)];
        EXPECT_TRUE(Near(m.A0, c.a0, 1e-15L)) << "A0 of family " << c.family;
        EXPECT_TRUE(Near(m.A1, c.a1, 1e-15L)) << "A1 of family " << c.family;
        EXPECT_TRUE(Near(m.A2, c.a2, 1e-15L)) << "A2 of family " << c.family;
        EXPECT_TRUE(Near(m.R, c.r, 1e-15L)) << "R of family " << c.family;
        EXPECT_EQ(m.X0, c.x0);
    }
    TzmApproxer a = DataA();
    ASSERT_TRUE(a.FitPolinom());
    EXPECT_EQ(a.Models[1].Turing, 3517.3L); // 3517.3015...
    int best = 0;
    ASSERT_TRUE(a.FindBest(best));
    EXPECT_EQ(best, 1);
}

// X = 1, 2, 3: N = ((3, 6, 14), (6, 14, 36), (14, 36, 98)), det N = 4, (1/3)·‖N‖·‖N⁻¹‖ = 1677.03...
TEST(ApproxPolinom, NormalMatrixOfOneTwoThree) {
    TzmApproxer a = Approxer({{1, 2}, {2, 4}, {3, 8}});
    ASSERT_TRUE(a.FitPolinom());
    EXPECT_EQ(a.Models[1].Turing, 1677.0L);
    EXPECT_TRUE(Near(a.Models[1].A0, 2, 1e-15L));
    EXPECT_TRUE(Near(a.Models[1].A1, -1, 1e-15L));
    EXPECT_TRUE(Near(a.Models[1].A2, 1, 1e-15L));
    EXPECT_EQ(a.Models[1].R, 1);
}

// X far from zero (years, depths, pressures): the normal equations in X itself would lose every digit
// of a parabola over 2000 … 2003. Solved about the mean, the exact parabola comes back exactly, and a
// fit's goodness does not depend on where X starts for the families that shift along X unchanged.
TEST(ApproxPolinom, XFarFromZero) {
    TzmApproxer a = Approxer({{2000, 1}, {2001, 3}, {2002, 2}, {2003, -2}});
    ASSERT_TRUE(a.FitPolinom());
    EXPECT_TRUE(Near(a.Models[1].R, 1, 1e-15L));
    for (int i = 0; i < a.Count(); ++i)
        EXPECT_TRUE(Near(a.Evaluate(1, a.PointX(i)), a.PointY(i), 1e-12L)) << i;
    // Y = 1 + 3.5·(X − 2000) − 1.5·(X − 2000)², given in powers of X itself.
    EXPECT_TRUE(Near(a.Models[1].A2, -1.5L, 1e-12L));
    EXPECT_TRUE(Near(a.Models[1].A1, 6003.5L, 1e-12L));
    EXPECT_TRUE(Near(a.Models[1].A0, -6006999, 1e-12L));

    const long double noise[] = {0.13L, -0.08L, 0.11L, -0.2L, 0.05L, 0.17L, -0.12L, 0.02L};
    TzmApproxer nearZero, farOff;
    for (int i = 0; i < 8; ++i) {
        const long double y = 3 + 0.8L * i - 0.15L * i * i + noise[i];
        nearZero.AddPoint(i, y);
        farOff.AddPoint(2000 + i, y);
    }
    for (int m : {zmPolinom, zmLinear, zmPokaz, zmExpon}) {
        ASSERT_TRUE(nearZero.Fit(m)) << m;
        ASSERT_TRUE(farOff.Fit(m)) << m;
        EXPECT_TRUE(Near(farOff.Models[static_cast<std::size_t>(m)].R,
                         nearZero.Models[static_cast<std::size_t>(m)].R, 1e-12L))
            << m;
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(Near(farOff.Evaluate(m, 2000 + i), nearZero.Evaluate(m, i), 1e-10L)) << m << " " << i;
    }
    int best = 0, bestFar = 0;
    ASSERT_TRUE(nearZero.FindBest(best));
    ASSERT_TRUE(farOff.FindBest(bestFar));
    EXPECT_EQ(best, zmPolinom);
    EXPECT_EQ(bestFar, best);

    // ln X far from zero and 1/X close to a constant: the power and hyperbolic fits keep their digits
    // too, and recover an exact curve.
    TzmApproxer power, hyperbola;
    for (int i = 0; i < 5; ++i) {
        const long double x = 1e6L + 1000 * i;
        power.AddPoint(x, 2 * std::pow(x, 1.5L));
        hyperbola.AddPoint(x, 4 + 3e6L / x);
    }
    ASSERT_TRUE(power.FitStepen());
    EXPECT_TRUE(Near(power.Models[4].A1, 1.5L, 1e-9L));
    EXPECT_TRUE(Near(power.Models[4].A0, 2, 1e-8L));
    ASSERT_TRUE(hyperbola.FitGiperb());
    EXPECT_TRUE(Near(hyperbola.Models[3].A0, 4, 1e-9L));
    EXPECT_TRUE(Near(hyperbola.Models[3].A1, 3e6L, 1e-9L));
}

TEST(ApproxFindBest, TooFewPoints) {
    for (int n : {0, 1}) {
        TzmApproxer a;
        for (int i = 0; i < n; ++i) a.AddPoint(1, 2);
        int best = -7;
        EXPECT_FALSE(a.FindBest(best));
        EXPECT_EQ(best, -7);
        EXPECT_EQ(a.LastError, Ru("Невозможно использовать ни один метод интерполяции"));
    }
    TzmApproxer a = Approxer({{1, 3}, {2, 5}});
    int best = 0;
    ASSERT_TRUE(a.FindBest(best));
    EXPECT_EQ(best, 2);
    EXPECT_EQ(a.LastError, "");
    EXPECT_FALSE(a.FitPolinom());
    EXPECT_EQ(a.LastError, Ru("Polinom: для рассчета требуется не менее трех точек"));
}

TEST(ApproxFindBest, EqualRGoesToTheLowerFamily) {
    // A straight line: the parabola and the line both fit exactly.
    TzmApproxer line = Approxer({{1, 1}, {2, 3}, {3, 5}, {4, 7}});
    int best = 0;
    ASSERT_TRUE(line.FindBestModel(Families({2}), best));
    EXPECT_EQ(line.Models[2].R, 1);
    ASSERT_TRUE(line.FindBest(best));
    EXPECT_EQ(line.Models[1].R, 1);
    EXPECT_EQ(best, 1);

    // Doubling values: Pokaz and Expon are exact, and so is the parabola through three points.
    TzmApproxer doubling = Approxer({{1, 2}, {2, 4}, {3, 8}});
    ASSERT_TRUE(doubling.FindBest(best));
    EXPECT_EQ(best, 1);
    EXPECT_TRUE(Near(doubling.Models[5].R, 1, 1e-15L));
    EXPECT_TRUE(Near(doubling.Models[6].R, 1, 1e-15L));
    ASSERT_TRUE(doubling.FindBestModel(Families({2, 3, 4, 5, 6}), best));
    EXPECT_EQ(best, 5);
}

// Without the shift Pokaz and Expon are the same curve: whatever rounding does to their R, Pokaz wins.
TEST(ApproxFindBest, PokazAndExponTieGoesToPokaz) {
    std::uint32_t seed = 2024;
    auto next = [&] { return static_cast<long double>((seed = seed * 1103515245u + 12345u) >> 16) / 65536; };
    int exponAhead = 0;
    for (int set = 0; set < 200; ++set) {
        TzmApproxer a;
        for (int i = 0; i < 8; ++i) {
            const long double x = i * 0.75L + next();
            a.AddPoint(x, 1.5L * std::exp(0.4L * x) * (0.9L + 0.2L * next()));
        }
        int best = 0;
        ASSERT_TRUE(a.FindBestModel(Families({5, 6}), best));
        EXPECT_EQ(best, 5) << set;
        EXPECT_TRUE(Near(a.Models[5].R, a.Models[6].R, 1e-15L)) << set;
        if (a.Models[6].R > a.Models[5].R) ++exponAhead;
    }
    EXPECT_GT(exponAhead, 0) << "no data set where rounding favours Expon: the tie rule went untested";
}

struct TDegenerateCase {
    const char* what;
    std::vector<std::pair<long double, long double>> points;
    const char* texts[7]; // by family; nullptr: the family fits
};

const TDegenerateCase kDegenerate[] = {
    {"all X equal",
     {{0.7L, 1}, {0.7L, 2}, {0.7L, 4}}, // rounding leaves Sx² − n·Sxx non-zero
     {"", "Polinom: Матрица нормальных уравнений вырождена", "Linear: Данные X не должны быть одинаковыми",
      "Giperb: Данные X не должны быть одинаковыми", "Stepen: Данные X не должны быть одинаковыми",
      "Pokaz: Данные X не должны быть одинаковыми", "Expon: Данные X не должны быть одинаковыми"}},
    {"all Y equal",
     {{1, 3}, {2, 3}, {4, 3}},
     {"", "Polinom: Данные Y не должны быть одинаковыми по методическим ограничениям", nullptr,
      "Giperb: Данные Y не должны быть одинаковыми", "Stepen: Данные Y не должны быть одинаковыми",
      "Pokaz: Данные Y не должны быть одинаковыми", "Expon: Данные Y не должны быть одинаковыми"}},
    // Two different X only: the parabola's normal matrix is singular though no two rows are proportional.
    {"two X values", {{1, 1}, {1, 2}, {2, 3}}, {"", "Polinom: Матрица нормальных уравнений вырождена"}},
};

// Data a family cannot fit fails that family with its own text; the search goes on with the others.
TEST(ApproxFamilies, DegenerateDataFailsTheFamily) {
    for (const TDegenerateCase& c : kDegenerate) {
        for (int m = 1; m <= 6; ++m) {
            TzmApproxer a;
            for (auto [x, y] : c.points) a.AddPoint(x, y);
            const char* text = c.texts[m];
            if (!text) {
                EXPECT_TRUE(a.Fit(m)) << c.what << ", family " << m;
            } else if (*text) {
                EXPECT_FALSE(a.Fit(m)) << c.what << ", family " << m;
                EXPECT_EQ(a.LastError, Ru(text)) << c.what << ", family " << m;
            }
        }
    }
    TzmApproxer sameX = Approxer({{5, 1}, {5, 2}, {5, 4}, {5, 8}});
    int best = 0;
    EXPECT_FALSE(sameX.FindBest(best));
    EXPECT_EQ(sameX.LastError, Ru("Невозможно использовать ни один метод интерполяции"));

    TzmApproxer sameY = Approxer({{1, 3}, {2, 3}, {4, 3}});
    ASSERT_TRUE(sameY.FindBest(best));
    EXPECT_EQ(best, 2);
    EXPECT_EQ(sameY.Models[2].R, 1);
}

TEST(ApproxFamilies, ZeroCoordinatesAreSubstituted) {
    for (int m : {4, 5, 6}) {
        TzmApproxer a = Approxer({{1, 0}, {2, 3}, {3, 5}, {4, 9}});
        ASSERT_TRUE(a.Fit(m)) << m;
        EXPECT_EQ(a.PointY(0), 1e-320L) << m;
        EXPECT_EQ(a.PointY(1), 3) << m;
    }

    TzmApproxer first = Approxer({{0, 1}, {1, 2}, {2, 3}});
    first.LastError = "old";
    EXPECT_FALSE(first.FitGiperb());
    EXPECT_EQ(first.LastError, Ru("Giperb: X не может быть нулевым"));
    EXPECT_EQ(first.PointX(0), 0);

    TzmApproxer later = Approxer({{1, 1}, {0, 2}, {2, 3}});
    EXPECT_TRUE(later.FitGiperb());
    EXPECT_EQ(later.PointX(1), 1e-320L);
    EXPECT_EQ(later.PointX(0), 1);

    // Stepen replaces a zero distance from the smallest X in its sums only.
    TzmApproxer shifted = DataA(true);
    ASSERT_TRUE(shifted.FitStepen());
    EXPECT_EQ(shifted.PointX(0), 1);
    EXPECT_EQ(shifted.Evaluate(4, 1), 0);
    EXPECT_EQ(shifted.CurrentModel, 4);
}

// A logarithm of a negative Y rules out families 4 to 6 silently; the earlier families still fit.
TEST(ApproxFamilies, NegativeYKeepsTheLastError) {
    for (int m : {4, 5, 6}) {
        TzmApproxer a = Approxer({{1, 2}, {2, -3}, {3, 5}});
        a.LastError = "previous";
        EXPECT_FALSE(a.Fit(m)) << m;
        EXPECT_EQ(a.LastError, "previous") << m;
    }
    TzmApproxer a = Approxer({{1, -2}, {2, -3.5L}, {3, -5}, {4, -7.5L}});
    int best = 0;
    ASSERT_TRUE(a.FindBest(best));
    EXPECT_GE(best, 1);
    EXPECT_LE(best, 3);
}

// Other arithmetic faults end the search; big inputs finish quickly either way.
TEST(ApproxFindBest, FaultsAndBigInputs) {
    TzmApproxer huge = Approxer({{1e1300L, 1}, {2e1300L, 2}, {3e1300L, 4}});
    int best = 0;
    EXPECT_THROW(huge.FindBest(best), EOverflow); // X⁴ in the normal matrix

    TzmApproxer many;
    for (int i = 0; i < 50000; ++i) many.AddPoint(1 + i * 1e-3L, 3 + 2 * std::sin(i * 0.001L) + i * 1e-4L);
    ASSERT_TRUE(many.FindBest(best));
    TzmApproxer steep;
    steep.Models[5] = {0, 4000, 0, 0, 0, 0};
    EXPECT_THROW(steep.Evaluate(5, 2.5L), EOverflow);  // 10^10000 by multiplication
    EXPECT_THROW(steep.Evaluate(5, 1e30L), EOverflow); // 10^(4e33)
    EXPECT_EQ(steep.Evaluate(5, -1e30L), 0);
}

TEST(ApproxEvaluate, EachFamily) {
    TzmApproxer a;
    a.Models[1] = {1, 2, 3, 0, 0, 0};
    a.Models[2] = {1, 2, 0, 0, 0, 0};
    a.Models[3] = {1, 2, 0, 0, 0, 0};
    a.Models[4] = {2, 0.5L, 0, 0, 0, 1};
    a.Models[5] = {1, -0.5L, 0, 0, 0, 0};
    a.Models[6] = {2, 1, 0, 0, 0, 1};
    const struct {
        int m;
        long double x, y;
    } cases[] = {
        {1, 2, 17}, {2, -1, -1},  {3, 4, 1.5L}, {4, 5, 4},
        {4, 1, 0},  {5, 4, 0.1L}, {6, 1, 2},    {6, 3, 2 * std::exp(2.0L)},
        {0, 5, 0},  {7, 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(a.Evaluate(c.m, c.x), c.y, 1e-18L)) << c.m << " at " << static_cast<double>(c.x);
        EXPECT_EQ(a.CurrentModel, c.m);
    }
    EXPECT_THROW(a.Evaluate(3, 0), EZeroDivide);
    EXPECT_THROW(a.Evaluate(4, 0), EInvalidOp); // (−1)^0.5
}

TEST(ApproxSolveX, InvertsEachFamily) {
    TzmApproxer a = DataA();
    int best = 0;
    ASSERT_TRUE(a.FindBest(best));
    TzmApproxer shifted = DataA(true);
    ASSERT_TRUE(shifted.FindBest(best));
    for (TzmApproxer* ap : {&a, &shifted})
        for (int m = 2; m <= 6; ++m) {
            std::string error = "old";
            const long double y = ap->Evaluate(m, 3.5L);
            EXPECT_TRUE(Near(ap->SolveX(m, y, error), 3.5L, 1e-15L)) << m;
            EXPECT_EQ(error, "") << m;
            EXPECT_EQ(ap->CurrentModel, m);
        }
    std::string error = "old";
    EXPECT_EQ(a.SolveX(1, 5, error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(a.SolveX(9, 5, error), 0);
    EXPECT_EQ(error, "");
}

TEST(ApproxSolveX, Errors) {
    const struct {
        int m;
        TzmModel model;
        long double y;
    } cases[] = {
        {2, {1, 1e-301L, 0, 0, 0, 0}, 5}, // horizontal line
        {3, {5, 2, 0, 0, 0, 0}, 5},       // the asymptote
        {4, {1e-301L, 2, 0, 0, 0, 0}, 5}, {4, {2, -1e-301L, 0, 0, 0, 0}, 5}, {5, {1, 0, 0, 0, 0, 0}, 5},
        {5, {1, 2, 0, 0, 0, 0}, 0},       {5, {1, 2, 0, 0, 0, 0}, -1},       {6, {0, 2, 0, 0, 0, 0}, 5},
        {6, {2, 1e-400L, 0, 0, 0, 0}, 5}, {6, {2, 1, 0, 0, 0, 0}, -3},       {6, {-2, 1, 0, 0, 0, 0}, 3},
        {6, {2, 1, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        TzmApproxer a;
        a.Models[static_cast<std::size_t>(c.m)] = c.model;
        std::string error;
        EXPECT_EQ(a.SolveX(c.m, c.y, error), 0) << c.m;
        EXPECT_EQ(error, Ru("Ошибка вычислений")) << c.m;
        EXPECT_EQ(a.CurrentModel, c.m);
    }
}

TEST(ApproxPower, Rules) {
    const struct {
        long double base, exponent, value;
    } cases[] = {
        {0, 0, 1},        {-3, 0, 1},   {0, 2.5L, 0},   {-2, 3, -8},      {-2, -2, 0.25L},
        {10, -3, 0.001L}, {4, 0.5L, 2}, {-1, 1e30L, 1}, {0.5L, 1e18L, 0}, {2, 1e-1L, 1.0717734625362931642L},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(ZmPower(c.base, c.exponent), c.value, 1e-18L))
            << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent);
    EXPECT_THROW(ZmPower(0, -1), EZeroDivide);
    EXPECT_THROW(ZmPower(0, -0.5L), EZeroDivide);
    EXPECT_THROW(ZmPower(-8, 1.0L / 3), EInvalidOp);
    EXPECT_THROW(ZmPower(10, 1e18L), EOverflow);
    EXPECT_THROW(ZmPower(10, -5000), EOverflow); // the positive power overflows before its reciprocal
}

} // namespace
} // namespace zc
