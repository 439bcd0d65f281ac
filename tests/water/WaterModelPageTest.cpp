// The salts tab of the salt composition and the water model: the pairs of entries and their conversion,
// the worked examples, the model against a computation apart from the program, Sulin's ratios at their
// bounds and without a divisor, entries that hold no number, faults, and the options.
#include "water/WaterModelPage.h"
#include "app/DecEditRules.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "water/WaterModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

using namespace watermodel;

const std::vector<const char*> kResults = {
    kHardness,     kCationsMg,  kCationsEq,      kAnionsMg, kAnionsEq, kNaMg,       kNaEq,       kCaCl2,
    kMgCl2,        kNaHCO3,     kNa2SO4,         kFeCl3,    kNaCl,     kCaCl2_2H2O, kCaCl2_6H2O, kMgCl2_6H2O,
    kNa2SO4_10H2O, kFeCl3_6H2O, kMineralization, kRatio1,   kRatio2,   kRatio3,     kWaterType};

std::map<std::string, std::string> Shown(const TWaterModelPage& page) {
    std::map<std::string, std::string> out;
    for (const char* name : kResults) out[name] = page.Text(name);
    return out;
}

std::string Type(const char* key) {
    return Cp1251ToUtf8(TextByKey(key));
}

// The equivalent weights from the element table's weights, apart from the formula parser.
TEST(WaterModel, EquivalentWeightsOfTheElementTable) {
    const auto e = WaterIonEquivalents();
    EXPECT_DOUBLE_EQ(e[wiFe], 55.85 / 3);
    EXPECT_DOUBLE_EQ(e[wiCa], 20.04);
    EXPECT_DOUBLE_EQ(e[wiMg], 12.16);
    EXPECT_DOUBLE_EQ(e[wiCl], 35.42);
    EXPECT_DOUBLE_EQ(e[wiHCO3], 1.008 + 12.011 + 48);
    EXPECT_DOUBLE_EQ(e[wiCO3], (12.011 + 48) / 2);
    EXPECT_DOUBLE_EQ(e[wiSO4], (32.066 + 64) / 2);
}

// Either entry of a pair rewrites the other with two decimals; the model takes the rounded partner.
TEST(WaterModelPage, PairConversionBothWaysAndItsRounding) {
    const struct {
        const char* entry;
        const char* typed;
        const char* partner;
        const char* shown; // the entry as shown: "," becomes "."
    } cases[] = {
        {"sv_k2_1", "100", "4.99", "100"},       // 100 / 20.04 = 4.990
        {"sv_k2_2", "4,99", "100.00", "4.99"},   // 4.99 * 20.04 = 99.9996
        {"sv_k1_1", "55,85", "3.00", "55.85"},   // Fe: E = 55.85 / 3
        {"sv_k1_2", "1", "18.62", "1"},          // 18.6166…
        {"sv_k3_2", "0.5", "6.08", "0.5"},       // Mg 12.16
        {"sv_a1_1", "35.42", "1.00", "35.42"},   // Cl
        {"sv_a2_2", "2", "122.04", "2"},         // HCO3 61.019
        {"sv_a3_1", "60.011", "2.00", "60.011"}, // CO3 30.0055
        {"sv_a3_2", "1", "30.01", "1"},          // 30.0055: the 5 after rounding to 18 digits goes up
        {"sv_a4_2", "-1", "0", "-1"},            // a negative content is refused, not converted
        {"sv_a4_1", "0.001", "0.00", "0.001"},   // below a hundredth
        {"sv_a4_1", "-0.001", "0", "-0.001"},
        {"sv_k2_2", "1e3", "20040.00", "1e3"}, // an exponent is a number
        {"sv_k2_2", " 2 ", "40.08", " 2 "},    // blanks around
        {"sv_k2_2", "-", "0.00", "-"},         // a lone minus counts as 0
    };
    for (const auto& c : cases) {
        TWaterModelPage page;
        page.Enter(c.entry, c.typed);
        const TTransItem* item = page.FindTransItem(c.entry);
        ASSERT_NE(item, nullptr);
        const std::string& partner = item->MgEdit == c.entry ? item->EqEdit : item->MgEdit;
        EXPECT_EQ(page.Text(c.entry), c.shown) << c.entry << "=" << c.typed;
        EXPECT_EQ(page.Text(partner), c.partner) << c.entry << "=" << c.typed;
        EXPECT_TRUE(page.Messages().empty());
    }
    // Writing the partner does not convert back: the typed entry keeps its text.
    TWaterModelPage page;
    page.Enter("sv_k2_2", "4.994");
    EXPECT_EQ(page.Text("sv_k2_2"), "4.994");
    EXPECT_EQ(page.Text("sv_k2_1"), "100.08");
    // Each entry finds its own pair, nothing else has one.
    EXPECT_EQ(page.FindTransItem("sv_a3_2")->MgEdit, "sv_a3_1");
    EXPECT_EQ(page.FindTransItem(kNaMg), nullptr);
}

