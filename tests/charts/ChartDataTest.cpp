// The chart's series, options and parameters, and the simple data source on the approximation page's
// dataset: loading, the master X list with its grid beyond the data, and the approximation series.
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2DataSrc.h"
#include "charts/ZeltaCharts2Model.h"
#include "common/MultiLang.h"
#include "data/ZeltaMemoryData.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace zc {
namespace {

// Collects the X of each value in stored order, so a series' X list can be compared with one
// vector.
std::vector<double> Xs(const Tzc2DataLine& line) {
    std::vector<double> out;
    for (const auto& v : line.Values()) out.push_back(v.X);
    return out;
}

// X arrive out of order and X 2 arrives twice. The line keeps its values sorted by X, and a second
// SetValue at an existing X overwrites that point's Y (21 replaces 20) instead of adding a point.
// Lookups match X exactly: IndexOf(4) gives -1, and an X that is off by 1e-7 finds nothing.
TEST(ChartDataLine, KeepsValuesAscendingAndReplacesEqualX) {
    Tzc2DataLine line;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{3, 30}, {1, 10}, {2, 20}, {5, 50}, {2, 21}})
        line.SetValue(x, y);
    EXPECT_EQ(Xs(line), (std::vector<double>{1, 2, 3, 5}));
    EXPECT_EQ(line.FindValue(2)->Y, 21);
    EXPECT_EQ(line.IndexOf(5), 3);
    EXPECT_EQ(line.IndexOf(4), -1);
    EXPECT_EQ(line.FindValue(2.0000001), nullptr);
}

// Options s0 to s3 take palette indexes 0 to 3, so "fifth" takes index 4 and gets the same color
// for its pen and its brush.
TEST(ChartDataLine, NewOptionsTakeThePaletteInTurn) {
    Tzc2DataLineOptions opts;
    for (int i = 0; i < 4; ++i) opts.FindOrAdd("s" + std::to_string(i));
    Tzc2DataLineOption& fifth = opts.FindOrAdd("fifth");
    EXPECT_EQ(fifth.Pen.Color, 0x000080u);
    EXPECT_EQ(fifth.Brush.Color, 0x000080u);
    EXPECT_EQ(&opts.FindOrAdd("s1"), opts.Find("s1")); // found, not added again
    // Adds eleven names, t5 to t15, bringing the count to 16, so the next new option starts the
    // palette over.
    for (int i = 5; i < 16; ++i) opts.FindOrAdd("t" + std::to_string(i));
    EXPECT_EQ(opts.FindOrAdd("wraps").Pen.Color, 0x800000u); // index 16 mod 16
    EXPECT_EQ(fifth.Font, (Tzc2Font{"Arial Cyr", 7}));
    EXPECT_TRUE(fifth.UseDefaultPrecision);
}

// Each setter fires OnChange once. A negative precision of -3 is read back as 1. SetDefaults
// resets many values yet fires OnChange once (the count goes from 2 to 3), and it sets the
// precision to 0, below what the setter allowed.
TEST(ChartParams, DefaultsAreAppliedAtOnceAndChangesNotify) {
    Tzc2ChartParams p;
    int changes = 0;
    p.OnChange = [&] { ++changes; };
    p.SetGridVVisible(true);
    p.SetValuesPrecision(-3);
    EXPECT_EQ(p.ValuesPrecision(), 1);
    EXPECT_EQ(changes, 2);
    p.SetDefaults();
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(p.GridVVisible());
    EXPECT_EQ(p.ValuesPrecision(), 0);
    EXPECT_EQ(p.GridColor(), 0xE0E0E0u);
    EXPECT_EQ(p.CaptionFont(), (Tzc2Font{"Arial Cyr", 14, zc2Blue}));
    EXPECT_EQ(p.CriticalPen(), (Tzc2Pen{zc2Red, 1, Tzc2PenStyle::Dot}));
}

// The approximation page's setup: a dataset of X and Y, a chart of type ctMathApprox already painted.
struct ChartSource : testing::Test {
    TZeltaMemoryData ds;
    Tzc2Chart chart;
    Tzc2SimpleData src;
    int repaints = 0;

