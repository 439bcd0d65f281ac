// The depth tab: which records are unit areas and their extreme depths, the reduced Gumbel constants,
// both fits with the goodness test, month arithmetic, the worked cases through the page (forecast,
// perforation, no corrosion), the checks that stop the calculation with the results kept, the table
// file both ways and its damage, the options keys.
#include "corrosion/MaxDepthPage.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace zc {
namespace {

using namespace maxdepth;

TDepthRecord Record(std::optional<double> thickness, std::vector<std::optional<double>> readings) {
    return {thickness, std::move(readings)};
}

TEST(MaxDepth, AreasAndTheirExtremes) {
    const std::optional<double> none;
    // Four areas with N1, then a record without N1: it is no area.
    std::vector<TDepthRecord> records = {Record(10, {9.5, 9.1}), Record(10, {9.8}), Record(none, {9.0, 9.6}),
                                         Record(10.2, {9.4, none, 9.9}), Record(10, {none, 8.0})};
    std::vector<double> x = AreaExtremes(records, 10);
    ASSERT_EQ(x.size(), 4u);
    EXPECT_NEAR(x[0], 0.9, 1e-12);
    EXPECT_NEAR(x[1], 0.2, 1e-12);
    EXPECT_NEAR(x[2], 0.6, 1e-12); // no thickness: the deepest reading is the reference
    EXPECT_NEAR(x[3], 0.8, 1e-12); // a missing reading between two counts for nothing

    // A record without N1 before the last area is one of the areas, its depths as they are.
    records.push_back(Record(10, {9.7}));
    x = AreaExtremes(records, 10);
    ASSERT_EQ(x.size(), 6u);
    EXPECT_NEAR(x[4], 2.0, 1e-12);

    // Readings all equal to the reference: the extreme depth 1e-15, never 0.
    x = AreaExtremes({Record(10, {10, 10})}, 10);
    EXPECT_EQ(x, std::vector<double>{1e-15});
    // A reading above 1.15·t caps the reference at 11.5: its own depth is negative and never the
    // extreme; the reading's N1 must not lie a whole millimetre above the cap for an area.
    x = AreaExtremes({Record(10, {11.0, 12.0, 10.0})}, 10);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(x[0], 1.5, 1e-12);
    EXPECT_TRUE(AreaExtremes({Record(10, {12.6, 9.0})}, 10).empty());
    EXPECT_TRUE(AreaExtremes({Record(10, {}), Record(none, {})}, 10).empty());
}

TEST(MaxDepth, ReducedConstantsFromTheirDefinition) {
    // Gumbel's table of the reduced mean and deviation.
    const struct {
        int n;
        double mean, deviation;
    } rows[] = {{7, 0.4774, 0.8749}, {10, 0.4952, 0.9496}, {30, 0.5362, 1.1124}, {100, 0.5600, 1.2065}};
    for (const auto& r : rows) {
        double mean = 0, deviation = 0;
        GumbelReduced(r.n, mean, deviation);
        EXPECT_NEAR(mean, r.mean, 5e-5) << r.n;
        EXPECT_NEAR(deviation, r.deviation, 5e-5) << r.n;
    }
}

TEST(MaxDepth, Fits) {
    // Four to six areas: the linear estimates from the ordered depths, whatever their order.
    TGumbelFit fit = FitGumbel({0.4, 0.8, 0.1, 0.2});
    EXPECT_NEAR(fit.U, 0.511 * 0.1 + 0.26394 * 0.2 + 0.15368 * 0.4 + 0.07138 * 0.8, 1e-15);
    EXPECT_NEAR(fit.Alpha, -0.55862 * 0.1 + 0.0859 * 0.2 + 0.22392 * 0.4 + 0.2488 * 0.8, 1e-15);
    EXPECT_FALSE(fit.Anomalous);
    fit = FitGumbel({1, 2, 3, 4, 5, 6});
    EXPECT_NEAR(fit.U, 0.35545 + 0.22549 * 2 + 0.16562 * 3 + 0.12105 * 4 + 0.08352 * 5 + 0.04887 * 6, 1e-14);

    // More: by moments; 19 shallow areas and one deep pit fail the goodness test, ten do not.
    std::vector<double> x(19, 0.1);
    x.push_back(5);
    fit = FitGumbel(x);
    EXPECT_TRUE(fit.Anomalous);
    double mean = 0, deviation = 0;
    GumbelReduced(20, mean, deviation);
    const double sigma = std::sqrt((19 * 0.1 * 0.1 + 25) / 20 - 0.345 * 0.345);
    EXPECT_NEAR(fit.Alpha, sigma / deviation, 1e-12);
    EXPECT_NEAR(fit.U, 0.345 - fit.Alpha * mean, 1e-12);
    x.erase(x.begin(), x.begin() + 10);
    EXPECT_FALSE(FitGumbel(x).Anomalous);
    // Equal depths have no spread and nothing to test.
    fit = FitGumbel(std::vector<double>(8, 0.5));
    EXPECT_EQ(fit.Alpha, 0);
    EXPECT_FALSE(fit.Anomalous);
    EXPECT_THROW(FitGumbel({1, 2, 3}), EZeltaError);
}

TEST(MaxDepth, MonthsAddedByTheCalendar) {
    const struct {
        int y, m, d;
        long long months;
        const char* date;
    } cases[] = {
        {2008, 1, 31, 1, "29.02.2008"},  {2009, 1, 31, 1, "28.02.2009"},  {2008, 2, 29, 12, "28.02.2009"},
        {2008, 2, 29, 48, "29.02.2012"}, {2004, 3, 1, -3, "01.12.2003"},  {2004, 3, 31, 1, "30.04.2004"},
        {2004, 12, 15, 1, "15.01.2005"}, {2004, 3, 1, 115, "01.10.2013"}, {9999, 11, 30, 1, "30.12.9999"}};
    for (const auto& c : cases) {
        int y = c.y, m = c.m, d = c.d;
        ASSERT_TRUE(AddMonths(y, m, d, c.months)) << c.date;
        EXPECT_EQ(DateText(y, m, d), c.date);
    }
    int y = 9999, m = 12, d = 1;
    EXPECT_FALSE(AddMonths(y, m, d, 1));
    y = 1, m = 1;
    EXPECT_FALSE(AddMonths(y, m, d, -1));
}

// Ten areas of a 10 mm wall surveyed 3 years 2 months after commissioning.
constexpr char kTen[] = "12;10;9,5;9,2;9,8;9,6\n1;10;9,1;9,4;9,7\n3;10;9,7;9,3;8,9;9,9\n6;10;9,0;9,6\n"
                        "9;10;9,4;9,2;9,5;9,8;9,6\n12;10;8,7;9,5\n3;10;9,6;9,6;9,1\n6;10;9,2;9,9\n"
                        "9;10;9,3;8,8;9,5\n12;10;9,8;9,7;9,6\n";

// Areas of a 10 mm wall with one reading each, of the given depths.
std::string Depths(std::initializer_list<double> depths) {
    std::string lines;
    for (double d : depths) lines += ";10;" + FloatToStrGeneral(10 - d, '.') + "\n";
    return lines;
}

struct TRun {
    explicit TRun(const std::string& lines, const char* section = "100", const char* survey = "01.03.2004") {
        page.Enter(kSectionLength, section);
        page.Enter(kSurveyed, survey);
        page.UserAction([&] { page.LoadTableBytes(lines); });
    }
    std::string Results() const {
        std::string out;
        for (const char* name : kResults) out += (out.empty() ? "" : " | ") + page.Text(name);
        return out;
    }
    TMGRFrame page;
};

TEST(MaxDepth, WorkedCases) {
    const std::string perforated = TextByKey("dzcalc186");
    std::vector<double> outlier(19, 0.1);
    const struct {
        std::string lines;
        const char* section;
        const char* survey;
        const char* results;
        std::vector<std::string> messages;
    } cases[] = {
        // Ten areas by moments: the wall outlives the upper bound; ln(100/0.5), T = 38/12.
        {kTen,
         "100",
         "01.03.2004",
         "0.795 | 0.253 | 2.134 | 0.488 | 0.687 | 0 | 0.411 | 0.674 | 01.09.2013 - 01.01.2018",
         {}},
        // Seven deep areas on a kilometre: the upper bound is through the wall, failure is due now.
        {Depths({3.5, 4.1, 3.8, 4.4, 3.9, 4.6, 3.7}),
         "1000",
         "01.03.2004",
         "3.802 | 0.414 | 6.952 | 1.126 | 0.486 | 0.016 | 1.453 | 2.195 | 01.03.2004 - 01.02.2007",
         {perforated + "0.016"}},
        // Areas whose own reference wall is thicker than the nominal one, eaten through: even the lower
        // bound exceeds the wall, and the whole interval is the survey date as typed.
        {";12;1\n;12;1.02\n;12;1.04\n;12;1.06\n;12;1.08\n;12;1\n;12;1.02\n",
         "100",
         "1.3.2004",
         "10.953 | 0.032 | 11.123 | 0.069 | 0.019 | 0.951 | 3.474 | 3.513 | 1.3.2004 - 1.3.2004",
         {perforated + "0.951"}},
        // Four areas by the linear estimates; one month of service from the last day of January to the
        // leap day, and the forecast keeps the 29th.
        {";;9.1;9.5\n;10;9.6\n;10;9.3;9.8\n;10.2;9.9;9.4\n;;;9.0\n",
         "100",
         "29.02.2008",
         "0.475 | 0.167 | 1.358 | 0.437 | 0.965 | 0 | 9.6 | 16.296 | 29.07.2008 - 29.09.2008",
         {}},
        // No corrosion anywhere: no rate and no forecast.
        {"1;10;10;10\n2;10;10\n3;10;10\n4;10;10\n5;10;10\n",
         "100",
         "01.03.2004",
         "0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | ",
         {}},
    };
    for (const auto& c : cases) {
        TRun run(c.lines, c.section, c.survey);
        if (c.lines == cases[3].lines) run.page.Enter(kCommissioned, "31.01.2008");
        run.page.Click(kCalculate);
        EXPECT_EQ(run.Results(), c.results) << c.lines;
        EXPECT_EQ(run.page.Messages(), c.messages) << c.lines;
    }
    // 19 shallow areas and a deep pit: the warning, and the results all the same.
    outlier.push_back(5);
    std::string lines;
    for (double d : outlier) lines += ";10;" + FloatToStrGeneral(10 - d, '.') + "\n";
    TRun pit(lines);
    pit.page.Click(kCalculate);
    EXPECT_EQ(pit.page.Messages().front(), TextByKey("dzcalc185"));
    EXPECT_EQ(pit.page.Text(kMgr), "5.143");
}

// The estimate alone, without the page: the ten areas' worked case, and its faults as errors.
TEST(MaxDepth, EstimateIsAPureFunction) {
    TMaxDepthInput in;
    in.SectionLength = 100;
    in.AreaLength = 0.5;
    in.Wall = 10;
    in.Months = 38;
    in.Extremes = AreaExtremes({Record(10, {9.5, 9.2, 9.8, 9.6}), Record(10, {9.1, 9.4, 9.7}),
                                Record(10, {9.7, 9.3, 8.9, 9.9}), Record(10, {9.0, 9.6}),
                                Record(10, {9.4, 9.2, 9.5, 9.8, 9.6}), Record(10, {8.7, 9.5}),
                                Record(10, {9.6, 9.6, 9.1}), Record(10, {9.2, 9.9}),
                                Record(10, {9.3, 8.8, 9.5}), Record(10, {9.8, 9.7, 9.6})},
                               10);
    const TMaxDepthEstimate e = EstimateMaxDepth(in);
    EXPECT_EQ(RoundThousandths(e.Fit.U), 0.795);
    EXPECT_EQ(RoundThousandths(e.Fit.Alpha), 0.253);
    EXPECT_EQ(e.Mgr, 2.134);
    EXPECT_EQ(e.Deviation, 0.488);
    EXPECT_EQ(e.RelativeError, 0.687);
    EXPECT_EQ(e.Failure, 0);
    EXPECT_FALSE(e.Perforated);
    EXPECT_EQ(e.ObservedRate, 0.411);
    EXPECT_EQ(e.EstimatedRate, 0.674);
    EXPECT_EQ(e.First.Kind, TForecastDate::After);
    EXPECT_NEAR(e.First.Years, (10 - (2.134 + 3 * 0.488)) / 0.674, 1e-12);
    EXPECT_NEAR(e.Last.Years, (10 - (2.134 - 3 * 0.488)) / 0.674, 1e-12);

    TMaxDepthInput far = in;
    far.SectionLength = 1e300;
    far.AreaLength = 1e-300;
    EXPECT_THROW(EstimateMaxDepth(far), EOverflow);
    TMaxDepthInput noTime = in;
    noTime.Months = 0;
    EXPECT_THROW(EstimateMaxDepth(noTime), EMathError);
    TMaxDepthInput few = in;
    few.Extremes.resize(3);
    EXPECT_THROW(EstimateMaxDepth(few), EZeltaError);
    // Depths past the range of a double are refused where they are formed.
    EXPECT_THROW(AreaExtremes({Record(1e308, {-1e308})}, 10), EOverflow);
}

TEST(MaxDepth, ExtremesWrittenToTheAreasOnly) {
    TRun run("1;10;9.5\n2;10;9.6\n3;10;10\n4;10;9.2;9.9\n5;10;;9\n");
    run.page.UserAction([&] {
        // A value left in the fifth record by an earlier table goes.
        TZeltaMemoryData& table = run.page.Table();
        table.Last();
        table.Edit();
        table.FieldByName(kExtreme).SetAsFloat(7);
        table.Post();
    });
    run.page.Click(kCalculate);
    const std::string text = run.page.GridText(kTable);
    std::vector<std::string> rows;
    std::string rest = text;
    for (std::size_t at; (at = rest.find("\\n")) != std::string::npos; rest.erase(0, at + 2))
        rows.push_back(rest.substr(0, at));
    rows.push_back(rest);
    ASSERT_EQ(rows.size(), 5u);
    // RowNum, clock, thickness, the extreme depth, then the readings.
    EXPECT_EQ(rows[0].substr(0, rows[0].find("\t9.5")), "1\t1\t10\t0.5");
    EXPECT_EQ(rows[2].substr(0, 16), "3\t3\t10\t1E-15\t10\t");
    EXPECT_EQ(rows[3].substr(0, rows[3].find("\t9.2")), "4\t4\t10\t0.800000000000001");
    EXPECT_EQ(rows[4].substr(0, 10), "5\t5\t10\t\t\t9");
    EXPECT_EQ(std::count(rows[0].begin(), rows[0].end(), '\t'), 53);
    EXPECT_EQ(run.page.Table().RecNo(), 1);
}

TEST(MaxDepth, ChecksStopAndKeepTheResults) {
    const struct {
        const char* name;
        const char* text;
        std::string message;
        const char* focus;
    } cases[] = {
        {kSectionLength, "1x", "", kSectionLength}, // marked and focused, nothing said
        {kWall, "", "", kWall},
        // Out of their ranges: marked, focused and named with the range.
        {kAreaLength, "0", Ru("Длина единичной площадки l, м: значение должно быть больше 0"), kAreaLength},
        {kWall, "-10", Ru("Толщина стенки трубопровода по паспорту, мм: значение должно быть больше 0"),
         kWall},
        // A section shorter than its unit area: a negative depth and a forecast before the survey.
        {kAreaLength, "100", TextByKey("dzcalcMgrSection"), kSectionLength},
        {kAreaLength, "250", TextByKey("dzcalcMgrSection"), kSectionLength},
        {kCommissioned, "31.04.2008", TextByKey("dzcalcMgrBadStart"), kCommissioned},
        {kSurveyed, "29.02.2013", TextByKey("dzcalcMgrBadSurvey"), kSurveyed},
        {kSurveyed, "", TextByKey("dzcalcMgrBadSurvey"), kSurveyed},
        // The survey in the month of commissioning, or before it: no service time to divide by.
        {kSurveyed, "31.01.2001", TextByKey("dzcalcMgrNoService"), kSurveyed},
        {kSurveyed, "01.12.2000", TextByKey("dzcalcMgrNoService"), kSurveyed},
    };
    const char* const kept =
        "0.795 | 0.253 | 2.134 | 0.488 | 0.687 | 0 | 0.411 | 0.674 | 01.09.2013 - 01.01.2018";
    for (const auto& c : cases) {
        TRun run(kTen);
        run.page.Click(kCalculate);
        run.page.Enter(c.name, c.text);
        run.page.SetFocus(kTable);
        run.page.TakeMessages();
        run.page.Click(kCalculate);
        EXPECT_EQ(run.page.Messages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.name << " " << c.text;
        EXPECT_EQ(run.page.Focused(), *c.focus ? c.focus : kTable) << c.name << " " << c.text;
        EXPECT_EQ(run.Results(), kept);
    }
    // Numbers no engineer means, past the range of a double: an arithmetic fault, told as on every page,
    // and the results kept - never an infinity or "NAN" shown.
    const struct {
        const char* section;
        const char* area;
        std::string lines;
    } faults[] = {
        {"1e300", "1e-300", kTen},
        {"100", "0.5", std::string(kTen) + "1;1e308;0\n"},
    };
    for (const auto& f : faults) {
        TRun run(kTen);
        run.page.Click(kCalculate);
        run.page.Enter(kSectionLength, f.section);
        run.page.Enter(kAreaLength, f.area);
        run.page.UserAction([&] { run.page.LoadTableBytes(f.lines); });
        run.page.TakeMessages();
        run.page.Click(kCalculate);
        ASSERT_EQ(run.page.Messages().size(), 1u) << f.section;
        EXPECT_NE(run.page.Messages()[0].find(Ru("переполнение")), std::string::npos)
            << run.page.Messages()[0];
        EXPECT_EQ(run.Results(), kept) << f.section;
    }

    // Three areas are too few; a fourth record without N1 is no area.
    TRun few("1;10;9.5\n2;10;9.6\n3;10;9.2\n4;10;;9.0\n");
    few.page.Click(kCalculate);
    EXPECT_EQ(few.page.Messages(), std::vector<std::string>{TextByKey("dzcalc179")});
    EXPECT_EQ(few.page.Text(kLocation), "");
    // L, l and t are marked as they are typed, out of range as well; both lengths while L ≤ l.
    few.page.Enter(kAreaLength, "0,5a");
    EXPECT_TRUE(few.page.Component(kAreaLength).Invalid);
    few.page.Enter(kAreaLength, "0,5");
    EXPECT_FALSE(few.page.Component(kAreaLength).Invalid);
    few.page.Enter(kWall, "-1");
    EXPECT_TRUE(few.page.Component(kWall).Invalid);
    few.page.Enter(kAreaLength, "101");
    EXPECT_TRUE(few.page.Component(kSectionLength).Invalid);
    EXPECT_TRUE(few.page.Component(kAreaLength).Invalid);
    few.page.Enter(kSectionLength, "1000");
    EXPECT_FALSE(few.page.Component(kSectionLength).Invalid);
    EXPECT_FALSE(few.page.Component(kAreaLength).Invalid);
    EXPECT_EQ(few.page.Messages().size(), 1u) << "marks only: messages come with the button";
}

// A wall thickness or a reading below 0 is refused and named by its area; a stored -1 is a missing
// reading, as the table files write one.
TEST(MaxDepth, NegativeReadingsAreRefused) {
    const struct {
        std::string line; // the eleventh area
        std::string message;
    } cases[] = {
        {"1;10;-2\n", "Площадка 11, замер N1: значение должно быть не меньше 0"},
        {"1;10;9.5;9.6;-0.1\n", "Площадка 11, замер N3: значение должно быть не меньше 0"},
        {"1;-3;9.5\n", "Площадка 11, толщина стенки: значение должно быть не меньше 0"},
    };
    const char* const kept =
        "0.795 | 0.253 | 2.134 | 0.488 | 0.687 | 0 | 0.411 | 0.674 | 01.09.2013 - 01.01.2018";
    for (const auto& c : cases) {
        TRun run(kTen);
        run.page.Click(kCalculate);
        ASSERT_EQ(run.Results(), kept);
        run.page.UserAction([&] { run.page.LoadTableBytes(kTen + c.line); });
        run.page.Click(kCalculate);
        ASSERT_EQ(run.page.Messages().size(), 1u) << c.line;
        EXPECT_EQ(Cp1251ToUtf8(run.page.Messages()[0]), c.message);
        EXPECT_EQ(run.Results(), kept) << c.line;
    }
    // -1 is no reading: the same ten areas and an eleventh of one reading.
    TRun missing(std::string(kTen) + "1;-1;9.5;-1;-1\n");
    missing.page.Click(kCalculate);
    EXPECT_TRUE(missing.page.Messages().empty());
    EXPECT_NE(missing.Results(), kept);
}

TEST(MaxDepth, TableFileBothWays) {
    TMGRFrame page;
    // Readings N1 and N3 only; a line of nothing is an empty record; CR LF and a BOM are fine.
    page.UserAction([&] {
        page.LoadTableBytes("\xEF\xBB\xBF"
                            "3;10,2;9.1;;9.3\r\n\r\n;;;;;\r\n-1;1e1;8\r\n");
    });
    EXPECT_EQ(page.Messages(), std::vector<std::string>{});
    EXPECT_EQ(page.Table().RecordCount(), 4);
    EXPECT_EQ(page.TableBytes(), "3;10.2;9.1;;9.3\r\n;\r\n;\r\n-1;10;8\r\n");
    // Lines ended by a lone CR, as old spreadsheets save them, are lines all the same.
    TMGRFrame cr;
    cr.UserAction([&] { cr.LoadTableBytes("3;10,2;9.1;;9.3\r\r;;;;;\r-1;1e1;8\r"); });
    EXPECT_EQ(cr.TableBytes(), page.TableBytes());
    // The saved file loads back to the same table.
    const std::string path = ::testing::TempDir() + "mgr-table.csv";
    page.UserAction([&] { page.SaveTable(path); });
    TMGRFrame again;
    again.UserAction([&] { again.LoadTable(path); });
    EXPECT_EQ(again.GridText(kTable), page.GridText(kTable));
    std::remove(path.c_str());

    // All fifty readings fit; a fifty-first does not (an empty field past them is harmless).
    std::string full = "1;10";
    for (int j = 0; j < kReadings; ++j) full += ";9";
    page.UserAction([&] { page.LoadTableBytes(full + ";\n"); });
    EXPECT_EQ(page.TableBytes(), full + "\r\n");

    // A damaged line leaves the table as it was and is named.
    const struct {
        std::string bytes;
        std::string message;
    } damaged[] = {
        {"1;10;9\n2;10;9,5x\n", Ru("Файл замеров толщины, строка 2: не число: \"9,5x\"")},
        {full + ";9\n", Ru("Файл замеров толщины, строка 1: больше 50 замеров толщины")},
        {"1;10;9;1e999\n", Ru("Файл замеров толщины, строка 1: не число: \"1e999\"")},
    };
    for (const auto& d : damaged) {
        page.TakeMessages();
        page.UserAction([&] { page.LoadTableBytes(d.bytes); });
        EXPECT_EQ(page.Messages(), std::vector<std::string>{d.message});
        EXPECT_EQ(page.TableBytes(), full + "\r\n");
    }
    page.TakeMessages();
    page.UserAction([&] { page.LoadTable(::testing::TempDir() + "no-such-table.csv"); });
    ASSERT_EQ(page.Messages().size(), 1u);
    EXPECT_EQ(page.Messages()[0].rfind(Ru("Файл не найден: "), 0), 0u);
}

TEST(MaxDepth, OptionsUnderTheirKeys) {
    TZeltaCalcOptions options;
    {
        TMGRFrame page;
        page.Enter(kSectionLength, "250");
        page.Enter(kAreaLength, "0,25");
        page.Enter(kSurveyed, "15.06.2010");
        page.SaveOptions(options);
    }
    EXPECT_EQ(options.Get("MGR.edData1"), "250");
    EXPECT_EQ(options.Get("MGR.edData2"), "0.25");
    EXPECT_EQ(options.Get("MGR.edData3"), "10");
    EXPECT_EQ(options.Get("MGR.edData4"), "01.01.2001");
    EXPECT_EQ(options.Get("MGR.edData5"), "15.06.2010");
    EXPECT_EQ(options.Find("edData1"), nullptr);
    TMGRFrame restored;
    restored.ApplyOptions(options);
    EXPECT_EQ(restored.Text(kSectionLength), "250");
    EXPECT_EQ(restored.Text(kSurveyed), "15.06.2010");
}

} // namespace
} // namespace zc
