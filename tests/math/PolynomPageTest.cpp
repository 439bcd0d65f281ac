// The approximation page: cleaning the cells, the fit and its results, the continuation table, the
// table file both ways, and the options of the continuation.
#include "math/PolynomPage.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zc {
namespace {

using namespace polynom;

TEST(PolynomPage, CellsAreCleanedForTheFitAndForSaving) {
    const struct {
        const char* text;
        const char* fit; // with "," as the locale's separator
        const char* save;
        bool dot;
    } cases[] = {
        {"1.5", "1,5", "1,5", true},
        {"-2", "-2", "-2", false},
        {"x-2", "2", "-2", false},
        {"--2", "-2", "-2", false},
        {"1 000,5", "1000,5", "1000,5", false},
        {"-1-2", "-12", "-12", false},
        {"abc", "", "", false},
        {"", "", "", false},
        // A number written with an exponent is that number, not the digits left of it.
        {" 3.25e2", "3,25e2", "3,25e2", true},
        {"1.5e15", "1,5e15", "1,5e15", true},
        {"2,5E-3", "2,5E-3", "2,5E-3", false},
        {"-4e+2 ", "-4e+2", "-4e+2", false},
        {"e5", "5", "5", false},
        {"1.5e", "1,5", "1,5", true},
        {"1e5x", "15", "15", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanFitCell(c.text, ','), c.fit) << c.text;
        bool dot = false;
        EXPECT_EQ(CleanSaveCell(c.text, dot), c.save) << c.text;
        EXPECT_EQ(dot, c.dot) << c.text;
    }
    EXPECT_EQ(CleanFitCell("1,5", '.'), "1.5");
}

TEST(PolynomPage, EquationTextsAreSpacedAroundTheirSigns) {
    // Each sign between two spaces, so a sign after "=" or "(" stands two spaces off.
    EXPECT_EQ(EquationText(1, "-1", "2", "0.5"), "Y =  - 1 + 2 * X + 0.5 * X * X");
    EXPECT_EQ(EquationText(2, "1.5", "-2", ""), "Y = 1.5 - 2 * X");
    EXPECT_EQ(EquationText(3, "1", "2", ""), "Y = 1 + 2 / X");
    EXPECT_EQ(EquationText(4, "2", "1E-5", ""), "Y = 2 * X^1E - 5");
    EXPECT_EQ(EquationText(5, "0.301", "0.301", ""), "Y = 10^(0.301 + 0.301 * X)");
    EXPECT_EQ(EquationText(6, "2", "-0.6931", ""), "Y = 2 * exp( - 0.6931 * X)");
    EXPECT_EQ(EquationText(0, "1", "2", "3"), "");
}

TEST(PolynomPage, TableLinesSplitAtSemicolonsAndBlanks) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitTableLine("1;2"), (V{"1", "2"}));
    EXPECT_EQ(SplitTableLine("1 2;3"), (V{"1", "2", "3"}));
    EXPECT_EQ(SplitTableLine("1;2 "), (V{"1", "2", ""})); // a blank last: the field and an empty one
    EXPECT_EQ(SplitTableLine(";"), (V{"", ""}));
    EXPECT_EQ(SplitTableLine(""), V{});
    EXPECT_EQ(SplitTableLine("7"), V{"7"});
}

class PolynomPageFiles : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zc_polynom_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::string Write(const char* name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    std::filesystem::path dir_;
    TScopedDecimalSeparator sep_{'.'};
};

