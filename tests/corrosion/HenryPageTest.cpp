// The Henry's law tab: the Henry constants, both directions with their paired entries and side panel,
// the switch of direction, the focus guard, the restore from the options, gases left out, input errors
// and floating-point faults.
#include "corrosion/HenryPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {
namespace {

using namespace henry;
using TTexts = std::vector<std::pair<const char*, const char*>>;

// Every named component shows its text (UTF-8 for the status).
void ExpectTexts(const THenryPage& page, const TTexts& expected) {
    for (const auto& [name, text] : expected) EXPECT_EQ(page.Text(name), Ru(text)) << name;
}

// The direction chosen, P and t typed, as the user does.
void Start(THenryPage& page, int direction, const char* p, const char* t) {
    if (direction) page.Select(kDirection, direction);
    page.Enter(kPressure, p);
    page.Enter(kTemperature, t);
}

// What the gas columns show: entries, results, Henry constants and side-panel fields, by name; `except`
// (the entry just typed into) left out.
std::map<std::string, std::string> Outputs(const THenryPage& page, std::string_view except = {}) {
    std::map<std::string, std::string> out;
    for (const THenryGas& gas : kHenryGases)
        for (const char* name :
             {gas.Conc, gas.Fraction, gas.Result, gas.Henry, gas.PanelFraction, gas.PanelPressure})
            if (name != except) out[name] = page.Text(name);
    return out;
}

// Worked out apart from the program with H = 10·exp(A + B/T + C·ln T + D·T), T = t + 273.15.
TEST(HenryPage, HenryConstantsAtZeroTwentyFiveAndSixtyDegrees) {
    struct TCase {
        const char* t;
        const char* h2s;
        const char* co2;
        const char* o2;
    };
    const TCase cases[] = {{"0", "259.7550", "717.4972", "25134.6959"},
                           {"25", "534.4639", "1618.7046", "43118.3666"},
                           {"60", "981.8085", "3305.2349", "62251.7771"}};
    for (const TCase& c : cases) {
        THenryPage page;
        Start(page, 0, "10", c.t);
        ExpectTexts(page, {{"ed_him5_g1", c.h2s}, {"ed_him5_g2", c.co2}, {"ed_him5_g3", c.o2}});
    }
}

TEST(HenryPage, GasToWaterFromTypedMoleFractions) {
    THenryPage page;
    EXPECT_FALSE(page.Component(kSidePanel).Visible);
    Start(page, 0, "10", "25");
    page.Enter("ed_h2s_MD", "0.01");
    page.Enter("ed_CO2_MD", "0,02");
    page.Enter("ed_O2_MD", "0.001");
    ExpectTexts(page, {{"ed_h2s_C", "15.3000"},
                       {"ed_CO2_C", "39.6000"},
                       {"ed_O2_C", "1.4400"},
                       {"ed_CO2_MD", "0.02"}, // the comma typed shows as a point
                       {"ed_him5_res1", "353.0640"},
                       {"ed_him5_res2", "301.7227"},
                       {"ed_him5_res3", "0.4119"},
                       {"ed_him5_res7", "0.1000"}, // partial pressures y·P, in the hidden panel
                       {"ed_him5_res8", "0.2000"},
                       {"ed_him5_res9", "0.0100"},
                       {kStatus, ""}});
    EXPECT_FALSE(page.Component(kSidePanel).Visible);
    EXPECT_TRUE(page.Messages().empty());

    // A concentration typed gives its mole fraction (6 significant digits), and the result follows the
    // fraction as written: 30 g/m³ of H2S is 30/45/34 = 0.0196078.
    page.Enter("ed_h2s_C", "30");
    ExpectTexts(page, {{"ed_h2s_MD", "0.0196078"}, {"ed_h2s_C", "30"}, {"ed_him5_res1", "692.2809"}});
}

TEST(HenryPage, WaterToGasFromATypedConcentration) {
    THenryPage page;
    Start(page, 1, "10", "25");
    page.Enter("ed_h2s_C", "10");
    // The mole fraction keeps its digits: 0.000283235 gives 0.4333 g/m³ (four decimals would give 0.0003
    // and 0.4590).
    ExpectTexts(page, {{"ed_h2s_MD", "0.000283235"},
                       {"ed_him5_res1", "0.4333"},
                       {"ed_him5_res4", "0.0003"},
                       {"ed_him5_res7", "0.0028"},
                       {"ed_him5_g1", "534.4639"},
                       {kStatus, ""}});
    EXPECT_TRUE(page.Component(kSidePanel).Visible);
    ExpectTexts(page, {{kConcCaption, "Концентрация\r\nв воде"},
                       {kResultCaption, "Концентрация в смеси газа"},
                       {kConcUnit, "мг/л"},
                       {kResultUnit, "г/м#u3#"}});

    // Typing the mole fraction gives the concentration in water back.
    page.Enter("ed_h2s_MD", "0.0005");
    ExpectTexts(page, {{"ed_h2s_C", "17.6532"}, {"ed_him5_res1", "0.7650"}, {"ed_him5_res4", "0.0005"}});
}

// H2S at ppm level, the common case: with four decimals every fraction below 0.00005 read back as 0.
TEST(HenryPage, PpmLevelFractionsKeepSixSignificantDigits) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        THenryPage page;
        Start(page, 1, "50", "25");
        page.Enter("ed_h2s_C", "5");
        page.Enter("ed_CO2_C", "0.5");
        ExpectTexts(page, {{"ed_h2s_MD", "0.0000283235"},
                           {"ed_him5_res1", "0.0433"},
                           {"ed_CO2_MD", "6.6286E-6"}, // below 0.00001: the exponent form, with a point
                           {"ed_him5_res2", "0.0131"},
                           {"ed_him5_res8", "0.0003"}});
    }
}