TEST(WaterModelPage, CalciumExample) {
    TWaterModelPage page;
    page.Enter("sv_k2_1", "100");
    EXPECT_EQ(page.Text("sv_k2_2"), "4.99");
    // The model takes 4.99, not 4.990019…
    EXPECT_EQ(page.Text(kCaCl2), "276.90");
    EXPECT_EQ(page.Text(kCaCl2_6H2O), "545.48");
    EXPECT_EQ(page.Text(kCaCl2_2H2O), "365.50");
    EXPECT_EQ(page.Text(kHardness), "4.99");
    EXPECT_EQ(page.Text(kCationsMg), "100.00");
    // Cations exceeding anions: a negative Na+ + K+ and a negative NaCl, shown as such.
    EXPECT_EQ(page.Text(kNaEq), "-4.99");
    EXPECT_EQ(page.Text(kNaMg), "-114.73");
    EXPECT_EQ(page.Text(kNaCl), "-290.12");
    EXPECT_EQ(page.Text(kMineralization), "-13.22");
    EXPECT_EQ(page.Model().Eq[wiCa], 4.99);
    EXPECT_EQ(page.Model().Mg[wiCa], 100);
    // ... and said to be the imbalance, so that no negative mineralization stands unexplained.
    EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)),
              "Анализ не сбалансирован: катионов больше, чем анионов, на 4.99 мг-экв/л, поэтому Na+ + K+ и "
              "NaCl отрицательны, а минерализация занижена");
    // Balanced by anions, the words go.
    page.Enter("sv_a1_2", "4.99");
    EXPECT_EQ(page.Text(kNaEq), "0.00");
    EXPECT_EQ(page.Text(kStatus), "");
    page.Enter("sv_a1_2", "4.98");
    EXPECT_NE(Cp1251ToUtf8(page.Text(kStatus)).find(" на 0.01 мг-экв/л"), std::string::npos);
}

// With every ion 0 the page shows the model of a water of nothing, from the start on.
TEST(WaterModelPage, AllIonsZero) {
    TWaterModelPage page;
    auto expect = [](const TWaterModelPage& p) {
        for (const auto& [name, text] : Shown(p))
            EXPECT_EQ(text, name == kWaterType ? TextByKey("dzcalc116") : "0.00") << name;
    };
    expect(page);
    page.Enter("sv_a1_1", "0.0");
    EXPECT_EQ(page.Text("sv_a1_2"), "0.00");
    expect(page);
    EXPECT_EQ(Cp1251ToUtf8(page.Text(kWaterType)), "Хлоридно-магниевый");
}

TEST(WaterModelPage, SulfateSodiumExample) {
    TWaterModelPage page;
    page.Enter("sv_a1_2", "10");
    page.Enter("sv_a4_2", "4");
    page.Enter("sv_k2_2", "2");
    EXPECT_EQ(page.Text(kNaEq), "12.00");
    EXPECT_EQ(page.Text(kRatio1), "1.20");
    EXPECT_EQ(page.Text(kRatio2), "0.50");
    EXPECT_EQ(page.Text(kRatio3), ""); // no magnesium: beyond every bound
    EXPECT_EQ(Cp1251ToUtf8(page.Text(kWaterType)), Type("dzcalc114"));
    EXPECT_EQ(Type("dzcalc114"), "Сульфатно-натриевый");
}

