// One paint planned end to end from a loaded approximation chart.
#include "charts/ZeltaCharts2DataSrc.h"
#include "charts/ZeltaCharts2Layout.h"
#include "common/Numbers.h"
#include "data/ZeltaMemoryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace zc {
namespace {

struct FixedMetrics : Tzc2TextMetrics {
    int TextWidth(const Tzc2Font&, const std::string& t) const override {
        return 7 * static_cast<int>(t.size());
    }
    int TextHeight(const Tzc2Font&, const std::string&) const override { return 13; }
};

struct ChartLayout : testing::Test {
    TZeltaMemoryData ds;
    Tzc2Chart chart;
    Tzc2SimpleData src;
    FixedMetrics m;
    ChartLayout() {
        ds.AddField("X", TFieldType::Float);
        ds.AddField("Y", TFieldType::Float);
        ds.Open();
        Load({{1, 3}, {2, 9}, {3, 18}});
        chart.SetChartType(Tzc2ChartType::ctMathApprox);
        src.FieldDate = "X";
        src.FieldValue = "Y";
        src.AllowedModels = 1u << 2;
        src.SetDataSource(&ds);
        src.SetChart(&chart);
    }
    void Load(std::initializer_list<std::pair<double, double>> points) {
        ds.ClearRecords();
        for (auto [x, y] : points) {
            ds.Append();
            ds.FieldByName("X").SetAsFloat(x);
            ds.FieldByName("Y").SetAsFloat(y);
            ds.Post();
        }
    }
};

TEST_F(ChartLayout, FirstPaintLoadsAndPlansTheWholePicture) {
    const Tzc2PaintPlan plan = PlanPaint(chart, 400, 300, m);
    ASSERT_TRUE(plan.HasPlot);
    ASSERT_EQ(plan.Series.size(), 2u);
    // Legend: one row of two cells at the bottom; the plot above it, right of the Y label column.
    EXPECT_EQ(plan.Legend.Rows, 1);
    EXPECT_EQ(plan.Legend.Height, 16);
    const Tzc2Coord left = 5 + 13 + 2 + 7 * 4; // margin, Y caption, "00" and the widest label "18"
    EXPECT_EQ(plan.PlotArea, (Tzc2Rect{left, 5, 395, 5 + 274 - 23}));
    EXPECT_EQ(chart.PlotRect, plan.PlotArea);
    EXPECT_EQ(plan.XBand.Bottom, 300 - 5 - 16);
    // Y labels right-aligned 5 pixels left of the plot, at the multiples of the step around 3..18.
    ASSERT_FALSE(plan.YTicks.empty());
    EXPECT_EQ(plan.YStep, 2);
    EXPECT_EQ(plan.YTicks.front().Label.Text, "2");
    EXPECT_EQ(plan.YTicks.back().Label.Text, "18");
    EXPECT_EQ(plan.YTicks.back().At, plan.MapTop);
    EXPECT_EQ(plan.YTicks.front().At, plan.MapBottom);
    EXPECT_EQ(plan.YTicks.front().Label.Rect.Right, left - 5);
    EXPECT_EQ(plan.MapTop, 5 + 12);
    // X: 156 pixels a unit, where 0.2 and 0.25 leave too little room for "1.0" or "1.25" and two
    // digits; labels 6 pixels under the axis, the middle point's X among them.
    ASSERT_EQ(plan.XTicks.size(), 5u);
    EXPECT_EQ(plan.XStep, 0.4);
    EXPECT_EQ(plan.XTicks[0].Label.Text, "1.2");
    EXPECT_EQ(plan.XTicks[0].Label.Rect.Top, plan.XAxisY + 6);
    EXPECT_EQ(plan.XTicks[2].Label.Text, "2.0");
    EXPECT_EQ(plan.XTicks[2].At, plan.Series[0].Points[1].X);
    // The approximation: a Bézier list and a dot per point, labels below and left of the points.
    const Tzc2SeriesPlan& a = plan.Series[1];
    EXPECT_TRUE(a.Curve);
    EXPECT_EQ(a.Bezier.size(), 7u);
    EXPECT_EQ(a.Dots.size(), 3u);
    EXPECT_EQ(a.LabelFont.Color, zc2Red);
    EXPECT_EQ(a.Labels[0].Rect.Right, a.Points[0].X);
    EXPECT_EQ(a.Labels[0].Rect.Top, a.Points[0].Y + 3);
    const Tzc2SeriesPlan& d = plan.Series[0];
    EXPECT_FALSE(d.Curve);
    EXPECT_EQ(d.Labels[1].Rect.Bottom, d.Points[1].Y - 1);
    // The top point's label would start above the bitmap: it is moved down inside it.
    EXPECT_EQ(d.Labels[2].Rect.Top, plan.PlotArea.Top);
}

// Points 1,6 / 2,6 / 3,6 once sat on lines labelled 2, 3, 4. Every label of either axis must read
// the value at which its line is drawn, whole or zoomed, under either separator.
TEST_F(ChartLayout, EveryAxisLabelReadsTheValueOfItsLine) {
    for (const char sep : {',', '.'}) {
        TScopedDecimalSeparator scoped(sep);
        Load({{1, 1.6}, {2, 2.6}, {3, 3.6}});
        for (const Tzc2WinInfo view : {Tzc2WinInfo{}, Tzc2WinInfo{4, 0.3}}) {
            chart.View = view;
            const Tzc2PaintPlan plan = PlanPaint(chart, 400, 300, m);
            ASSERT_TRUE(plan.HasPlot);
            ASSERT_GE(plan.YTicks.size(), 3u);
            ASSERT_GE(plan.XTicks.size(), 3u);
            const std::string where = std::string(1, sep) + " × " + std::to_string(view.Scale);
            Tzc2Coord widest = 0;
            for (const auto& tick : plan.YTicks) {
                const double v = static_cast<double>(StrToFloat(tick.Label.Text));
                EXPECT_EQ(YPixel(v, plan.Y, plan.MapTop, plan.MapBottom), tick.At)
                    << where << tick.Label.Text;
                widest = std::max(widest, tick.Label.Rect.Width());
            }
            // The column holds the widest label and two digits more.
            EXPECT_EQ(plan.PlotArea.Left, 5 + 13 + 2 + widest + 14) << where;
            for (const auto& tick : plan.XTicks) {
                const double v = static_cast<double>(StrToFloat(tick.Label.Text));
                EXPECT_EQ(plan.PlotArea.Left + XPixel(v, src.XLine(), plan.Zoom), tick.At)
                    << where << tick.Label.Text;
                EXPECT_GE(tick.At, plan.PlotArea.Left) << where;
                EXPECT_LE(tick.At, plan.PlotArea.Right) << where;
            }
            // The points at 1,6 and 3,6 lie on the lines labelled so.
            const Tzc2SeriesPlan& data = plan.Series[0];
            const auto lineOf = [&](const std::string& text) -> const Tzc2PaintPlan::Tick* {
                for (const auto& tick : plan.YTicks)
                    if (tick.Label.Text == text) return &tick;
                return nullptr;
            };
            const auto* low = lineOf(std::string("1") + sep + "6");
            const auto* high = lineOf(std::string("3") + sep + "6");
            ASSERT_TRUE(low && high) << where;
            EXPECT_EQ(low->At, data.Points[0].Y) << where;
            EXPECT_EQ(high->At, data.Points[2].Y) << where;
        }
    }
}

TEST_F(ChartLayout, NoDataOrNoRoomPlansNoPlot) {
    ds.ClearRecords();
    EXPECT_FALSE(PlanPaint(chart, 400, 300, m).HasPlot);
    Tzc2Chart bare;
    bare.SetCaption("abc");
    const Tzc2PaintPlan plan = PlanPaint(bare, 400, 300, m);
    EXPECT_TRUE(plan.HasCaption);
    EXPECT_FALSE(plan.HasPlot);
    ds.Append();
    ds.FieldByName("X").SetAsFloat(1);
    ds.FieldByName("Y").SetAsFloat(1);
    ds.Post();
    EXPECT_FALSE(PlanPaint(chart, 40, 30, m).HasPlot);
}

} // namespace
} // namespace zc
