// The heat transfer tab: the mixture's heat capacity and the coefficient from the measured cooling,
// their errors, the key filter and the inputs kept in the options.
#include "pipeline/HeatTransferPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

struct THeatCase {
    const char* t0;
    const char* t;
    const char* tGround;
    const char* length;
    const char* diameter;
    const char* flow;
    const char* density;
    const char* waterCut;
    const char* oilCapacity;
    const char* mix;         // fis_3_7
    const char* coefficient; // fis_3_9 (UTF-8)
};

// Expected values worked out apart from the program:
//   c_m = 0.01·W·4200 + (1 − 0.01·W)·c_o;  K = ln((t − t_g)/(t0 − t_g)) · (−c_m·Q·ρ/(π·L·D)).
const THeatCase kCases[] = {
    {"60", "40", "5", "10000", "0.3", "0.01", "900", "50", "2000", "3100.0000", "1.3380"},
    {"60", "60", "5", "10000", "0.3", "0.01", "900", "50", "2000", "3100.0000", "0.0000"},   // ln 1
    {"80", "35", "4", "25000", "0.5", "0.12", "870", "100", "1900", "4200.0000", "10.0129"}, // water only
    {"45.5", "30.25", "2.5", "3500", "0.15", "0.004", "910", "12.5", "2100", "2362.5000", "2.2835"},
    {"70", "20", "8", "12000", "0.2", "0.03", "880", "0", "2200", "2200.0000", "12.6502"},
    {"55,7", "41,3", "3,9", "7800", "0,259", "0,0215", "893", "37", "1980", "2801.4000", "2.7604"},
    // Warmer at the end than at the start: shown as computed, negative.
    {"40", "60", "5", "10000", "0.3", "0.01", "900", "50", "2000", "3100.0000", "-1.3380"},
    // No difference to the ground at the start, no pipe surface, the end at or past the ground
    // temperature: the coefficient cannot be computed, the heat capacity still is.
    {"60", "40", "60", "10000", "0.3", "0.01", "900", "50", "2000", "3100.0000", "ошибка"},
    {"60", "40", "5", "0", "0.3", "0.01", "900", "50", "2000", "3100.0000", "ошибка"},
    {"60", "40", "5", "10000", "0", "0.01", "900", "50", "2000", "3100.0000", "ошибка"},
    {"60", "5", "5", "1000", "0.3", "0.01", "900", "50", "2000", "3100.0000", "ошибка"},
    {"60", "2", "5", "10000", "0.3", "0.01", "900", "50", "2000", "3100.0000", "ошибка"},
};

void Fill(THeatTransferPage& page, const THeatCase& c) {
    page.Enter("fis_3_3", c.t0);
    page.Enter("fis_3_1", c.t);
    page.Enter("fis_3_2", c.tGround);
    page.Enter("fis_3_8", c.length);
    page.Enter("fis_3_4", c.diameter);
    page.Enter("fis_3_5", c.flow);
    page.Enter("fis_3_6", c.density);
    page.Enter("fis_3_10", c.waterCut);
    page.Enter("fis_3_11", c.oilCapacity);
}

TEST(HeatTransferPage, WorkedCasesUnderEitherSeparator) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const THeatCase& c : kCases) {
            THeatTransferPage page;
            Fill(page, c);
            SCOPED_TRACE(std::string(c.t0) + " " + c.t + " " + c.tGround + " sep " + sep);
            EXPECT_EQ(page.Text("fis_3_7"), c.mix);
            EXPECT_EQ(page.Text("fis_3_9"), Ru(c.coefficient));
            EXPECT_TRUE(page.Messages().empty());
        }
    }
}

