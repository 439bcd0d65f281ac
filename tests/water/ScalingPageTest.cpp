// The salts tab of carbonate and sulfate scaling: the worked example value by value, analyses computed
// apart from the program through the tables and their clamps, a soft water, the calcium sulfate fields of
// the working temperature, entries that hold no number, degenerate waters, faults, the labels and the
// options.
#include "water/ScalingPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "water/SolHim.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

using namespace scaling;

// The fifteen entries in their order: W, t_w, t_m, pH_m, P_w, P_m, the eight concentrations, ρ.
const std::array<const char*, 15> kEntries = {kWaterCut,     kWorkTemp,        kMeasureTemp,  kMeasuredPH,
                                              kWorkPressure, kMeasurePressure, kIons[0].Conc, kIons[1].Conc,
                                              kIons[2].Conc, kIons[3].Conc,    kIons[4].Conc, kIons[5].Conc,
                                              kIons[6].Conc, kIons[7].Conc,    kDensity};
using TEntries = std::array<const char*, 15>;

// Every result in the order the page lists them.
const std::vector<const char*> kResults = {kIons[0].Molality,
                                           kIons[1].Molality,
                                           kIons[2].Molality,
                                           kIons[3].Molality,
                                           kIons[4].Molality,
                                           kIons[5].Molality,
                                           kIons[6].Molality,
                                           kIons[7].Molality,
                                           kIonicStrength,
                                           kPK1Work,
                                           kPK1Measure,
                                           kLgE10,
                                           kLgE0,
                                           kLgE1,
                                           kLgE,
                                           kDeltaPH,
                                           kA,
                                           kPH,
                                           kK,
                                           kPCa,
                                           kPHCO3,
                                           kPHs,
                                           kStability,
                                           kBarite,
                                           kCelestite,
                                           kAnhydrite,
                                           kBassanite,
                                           kGypsum,
                                           kMgSulfate,
                                           kLgD,
                                           kSaturation,
                                           kCaSO4Amount};

void Fill(TCarbonatiPage& page, const TEntries& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) page.Enter(kEntries[i], entries[i]);
}

std::vector<std::string> Shown(const TCarbonatiPage& page) {
    std::vector<std::string> out;
    for (const char* name : kResults) out.push_back(page.Text(name));
    return out;
}

const TEntries kExample = {"50",  "40",   "20",  "7",    "5",  "1",  "400", "100",
                           "300", "5000", "500", "3000", "10", "20", "1010"};

TEST(ScalingPage, WorkedExampleValueByValue) {
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"ed_39_6_m1", "0.0100"},
        {"ed_39_6_m2", "0.0041"},
        {"ed_39_6_m3", "0.0049"},
        {"ed_39_6_m4", "0.1411"},
        {"ed_39_6_m5", "0.0052"},
        {"ed_39_6_m6", "0.1304"},
        {"ed_39_6_m7", "0.0001"},
        {"ed_39_6_m8", "0.0002"},
        {kIonicStrength, "0.1774"},
        {kPK1Work, "6.2960"},
        {kPK1Measure, "6.3820"},
        {kLgE10, "2.2750"},
        {kLgE0, "2.5583"},
        {kLgE1, "2.1062"},
        {kLgE, "2.3029"},
        {kDeltaPH, "0.1967"},
        {kA, "0.0860"},
        {kPH, "6.7173"},
        {kK, "2.3506"},
        {kPCa, "2.0200"},
        {kPHCO3, "2.3000"},
        {kPHs, "6.6706"},
        {kStability, "0.0468"},
        {kBarite, "2.0130"},
        {kCelestite, "-0.3425"},
        {kAnhydrite, "-1.2002"},
        {kBassanite, "-0.9612"},
        {kGypsum, "-1.0974"},
        {kMgSulfate, "-3.4674"},
        {kLgD, "-0.91"},
        {kSaturation, "0.1222"},
        {kCaSO4Amount, "-4709.5092"},
    };
    ASSERT_EQ(expected.size(), kResults.size());
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        TCarbonatiPage page;
        Fill(page, kExample);
        for (const auto& [name, text] : expected) EXPECT_EQ(page.Text(name), text) << name << " sep " << sep;
        EXPECT_TRUE(page.Messages().empty());
        // 40 °C: gypsum.
        EXPECT_FALSE(page.Component(kAnhydrite).Enabled);
        EXPECT_FALSE(page.Component(kBassanite).Enabled);
        EXPECT_TRUE(page.Component(kGypsum).Enabled);
    }
}