// A whole analysis in mg/l, every shown digit against the formulas computed here in the same order.
TEST(WaterModelPage, AnalysisAgainstTheFormulas) {
    TWaterModelPage page;
    const char* const typed[] = {"12,5", "1840", "364,8", "12760", "427", "18", "1250,6"};
    for (int i = 0; i < kWaterIons; ++i) page.Enter(kIons[static_cast<std::size_t>(i)].MgEdit, typed[i]);
    const auto e = WaterIonEquivalents();
    double mg[kWaterIons], eq[kWaterIons];
    for (int i = 0; i < kWaterIons; ++i) {
        mg[i] = StrToFloatLoose(typed[i]);
        // The model takes the partner as written, with two decimals.
        eq[i] = StrToFloatLoose(FmtFixed2(mg[i] / e[static_cast<std::size_t>(i)]));
        EXPECT_EQ(page.Text(kIons[static_cast<std::size_t>(i)].EqEdit), DecEditShownText(FmtFixed2(eq[i])));
    }
    const double rk = eq[wiFe] + eq[wiCa] + eq[wiMg];
    const double ra = eq[wiCl] + eq[wiHCO3] + eq[wiCO3] + eq[wiSO4];
    const double na = ra - rk;
    const double caCl2 = 55.49 * eq[wiCa], mgCl2 = 47.61 * eq[wiMg], naHCO3 = 84.01 * eq[wiHCO3];
    const double na2SO4 = 71 * eq[wiSO4], feCl3 = 54.2 * eq[wiFe],
                 naCl = 58.14 * (na - eq[wiHCO3] - eq[wiSO4]);
    const std::vector<std::pair<const char*, double>> expected = {
        {kHardness, rk},
        {kCationsMg, mg[wiFe] + mg[wiCa] + mg[wiMg]},
        {kCationsEq, rk},
        {kAnionsMg, mg[wiCl] + mg[wiHCO3] + mg[wiCO3] + mg[wiSO4]},
        {kAnionsEq, ra},
        {kNaMg, 22.991 * na},
        {kNaEq, na},
        {kCaCl2, caCl2},
        {kMgCl2, mgCl2},
        {kNaHCO3, naHCO3},
        {kNa2SO4, na2SO4},
        {kFeCl3, feCl3},
        {kNaCl, naCl},
        {kCaCl2_2H2O, 1.32 * caCl2},
        {kCaCl2_6H2O, 1.97 * caCl2},
        {kMgCl2_6H2O, 2.13 * mgCl2},
        {kNa2SO4_10H2O, 2.27 * na2SO4},
        {kFeCl3_6H2O, 1.67 * feCl3},
        {kMineralization, caCl2 + mgCl2 + naHCO3 + na2SO4 + feCl3 + naCl},
        {kRatio1, na / eq[wiCl]},
        {kRatio2, (na - eq[wiCl]) / eq[wiSO4]},
        {kRatio3, (eq[wiCl] - na) / eq[wiMg]},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(page.Text(name), DecEditShownText(FmtFixed2(value))) << name;
    // The figures of a real brine, as a reader would check them by hand.
    EXPECT_EQ(page.Text(kNaEq), "271.40");
    EXPECT_EQ(page.Text(kMineralization), "22854.87");
    EXPECT_EQ(page.Text(kRatio1), "0.75");
    EXPECT_EQ(page.Text(kRatio2), "-3.41");
    EXPECT_EQ(page.Text(kRatio3), "2.96");
    EXPECT_EQ(Cp1251ToUtf8(page.Text(kWaterType)), "Хлоридно-кальциевый");
}

// Exact halves of the last shown digit go away from zero.
TEST(WaterModelPage, HalvesRoundAwayFromZero) {
    TWaterModelPage page;
    page.Enter("sv_k1_1", "0,125");
    EXPECT_EQ(page.Text(kCationsMg), "0.13");
    page.Enter("sv_k1_1", "0.005");
    EXPECT_EQ(page.Text(kCationsMg), "0.01");
    // Sodium by the balance below zero: -0.125 is -0.13.
    page.Enter("sv_k1_2", "0.125");
    EXPECT_EQ(page.Text(kNaEq), "-0.13");
}

struct TRatioCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> entries; // mg-eq/l
    const char* r1;
    const char* r2;
    const char* r3;
    const char* typeKey; // empty: no type
};

