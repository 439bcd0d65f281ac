// The painting arithmetic: steps, ranges, mappings, labels and their placement, legend and curve.
#include "charts/ZeltaCharts2Axes.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace zc {
namespace {

// Every character 7 pixels wide, every text 13 high.
struct FixedMetrics : Tzc2TextMetrics {
    int TextWidth(const Tzc2Font&, const std::string& t) const override {
        return 7 * static_cast<int>(t.size());
    }
    int TextHeight(const Tzc2Font&, const std::string&) const override { return 13; }
};

Tzc2DataLine Line(const std::vector<double>& xs) {
    Tzc2DataLine l;
    for (double x : xs) l.SetValue(x, 0);
    return l;
}

std::string Describe(const std::vector<double>& ys) {
    std::string s;
    for (double y : ys) s += FloatToStrGeneral(y, '.') + " ";
    return s;
}

TEST(ChartAxes, NiceStepSequenceBothSides) {
    const std::pair<double, double> cases[] = {
        {-3, 1},      {0, 1},      {1, 1},     {1.01, 2},   {2, 2},       {2.1, 2.5},   {3, 4},
        {4.5, 5},     {5.1, 10},   {11, 20},   {21, 25},    {26, 40},     {45, 50},     {51, 100},
        {101, 200},   {0.7, 1},    {0.5, 0.5}, {0.45, 0.5}, {0.4, 0.4},   {0.3, 0.4},   {0.25, 0.25},
        {0.21, 0.25}, {0.15, 0.2}, {0.1, 0.1}, {0.06, 0.1}, {0.05, 0.05}, {0.03, 0.04}, {0.011, 0.02},
    };
    for (auto [x, step] : cases) EXPECT_DOUBLE_EQ(NiceStep(x), step) << x;
}

TEST(ChartAxes, YRangeRule) {
    struct Case {
        std::vector<double> ys;
        Tzc2YRange range;
    };
    const Case cases[] = {
        {{3, 17}, {3, 17}},
        {{-5, -2}, {-5, 1}},
        {{0, 0}, {0, 1}},
        {{-2, 0}, {-2, 1}},
        {{4, 4}, {0, 4}},
        {{4}, {0, 4}},
        {{}, {0, 1}},
        {{-1, 6}, {-1, 6}},
        // Values that are not finite are left out.
        {{std::numeric_limits<double>::quiet_NaN(), 2, -std::numeric_limits<double>::infinity()}, {0, 2}},
        {{std::numeric_limits<double>::infinity()}, {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(YRangeOf(c.ys), c.range) << c.ys.size();
}

// The Y axis for data ys in 200 pixels of labels 13 high: its step, the mapped range and the labels.
struct YAxisCase {
    std::vector<double> ys;
    double step;
    Tzc2YRange range;
    std::vector<std::string> labels;
};

TEST(ChartAxes, YAxisLabelsAreTheValuesOfTheirLines) {
    TScopedDecimalSeparator comma(',');
    const YAxisCase cases[] = {
        // 14·23/200 = 1.61: step 2, the range widened to the even numbers around 3..17.
        {{3, 17}, 2, {2, 18}, {"2", "4", "6", "8", "10", "12", "14", "16", "18"}},
        // Whole labels on lines drawn at 1,6 + k used to read 2, 3, 4. Step 0.25 would widen the range
        // to 1,5..3,75 and bring its labels 22 pixels apart, so the next step: 0.4.
        {{1.6, 2.6, 3.6}, 0.4, {1.6, 3.6}, {"1,6", "2,0", "2,4", "2,8", "3,2", "3,6"}},
        // All negative: the axis reaches up to 1.
        {{-5, -2}, 1, {-5, 1}, {"-5", "-4", "-3", "-2", "-1", "0", "1"}},
        // Across zero with a fractional step: zero is "0", the others keep the step's decimal.
        {{-1.3, 2.2}, 0.5, {-1.5, 2.5}, {"-1,5", "-1,0", "-0,5", "0", "0,5", "1,0", "1,5", "2,0", "2,5"}},
        // One point, and equal values: from 0 to the value.
        {{4}, 0.5, {0, 4}, {"0", "0,5", "1,0", "1,5", "2,0", "2,5", "3,0", "3,5", "4,0"}},
        {{7, 7, 7}, 1, {0, 7}, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {{-2, -2}, 0.4, {-2, 1.2}, {"-2,0", "-1,6", "-1,2", "-0,8", "-0,4", "0", "0,4", "0,8", "1,2"}},
        {{1200, 48000}, 10000, {0, 50000}, {"0", "10000", "20000", "30000", "40000", "50000"}},
        {{0.0012, 0.0031},
         0.0004,
         {0.0012, 0.0032},
         {"0,0012", "0,0016", "0,0020", "0,0024", "0,0028", "0,0032"}},
        // Tiny and huge magnitudes in exponent form rather than rows of zeros.
        {{1e-9, 3e-9},
         2.5e-10,
         {1e-9, 3e-9},
         {"1E-9", "1,25E-9", "1,5E-9", "1,75E-9", "2E-9", "2,25E-9", "2,5E-9", "2,75E-9", "3E-9"}},
        {{2e20, 7e20}, 1e20, {2e20, 7e20}, {"2E20", "3E20", "4E20", "5E20", "6E20", "7E20"}},
    };
    for (const YAxisCase& c : cases) {
        const std::string name = Describe(c.ys);
        const Tzc2YRange data = YRangeOf(c.ys);
        const Tzc2YAxis axis = LayoutYAxis(data, 13, 200);
        EXPECT_DOUBLE_EQ(axis.Ticks.Step, c.step) << name;
        EXPECT_NEAR(axis.Range.Min, c.range.Min, c.step * 1e-9) << name;
        EXPECT_NEAR(axis.Range.Max, c.range.Max, c.step * 1e-9) << name;
        const std::vector<std::string> labels = axis.Ticks.Labels();
        EXPECT_EQ(labels, c.labels) << name;
        // Every line stands where its label says, and the data fit between the first and the last.
        ASSERT_EQ(labels.size(), static_cast<std::size_t>(axis.Ticks.Count())) << name;
        for (std::int64_t k = axis.Ticks.First; k <= axis.Ticks.Last; ++k) {
            const std::string& text = labels[static_cast<std::size_t>(k - axis.Ticks.First)];
            const double labelled = static_cast<double>(StrToFloat(text));
            EXPECT_EQ(YPixel(labelled, axis.Range, 12, 212), YPixel(axis.Ticks.Value(k), axis.Range, 12, 212))
                << name << " " << text;
        }
        EXPECT_LE(axis.Range.Min, data.Min) << name;
        EXPECT_GE(axis.Range.Max, data.Max) << name;
        EXPECT_EQ(YPixel(axis.Range.Min, axis.Range, 12, 212), 212) << name;
        EXPECT_EQ(YPixel(axis.Range.Max, axis.Range, 12, 212), 12) << name;
        // Labels keep a label height and 10 pixels apart.
        EXPECT_GE(200 * axis.Ticks.Step / (axis.Range.Max - axis.Range.Min), 23 - 1e-9) << name;
    }
}

TEST(ChartAxes, YAxisLabelsFollowTheDecimalSeparator) {
    TScopedDecimalSeparator dot('.');
    EXPECT_EQ(LayoutYAxis(YRangeOf({-1.3, 2.2}), 13, 200).Ticks.Labels().front(), "-1.5");
    EXPECT_EQ(LayoutYAxis(YRangeOf({1e-9, 3e-9}), 13, 200).Ticks.Labels()[1], "1.25E-9");
}

TEST(ChartAxes, YAxisWithoutRoomOrSenseNeitherFailsNorHangs) {
    // No room at all: still a few lines at multiples, the data inside them.
    const Tzc2YAxis squeezed = LayoutYAxis({3, 17}, 13, 0);
    EXPECT_GE(squeezed.Ticks.Count(), 2);
    EXPECT_LE(squeezed.Range.Min, 3);
    EXPECT_GE(squeezed.Range.Max, 17);
    // A font of no height over a tall band: the count is capped.
    const Tzc2YAxis crowded = LayoutYAxis({0, 1}, -10, 1000000000);
    EXPECT_GE(crowded.Ticks.Count(), 2);
    EXPECT_LE(crowded.Ticks.Count(), zc2MaxAxisTicks);
    // A range of no width, or one a double cannot span: no lines, the range kept as it was.
    for (const Tzc2YRange r : {Tzc2YRange{5, 5}, Tzc2YRange{6, 5}, Tzc2YRange{-1e308, 1e308}}) {
        const Tzc2YAxis axis = LayoutYAxis(r, 13, 200);
        EXPECT_EQ(axis.Ticks.Count(), 0) << r.Min << " " << r.Max;
        EXPECT_EQ(axis.Range, r);
        EXPECT_NO_THROW(YPixel(1e308, r, 12, 212));
    }
    // Values a hair apart at a large magnitude: a step the doubles can tell apart, never a zero height.
    const Tzc2YAxis close = LayoutYAxis({1e6, 1e6 + 1e-9}, 13, 200);
    EXPECT_GE(close.Ticks.Count(), 2);
    EXPECT_LT(close.Range.Min, close.Range.Max);
    EXPECT_GE(close.Ticks.Step, 1e-6);
}

TEST(ChartAxes, AxisLabelTextIsTheExactValueInTheStepsDigits) {
    TScopedDecimalSeparator comma(',');
    struct Case {
        std::int64_t k;
        double step;
        bool exponent;
        std::string text;
    };
    const Case cases[] = {
        {3, 0.5, false, "1,5"},
        {2, 0.5, false, "1,0"},
        {0, 0.5, false, "0"},
        {-3, 0.5, false, "-1,5"},
        {2, 2, false, "4"},
        {-7, 2, false, "-14"},
        {3, 0.25, false, "0,75"},
        {-1, 0.25, false, "-0,25"},
        {3, 2.5, false, "7,5"},
        {4, 2.5, false, "10,0"},
        {7, 0.1, false, "0,7"},
        {3, 0.2, false, "0,6"},
        {29, 0.1, false, "2,9"},
        {12, 1e-5, false, "0,00012"},
        {5, 50, false, "250"},
        {3, 4e3, false, "12000"},
        {3, 2.5e-13, true, "7,5E-13"},
        {4, 2.5e-13, true, "1E-12"},
        {5, 2.5e-13, true, "1,25E-12"},
        {-2, 1e20, true, "-2E20"},
        {0, 1e20, true, "0"},
        {11, 1e20, true, "1,1E21"},
        {3, 0.5, true, "1,5E0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisLabelText(c.k, c.step, c.exponent), c.text) << c.k << "·" << c.step;
}

TEST(ChartAxes, TicksAtMultiplesOfTheStep) {
    // Outer: from the last multiple at or below to the first at or above; inner: within.
    Tzc2AxisTicks t = OuterTicks(1.6, 3.6, 0.5);
    EXPECT_EQ(t.Values(), (std::vector<double>{1.5, 2, 2.5, 3, 3.5, 4}));
    t = InnerTicks(1.6, 3.6, 0.5);
    EXPECT_EQ(t.Values(), (std::vector<double>{2, 2.5, 3, 3.5}));
    // 0.3 / 0.1 and 0.9 / 0.1 miss 3 and 9 by rounding only: no extra step either side.
    t = OuterTicks(0.3, 0.9, 0.1);
    EXPECT_EQ(t.First, 3);
    EXPECT_EQ(t.Last, 9);
    t = InnerTicks(0.3, 0.9, 0.1);
    EXPECT_EQ(t.First, 3);
    EXPECT_EQ(t.Last, 9);
    t = OuterTicks(-7, -3, 2);
    EXPECT_EQ(t.Values(), (std::vector<double>{-8, -6, -4, -2}));
    // Nonsense gives no ticks rather than a hang.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (const auto& [lo, hi, step] : std::vector<std::tuple<double, double, double>>{{0, 1, 0},
                                                                                      {0, 1, -1},
                                                                                      {0, 1, nan},
                                                                                      {0, 1, inf},
                                                                                      {nan, 1, 0.1},
                                                                                      {0, inf, 1},
                                                                                      {2, 1, 1},
                                                                                      {0, 1e9, 1e-9},
                                                                                      {0, 1e300, 1e-300}}) {
        EXPECT_EQ(OuterTicks(lo, hi, step).Count(), 0) << lo << " " << hi << " " << step;
        EXPECT_EQ(InnerTicks(lo, hi, step).Count(), 0) << lo << " " << hi << " " << step;
    }
}

TEST(ChartAxes, YColumnFitsTheWidestLabel) {
    FixedMetrics m;
    EXPECT_EQ(YColumnWidth({"-1,5", "0", "12,5"}, Tzc2Font{}, m), 7 * 6);
    EXPECT_EQ(YColumnWidth({}, Tzc2Font{}, m), 7 * 2);
}

TEST(ChartAxes, ValueLabelTexts) {
    Tzc2ChartParams params;
    Tzc2DataLineOption opt;
    EXPECT_EQ(ValueLabelText(3.14159, opt, params), "3");
    params.SetValuesPrecision(1);
    EXPECT_EQ(ValueLabelText(3.14159, opt, params), "3.1");
    opt.UseDefaultPrecision = false;
    opt.Precision = 3;
    EXPECT_EQ(ValueLabelText(3.14159, opt, params), "3.142");
}

TEST(ChartAxes, Mappings) {
    const Tzc2ZoomRect whole = ZoomedRect(400, {});
    EXPECT_EQ(whole.Left, 0);
    EXPECT_EQ(whole.Width, 400);
    const Tzc2ZoomRect z = ZoomedRect(300, {2.5, 0.3});
    EXPECT_EQ(z.Width, 750);
    EXPECT_EQ(z.Left, -225);
    EXPECT_EQ(ZoomedRect(101, {0.5, 0}).Width, 50); // 50.5 to even

    const Tzc2DataLine xs = Line({1, 2, 3, 4, 5});
    EXPECT_EQ(XPixel(1, xs, whole), 20);
    EXPECT_EQ(XPixel(5, xs, whole), 380);
    EXPECT_EQ(XPixel(3, xs, z), -225 + 37 + 338); // 750·0.9/4·2 = 337.5 to even
    EXPECT_EQ(XPixel(3, Line({3}), whole), 0);

    const Tzc2YRange r{3, 17};
    EXPECT_EQ(YPixel(3, r, 12, 212), 212);
    EXPECT_EQ(YPixel(17, r, 12, 212), 12);
    EXPECT_EQ(YPixel(10, r, 12, 212), 112);
    EXPECT_EQ(YPixel(5, {5, 5}, 12, 212), 212);
}

TEST(ChartAxes, TouchingRectanglesOverlap) {
    Tzc2RectList list;
    EXPECT_TRUE(list.TryAdd({0, 0, 10, 10}));
    EXPECT_FALSE(list.TryAdd({10, 0, 20, 10})); // shares the edge x = 10
    EXPECT_FALSE(list.TryAdd({5, 5, 8, 8}));
    EXPECT_TRUE(list.TryAdd({11, 0, 20, 10}));
}

// The X axis of a plot 400 wide over data X xs with the view: step and labels expected, and the rules
// every layout keeps.
struct XAxisCase {
    std::vector<double> xs;
    Tzc2WinInfo view;
    double step;
    std::vector<std::string> labels;
};

TEST(ChartAxes, XTicksStandAtMultiplesOfTheStepWholeAndZoomed) {
    TScopedDecimalSeparator comma(',');
    FixedMetrics m;
    const XAxisCase cases[] = {
        // 180 pixels a unit: "1,0" and two digits more need 35, so 0.2 (36 pixels).
        {{1, 2, 3}, {}, 0.2, {"1,0", "1,2", "1,4", "1,6", "1,8", "2,0", "2,2", "2,4", "2,6", "2,8", "3,0"}},
        // Four times closer, the right half: 2..2.56 seen; 0.04 would need "2,04", so 0.1.
        {{1, 2, 3}, {4, 0.5}, 0.1, {"2,0", "2,1", "2,2", "2,3", "2,4", "2,5"}},
        // Panned a little further: the labels follow the visible range.
        {{1, 2, 3}, {4, 0.6}, 0.1, {"2,3", "2,4", "2,5", "2,6", "2,7"}},
        {{-30, -10}, {}, 2, {"-30", "-28", "-26", "-24", "-22", "-20", "-18", "-16", "-14", "-12", "-10"}},
        // "1000" needs 42 pixels, a step of 100 gives 36.
        {{0, 0.5, 1000}, {}, 200, {"0", "200", "400", "600", "800", "1000"}},
        // A thousand times closer, from 0.4 on; "1,5" at pixel 396 would pass the edge and is not shown.
        {{0, 0.5, 1000},
         {1000, 0.05036},
         0.1,
         {"0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1,0", "1,1", "1,2", "1,3", "1,4", "1,5"}},
        {{-5e-7, 5e-7}, {}, 2e-7, {"-4E-7", "-2E-7", "0", "2E-7", "4E-7"}},
    };
    for (const XAxisCase& c : cases) {
        const std::string name = Describe(c.xs) + "× " + FloatToStrGeneral(c.view.Scale, '.');
        const Tzc2DataLine xs = Line(c.xs);
        const Tzc2ZoomRect zoom = ZoomedRect(400, c.view);
        const Tzc2XAxisLayout a = LayoutXAxis(xs, zoom, 400, Tzc2Font{}, m, 300);
        EXPECT_EQ(a.BandHeight, 23) << name;
        EXPECT_EQ(a.AxisY, 277) << name;
        EXPECT_DOUBLE_EQ(a.Step, c.step) << name;
        std::vector<std::string> labels;
        Tzc2RectList shown;
        for (const Tzc2XAxisItem& it : a.Items) {
            labels.push_back(it.Text);
            // At a multiple, where its label says, inside the plot, the label not touching another.
            EXPECT_NEAR(it.Value / a.Step, std::round(it.Value / a.Step), 1e-9) << name << " " << it.Text;
            EXPECT_EQ(it.X, XPixel(it.Value, xs, zoom)) << name << " " << it.Text;
            EXPECT_EQ(XPixel(static_cast<double>(StrToFloat(it.Text)), xs, zoom), it.X)
                << name << " " << it.Text;
            EXPECT_GE(it.X, 0) << name;
            EXPECT_LE(it.X, 400) << name;
            EXPECT_EQ(it.LabelRect.Top, 283) << name;
            EXPECT_EQ((it.LabelRect.Left + it.LabelRect.Right) / 2, it.X) << name << " " << it.Text;
            // Shown unless it would be cut off at the plot's right edge.
            EXPECT_EQ(it.Labelled, it.LabelRect.Right <= 400) << name << " " << it.Text;
            EXPECT_TRUE(!it.Labelled || shown.TryAdd(it.LabelRect)) << name << " " << it.Text;
        }
        EXPECT_EQ(labels, c.labels) << name;
        // No multiple that would be inside the plot is missing at either end.
        ASSERT_FALSE(a.Items.empty()) << name;
        EXPECT_LT(XPixel(a.Items.front().Value - a.Step, xs, zoom), 0) << name;
        EXPECT_GT(XPixel(a.Items.back().Value + a.Step, xs, zoom), 400) << name;
    }
    const Tzc2XAxisLayout edge =
        LayoutXAxis(Line({0, 0.5, 1000}), ZoomedRect(400, {1000, 0.05036}), 400, Tzc2Font{}, m, 300);
    ASSERT_FALSE(edge.Items.empty());
    EXPECT_EQ(edge.Items.back().X, 396);
    EXPECT_FALSE(edge.Items.back().Labelled);
}

// Measures a label with its two extra digits as a third of its width: the step leaves labels too
// little room, as a font with odd metrics could.
struct TightRoomMetrics : FixedMetrics {
    int TextWidth(const Tzc2Font& f, const std::string& t) const override {
        return t.rfind("00", 0) == 0 ? FixedMetrics::TextWidth(f, t) / 3 : FixedMetrics::TextWidth(f, t);
    }
};

TEST(ChartAxes, XLabelsThatWouldTouchAreLeftOutButTicked) {
    TightRoomMetrics m;
    const Tzc2DataLine xs = Line({1, 11});
    const Tzc2XAxisLayout a = LayoutXAxis(xs, ZoomedRect(400, {}), 400, Tzc2Font{}, m, 300);
    ASSERT_GT(a.Items.size(), 2u);
    Tzc2RectList shown;
    int labelled = 0;
    for (const auto& it : a.Items) {
        if (!it.Labelled) continue;
        ++labelled;
        EXPECT_TRUE(shown.TryAdd(it.LabelRect)) << it.Text;
    }
    EXPECT_TRUE(a.Items[0].Labelled);
    EXPECT_LT(labelled, static_cast<int>(a.Items.size()));
    EXPECT_GT(labelled, 1);

    // Zoomed in: positions left of the plot are neither ticked nor allowed to crowd out labels.
    const Tzc2XAxisLayout z = LayoutXAxis(xs, ZoomedRect(400, {4, 0.5}), 400, Tzc2Font{}, m, 300);
    for (const auto& it : z.Items) EXPECT_GE(it.X, 0);
    ASSERT_FALSE(z.Items.empty());
    EXPECT_TRUE(z.Items[0].Labelled);
}

TEST(ChartAxes, XAxisWithoutARangeHasNoTicks) {
    FixedMetrics m;
    const double big = 1e308;
    for (const std::vector<double>& xs : {std::vector<double>{3}, std::vector<double>{-big, big}}) {
        const Tzc2XAxisLayout a = LayoutXAxis(Line(xs), ZoomedRect(400, {}), 400, Tzc2Font{}, m, 300);
        EXPECT_TRUE(a.Items.empty()) << xs.size();
        EXPECT_EQ(a.AxisY, 277);
        EXPECT_NO_THROW(XPixel(big, Line(xs), ZoomedRect(400, {})));
    }
    EXPECT_TRUE(LayoutXAxis(Line({1, 2}), ZoomedRect(0, {}), 0, Tzc2Font{}, m, 300).Items.empty());
}

TEST(ChartAxes, ValueLabelPlacement) {
    EXPECT_EQ(ValueLabelPos({100, 50}, 20, 10, true, 200), (Tzc2Point{80, 53}));
    EXPECT_EQ(ValueLabelPos({100, 50}, 20, 10, false, 200), (Tzc2Point{80, 39}));
    EXPECT_EQ(ValueLabelPos({100, 5}, 20, 10, false, 200), (Tzc2Point{80, 0}));
    EXPECT_EQ(ValueLabelPos({100, 195}, 20, 10, true, 200), (Tzc2Point{80, 190}));
}

TEST(ChartAxes, LegendGrid) {
    FixedMetrics m;
    const Tzc2LegendLayout wide = LayoutLegend({"ab", "abcdef"}, Tzc2Font{}, m, 5, 150, 300);
    EXPECT_EQ(wide.CellWidth, 15 + 42 + 16);
    EXPECT_EQ(wide.RowHeight, 13);
    EXPECT_EQ(wide.PerRow, 2);
    EXPECT_EQ(wide.Rows, 1);
    EXPECT_EQ(wide.Height, 16);
    EXPECT_EQ(wide.Icons[1], (Tzc2Point{5 + 73, 300 - 16 + 3}));
    EXPECT_EQ(wide.Texts[1], (Tzc2Point{5 + 73 + 18, 287}));

    const Tzc2LegendLayout narrow = LayoutLegend({"ab", "abcdef", "c"}, Tzc2Font{}, m, 5, 40, 300);
    EXPECT_EQ(narrow.PerRow, 1);
    EXPECT_EQ(narrow.Rows, 3);
    EXPECT_EQ(narrow.Height, 42);
    EXPECT_EQ(narrow.Icons[2], (Tzc2Point{5, 300 - 42 + 26 + 3}));
}

TEST(ChartAxes, BezierThroughPixelPoints) {
    EXPECT_EQ(BezierCurve({{0, 0}, {10, 20}}), (std::vector<Tzc2Point>{{0, 0}, {0, 0}, {10, 20}, {10, 20}}));
    const std::vector<Tzc2Point> c = BezierCurve({{0, 0}, {30, 30}, {60, 0}});
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0], (Tzc2Point{0, 0}));
    EXPECT_EQ(c[3], (Tzc2Point{30, 30}));
    EXPECT_EQ(c[6], (Tzc2Point{60, 0}));
    // At the peak the handles lie along the horizontal, a third of the chord (14.1) cut to 14.
    EXPECT_EQ(c[2], (Tzc2Point{16, 30}));
    EXPECT_EQ(c[4], (Tzc2Point{44, 30}));
    // The end handles are the mirror images: straight up from each end.
    EXPECT_EQ(c[1].X, 0);
    EXPECT_NEAR(static_cast<double>(c[1].Y), 14, 1);
    EXPECT_EQ(c[5].X, 60);
    EXPECT_EQ(c[5].Y, c[1].Y);
}

} // namespace
} // namespace zc