struct TAnalysis {
    TEntries Entries;
    std::vector<const char*> Results; // in the order of kResults
};

// Analyses computed apart from the program in double precision, through every table and its clamps:
// a water cut above 99 %, pressures above 20 atm and below 0.1 atm, temperatures outside every table,
// ionic strengths outside 0.1…0.7, concentrations outside 30…2400 mg/l, decimal commas.
const TAnalysis kAnalyses[] = {
    {{"99.5", "85", "15", "6,85", "25", "0.05", "1500", "240", "180", "62000", "1800", "38000", "45", "120",
      "1085"},
     {"0.0381", "0.0101",  "0.0030",  "1.7841",  "0.0191",  "1.6847", "0.0003", "0.0014",
      "1.8740", "6.3290",  "6.4190",  "2.3325",  "3.4942",  "1.7500", "1.7500", "0.0000",
      "0.0900", "6.7600",  "2.1300",  "1.4350",  "2.5400",  "6.1050", "0.6550", "2.1005",
      "0.3328", "-0.1853", "-0.5919", "-0.7666", "-3.4314", "-0.55",  "0.2806", "-6170.8665"}},
    {{"12", "24.5", "31", "7.4", "0.3", "3.2", "25", "8", "2600", "350", "12", "900", "0", "0", "998"},
     {"0.0006",  "0.0003",  "0.0429",  "0.0099",  "0.0001",  "0.0394", "0.0000", "0.0000",
      "0.0483",  "6.3540",  "6.3220",  "3.2616",  "2.2929",  "3.1960", "2.2572", "-0.9389",
      "-0.0320", "8.3709",  "2.6135",  "3.0000",  "1.5000",  "7.1135", "1.2574", "0.0000",
      "0.0000",  "-3.9404", "-3.4861", "-3.7172", "-5.6983", "-3.30",  "0.0005", "-31581.9467"}},
    // Every concentration at the end of the pCa table; lg E⁰ 2.27725 (a tie) shown rounded up; lg D just
    // below 0 shown without a sign.
    {{"0", "140", "70", "8,1", "12.75", "12.75", "2400", "2400", "2400", "2400", "2400", "2400", "2400",
      "2400", "1150"},
     {"0.0530", "0.0873", "0.0348", "0.0599", "0.0221",  "0.0923", "0.0155", "0.0242",
      "0.4976", "6.3290", "6.3290", "2.5774", "2.2773",  "2.5774", "2.2773", "-0.3001",
      "0.0000", "8.4001", "2.1298", "1.3000", "1.5000",  "4.9298", "3.4704", "4.1761",
      "2.5038", "1.1275", "0.4380", "0.1922", "-1.5011", "0.00",   "0.9907", "-26.2094"}},
};

TEST(ScalingPage, AnalysesComputedApart) {
    for (const TAnalysis& a : kAnalyses) {
        ASSERT_EQ(a.Results.size(), kResults.size());
        TCarbonatiPage page;
        Fill(page, a.Entries);
        for (std::size_t i = 0; i < kResults.size(); ++i)
            EXPECT_EQ(page.Text(kResults[i]), a.Results[i]) << a.Entries[0] << " " << kResults[i];
        EXPECT_TRUE(page.Messages().empty());
    }
}