TEST(HenryPage, SwitchingTheDirectionRecomputesFromTheMoleFractions) {
    THenryPage page;
    Start(page, 0, "10", "25");
    page.Enter("ed_h2s_MD", "0.01");
    page.Enter("ed_CO2_MD", "0.02");
    page.Enter("ed_O2_MD", "0.001");
    page.Select(kDirection, 1);
    // The water concentrations of the same gas: the mole fractions are the master values.
    ExpectTexts(page, {{"ed_h2s_C", "353.0640"},
                       {"ed_CO2_C", "301.7227"},
                       {"ed_O2_C", "0.4119"},
                       {"ed_h2s_MD", "0.01"},
                       {"ed_him5_res1", "15.3000"},
                       {"ed_him5_res2", "39.6000"},
                       {"ed_him5_res3", "1.4400"},
                       {"ed_him5_res4", "0.0100"},
                       {"ed_him5_res5", "0.0200"},
                       {"ed_him5_res6", "0.0010"},
                       {"ed_him5_res8", "0.2000"}});
    EXPECT_TRUE(page.Component(kSidePanel).Visible);

    page.Select(kDirection, 0);
    ExpectTexts(page, {{"ed_h2s_C", "15.3000"},
                       {"ed_CO2_C", "39.6000"},
                       {"ed_O2_C", "1.4400"},
                       {"ed_him5_res1", "353.0640"},
                       {kConcCaption, "Концентрация\r\nв смеси газа"},
                       {kResultCaption, "Концентрация в воде"},
                       {kConcUnit, "г/м#u3#"},
                       {kResultUnit, "мг/л"}});
    EXPECT_FALSE(page.Component(kSidePanel).Visible);
}

TEST(HenryPage, ZeroPressureInDirectionOneLeavesTheResults) {
    THenryPage page;
    Start(page, 1, "10", "25");
    page.Enter("ed_h2s_C", "10");
    const auto before = Outputs(page);
    page.Enter(kPressure, "0");
    ExpectTexts(page, {{kStatus, "Незадано либо нулевое рабочее давление"}});
    EXPECT_EQ(Outputs(page), before);
    page.Enter(kPressure, "20"); // the master change doubles the water concentration of the fraction
    ExpectTexts(page, {{kStatus, ""}, {"ed_h2s_C", "20.0000"}, {"ed_him5_res1", "0.4333"}});
    // P = 0 is no error from the gas to water: nothing dissolves.
    page.Select(kDirection, 0);
    page.Enter(kPressure, "0");
    ExpectTexts(page, {{kStatus, ""}, {"ed_him5_res1", "0.0000"}});
}