// Each type, each ratio of exactly 1 (no test matches), ratios just beside 1, and the ratios whose
// divisor is 0: 0/0 stays 0, anything else over 0 has no value and counts as +∞ or −∞.
TEST(WaterModelPage, SulinRatiosAndTypes) {
    const TRatioCase cases[] = {
        {"sulfate sodium",
         {{"sv_a1_2", "10"}, {"sv_a4_2", "4"}, {"sv_k2_2", "2"}},
         "1.20",
         "0.50",
         "",
         "dzcalc114"},
        {"hydrocarbonate sodium",
         {{"sv_a1_2", "10"}, {"sv_a4_2", "1"}, {"sv_a2_2", "3"}},
         "1.40",
         "4.00",
         "",
         "dzcalc115"},
        {"magnesium chloride",
         {{"sv_a1_2", "10"}, {"sv_k3_2", "8"}, {"sv_a2_2", "1"}},
         "0.30",
         "",
         "0.88",
         "dzcalc116"},
        {"calcium chloride",
         {{"sv_a1_2", "10"}, {"sv_k3_2", "2"}, {"sv_k2_2", "1"}},
         "0.70",
         "",
         "1.50",
         "dzcalc117"},
        {"r1 = 1", {{"sv_a1_2", "10"}}, "1.00", "0.00", "0.00", ""},
        {"r2 = 1", {{"sv_a1_2", "10"}, {"sv_a4_2", "2"}}, "1.20", "1.00", "", ""},
        // Shown as 1.00, and yet on their own side of 1.
        {"r2 just above 1",
         {{"sv_a1_2", "10"}, {"sv_a4_2", "2"}, {"sv_a2_2", "0.01"}},
         "1.20",
         "1.00",
         "",
         "dzcalc115"},
        {"r2 just below 1",
         {{"sv_a1_2", "10"}, {"sv_a4_2", "2"}, {"sv_k2_2", "0.01"}},
         "1.20",
         "1.00",
         "",
         "dzcalc114"},
        {"r3 = 1", {{"sv_a1_2", "10"}, {"sv_k3_2", "4"}}, "0.60", "", "1.00", ""},
        {"r3 = 1",
         {{"sv_a1_2", "10"}, {"sv_k3_2", "1"}, {"sv_k2_2", "0.5"}, {"sv_a2_2", "0.5"}},
         "0.90",
         "",
         "1.00",
         ""},
        // No sulfate: a sodium bicarbonate water stays one.
        {"no sulfate", {{"sv_a1_2", "10"}, {"sv_a2_2", "5"}, {"sv_k2_2", "1"}}, "1.40", "", "", "dzcalc115"},
        // No magnesium: a calcium chloride brine stays one.
        {"no magnesium", {{"sv_a1_2", "100"}, {"sv_k2_2", "40"}}, "0.60", "", "", "dzcalc117"},
        // No chloride, sodium left: +∞ over 1.
        {"no chloride", {{"sv_a2_2", "5"}, {"sv_a4_2", "3"}, {"sv_k2_2", "1"}}, "", "2.33", "", "dzcalc115"},
        // No chloride, more cations than anions: −∞ under 1, and r3 = +∞ over it.
        {"cations only", {{"sv_k2_2", "2"}}, "", "", "", "dzcalc117"},
        // Sodium short of chloride and no sulfate: r2 is −∞.
        {"sodium short of chloride",
         {{"sv_a1_2", "10"}, {"sv_k2_2", "1"}, {"sv_k3_2", "0.5"}},
         "0.85",
         "",
         "3.00",
         "dzcalc117"},
        // 0/0 stays 0.
        {"no ions", {{"sv_a1_2", "0.0"}}, "0.00", "0.00", "0.00", "dzcalc116"},
    };
    for (const TRatioCase& c : cases) {
        TWaterModelPage page;
        for (const auto& [name, text] : c.entries) page.Enter(name, text);
        EXPECT_EQ(page.Text(kRatio1), c.r1) << c.what;
        EXPECT_EQ(page.Text(kRatio2), c.r2) << c.what;
        EXPECT_EQ(page.Text(kRatio3), c.r3) << c.what;
        EXPECT_EQ(page.Text(kWaterType), *c.typeKey ? TextByKey(c.typeKey) : "") << c.what;
    }
}

