// One paint planned end to end from a loaded approximation chart.
#include "charts/ZeltaCharts2DataSrc.h"
#include "charts/ZeltaCharts2Layout.h"
#include "data/ZeltaMemoryData.h"

#include <gtest/gtest.h>

#include <string>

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
        for (auto [x, y] : {std::pair{1.0, 3.0}, {2.0, 9.0}, {3.0, 17.0}}) {
            ds.Append();
            ds.FieldByName("X").SetAsFloat(x);
            ds.FieldByName("Y").SetAsFloat(y);
            ds.Post();
        }
        chart.SetChartType(Tzc2ChartType::ctMathApprox);
        src.FieldDate = "X";
        src.FieldValue = "Y";
        src.AllowedModels = 1u << 2;
        src.SetDataSource(&ds);
        src.SetChart(&chart);
    }
};

TEST_F(ChartLayout, FirstPaintLoadsAndPlansTheWholePicture) {
    const Tzc2PaintPlan plan = PlanPaint(chart, 400, 300, m);
    ASSERT_TRUE(plan.HasPlot);
    ASSERT_EQ(plan.Series.size(), 2u);
    // Legend: one row of two cells at the bottom; the plot above it, right of the Y label column.
    EXPECT_EQ(plan.Legend.Rows, 1);
    EXPECT_EQ(plan.Legend.Height, 16);
    const Tzc2Coord left = 5 + 13 + 2 + 7 * 4; // margin, Y caption, "0017"
    EXPECT_EQ(plan.PlotArea, (Tzc2Rect{left, 5, 395, 5 + 274 - 23}));
    EXPECT_EQ(chart.PlotRect, plan.PlotArea);
    EXPECT_EQ(plan.XBand.Bottom, 300 - 5 - 16);
    // Y labels right-aligned 5 pixels left of the plot, from Ymin to Ymax.
    ASSERT_FALSE(plan.YTicks.empty());
    EXPECT_EQ(plan.YTicks.front().Label.Text, "3");
    EXPECT_EQ(plan.YTicks.front().At, plan.MapBottom);
    EXPECT_EQ(plan.YTicks.front().Label.Rect.Right, left - 5);
    EXPECT_EQ(plan.MapTop, 5 + 12);
    // X: three ticks, labels 6 pixels under the axis.
    ASSERT_EQ(plan.XTicks.size(), 3u);
    EXPECT_EQ(plan.XTicks[0].At, left + plan.Zoom.Width / 20);
    EXPECT_EQ(plan.XTicks[0].Label.Rect.Top, plan.XAxisY + 6);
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
