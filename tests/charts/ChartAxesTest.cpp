// The painting arithmetic: steps, ranges, mappings, labels and their placement, legend and curve.
#include "charts/ZeltaCharts2Axes.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

#include <string>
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
        {{3, 17}, {3, 17}}, {{-5, -2}, {-5, 1}}, {{0, 0}, {0, 1}}, {{-2, 0}, {-2, 1}},
        {{4, 4}, {0, 4}},   {{4}, {0, 4}},       {{}, {0, 1}},     {{-1, 6}, {-1, 6}},
    };
    for (const Case& c : cases) EXPECT_EQ(YRangeOf(c.ys), c.range) << c.ys.size();
}

TEST(ChartAxes, YStepAndLabelsFromThreeToSeventeen) {
    const Tzc2YRange r = YRangeOf({3, 17});
    const double step = YStep(r, 13, 200, 0); // NiceStep(14·23/200 = 1.61)
    EXPECT_EQ(step, 2);
    std::vector<std::string> labels;
    for (double v : YTicks(r, step)) labels.push_back(YLabelText(v, 0));
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "5", "7", "9", "11", "13", "15", "17"}));
    EXPECT_EQ(YStep(r, 13, 20000, 0), 1); // 0.1 rounds to no decimals: 0, hence 10^0
    EXPECT_DOUBLE_EQ(YStep(r, 13, 20000, 1), 0.1);
    EXPECT_EQ(YStep(r, 13, 0, 0), 1);
}

TEST(ChartAxes, LabelTexts) {
    TScopedDecimalSeparator comma(',');
    EXPECT_EQ(YLabelText(4e-6, 2), "0");
    EXPECT_EQ(YLabelText(-4, 0), "-4");
    EXPECT_EQ(YLabelText(2.5, 1), "2,5");
    EXPECT_EQ(YColumnText(17.5, 0), "0018");
    EXPECT_EQ(YColumnText(16.5, 0), "0016"); // ties to even
    EXPECT_EQ(YColumnText(3, 2), "003.00");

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

TEST(ChartAxes, XLabelsThatWouldTouchAreLeftOutButTicked) {
    FixedMetrics m;
    // Pixels 20, 38, 56, …: labels "1.5", "2" … of 21 and 7 pixels.
    const Tzc2DataLine xs =
        Line({1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10, 10.5, 11});
    const Tzc2XAxisLayout a = LayoutXAxis(xs, ZoomedRect(400, {}), Tzc2Font{}, m, 300);
    EXPECT_EQ(a.BandHeight, 23);
    EXPECT_EQ(a.AxisY, 277);
    ASSERT_EQ(a.Items.size(), xs.Values().size());
    Tzc2RectList shown;
    int labelled = 0;
    for (const auto& it : a.Items) {
        EXPECT_EQ(it.LabelRect.Top, 283);
        if (!it.Labelled) continue;
        ++labelled;
        EXPECT_TRUE(shown.TryAdd(it.LabelRect)) << it.Text;
    }
    EXPECT_TRUE(a.Items[0].Labelled);
    EXPECT_LT(labelled, static_cast<int>(a.Items.size()));
    EXPECT_GT(labelled, 1);

    // Zoomed in: positions left of the plot are neither ticked nor allowed to crowd out labels.
    const Tzc2XAxisLayout z = LayoutXAxis(xs, ZoomedRect(400, {4, 0.5}), Tzc2Font{}, m, 300);
    for (const auto& it : z.Items) EXPECT_GE(it.X, 0);
    ASSERT_FALSE(z.Items.empty());
    EXPECT_TRUE(z.Items[0].Labelled);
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
