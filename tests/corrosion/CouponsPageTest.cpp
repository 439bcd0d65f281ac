// The coupon tab: the rate of a coupon and its rounding, Student's t by the degrees of freedom, the
// worked examples through the page, the checks in their order with the results kept, the table file and
// its damage, the options keys.
#include "corrosion/CouponsPage.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "corrosion/ScatterCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace zc {
namespace {

using namespace coupons;

TEST(Coupons, StudentByDegreesOfFreedom) {
    const std::pair<int, double> rows[] = {{1, 6.314},
                                           {2, 2.92},
                                           {4, 2.132},
                                           {28, 1.7},
                                           {30, 1.7},
                                           {40, 1.68},
                                           {60, 1.67},
                                           {120, 1.66},
                                           // Between rows: linear.
                                           {35, 1.69},
                                           {50, 1.675},
                                           {90, 1.665},
                                           // Past the last row: the normal quantile.
                                           {121, 1.64},
                                           {100000, 1.64}};
    for (auto [degrees, t] : rows) EXPECT_NEAR(StudentT(degrees), t, 1e-12) << degrees;
    EXPECT_THROW(StudentT(0), EInvalidDegree);
    EXPECT_THROW(StudentT(-3), EInvalidDegree);
}

TEST(Coupons, ScatterOfValues) {
    TScatterCalc scatter;
    scatter.Add(0.1);
    EXPECT_THROW(scatter.Mean(), ENotEnoughMeas);
    scatter.Add(0.3);
    EXPECT_NEAR(scatter.Mean(), 0.2, 1e-15);
    EXPECT_NEAR(scatter.HalfWidth(), 0.6314, 1e-12); // t(1) = 6.314, s = √0.02
    EXPECT_EQ(scatter.Max(), 0.3);
    // A value added makes the statistics stale.
    scatter.Add(0.2);
    EXPECT_NEAR(scatter.HalfWidth(), 2.92 * 0.1 / std::sqrt(3.0), 1e-12);
    // The largest value starts at 0: all-negative values give 0.
    scatter.Clear();
    scatter.Add(-1);
    scatter.Add(-2);
    EXPECT_EQ(scatter.Max(), 0);

    // 29 values take t(28) = 1.7; from 30 on 1.64, both over √n: no jump between them.
    for (int n : {29, 30}) {
        scatter.Clear();
        for (int i = 0; i < n; ++i) scatter.Add(i % 2);
        const double s = std::sqrt((n / 2) * (n - n / 2) / double(n) / (n - 1)); // of 0s and 1s
        EXPECT_NEAR(scatter.HalfWidth(), (n < 30 ? 1.7 : 1.64) * s / std::sqrt(n), 1e-12) << n;
    }
}

TEST(Coupons, RateAndItsRounding) {
    // 10 cm² losing 0.5 g in 365 days.
    EXPECT_NEAR(CouponRate(20.5, 20, 365, 10), 0.0639269406392694, 1e-15);
    EXPECT_EQ(FmtFixed4(CouponRate(20.5, 20, 365, 10)), "0,0639");
    EXPECT_EQ(RoundThousandths(0.0639269406392694), 0.064);
    EXPECT_EQ(RoundThousandths(0.0625), 0.062); // a tie goes to the even neighbour
    EXPECT_EQ(RoundThousandths(0.0635), 0.064);
    EXPECT_EQ(RoundThousandths(1e300), 1e300);
    EXPECT_THROW(CouponRate(1e308, -1e308, 1, 1e-300), EMathError);
}

// A page with the area and dates entered and the table loaded from `lines`.
struct TRun {
    explicit TRun(const char* area, const char* installed, const char* removed, const char* lines) {
        page.Enter(kArea, area);
        page.Enter(kInstalled, installed);
        page.Enter(kRemoved, removed);
        page.UserAction([&] { page.LoadTableBytes(lines); });
    }
    std::string Results() const {
        return page.Text(kMean) + " +- " + page.Text(kHalfWidth) + ", " + page.Text(kMax);
    }
    TCorrViewPage page;
};

TEST(Coupons, WorkedExamples) {
    const struct {
        const char* area;
        const char* installed;
        const char* removed;
        const char* lines;
        const char* table;
        const char* results;
    } cases[] = {
        // Rates 0.1 and 0.3 over 350 days on 16 cm²: t by one degree of freedom.
        {"16", "01.01.2023", "17.12.2023", "20;18.8\n20;16.4\n", "20\t18.8\t0.1\\n20\t16.4\t0.3",
         "0.2000 +- 0.6314, 0.3000"},
        // 0.5 g off 10 cm² in a year is 0.0639, a coupon that lost nothing 0; a blank line is none.
        {"10", "1.1.2023", "01.01.2024", "20,5;20\r\n\r\n20,5;20,5\r\n", "20.5\t20\t0.064\\n20.5\t20.5\t0",
         "0.0320 +- 0.2018, 0.0639"},
        // Five coupons on 12.5 cm² for 198 days, t(4) = 2.132; each rate kept to 3 decimals.
        {"12,5", "01.03.2023", "15.09.2023",
         "25.4312;25.1987\n25.1120;24.8015\n24.9876;24.7001\n25.3001;25.0100\n25.0055;24.6890\n",
         "25.4312\t25.1987\t0.044\\n25.112\t24.8015\t0.059\\n24.9876\t24.7001\t0.054\\n"
         "25.3001\t25.01\t0.055\\n25.0055\t24.689\t0.06",
         "0.0542 +- 0.0060, 0.0597"},
        // Equal masses lose nothing.
        {"5", "01.01.2023", "02.01.2023", "10;10\n10;10", "10\t10\t0\\n10\t10\t0",
         "0.0000 +- 0.0000, 0.0000"},
    };
    for (const auto& c : cases) {
        TRun run(c.area, c.installed, c.removed, c.lines);
        run.page.Click(kCalculate);
        EXPECT_EQ(run.page.Messages(), std::vector<std::string>()) << c.lines;
        EXPECT_EQ(run.page.GridText(kTable), c.table) << c.lines;
        EXPECT_EQ(run.Results(), c.results) << c.lines;
    }
}

TEST(Coupons, ChecksInTheirOrderKeepTheResults) {
    const std::string area = TextByKey("dzcalc180") + Ru(": значение должно быть больше 0");
    const std::string dates = TextByKey("dzcalc183");
    const struct {
        const char* area;
        const char* installed;
        const char* removed;
        std::string message;
    } cases[] = {
        {"0", "01.01.2023", "01.01.2024", area},
        {"-10", "01.01.2023", "01.01.2024", area}, // a negative area is no area either
        {"0", "", "", area},                       // the area goes first
        {"10", "", "01.01.2024", dates},           // an empty date is no date
        {"10", "01.01.2023", "", dates},
        {"10", "01.01.2023", "01.01.2023", dates},
        {"10", "02.01.2023", "01.01.2023", dates},
        {"10", "31.02.2023", "01.01.2024",
         Ru("Дата установки: \"31.02.2023\" - не дата; дату вводят как ДД.ММ.ГГГГ")},
        {"10", "01.01.2023", "1.1.23", Ru("Дата снятия: \"1.1.23\" - не дата; дату вводят как ДД.ММ.ГГГГ")},
    };
    for (const auto& c : cases) {
        TRun run("16", "01.01.2023", "17.12.2023", "20;18.8\n20;16.4\n");
        run.page.Click(kCalculate);
        run.page.TakeMessages();
        run.page.UserAction([&] { run.page.LoadTableBytes("1;0\n1;0.5\n"); });
        run.page.Enter(kArea, c.area);
        run.page.Enter(kInstalled, c.installed);
        run.page.Enter(kRemoved, c.removed);
        run.page.Click(kCalculate);
        EXPECT_EQ(run.page.Messages(), std::vector<std::string>{c.message})
            << c.area << c.installed << c.removed;
        EXPECT_EQ(run.Results(), "0.2000 +- 0.6314, 0.3000");
        EXPECT_EQ(run.page.GridText(kTable), "1\t0\t\\n1\t0.5\t"); // no rate written
    }
    // A date that is no date is marked as soon as it is typed; an empty one is not.
    TCorrViewPage page;
    page.Enter(kInstalled, "31.02.2023");
    EXPECT_TRUE(page.Component(kInstalled).Invalid);
    page.Enter(kInstalled, "");
    EXPECT_FALSE(page.Component(kInstalled).Invalid);
}

TEST(Coupons, BadAreaIsMarkedFocusedAndNamed) {
    TRun run("1x", "01.01.2023", "01.01.2024", "1;0\n1;0.5\n");
    EXPECT_TRUE(run.page.Component(kArea).Invalid);
    run.page.SetFocus(kTable);
    run.page.Click(kCalculate);
    EXPECT_EQ(run.page.Focused(), kArea);
    EXPECT_EQ(run.page.Messages(), std::vector<std::string>{TextByKey("dzcalc152")});
    EXPECT_EQ(run.page.Text(kMean), "");
}

// A coupon without its final (or its initial) mass has no loss to tell: counted as lost whole, or as not
// lost at all, it would move the mean. It is left out, its rate emptied, and its row named. A negative
// mass is refused and named with its row and column.
TEST(Coupons, CouponsWithoutAMassAreLeftOutAndNamed) {
    TRun run("16", "01.01.2023", "17.12.2023", "20;18.8\n20;\n;\n20;16.4\n;15\n");
    run.page.UserAction([&] {
        // A rate left from an earlier run would read as this one's.
        TZeltaMemoryData& table = run.page.Table();
        table.First();
        table.Next();
        table.Edit();
        table.FieldByName(kRate).SetAsFloat(9);
        table.Post();
    });
    run.page.Click(kCalculate);
    EXPECT_EQ(run.page.Messages(),
              (std::vector<std::string>{Ru("Не учтены строки таблицы без конечной массы: 2, 3"),
                                        Ru("Не учтены строки таблицы без начальной массы: 5")}));
    EXPECT_EQ(run.page.GridText(kTable), "20\t18.8\t0.1\\n20\t\t\\n\t\t\\n20\t16.4\t0.3\\n\t15\t");
    EXPECT_EQ(run.Results(), "0.2000 +- 0.6314, 0.3000");

    const struct {
        const char* lines;
        const char* message;
    } negative[] = {
        {"20;18.8\n-20;-21\n", "Строка таблицы 2, Начальная масса: значение должно быть не меньше 0"},
        {"20;18.8\n20;-0.5\n", "Строка таблицы 2, Конечная масса: значение должно быть не меньше 0"},
    };
    for (const auto& c : negative) {
        TRun bad("16", "01.01.2023", "17.12.2023", c.lines);
        bad.page.Click(kCalculate);
        EXPECT_EQ(bad.page.Messages(), std::vector<std::string>{Ru(c.message)}) << c.lines;
        EXPECT_EQ(bad.page.Text(kMean), "") << c.lines;
    }
}

TEST(Coupons, RatesWrittenUpToTheFault) {
    // The third coupon gained mass: the two before it have their rates, the last keeps none.
    TRun run("16", "01.01.2023", "17.12.2023", "20;18.8\n20;16.4\n20;20.1\n20;19\n");
    run.page.Click(kCalculate);
    EXPECT_EQ(run.page.Messages(), std::vector<std::string>{TextByKey("dzcalc181")});
    EXPECT_EQ(run.page.GridText(kTable), "20\t18.8\t0.1\\n20\t16.4\t0.3\\n20\t20.1\t\\n20\t19\t");
    EXPECT_EQ(run.page.Text(kMean), "");

    // One coupon: its rate is written, then too few; the results stay.
    TRun one("10", "01.01.2023", "01.01.2024", "20.5;20\n");
    one.page.Click(kCalculate);
    EXPECT_EQ(one.page.Messages(), std::vector<std::string>{TextByKey("dzsSlishkom_malo_z")});
    EXPECT_EQ(one.page.GridText(kTable), "20.5\t20\t0.064");
    EXPECT_EQ(one.page.Text(kMean), "");
    // No coupon at all is too few as well.
    TRun none("10", "01.01.2023", "01.01.2024", "");
    none.page.Click(kCalculate);
    EXPECT_EQ(none.page.Messages(), std::vector<std::string>{TextByKey("dzsSlishkom_malo_z")});
}

TEST(Coupons, TableShownWithTheSystemSeparator) {
    TScopedDecimalSeparator sep(',');
    TRun run("10", "01.01.2023", "01.01.2024", "20,5;20\n20.25;20\n");
    run.page.Click(kCalculate);
    EXPECT_EQ(run.page.GridText(kTable), "20,5\t20\t0,064\\n20,25\t20\t0,032");
    EXPECT_EQ(run.Results(), "0.0479 +- 0.1009, 0.0639");
}

TEST(Coupons, DamagedTableFileIsNamedAndChangesNothing) {
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"1;0\n2;x1\n", "строка 2: масса не число: \"x1\""},
        {"1;0\n\n1;0;0.5\n", "строка 3: нужно два поля через \";\": начальная и конечная масса"},
        {"12\n", "строка 1: нужно два поля через \";\": начальная и конечная масса"},
        {"1e999;0\n", "строка 1: масса не число: \"1e999\""},
        {std::string("1;z\x01") + std::string(60, 'z') + "\n",
         "строка 1: масса не число: \"z?" + std::string(38, 'z') + "...\""},
    };
    for (const auto& c : cases) {
        TCorrViewPage page;
        page.UserAction([&] { page.LoadTableBytes("5;4\n"); });
        page.UserAction([&] { page.LoadTableBytes(c.bytes); });
        EXPECT_EQ(page.Messages(), std::vector<std::string>{Ru("Файл таблицы образцов, ") + Ru(c.message)});
        EXPECT_EQ(page.GridText(kTable), "5\t4\t");
    }

    // The coupons past the limit: the line is named, nothing is loaded.
    std::string many;
    for (int i = 0; i <= kMaxFileCoupons; ++i) many += "2;1\n";
    TCorrViewPage page;
    page.UserAction([&] { page.LoadTableBytes(many); });
    EXPECT_EQ(page.Messages(),
              std::vector<std::string>{
                  Ru("Файл таблицы образцов, строка 100001: в таблице не больше 100000 образцов")});
    EXPECT_EQ(page.Table().RecordCount(), 0);
    many.resize(many.size() - 4);
    page.UserAction([&] { page.LoadTableBytes(many); });
    EXPECT_EQ(page.Table().RecordCount(), kMaxFileCoupons);
}