// On the page 20 mg/l of calcium and of hydrocarbonate give 3 and 3, not 0 and 0: the saturation pH
// stands 6 units above K, and a soft water is not taken for a strongly scaling one.
TEST(ScalingPage, ASoftWaterKeepsTheEndValuesOfPCaAndPHCO3) {
    TEntries soft = kExample;
    soft[6] = "20";
    soft[8] = "20";
    TCarbonatiPage page;
    Fill(page, soft);
    EXPECT_EQ(page.Text(kPCa), "3.0000");
    EXPECT_EQ(page.Text(kPHCO3), "3.0000");
    EXPECT_EQ(page.Text(kK), "2.3228");
    EXPECT_EQ(page.Text(kPHs), "8.3228");
    EXPECT_EQ(page.Text(kStability), "-1.6055");
}

// Nothing is computed until all fifteen entries hold numbers; an entry that holds none (or was cleared)
// is marked and the previous results stay; mended, everything follows.
TEST(ScalingPage, EntriesWithoutNumbersLeaveThePreviousResults) {
    TCarbonatiPage page;
    for (std::size_t i = 0; i + 1 < kEntries.size(); ++i) page.Enter(kEntries[i], kExample[i]);
    for (const char* name : kResults) EXPECT_EQ(page.Text(name), "") << name;
    EXPECT_TRUE(page.Component(kDensity).Invalid);
    page.Enter(kDensity, "1010");
    EXPECT_FALSE(page.Component(kDensity).Invalid);
    const std::vector<std::string> before = Shown(page);
    EXPECT_EQ(page.Text(kStability), "0.0468");

    for (const char* bad : {"", "abc", "1.2.3", "7,5,1", "--1", "1e"}) {
        page.Enter(kMeasuredPH, bad);
        EXPECT_TRUE(page.Component(kMeasuredPH).Invalid) << bad;
        page.Enter(kWorkTemp, "100"); // another change: still nothing
        EXPECT_EQ(Shown(page), before) << bad;
        EXPECT_TRUE(page.Component(kAnhydrite).Enabled == false && page.Component(kGypsum).Enabled);
        page.Enter(kWorkTemp, "40");
    }
    EXPECT_TRUE(page.Messages().empty());
    page.Enter(kMeasuredPH, "7,5");
    EXPECT_FALSE(page.Component(kMeasuredPH).Invalid);
    EXPECT_EQ(page.Text(kMeasuredPH), "7.5");
    EXPECT_EQ(page.Text(kPH), "7.2173");
    // A lone "-" reads as 0.
    page.Enter(kMeasuredPH, "-");
    EXPECT_EQ(page.Text(kPH), "-0.2827");
}

// A water cut outside 0 … 100 %, a negative pressure or concentration: marked and named in the status,
// nothing recomputed, whatever changes next; mended, the status goes and the page computes again.
TEST(ScalingPage, EntriesOutOfTheirRangesAreNamed) {
    const std::string nonNegative = ": значение должно быть не меньше 0";
    const struct {
        std::size_t entry; // in kEntries
        const char* text;
        std::string status;
    } cases[] = {
        {0, "100.5", "Обводненность, W: значение должно быть от 0 до 100"},
        {0, "-1", "Обводненность, W: значение должно быть от 0 до 100"},
        {4, "-5", "Рабочее давление Pраб" + nonNegative},
        {5, "-0.1", "Давление, при котором ведутся измерения Pизм" + nonNegative},
        {6, "-400", "C, концентрация Ca^2+" + nonNegative},
        {13, "-1e-9", "C, концентрация Sr^2+" + nonNegative},
    };
    for (const auto& c : cases) {
        TCarbonatiPage page;
        Fill(page, kExample);
        const std::vector<std::string> before = Shown(page);
        page.Enter(kEntries[c.entry], c.text);
        EXPECT_TRUE(page.Component(kEntries[c.entry]).Invalid) << c.text;
        EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)), c.status);
        page.Enter(kMeasuredPH, "8");
        EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)), c.status);
        EXPECT_EQ(Shown(page), before) << c.text;
        page.Enter(kMeasuredPH, kExample[3]);
        page.Enter(kEntries[c.entry], kExample[c.entry]);
        EXPECT_EQ(page.Text(kStatus), "");
        EXPECT_EQ(Shown(page), before) << c.text;
        EXPECT_TRUE(page.Messages().empty());
    }
    // The ends of the ranges are in them: a water cut of 100 % computes (as 99 %, the table's last row).
    TCarbonatiPage page;
    Fill(page, kExample);
    page.Enter(kWaterCut, "100");
    EXPECT_EQ(page.Text(kStatus), "");
    EXPECT_FALSE(page.Component(kWaterCut).Invalid);
}

