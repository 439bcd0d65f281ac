// The batch pumping tab: the mixing volume, the admissible concentrations and the message that lists
// them, the marked input, the power of a negative Reynolds number and the other errors.
#include "pipeline/BatchPumpingPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// The list as the message shows it: a line break, the heading, then 15 + 15 + 5 values each on a line
// started by a break and two blanks.
const char* const kAdmissible =
    "\r\nВозможные значения"
    "\r\n  0.0100; 0.0200; 0.0300; 0.0400; 0.0500; 0.0600; 0.0700; 0.0800; 0.0900; 0.1000; 0.1500; 0.2000; "
    "0.2500; 0.3000; 0.3500; "
    "\r\n  0.4000; 0.4500; 0.5000; 0.5500; 0.6000; 0.6500; 0.7000; 0.7500; 0.8000; 0.8500; 0.9000; 0.9100; "
    "0.9200; 0.9300; 0.9400; "
    "\r\n  0.9500; 0.9600; 0.9700; 0.9800; 0.9900";

struct TBatchCase {
    const char* length;
    const char* diameter;
    const char* flow;
    const char* v1; // nullptr: the start text
    const char* v2;
    const char* cb;
    const char* ca;
    const char* volume; // edSerTr_Vcm
    const char* error;  // lbSerTrError (UTF-8)
};

// Worked out apart from the program: w = Q/(πD²/4), ν = (3ν_min + ν_max)/4 with ν in cSt·1e-6 m²/s,
// Re = w/86400·D/ν, D_e = 17.4·ν·Re^(2/3), Pe = w/86400·L/D_e, V = L/w·Q, V_mix = 2·V·(z_b − z_a)/√Pe.
// The first case is the worked example with the start viscosities (179.71777 m³ to 40 digits).
const TBatchCase kCases[] = {
    {"100000", "500", "10000", nullptr, nullptr, "0.01", "0.01", "179.7178", ""},
    {"100000", "500", "10000", "1.79", "7.6", "0.01", "0.01", "179.7178", ""}, // swapped
    {"100000", "500", "10000", nullptr, nullptr, "0.01", "0.99", "0.0000", ""},
    {"250000", "720", "35000", "9.5", "2.1", "0.05", "0.1", "396.3088", ""},
    {"58000", "325", "4200", "12", "1.5", "0.5", "0.02", "23.0353", ""},
    {"120000", "530", "12000", "5", "2", "0.02", "0.03", "183.5286", ""},
    {"120000", "530", "12000", "5", "2", "0,02", "3e-2", "183.5286", ""},
    // Both bounds past the middle of the table: the volume would be negative.
    {"100000", "500", "10000", nullptr, nullptr, "0.99", "0.99", "", "ошибка"},
    {"100000", "500", "10000", nullptr, nullptr, "0.6", "0.7", "", "ошибка"},
    // A negative Reynolds number to a fractional power.
    {"100000", "500", "-10000", nullptr, nullptr, "0.01", "0.01", "",
     "отрицательное число в дробной степени"},
    {"100000", "500", "10000", "-5", "-2", "0.01", "0.01", "", "отрицательное число в дробной степени"},
};

void Fill(TBatchPumpingPage& page, const TBatchCase& c) {
    page.Enter("edSerTr_L", c.length);
    page.Enter("edSerTr_D", c.diameter);
    page.Enter("edSerTr_Q", c.flow);
    if (c.v1) page.Enter("edSerTr_v1", c.v1);
    if (c.v2) page.Enter("edSerTr_v2", c.v2);
    page.Enter("edSerTr_Cb", c.cb);
    page.Enter("edSerTr_Ca", c.ca);
}

TEST(BatchPumpingPage, WorkedCasesUnderEitherSeparator) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const TBatchCase& c : kCases) {
            TBatchPumpingPage page;
            Fill(page, c);
            SCOPED_TRACE(std::string(c.length) + " " + c.flow + " Cb=" + c.cb + " Ca=" + c.ca + " sep " +
                         sep);
            EXPECT_EQ(page.Text("edSerTr_Vcm"), c.volume);
            EXPECT_EQ(page.Text("lbSerTrError"), Ru(c.error));
        }
    }
}

TEST(BatchPumpingPage, StartTextsOfTheViscosities) {
    TBatchPumpingPage page;
    EXPECT_EQ(page.Text("edSerTr_v1"), "7.6"); // cSt, as labelled
    EXPECT_EQ(page.Text("edSerTr_v2"), "1.79");
    EXPECT_EQ(page.Text("edSerTr_Vcm"), "");
    EXPECT_EQ(page.Text("lbSerTrError"), "");
    EXPECT_FALSE(page.Accepts("edSerTr_Vcm"));
    EXPECT_EQ(page.PersistentNames(),
              (std::vector<std::string>{"edSerTr_L", "edSerTr_D", "edSerTr_Q", "edSerTr_v1", "edSerTr_v2",
                                        "edSerTr_Cb", "edSerTr_Ca"}));
}