TEST(WaterModel, RatioWithoutADivisor) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SulinRatio(6, 3), 2);
    EXPECT_EQ(SulinRatio(0, 0), 0);
    EXPECT_EQ(SulinRatio(1e-300, 0), inf);
    EXPECT_EQ(SulinRatio(-2, 0), -inf);
    EXPECT_EQ(SulinRatio(-2, -0.0), -inf);
    // A ratio past the double range is an overflow, not an infinity.
    EXPECT_THROW(SulinRatio(1e300, 1e-300), EOverflow);
    // The type tests take the infinities as numbers beyond every bound.
    EXPECT_EQ(SulinWaterType(inf, inf, -inf), TextByKey("dzcalc115"));
    EXPECT_EQ(SulinWaterType(inf, -inf, 0), TextByKey("dzcalc114"));
    EXPECT_EQ(SulinWaterType(-inf, 0, inf), TextByKey("dzcalc117"));
    EXPECT_EQ(SulinWaterType(0.5, 0, -inf), TextByKey("dzcalc116"));
    EXPECT_EQ(SulinWaterType(1, inf, inf), "");
}

// An entry without a number marks itself (and any other such entry), leaves its partner alone and keeps
// every result and the model of the last recompute; mended, the page computes again.
TEST(WaterModelPage, EntryWithoutANumberKeepsThePreviousResults) {
    TWaterModelPage page;
    page.Enter("sv_a1_2", "10");
    page.Enter("sv_a4_2", "4");
    page.Enter("sv_k2_2", "2");
    const auto before = Shown(page);
    const TWaterModel model = page.Model();
    for (const char* text : {"abc", "", "1,2,3", "1.5.", "--1"}) {
        page.Enter("sv_a4_1", text);
        EXPECT_TRUE(page.Component("sv_a4_1").Invalid) << text;
        EXPECT_EQ(page.Text("sv_a4_2"), "4") << text;
        EXPECT_EQ(Shown(page), before) << text;
        EXPECT_EQ(page.Model().Eq, model.Eq);
        EXPECT_EQ(page.Model().WaterType, model.WaterType);
    }
    // A change elsewhere still fails while the bad entry stays, and converts its own pair.
    page.Enter("sv_k3_1", "x");
    EXPECT_TRUE(page.Component("sv_k3_1").Invalid);
    page.Enter("sv_a2_1", "61.019");
    EXPECT_EQ(page.Text("sv_a2_2"), "1.00");
    EXPECT_EQ(Shown(page), before);
    EXPECT_TRUE(page.Messages().empty());
    // Both mended: both marks go and the model follows.
    page.Enter("sv_k3_1", "0");
    page.Enter("sv_a4_1", "96.066");
    EXPECT_FALSE(page.Component("sv_k3_1").Invalid);
    EXPECT_FALSE(page.Component("sv_a4_1").Invalid);
    EXPECT_EQ(page.Text("sv_a4_2"), "2.00");
    EXPECT_EQ(page.Text(kNaEq), "11.00");
    EXPECT_EQ(page.Text(kRatio2), "0.50");
}