TEST(HeatTransferPage, AnInputThatIsNoNumberLeavesTheHeatCapacityStanding) {
    THeatTransferPage page;
    Fill(page, kCases[0]);
    page.Enter("fis_3_6", "9OO");
    EXPECT_TRUE(page.Component("fis_3_6").Invalid);
    EXPECT_EQ(page.Text("fis_3_9"), Ru("ошибка"));
    EXPECT_EQ(page.Text("fis_3_7"), "3100.0000");
    page.Enter("fis_3_10", "100"); // still no density: nothing recomputed
    EXPECT_EQ(page.Text("fis_3_7"), "3100.0000");

    page.Enter("fis_3_6", "900");
    EXPECT_FALSE(page.Component("fis_3_6").Invalid);
    EXPECT_EQ(page.Text("fis_3_7"), "4200.0000");
    EXPECT_EQ(page.Text("fis_3_9"), "1.8128"); // 1.3380 · 4200 / 3100
}

// A water cut outside 0 … 100 % is marked and named; nothing is recomputed until it is mended.
TEST(HeatTransferPage, AWaterCutOutsideItsRangeIsNamed) {
    THeatTransferPage page;
    Fill(page, kCases[0]);
    for (const char* cut : {"100.1", "-5"}) {
        page.Enter("fis_3_10", cut);
        EXPECT_TRUE(page.Component("fis_3_10").Invalid) << cut;
        EXPECT_EQ(Cp1251ToUtf8(page.Text(heat::kStatus)),
                  "Обводненность смеси Vсмеси: значение должно быть от 0 до 100");
        EXPECT_EQ(page.Text("fis_3_9"), Ru("ошибка"));
        EXPECT_EQ(page.Text("fis_3_7"), "3100.0000") << cut;
    }
    page.Enter("fis_3_10", "100");
    EXPECT_EQ(page.Text(heat::kStatus), "");
    EXPECT_EQ(page.Text("fis_3_7"), "4200.0000");
    EXPECT_TRUE(page.Messages().empty());
}

TEST(HeatTransferPage, StartsEmptyAndComputesNothingUntilEveryInputIsANumber) {
    THeatTransferPage page;
    for (const TPageComponent& c : page.Components()) EXPECT_EQ(c.Text, "") << c.Name;
    page.Enter("fis_3_3", "60");
    EXPECT_EQ(page.Text("fis_3_9"), Ru("ошибка"));
    EXPECT_EQ(page.Text("fis_3_7"), "");
    EXPECT_TRUE(page.Component("fis_3_11").Invalid);
    EXPECT_FALSE(page.Component("fis_3_3").Invalid);
}

TEST(HeatTransferPage, ResultsAreReadOnlyAndOutOfTheTabOrder) {
    THeatTransferPage page;
    for (const char* name : {"fis_3_7", "fis_3_9"}) {
        EXPECT_FALSE(page.Accepts(name)) << name;
        EXPECT_FALSE(page.Component(name).TabStop) << name;
    }
    EXPECT_EQ(page.NextInput("fis_3_3"), "fis_3_1");
    EXPECT_EQ(page.NextInput("fis_3_11"), "fis_3_3"); // round to the first
}

TEST(HeatTransferPage, InputsKeptInTheOptionsAndRestoredWithTheirResults) {
    THeatTransferPage first;
    Fill(first, kCases[0]);
    EXPECT_EQ(first.PersistentNames(),
              (std::vector<std::string>{"fis_3_3", "fis_3_1", "fis_3_2", "fis_3_8", "fis_3_4", "fis_3_5",
                                        "fis_3_6", "fis_3_10", "fis_3_11", "fis_3_7", "fis_3_9"}));
    TZeltaCalcOptions options;
    first.SaveOptions(options);
    EXPECT_EQ(options.Get("fis_3_4"), "0.3");
    EXPECT_EQ(options.Get("fis_3_7"), "3100.0000");
    EXPECT_EQ(options.Get("fis_3_9"), "1.3380");

    THeatTransferPage second;
    second.ApplyOptions(options);
    EXPECT_EQ(second.Text("fis_3_7"), "3100.0000");
    EXPECT_EQ(second.Text("fis_3_9"), "1.3380");
}

} // namespace
} // namespace zc