// Loading fills columns 1 to 3 from the file's lines, emptying them first; what the grid cannot hold is
// left out with a message. Saving cleans the cells, tells once about points, and writes X;Y lines up
// to one past the filled Y cells.
TEST_F(PolynomPageFiles, TablesLoadAndSave) {
    TPolynomPage page;
    page.LoadTable(Write("a.txt", "1;2\r\n2 4\r\n3;8;9;10\r\n"));
    EXPECT_EQ(page.GridText(kPoints), "1\t2\t\\n2\t4\t\\n3\t8\t9");
    page.LoadTable(Write("b.txt", "5;6\n"));
    EXPECT_EQ(page.GridText(kPoints), "5\t6\t");
    // Lines ended by a lone CR, as old spreadsheets save them.
    page.LoadTable(Write("cr.txt", "1;2\r2;4\r3;8\r"));
    EXPECT_EQ(page.GridText(kPoints), "1\t2\t\\n2\t4\t\\n3\t8\t");
    EXPECT_TRUE(page.Messages().empty());

    std::string big;
    for (int i = 1; i <= 150; ++i) big += std::to_string(i) + ";" + std::to_string(2 * i) + "\n";
    page.LoadTable(Write("big.txt", big));
    EXPECT_EQ(page.Cell(kPoints, 100, 1), "100");
    EXPECT_EQ(page.TakeMessages(),
              std::vector<std::string>{Ru("Таблица вмещает 100 строк: строки файла с 101-й по "
                                          "150-ю не загружены")});
    EXPECT_THROW(page.LoadTable(Path("none.txt")), EZeltaError);

    page.LoadTable(Write("c.txt", "1.5;2\n2;x4\n3;8\n"));
    page.SaveTable(Path("out.csv"));
    EXPECT_EQ(*ReadWholeFile(Path("out.csv"), 1000), "1,5;2\r\n2;4\r\n3;8\r\n;\r\n");
    EXPECT_EQ(page.Cell(kPoints, 2, 2), "4"); // the cleaned text is written back
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{TextByKey("dzcalc165")});
}

// The fit reads rows down to the first incomplete one; the continuation starts at the last point (or the
// first, stepping down) and rounds its row count half to even.
TEST(PolynomPage, FitAndContinuationFollowTheTable) {
    TScopedDecimalSeparator sep('.');
    TPolynomPage page;
    const char* rows[][2] = {{"1", "3"}, {"2", "1,5"}, {"3", "x8"}, {"4", ""}, {"5", "9"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) page.EditCell(kPoints, r + 1, c + 1, rows[r][c]);
    page.Click(kFit);
    EXPECT_EQ(page.Approxer().Count(), 3);
    EXPECT_EQ(page.Cell(kPoints, 2, 2), "1.5"); // written back with the separator
    EXPECT_EQ(page.Cell(kPoints, 3, 2), "8");
    EXPECT_EQ(page.Family(), 1); // three points: the parabola passes through them
    EXPECT_EQ(page.Cell(kPoints, 2, 3), "1.5");
    page.TakeMessages();

    page.Enter(kStep, "2");
    page.Enter(kLimit, "7");
    page.Click(kExtrapolate);
    EXPECT_EQ(page.Cell(kContinuation, 1, 1), "5");
    EXPECT_EQ(page.Cell(kContinuation, 2, 1), "7");
    EXPECT_EQ(page.Cell(kContinuation, 3, 1), " ");
    page.Enter(kStep, "-1");
    page.Enter(kLimit, "-1");
    page.Click(kExtrapolate); // down from the first point, X = 1
    EXPECT_EQ(page.Cell(kContinuation, 1, 1), "0");
    EXPECT_EQ(page.Cell(kContinuation, 2, 1), "-1");
    EXPECT_EQ(page.Cell(kContinuation, 3, 1), " ");
    page.Enter(kStep, "1.5"); // 4 / 1.5 = 2.67: three rows, the last at 7.5
    page.Enter(kLimit, "7");
    page.Click(kExtrapolate);
    EXPECT_EQ(page.Cell(kContinuation, 3, 1), "7.5");
    EXPECT_EQ(page.Cell(kContinuation, 4, 1), " ");
    EXPECT_TRUE(page.TakeMessages().empty());

    // A failed fit leaves the results and forgets the family.
    const std::string a0 = page.Text(kA0);
    page.SetCells(kPoints, {{"", "X", "Y", ""}, {"1", "1", "5", ""}});
    page.Click(kFit);
    EXPECT_EQ(page.Family(), 0);
    EXPECT_EQ(page.Text(kA0), a0);
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{TextByKey("dzsNevozmojno_ispo")});
}