// A negative content is marked and named; the previous results and model stay, as for an entry without
// a number.
TEST(WaterModelPage, NegativeContentsAreRefused) {
    for (const char* name : {"sv_k1_1", "sv_k3_2", "sv_a2_1", "sv_a4_2"}) {
        TWaterModelPage page;
        page.Enter("sv_a1_2", "10");
        page.Enter("sv_k2_2", "2");
        const auto before = Shown(page);
        const TWaterModel model = page.Model();
        page.Enter(name, "-1");
        EXPECT_TRUE(page.Component(name).Invalid) << name;
        EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)),
                  Cp1251ToUtf8(page.Caption(name)) + ": значение должно быть не меньше 0");
        EXPECT_EQ(Shown(page), before) << name;
        EXPECT_EQ(page.Model().Eq, model.Eq) << name;
        EXPECT_FALSE(page.ModelCurrent());
        page.Enter(name, "0");
        EXPECT_FALSE(page.Component(name).Invalid) << name;
        EXPECT_EQ(page.Text(kStatus), "") << name;
        EXPECT_TRUE(page.ModelCurrent());
    }
    TWaterModelPage page;
    EXPECT_EQ(Cp1251ToUtf8(page.Caption("sv_a4_2")), "SO4^2-, мг-экв/л");
}

// Absurd entries: a number past the double range, or a model that overflows, is an error message naming
// the entry; the previous results stay and nothing infinite is shown.
TEST(WaterModelPage, FaultsAreMessages) {
    TWaterModelPage page;
    page.Enter("sv_k2_1", "100");
    const auto before = Shown(page);
    // Past the double range: not converted, not computed.
    page.Enter("sv_a1_1", "1e400");
    EXPECT_EQ(page.TakeMessages().size(), 1u);
    EXPECT_EQ(page.Text("sv_a1_2"), "0");
    EXPECT_EQ(Shown(page), before);
    page.Enter("sv_a1_1", "0");
    // A conversion that overflows: 1e307 * 35.42.
    page.Enter("sv_a1_2", "1e307");
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{Ru("переполнение: Cl-, мг-экв/л = 1e307")});
    EXPECT_EQ(page.Text("sv_a1_1"), "0");
    EXPECT_EQ(Shown(page), before);
    page.Enter("sv_a1_2", "0");
    // A model that overflows: the sulfate of 1.7e308 mg/l makes 71 * 3.5e306 mg/l of Na2SO4.
    page.Enter("sv_a4_1", "1.7e308");
    EXPECT_EQ(page.TakeMessages(), std::vector<std::string>{Ru("переполнение: SO4^2-, мг/л = 1.7e308")});
    EXPECT_EQ(Shown(page), before);
    EXPECT_EQ(page.Model().Mg[wiSO4], 0);
}

TEST(WaterModelPage, ComponentsAndTheirLabels) {
    TWaterModelPage page;
    std::vector<std::string> inputs;
    for (const TPageComponent& c : page.Components())
        if (c.Role == TComponentRole::Input) inputs.push_back(c.Name);
    // The options keep the fourteen entries, mg/l before mg-eq/l for each ion: the order they are restored
    // in.
    const std::vector<std::string> order = {"sv_k1_1", "sv_k1_2", "sv_k2_1", "sv_k2_2", "sv_k3_1",
                                            "sv_k3_2", "sv_a1_1", "sv_a1_2", "sv_a2_1", "sv_a2_2",
                                            "sv_a3_1", "sv_a3_2", "sv_a4_1", "sv_a4_2"};
    EXPECT_EQ(inputs, order);
    EXPECT_EQ(page.PersistentNames(), order);
    for (const std::string& name : order) {
        EXPECT_EQ(page.Component(name).Kind, TComponentKind::DecimalEdit);
        EXPECT_FALSE(page.Component(name).Typing) << "the entries keep a typed comma";
        EXPECT_EQ(page.NextInput(name), order[(&name - order.data() + 1) % order.size()]);
    }
    for (const char* name : kResults) {
        EXPECT_EQ(page.Component(name).Role, TComponentRole::Result) << name;
        EXPECT_TRUE(page.Component(name).ReadOnly) << name;
        EXPECT_FALSE(page.Component(name).TabStop) << name;
    }
    EXPECT_EQ(Cp1251ToUtf8(page.Component("sv_k1_1").Symbol), "Feобщ");
    EXPECT_EQ(Cp1251ToUtf8(page.Component("sv_a4_2").Symbol), "SO4\\2-");
    EXPECT_EQ(Cp1251ToUtf8(page.Component("sv_a4_2").Unit), "мг-экв/л");
    EXPECT_EQ(Cp1251ToUtf8(page.Component(kHardness).Label), "Общ. жесткость");
    EXPECT_EQ(Cp1251ToUtf8(page.Component(kMineralization).Label), "Общая минерализация =");
    EXPECT_EQ(Cp1251ToUtf8(page.Component(kMineralization).Unit), "мг/дм#u3#");
    EXPECT_EQ(Cp1251ToUtf8(page.Component(kWaterType).Label), "Тип воды по Сулину В.А. ");
    const TPageComponent& button = page.Component(kExport);
    EXPECT_EQ(button.Kind, TComponentKind::FileAction);
    EXPECT_EQ(Cp1251ToUtf8(button.Label), "Экспорт в Word");
    EXPECT_TRUE(button.Request.Save);
    EXPECT_EQ(button.Request.Argument, "report");
    EXPECT_EQ(button.Request.Suffix, "rtf");
    EXPECT_EQ(Cp1251ToUtf8(button.Request.Filter), "Текст в формате RTF (*.rtf)");
}