TEST(ScalingPage, TheCalciumSulfateOfTheWorkingTemperatureIsEnabled) {
    const struct {
        const char* tw;
        bool anhydrite, bassanite, gypsum;
    } cases[] = {
        {"100", false, true, false},   {"80", false, true, false},    {"120", false, true, false},
        {"120.5", true, false, false}, {"79.99", false, false, true}, {"-5", false, false, true},
    };
    for (const auto& c : cases) {
        TEntries entries = kExample;
        entries[1] = c.tw;
        TCarbonatiPage page;
        Fill(page, entries);
        EXPECT_EQ(page.Component(kAnhydrite).Enabled, c.anhydrite) << c.tw;
        EXPECT_EQ(page.Component(kBassanite).Enabled, c.bassanite) << c.tw;
        EXPECT_EQ(page.Component(kGypsum).Enabled, c.gypsum) << c.tw;
        // All three are written whatever the range.
        for (const char* name : {kAnhydrite, kBassanite, kGypsum}) EXPECT_NE(page.Text(name), "") << c.tw;
    }
}

// No division by zero ends the computation: without solvent the concentrations stand in for the
// molalities, a missing cation gives an index of 0, a negative ionic strength skips the sulfates.
TEST(ScalingPage, DegenerateWatersComputeWithoutFaults) {
    {
        // ΣC = 21.3 mg/l: a density of 0.0213 leaves no solvent.
        const TEntries entries = {"50", "40", "20", "7", "5",   "1",   "4",     "1",
                                  "3",  "5",  "5",  "3", "0.1", "0.2", "0.0213"};
        TCarbonatiPage page;
        Fill(page, entries);
        EXPECT_EQ(page.Text(kIons[iCa].Molality), "4.0000");
        EXPECT_EQ(page.Text(kIons[iCl].Molality), "5.0000");
        EXPECT_EQ(page.Text(kIonicStrength), "26.1000");
        EXPECT_EQ(page.Text(kGypsum), "12.2113");
        EXPECT_EQ(page.Text(kCaSO4Amount), "503810.3858");
        EXPECT_TRUE(page.Messages().empty());
    }
    {
        TEntries entries = kExample;
        entries[12] = "0"; // no barium
        entries[13] = "0"; // no strontium
        TCarbonatiPage page;
        Fill(page, entries);
        EXPECT_EQ(page.Text(kBarite), "0.0000");
        EXPECT_EQ(page.Text(kCelestite), "0.0000");
        EXPECT_EQ(page.Text(kGypsum), "-1.0967");
    }
    {
        TEntries entries = kExample;
        entries[6] = "0";  // no calcium
        entries[10] = "0"; // no sulfate
        TCarbonatiPage page;
        Fill(page, entries);
        for (const char* name :
             {kAnhydrite, kBassanite, kGypsum, kMgSulfate, kBarite, kSaturation, kCaSO4Amount})
            EXPECT_EQ(page.Text(name), "0.0000") << name;
        EXPECT_EQ(page.Text(kLgD), "0.00");
    }
    {
        TEntries entries = kExample; // more salt than solution: negative molalities and ionic strength
        entries[14] = "5";
        TCarbonatiPage page;
        Fill(page, entries);
        EXPECT_EQ(page.Text(kIonicStrength), "-40.9896");
        for (const char* name : {kBarite, kGypsum, kMgSulfate, kSaturation, kCaSO4Amount})
            EXPECT_EQ(page.Text(name), "0.0000") << name;
        EXPECT_EQ(page.Text(kK), "2.2500"); // I clamped to 0.1
        EXPECT_TRUE(page.Messages().empty());
    }
}