TEST(HenryPage, InputErrorsMarkTheEntryAndLeaveTheResults) {
    struct TCase {
        int direction;
        const char* name;
        const char* text;
    };
    const TCase cases[] = {{0, kPressure, "1o"},      {1, kPressure, "abc"}, {0, kTemperature, ""},
                           {0, "ed_CO2_MD", "0.0.1"}, {0, "ed_CO2_MD", ""},  {0, "ed_O2_C", "x"},
                           {1, "ed_h2s_C", ""},       {1, "ed_O2_MD", "1e"}};
    for (const TCase& c : cases) {
        THenryPage page;
        Start(page, c.direction, "10", "25");
        for (const char* name : {"ed_h2s_MD", "ed_CO2_MD", "ed_O2_MD"}) page.Enter(name, "0.01");
        const auto before = Outputs(page, c.name);
        page.Enter(c.name, c.text);
        ExpectTexts(page, {{kStatus, "Ошибка вычислений"}});
        EXPECT_TRUE(page.Component(c.name).Invalid) << c.name;
        EXPECT_EQ(Outputs(page, c.name), before) << c.name << "=" << c.text;
        EXPECT_TRUE(page.Messages().empty());
        page.Enter(c.name, c.name == std::string(kPressure)      ? "10"
                           : c.name == std::string(kTemperature) ? "25"
                                                                 : "0.01");
        ExpectTexts(page, {{kStatus, ""}});
        EXPECT_FALSE(page.Component(c.name).Invalid);
    }
}

// Texts the page or the options write into unfocused entries raise their changes, which compute nothing;
// at start the results stay empty until the user changes something.
TEST(HenryPage, ProgramWritesAndTheRestoreComputeNothing) {
    TZeltaCalcOptions options;
    const TTexts stored = {{"ed_h2s_C", "15.3"},  {"ed_CO2_C", "5"},   {"ed_O2_C", ""},
                           {"ed_h2s_MD", "0.01"}, {"ed_CO2_MD", ""},   {"ed_O2_MD", "0.001"},
                           {kPressure, "10"},     {kTemperature, "25"}};
    for (const auto& [name, text] : stored) options.Set(name, text);
    options.Set(kDirection, "1"); // not the page's: the direction is never kept
    THenryPage page;
    EXPECT_EQ(page.PersistentNames(),
              (std::vector<std::string>{kPressure, kTemperature, "ed_h2s_C", "ed_CO2_C", "ed_O2_C",
                                        "ed_h2s_MD", "ed_CO2_MD", "ed_O2_MD"}));
    page.ApplyOptions(options);
    ExpectTexts(page, stored);
    EXPECT_EQ(page.Direction(), 0);
    for (const THenryGas& gas : kHenryGases)
        for (const char* name : {gas.Result, gas.Henry, gas.PanelFraction, gas.PanelPressure})
            EXPECT_EQ(page.Text(name), "") << name;
    ExpectTexts(page, {{kStatus, ""}});

    page.Enter(kTemperature, "25.0"); // the first change of the user's
    // H2S from its fraction (and its concentration rewritten), CO2 from its concentration: 5/44/45.
    ExpectTexts(page, {{"ed_h2s_C", "15.3000"},
                       {"ed_him5_res1", "353.0640"},
                       {"ed_him5_res2", "38.0963"},
                       {"ed_CO2_MD", ""},
                       {"ed_him5_res3", "0.4119"}});

    auto expected = Outputs(page);
    expected["ed_h2s_MD"] = "0.5";
    expected["ed_CO2_C"] = "7";
    page.SetText("ed_h2s_MD", "0.5");
    page.SetText("ed_CO2_C", "7");
    page.SetText(kPressure, "20");
    EXPECT_EQ(Outputs(page), expected);

    TZeltaCalcOptions saved;
    page.SaveOptions(saved);
    EXPECT_FALSE(saved.Has(kDirection));
    EXPECT_EQ(saved.Get("ed_h2s_MD"), "0.5");
}