// The entries come back mg/l first, then mg-eq/l, each raising its conversion: a mg-eq/l text that
// disagrees with its mg/l rewrites the mg/l entry, so after the restore mg/l = mg-eq/l × E.
TEST(WaterModelPage, OptionsRoundTripAndRestoreOrder) {
    TZeltaCalcOptions options;
    {
        TWaterModelPage page;
        page.Enter("sv_k2_1", "100");
        page.Enter("sv_a1_2", "10,5");
        page.Enter("sv_a4_1", "x");
        page.SaveOptions(options);
    }
    EXPECT_EQ(options.Get("sv_k2_1"), "100");
    EXPECT_EQ(options.Get("sv_k2_2"), "4.99");
    EXPECT_EQ(options.Get("sv_a1_1"), "371.91");
    EXPECT_EQ(options.Get("sv_a1_2"), "10.5");
    EXPECT_EQ(options.Get("sv_a4_1"), "x");
    EXPECT_EQ(options.Get("sv_a4_2"), "0");
    EXPECT_EQ(options.Find(kCaCl2), nullptr); // results are not kept
    {
        TWaterModelPage page;
        page.ApplyOptions(options);
        EXPECT_EQ(page.Text("sv_k2_1"), "100");
        EXPECT_EQ(page.Text("sv_k2_2"), "4.99");
        EXPECT_EQ(page.Text("sv_a1_2"), "10.5");
        EXPECT_EQ(page.Text("sv_a4_1"), "x");
        EXPECT_TRUE(page.Component("sv_a4_1").Invalid);
        // The bad entry holds the results of what came before it.
        EXPECT_EQ(page.Text(kCaCl2), "276.90");
    }
    // A stored pair that disagrees: the mg-eq/l entry, restored last, wins.
    options.Set("sv_k2_2", "5");
    options.Set("sv_a4_1", "0");
    TWaterModelPage page;
    page.ApplyOptions(options);
    EXPECT_EQ(page.Text("sv_k2_1"), "100.20");
    EXPECT_EQ(page.Text("sv_k2_2"), "5");
    EXPECT_EQ(page.Text(kCaCl2), "277.45");
    EXPECT_EQ(page.Text(kRatio1), "0.52");
    // A file without the page's keys (older than the page) leaves every entry as it is.
    const std::string before = page.Text("sv_k1_1");
    TZeltaCalcOptions none;
    page.ApplyOptions(none);
    EXPECT_EQ(page.Text("sv_k1_1"), before);
    EXPECT_FALSE(page.Component("sv_k1_1").Invalid);
    EXPECT_EQ(page.Text(kCaCl2), "277.45");
}

} // namespace
} // namespace zc