TEST(BatchPumpingPage, AConcentrationNotInTheTableIsNamedAndMarked) {
    TBatchPumpingPage page;
    Fill(page, kCases[0]);
    ASSERT_EQ(page.Text("edSerTr_Vcm"), "179.7178");

    page.Enter("edSerTr_Cb", "0.011");
    EXPECT_EQ(page.Text("lbSerTrError"), Ru("Неверное значение для Cb") + Ru(kAdmissible));
    EXPECT_EQ(page.Text("edSerTr_Vcm"), "");
    EXPECT_TRUE(page.Component("edSerTr_Cb").Invalid);
    EXPECT_FALSE(page.Component("edSerTr_Ca").Invalid);

    // Cb is checked first; a wrong Ca shows once Cb is right.
    page.Enter("edSerTr_Ca", "0.5001");
    EXPECT_EQ(page.Text("lbSerTrError").substr(0, 24), Ru("Неверное значение для Cb"));
    page.Enter("edSerTr_Cb", "0.15");
    EXPECT_EQ(page.Text("lbSerTrError"), Ru("Неверное значение для Ca") + Ru(kAdmissible));
    EXPECT_FALSE(page.Component("edSerTr_Cb").Invalid); // back to normal at its next good check
    EXPECT_TRUE(page.Component("edSerTr_Ca").Invalid);

    page.Enter("edSerTr_Ca", "0.5");
    EXPECT_EQ(page.Text("lbSerTrError"), "");
    EXPECT_FALSE(page.Component("edSerTr_Ca").Invalid);
    // z_b − z_a = 0.733 − 0 against 3.29 of the first case.
    EXPECT_EQ(page.Text("edSerTr_Vcm"), "40.0405");
}

TEST(BatchPumpingPage, EveryErrorClearsTheVolume) {
    // No volume stands beside "ошибка": the last one would read as the answer to the new inputs.
    const std::pair<const char*, const char*> wrong[] = {
        {"edSerTr_L", "1OO000"}, // not a number
        {"edSerTr_Q", "0"},      {"edSerTr_D", "0"},
        {"edSerTr_L", "0"},      {"edSerTr_L", "-100000"}, // the root of a negative Péclet number
        {"edSerTr_L", "1e308"},                            // past the range of the arithmetic
    };
    for (const auto& [name, text] : wrong) {
        TBatchPumpingPage page;
        Fill(page, kCases[0]);
        ASSERT_EQ(page.Text("edSerTr_Vcm"), "179.7178");
        page.Enter(name, text);
        EXPECT_EQ(page.Text("lbSerTrError"), Ru("ошибка")) << name << "=" << text;
        EXPECT_EQ(page.Text("edSerTr_Vcm"), "") << name << "=" << text;
    }
    TBatchPumpingPage page;
    Fill(page, kCases[0]);
    page.Enter("edSerTr_L", "1OO000");
    EXPECT_TRUE(page.Component("edSerTr_L").Invalid);
    page.Enter("edSerTr_L", "100000");
    EXPECT_EQ(page.Text("lbSerTrError"), "");
    EXPECT_EQ(page.Text("edSerTr_Vcm"), "179.7178");
}

TEST(BatchPumpingPage, TheAdmissibleListStaysWithPointsUnderAComma) {
    TScopedDecimalSeparator scoped(',');
    EXPECT_EQ(AdmissibleConcentrationsText(), Ru(kAdmissible));
    const TMixVolumeResult r = CalcMixVolume(100000, 500, 10000, 7.6, 1.79, 0.01, 0.02);
    EXPECT_EQ(r.Message, "");
    EXPECT_EQ(FmtFixed4(r.Volume), "169,1751"); // z_b − z_a = 1.645 + 1.452
}

TEST(BatchPumpingPage, InputsRestoredRecomputeTheVolume) {
    TBatchPumpingPage first;
    Fill(first, kCases[3]);
    TZeltaCalcOptions options;
    first.SaveOptions(options);
    TBatchPumpingPage second;
    second.ApplyOptions(options);
    EXPECT_EQ(second.Text("edSerTr_v1"), "9.5");
    EXPECT_EQ(second.Text("edSerTr_Vcm"), "396.3088");
}

TEST(BatchPumpingPage, OldStartViscositiesReadAsTheNewOnes) {
    // An options file of an earlier version holds the m²/s start texts in the centistoke entries.
    TBatchPumpingPage first;
    Fill(first, kCases[0]);
    TZeltaCalcOptions options;
    first.SaveOptions(options);
    options.Set("edSerTr_v1", "0.0000076");
    options.Set("edSerTr_v2", "0.00000179");
    TBatchPumpingPage second;
    second.ApplyOptions(options);
    EXPECT_EQ(second.Text("edSerTr_v1"), "7.6");
    EXPECT_EQ(second.Text("edSerTr_v2"), "1.79");
    EXPECT_EQ(second.Text("edSerTr_Vcm"), "179.7178");
    // Any other value is the user's own and stays as typed.
    options.Set("edSerTr_v1", "0.00000760");
    TBatchPumpingPage third;
    third.ApplyOptions(options);
    EXPECT_EQ(third.Text("edSerTr_v1"), "0.00000760");
}

} // namespace
} // namespace zc