// A gas with nothing usable (no mole fraction, and from the gas to water no concentration either) is no
// error: it is left out, and a result it showed before is emptied rather than left looking current.
TEST(HenryPage, GasesWithoutValuesAreLeftOut) {
    THenryPage page;
    Start(page, 0, "10", "25");
    ExpectTexts(page,
                {{kStatus, ""}, {"ed_him5_res1", ""}, {"ed_him5_res7", ""}, {"ed_him5_g1", "534.4639"}});
    page.Enter("ed_h2s_MD", "0.01");
    ASSERT_EQ(page.Text("ed_him5_res1"), "353.0640");
    page.Enter("ed_h2s_MD", ""); // an edited entry cleared is an input error
    page.Enter("ed_h2s_C", "");
    ExpectTexts(page, {{kStatus, "Ошибка вычислений"}, {"ed_him5_res1", "353.0640"}});
    page.Enter(kPressure, "12");
    ExpectTexts(page, {{kStatus, ""}, {"ed_him5_res1", ""}, {"ed_him5_res7", ""}});
    EXPECT_TRUE(page.Messages().empty());

    // A concentration that is not a number leaves the gas out as well, without a message.
    page.Enter("ed_CO2_C", "5x");
    page.Enter(kPressure, "10");
    ExpectTexts(page, {{kStatus, ""}, {"ed_him5_res2", ""}});
    EXPECT_TRUE(page.Messages().empty());

    // From water to gas a blank mole fraction is not taken for 0: the concentration typed stays.
    page.Enter("ed_h2s_C", "10");
    page.Select(kDirection, 1);
    page.Enter("ed_O2_C", "3");
    ASSERT_EQ(page.Text("ed_him5_res3"), "10.4883");
    page.Enter("ed_O2_MD", ""); // an input error, then a master change with the fraction blank
    page.Enter(kTemperature, "30");
    ExpectTexts(page, {{kStatus, ""},
                       {"ed_O2_C", "3"},
                       {"ed_O2_MD", ""},
                       {"ed_him5_res3", ""},
                       {"ed_him5_res6", ""},
                       {"ed_him5_res9", ""},
                       {"ed_CO2_C", "5x"},
                       {"ed_him5_res2", ""}});
    EXPECT_NE(page.Text("ed_him5_res1"), "");
    EXPECT_TRUE(page.Messages().empty());
}

// A fault is an error with a message: no infinity or NaN is shown and every result stays.
TEST(HenryPage, FloatingPointFaultsAbandonTheComputation) {
    struct TCase {
        int direction;
        const char* name;
        const char* text;
        const char* message;
    };
    const TCase cases[] = {
        {0, kTemperature, "-273.15", "деление на ноль"}, // T = 0
        {1, kTemperature, "-273.15", "деление на ноль"},
        {0, kTemperature, "-300", "недопустимая операция"}, // ln of a negative T
        {1, "ed_CO2_C", "1e308", "переполнение"},           // C/M·H
        {0, kPressure, "1e307", "переполнение"},
    };
    for (const TCase& c : cases) {
        THenryPage page;
        Start(page, c.direction, "10", "25");
        for (const char* name : {"ed_h2s_MD", "ed_CO2_MD", "ed_O2_MD"}) page.Enter(name, "0.01");
        const auto before = Outputs(page, c.name);
        page.Enter(c.name, c.text);
        // The fault names the entry it came from.
        EXPECT_EQ(page.TakeMessages(),
                  std::vector<std::string>{Ru(c.message) + ": " + page.Caption(c.name) + " = " + c.text})
            << c.name << "=" << c.text;
        EXPECT_EQ(Outputs(page, c.name), before) << c.name << "=" << c.text;
    }
}