    // Fields are added before Open, and the source gets its dataset before its chart. BeginPaint
    // comes last because the source reads nothing until the chart's first paint.
    ChartSource() {
        ds.AddField("X", TFieldType::Float);
        ds.AddField("Y", TFieldType::Float);
        ds.Open();
        chart.SetChartType(Tzc2ChartType::ctMathApprox);
        // Counts invalidations, so a test can see that a reload asked for a repaint.
        chart.OnInvalidate = [this] { ++repaints; };
        src.FieldDate = "X";
        src.FieldValue = "Y";
        src.SetDataSource(&ds);
        src.SetChart(&chart);
        chart.BeginPaint();
    }
    // A nullopt leaves that field null. Each Post makes the source reload.
    void Add(std::optional<double> x, std::optional<double> y) {
        ds.Append();
        if (x) ds.FieldByName("X").SetAsFloat(*x);
        if (y) ds.FieldByName("Y").SetAsFloat(*y);
        ds.Post();
    }
    // Series are found by their captions from TextByKey, so the lookups hold whatever the
    // dictionary's language.
    const Tzc2DataLine* Approx() const { return src.FindLine(TextByKey("dzsApproksimacija")); }
    const Tzc2DataLine* Data() const { return src.FindLine(TextByKey("dzsIshodnie_dannie")); }
};

// The two records at X 2 merge into one point with Y 1+2=3. The record without X and the one
// without Y are dropped, so X 4 stays off the master X list too.
TEST_F(ChartSource, EqualXAreSummedAndNullsSkipped) {
    Add(2, 1);
    Add(2, 2);
    Add(std::nullopt, 5);
    Add(4, std::nullopt);
    ASSERT_NE(Data(), nullptr);
    ASSERT_EQ(Data()->Count(), 1);
    EXPECT_EQ(Data()->Values()[0].Y, 3);
    EXPECT_EQ(Xs(src.XLine()), (std::vector<double>{2}));
    EXPECT_EQ(Approx(), nullptr); // one point fits no family
}

// View and History are set by hand to a zoomed state. The next Post must restore the default view,
// empty the history and request a repaint.
TEST_F(ChartSource, EveryPostReloadsAndResetsTheView) {
    Add(1, 1);
    chart.View = {4, 0.5};
    chart.History.push_back({});
    const int before = repaints;
    Add(2, 2);
    EXPECT_EQ(Data()->Count(), 2);
    EXPECT_EQ(chart.View, Tzc2WinInfo{});
    EXPECT_TRUE(chart.History.empty());
    EXPECT_GT(repaints, before);
}

// With a chart that was never painted, the post loads nothing. The first BeginPaint loads the
// single data series (one point, so no approximation).
TEST_F(ChartSource, NothingIsReadBeforeTheFirstPaint) {
    Tzc2Chart fresh;
    fresh.SetChartType(Tzc2ChartType::ctMathApprox);
    src.SetChart(&fresh);
    Add(1, 1);
    EXPECT_EQ(src.LineCount(), 0);
    fresh.BeginPaint();
    EXPECT_EQ(src.LineCount(), 1);
}

// Data lie at X 1, 2 and 3. ExtStep and ExtTo extend the master list from the data's edge toward
// ExtTo. With step 1, target 4.5 stops at 4 because 5 would pass it. A negative step grows
// leftward from 1: -0.5 to 0 adds 0.5 and 0, while a target of 5 adds nothing. A positive step
// toward -5 adds nothing either. The approximation is evaluated at every X of that list.
TEST_F(ChartSource, GridContinuesTheApproximationBothWays) {
    struct Case {
        double step, to;
        std::vector<double> xline;
    };
    const Case cases[] = {
        {1, 5, {1, 2, 3, 4, 5}},      {1, 4.5, {1, 2, 3, 4}}, {0, 5, {1, 2, 3}}, // step 0 adds nothing
        {-1, 5, {1, 2, 3}}, // a negative step goes left only
        {-0.5, 0, {0, 0.5, 1, 2, 3}}, {1, -5, {1, 2, 3}},
    };
    Add(1, 2);
    Add(2, 4.1);
    Add(3, 5.9);
    for (const Case& c : cases) {
        src.ExtStep = c.step;
        src.ExtTo = c.to;
        src.Reload();
        EXPECT_EQ(Xs(src.XLine()), c.xline) << c.step << " to " << c.to;
        // LastError is streamed so that a failed fit shows its reason.
        ASSERT_NE(Approx(), nullptr) << src.LastError();
        EXPECT_EQ(Xs(*Approx()), c.xline);
    }
}