TEST(Coupons, TableFileByName) {
    const std::string path = testing::TempDir() + "coupons-table.txt";
    {
        std::ofstream f(path, std::ios::binary);
        f << "\xEF\xBB\xBF 20,5 ; 20 \r\n;\r\n";
    }
    TCorrViewPage page;
    page.LoadGridFile(kTable, path);
    EXPECT_EQ(page.GridText(kTable), "20.5\t20\t\\n\t\t");
    // Lines ended by a lone CR, as old spreadsheets save them.
    page.UserAction([&] { page.LoadTableBytes("20,5;20\r;\r"); });
    EXPECT_EQ(page.GridText(kTable), "20.5\t20\t\\n\t\t");
    std::remove(path.c_str());
    page.LoadGridFile(kTable, path);
    EXPECT_EQ(page.Messages().size(), 1u);
    EXPECT_EQ(page.Table().RecordCount(), 2);
}

TEST(Coupons, InputsKeptUnderTheirOptionsKeys) {
    TZeltaCalcOptions options;
    {
        TCorrViewPage page;
        page.Enter(kArea, "12,5");
        page.Enter(kInstalled, "01.03.2023");
        page.Enter(kRemoved, "15.09.2023");
        page.SaveOptions(options);
    }
    ASSERT_NE(options.Find(kAreaKey), nullptr);
    EXPECT_EQ(options.Find(kAreaKey)->Value, "12.5");
    EXPECT_EQ(options.Find(kInstalledKey)->Value, "01.03.2023");
    EXPECT_EQ(options.Find(kRemovedKey)->Value, "15.09.2023");
    EXPECT_EQ(options.Find(kArea), nullptr);
    TCorrViewPage page;
    page.ApplyOptions(options);
    EXPECT_EQ(page.Text(kArea), "12.5");
    EXPECT_EQ(page.Text(kInstalled), "01.03.2023");
    EXPECT_EQ(page.Text(kRemoved), "15.09.2023");
}

} // namespace
} // namespace zc