// A negative pressure or concentration, a mole fraction above 1: marked and named in the status, the
// results as they were. From water to gas, more dissolved gas than the pressure can hold gives a mole
// fraction above 1, and the concentration is refused.
TEST(HenryPage, EntriesOutOfTheirRangesAreNamed) {
    const std::string fraction = ": значение должно быть от 0 до 1";
    const std::string nonNegative = ": значение должно быть не меньше 0";
    const struct {
        int direction;
        const char* name;
        const char* text;
        std::string status;
        const char* marked;
        bool sticks = true; // a later change of t keeps the page from computing
    } cases[] = {
        {0, kPressure, "-10", "Рабочее давление Pраб" + nonNegative, kPressure},
        {0, "ed_h2s_MD", "1.5", "Мольная доля H2S" + fraction, "ed_h2s_MD"},
        // A change of t rewrites the concentration in the gas from its mole fraction, the master value.
        {0, "ed_CO2_C", "-1", "Концентрация CO2" + nonNegative, "ed_CO2_C", false},
        {0, "ed_O2_C", "1e306", "Мольная доля O2" + fraction, "ed_O2_MD"}, // more O2 than the gas holds
        {1, kPressure, "-1", "Рабочее давление Pраб" + nonNegative, kPressure},
        {1, "ed_O2_C", "-5", "Концентрация O2" + nonNegative, "ed_O2_C"},
        {1, "ed_O2_MD", "2", "Мольная доля O2" + fraction, "ed_O2_MD"},
        // A change of t rewrites the concentration from the mole fraction, the master value then.
        {1, "ed_h2s_C", "1e6", "Мольная доля H2S = 28.3235" + fraction, "ed_h2s_C", false},
    };
    for (const auto& c : cases) {
        THenryPage page;
        Start(page, c.direction, "10", "25");
        for (const char* name : {"ed_h2s_MD", "ed_CO2_MD", "ed_O2_MD"}) page.Enter(name, "0.01");
        const auto before = Outputs(page, c.name);
        page.Enter(c.name, c.text);
        EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)), c.status) << c.name << "=" << c.text;
        EXPECT_TRUE(page.Component(c.marked).Invalid) << c.name << "=" << c.text;
        auto shown = Outputs(page, c.name);
        auto expected = before;
        for (auto* outputs : {&shown, &expected}) outputs->erase(c.marked);
        EXPECT_EQ(shown, expected) << c.name << "=" << c.text;
        if (c.sticks) {
            // Any later change computes nothing while the entry stays out of range.
            page.Enter(kTemperature, "30");
            EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)), c.status) << c.name << "=" << c.text;
        }
        page.Enter(c.marked, c.marked == std::string(kPressure) ? "10" : "0.01");
        EXPECT_EQ(page.Text(kStatus), "") << c.name << "=" << c.text;
        EXPECT_FALSE(page.Component(c.marked).Invalid) << c.name << "=" << c.text;
        EXPECT_TRUE(page.Messages().empty());
    }
}

// A mole fraction that holds no number when the page computes is reported as a conversion error.
TEST(HenryPage, AMoleFractionThatIsNoNumberStopsTheComputation) {
    THenryPage page;
    Start(page, 0, "10", "25");
    page.Enter("ed_h2s_MD", "0.01");
    page.Enter("ed_CO2_MD", "abc"); // the edited entry: an input error, no message
    EXPECT_TRUE(page.Messages().empty());
    const auto before = Outputs(page);
    page.Enter(kPressure, "20");
    ASSERT_EQ(page.Messages().size(), 1u);
    EXPECT_NE(page.Messages()[0].find("abc"), std::string::npos);
    EXPECT_EQ(Outputs(page), before);
}

TEST(HenryPage, CommaTypedIntoPressureAndTemperatureBecomesAPoint) {
    THenryPage page;
    Start(page, 0, "10,5", "2,5");
    ExpectTexts(page, {{kPressure, "10.5"}, {kTemperature, "2.5"}, {kStatus, ""}});
}

} // namespace
} // namespace zc