// Entries so large that the arithmetic overflows: an error message, the previous results as they were.
TEST(ScalingPage, AnOverflowIsAnErrorThatLeavesTheResults) {
    const std::vector<std::vector<std::pair<const char*, const char*>>> cases = {
        {{kWorkTemp, "1e308"}},                                   // t² of the sulfate indices
        {{kWorkTemp, "-1.5e308"}},                                //
        {{kIons[iCl].Conc, "1e308"}, {kIons[iNa].Conc, "1e308"}}, // the sum of the concentrations
    };
    for (const auto& entries : cases) {
        TCarbonatiPage page;
        Fill(page, kExample);
        for (std::size_t i = 0; i + 1 < entries.size(); ++i) page.Enter(entries[i].first, entries[i].second);
        ASSERT_TRUE(page.Messages().empty());
        const std::vector<std::string> before = Shown(page);
        page.Enter(entries.back().first, entries.back().second);
        EXPECT_EQ(Shown(page), before) << entries[0].second;
        ASSERT_FALSE(page.Messages().empty()) << entries[0].second;
        EXPECT_FALSE(page.Messages()[0].empty());
    }
}

TEST(ScalingPage, LabelsNameTheSaltsAndIonsRight) {
    TCarbonatiPage page;
    EXPECT_EQ(page.Component(kAnhydrite).Label, Ru("Ангидрит"));
    const std::pair<const char*, const char*> formulas[] = {
        {kBarite, "BaSO4"},        {kCelestite, "SrSO4"},
        {kAnhydrite, "CaSO4"},     {kBassanite, "CaSO4 x 0,5 H2O"},
        {kGypsum, "CaSO4 x 2H2O"}, {kMgSulfate, "MgSO4"},
    };
    for (const auto& [name, formula] : formulas) EXPECT_EQ(page.Component(name).Symbol, formula) << name;
    EXPECT_EQ(page.Component(kIons[iSr].Conc).Symbol, "Sr\\2+");
    EXPECT_EQ(page.Component(kIons[iSO4].Conc).Symbol, "SO4\\2-");
    EXPECT_EQ(page.Component(kMeasuredPH).Label, Ru("Измеренное значение pH -"));
}

TEST(ScalingPage, EntriesPersistAndRestoredValuesRecompute) {
    TZeltaCalcOptions options;
    {
        TCarbonatiPage page;
        TEntries entries = kExample;
        entries[3] = "7,0";
        Fill(page, entries);
        page.SaveOptions(options);
    }
    for (std::size_t i = 0; i < kEntries.size(); ++i) EXPECT_TRUE(options.Has(kEntries[i])) << kEntries[i];
    EXPECT_EQ(options.Get(kMeasuredPH), "7.0");
    for (const char* name : kResults) EXPECT_FALSE(options.Has(name)) << "results are not kept";
    TCarbonatiPage page;
    page.ApplyOptions(options);
    EXPECT_EQ(page.Text(kStability), "0.0468");
    EXPECT_EQ(page.Text(kCaSO4Amount), "-4709.5092");
    for (const char* name : kEntries) EXPECT_FALSE(page.Component(name).Invalid) << name;
    TCarbonatiPage empty;
    empty.ApplyOptions(TZeltaCalcOptions());
    EXPECT_EQ(empty.Text(kStability), "");
    for (const char* name : kEntries) EXPECT_FALSE(empty.Component(name).Invalid) << name;
}

TEST(ScalingPage, EveryEntryTakesACommaAsThePoint) {
    TCarbonatiPage page;
    for (const char* name : kEntries) EXPECT_TRUE(page.Component(name).Typing) << name;
    page.Enter(kWaterCut, "50,5");
    EXPECT_EQ(page.Text(kWaterCut), "50.5");
}

} // namespace
} // namespace zc