// A step of 1e-9 up to 1e9 would ask for about 1e18 points. The list stops at zc2MaxGridPoints
// beyond the two data X.
TEST_F(ChartSource, HugeGridIsCapped) {
    Add(1, 1);
    Add(2, 2);
    src.ExtStep = 1e-9;
    src.ExtTo = 1e9;
    src.Reload();
    EXPECT_EQ(src.XLine().Count(), 2 + zc2MaxGridPoints);
}

// After a fit the approximation is series 1, behind the data. Its option gets a dotted red pen of
// width 1 and a red font. Model records the chosen family. The count of 2 shows that each reload
// reuses the options by name.
TEST_F(ChartSource, ReloadReplacesTheApproximationSeries) {
    Add(1, 2);
    Add(2, 4);
    Add(3, 6.5);
    src.Reload();
    ASSERT_EQ(src.LineCount(), 2);
    const Tzc2DataLine& a = src.Line(1);
    EXPECT_EQ(a.Flags, 3u);
    EXPECT_EQ(a.Option->Pen, (Tzc2Pen{zc2Red, 1, Tzc2PenStyle::Dot}));
    EXPECT_EQ(a.Option->Font.Color, zc2Red);
    EXPECT_NE(src.Model, 0);
    EXPECT_EQ(src.Options.Count(), 2); // options survive and are not duplicated
}

// The points lie on y = 2x + 1. Bit 2 restricts the fit to family 2, whose value at the fourth X
// (4) reproduces Y 9 within 1e-9.
TEST_F(ChartSource, AllowedModelsChooseTheFamily) {
    for (auto [x, y] : std::vector<std::pair<double, double>>{{1, 3}, {2, 5}, {3, 7}, {4, 9}}) Add(x, y);
    src.AllowedModels = 1u << 2;
    src.Reload();
    EXPECT_EQ(src.Model, 2);
    ASSERT_NE(Approx(), nullptr);
    EXPECT_NEAR(Approx()->Values()[3].Y, 9, 1e-9);
}

// With Y constant at 5 the only allowed family fails, so Model returns to 0 and only the data
// series is left. In the second half the fit succeeds, but evaluating at X 1e300 overflows. The
// series is then dropped and the cause is kept in LastError.
TEST_F(ChartSource, FailedFitOrArithmeticFaultLeavesTheDataOnly) {
    Add(1, 5);
    Add(2, 5);
    Add(3, 5);
    src.AllowedModels = 1u << 6; // an exponential needs Y of one sign and not all equal
    src.Reload();
    EXPECT_EQ(Approx(), nullptr);
    EXPECT_EQ(src.Model, 0);
    EXPECT_EQ(src.LineCount(), 1);

    ds.ClearRecords();
    Add(1, 1);
    Add(2, 100);
    Add(3, 10000);
    src.ExtStep = 1e300; // the exponential overflows at the first grid point
    src.ExtTo = 1e308;
    src.Reload();
    EXPECT_EQ(Approx(), nullptr);
    EXPECT_FALSE(src.LastError().empty());
}

// "abc" in the string X field cannot be read as a number, so that record is skipped. Its own post
// and the post of "2" each reload and each report through OnMessage, while Messages() holds a
// single entry.
TEST_F(ChartSource, UnreadableRecordIsReportedAndSkipped) {
    TZeltaMemoryData text;
    text.AddField("X", TFieldType::String);
    text.AddField("Y", TFieldType::Float);
    text.Open();
    src.SetDataSource(&text);
    std::vector<std::string> shown;
    src.OnMessage = [&](const std::string& m) { shown.push_back(m); };
    for (const char* x : {"1", "abc", "2"}) {
        text.Append();
        text.FieldByName("X").SetAsString(x);
        text.FieldByName("Y").SetAsFloat(1);
        text.Post();
    }
    EXPECT_EQ(shown.size(), 2u); // the posts after the bad record each reloaded
    EXPECT_EQ(src.Messages().size(), 1u);
    EXPECT_EQ(Xs(*Data()), (std::vector<double>{1, 2}));
    // Points src back at ds before the local dataset text is destroyed, since src outlives it.
    src.SetDataSource(&ds);
}

// A field name the dataset lacks loads nothing and leaves the earlier series in place. Closing the
// dataset does the same.
TEST_F(ChartSource, MissingFieldOrClosedDatasetLoadsNothing) {
    Add(1, 1);
    src.FieldValue = "Nope";
    src.Reload();
    EXPECT_EQ(src.LineCount(), 1); // the previous series stand
    src.FieldValue = "Y";
    ds.Close();
    EXPECT_EQ(src.LineCount(), 1);
}

} // namespace
} // namespace zc