// Coefficients and computed values past 9.2·10^14, where ten-thousandths leave a 64-bit integer, are
// shown as they are instead of failing the fit; cells with exponents are read as written; the
// continuation's step and limit take either decimal sign.
TEST(PolynomPage, BigValuesExponentsAndCommas) {
    TScopedDecimalSeparator sep('.');
    TPolynomPage page;
    page.SetCells(kPoints, {{"", "X", "Y", ""},
                            {"1", "1", "910000000000000", ""},
                            {"2", "2", "9.15e14", ""},
                            {"3", "3", "923000000000000", ""}});
    page.Click(kFit);
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{TextByKey("dzcalc166")});
    EXPECT_EQ(page.Family(), 1);
    EXPECT_EQ(page.Text(kA0), "908000000000000");
    EXPECT_EQ(page.Text(kA1), "500000000000");
    EXPECT_EQ(page.Text(kA2), "1500000000000");
    EXPECT_EQ(page.Cell(kPoints, 2, 2), "9.15e14");
    EXPECT_EQ(page.Cell(kPoints, 2, 3), "915000000000000");
    EXPECT_EQ(page.Cell(kPoints, 3, 3), "923000000000000");
    // Values that keep four decimals are still rounded half to even.
    EXPECT_EQ(Round4(0.00005L), 0);
    EXPECT_EQ(Round4(0.00015L), 0.0002L);
    EXPECT_EQ(Round4(1e300L), 1e300L);
    EXPECT_EQ(Round4(-1e19L), -1e19L);

    page.Enter(kStep, "0,5");
    page.Enter(kLimit, "4,5");
    page.Click(kExtrapolate);
    EXPECT_TRUE(page.TakeMessages().empty());
    EXPECT_EQ(page.Cell(kContinuation, 1, 1), "3.5");
    EXPECT_EQ(page.Cell(kContinuation, 3, 1), "4.5");
    EXPECT_EQ(page.Cell(kContinuation, 4, 1), " ");
}

// A failed fit leaves the chart with the table's points and no approximation series.
TEST(PolynomPage, FailedFitChartsThePoints) {
    TScopedDecimalSeparator sep('.');
    TPolynomPage page;
    page.SetCells(kPoints, {{"", "X", "Y", ""}, {"1", "1", "5", ""}});
    page.Click(kFit);
    ASSERT_EQ(page.Family(), 0);
    page.PageControl1Change();
    ASSERT_EQ(page.ChartSource().LineCount(), 1);
    EXPECT_EQ(page.ChartSource().Line(0).Name, TextByKey("dzsIshodnie_dannie"));
    ASSERT_EQ(page.ChartSource().Line(0).Count(), 1);
    EXPECT_EQ(page.ChartSource().Line(0).Values()[0].Y, 5);

    // A good fit: the points and the chosen family's curve.
    page.SetCells(kPoints,
                  {{"", "X", "Y", ""}, {"1", "1", "2", ""}, {"2", "2", "4", ""}, {"3", "3", "6.5", ""}});
    page.Click(kFit);
    page.PageControl1Change();
    EXPECT_EQ(page.ChartSource().LineCount(), 2);
    // The corner cells carry their titles.
    const TPolynomPage fresh;
    EXPECT_EQ(fresh.Cell(kPoints, 0, 0), Ru("№"));
    EXPECT_EQ(fresh.Cell(kContinuation, 0, 0), Ru("№"));
}

TEST(PolynomPage, ContinuationKeysInTheOptions) {
    TPolynomPage page;
    EXPECT_EQ(page.Text(kStep), "1");
    EXPECT_EQ(page.Text(kLimit), "10");
    page.Enter(kStep, "0.5");
    TZeltaCalcOptions options;
    page.SaveOptions(options);
    EXPECT_EQ(options.Get(kStepKey), "0.5");
    EXPECT_EQ(options.Get(kLimitKey), "10");
    EXPECT_FALSE(options.Has(kStep));
    TPolynomPage again;
    again.ApplyOptions(options);
    EXPECT_EQ(again.Text(kStep), "0.5");
}

} // namespace
} // namespace zc
