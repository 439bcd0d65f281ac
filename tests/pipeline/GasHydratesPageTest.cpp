// The water and hydrate dropout tab: the computation with its reference curves read inside and beyond
// their ends, the page's results and decimals, the density pair, entries that are no numbers, the zero
// pressure and the inputs kept in the options.
#include "pipeline/GasHydratesPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "pipeline/RaschetGidratov.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using namespace hydrates;

// A record for a pressure in kgf/cm², a temperature in °C, a salt content in mg/l and a density in
// kg/m³, computed.
TzmRaschetGidratov Computed(double p, double t, double s, double ro) {
    TzmRaschetGidratov r;
    r.P = p * kKgfCm2ToMpa;
    r.T = t + kZeroCelsius;
    r.S = s;
    r.Ro = ro;
    r.dRo = ro / kAirDensity;
    CalcGidratov(r);
    return r;
}

TEST(RaschetGidratov, TheWorkedExampleStepByStep) {
    const TzmRaschetGidratov r = Computed(50, 10, 0, 0.75);
    EXPECT_EQ(r.ErrorText, "");
    EXPECT_NEAR(r.dRo, 0.580046, 1e-6);
    // 283.15 K: 0.15/20 of the way from the 283 K density curve to the 303 K one, both continued
    // below their first point (ρr = 1.0).
    const double c283 = 1.0 + (r.dRo - 1.0) * (0.995 - 1.0) / 0.2;
    const double c303 = 0.99 + (r.dRo - 1.0) * (0.98 - 0.99) / 0.2;
    EXPECT_NEAR(r.CRo, c283 + (c303 - c283) * 0.15 / 20, 1e-12);
    EXPECT_NEAR(r.CRo, 1.0105, 5e-5);
    EXPECT_NEAR(r.A, 9.48975, 1e-12);
    EXPECT_NEAR(r.B, 0.0702, 1e-12);
    EXPECT_DOUBLE_EQ(r.CS, 1.015);
    EXPECT_NEAR(r.W, 0.2685401863, 1e-9);
    EXPECT_NEAR(r.Th, 17.5 + 10 * 7.5 / 180, 1e-12); // the 0.6 curve (lighter gas) at 50 kgf/cm²
    EXPECT_NEAR(r.Methanol, 15 + (r.Th - 15) * 7 / 5, 1e-12);
    EXPECT_NEAR(r.EthyleneGlycol, 22, 1e-12);
    EXPECT_NEAR(r.DiethyleneGlycol, 27, 1e-12);
}

TEST(RaschetGidratov, WaterCoefficientsKeepTheEndRowsOutsideTheTable) {
    struct TCase {
        double t; // °C
        double a, b;
    } const cases[] = {
        {-273.15 + 200, 0.1451, 0.00347}, // below 233 K: the first row
        {-273.15 + 233, 0.1451, 0.00347}, // on the first row
        {-273.15 + 234, (0.1451 + 0.178) / 2, (0.00347 + 0.00402) / 2},
        {-273.15 + 372, (725 + 776) / 2.0, (1.487 + 1.53) / 2},
        {-273.15 + 375, 776 + (1093 - 776) * 0.2, 1.53 + (2.62 - 1.53) * 0.2}, // 10 K rows from 373 K
        {-273.15 + 383, 1093, 2.62}, // 110 °C: Bukacek's row, no longer labelled 375 K
        {-273.15 + 418, (2762 + 3638) / 2.0, (5.536 + 6.938) / 2},
        {-273.15 + 423, 3638, 6.938}, // from the last row on: the last row
        {500, 3638, 6.938},
    };
    for (const TCase& c : cases) {
        const TzmRaschetGidratov r = Computed(50, c.t, 0, 1);
        EXPECT_NEAR(r.A, c.a, 1e-9) << c.t;
        EXPECT_NEAR(r.B, c.b, 1e-9) << c.t;
    }
}

TEST(RaschetGidratov, DensityCorrectionBetweenAndBeyondItsTemperatureCurves) {
    struct TCase {
        double t;   // °C
        double ro;  // kg/m³
        double cro; // expected
    } const cases[] = {
        {-50, 1.2 * kAirDensity, 0.995}, // below 283 K: the 283 K curve
        {-273.15 + 293, 1.2 * kAirDensity, (0.995 + 0.98) / 2},
        {-273.15 + 423, 1.2 * kAirDensity, 0.92}, // from 423 K on: the 423 K curve
        {300, 1.2 * kAirDensity, 0.92},
        {-50, 2.0 * kAirDensity, 0.9},                        // past the curve's last point: its last segment
        {300, 0.5 * kAirDensity, 0.99 + 0.14 * 0.015 / 0.16}, // before its first point: its first
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(Computed(50, c.t, 0, c.ro).CRo, c.cro, 1e-9) << c.t << " " << c.ro;
}

TEST(RaschetGidratov, HydrateCurvesBetweenAndBeyondTheirDensities) {
    struct TCase {
        double p;  // kgf/cm²
        double rr; // relative density
        double th; // °C
    } const cases[] = {
        {40, 0.5, 17.5},                  // lighter than 0.6: the 0.6 curve
        {-30, 0.6, 0.5},                  // below its first pressure: the first segment continued
        {400, 0.6, 25 + 180 * 7.5 / 180}, // past its last one
        {60, 0.65, (17.5 + 7.5 * 20 / 180 + 18) / 2},
        {150, 1.0, 22.3}, // from 1.0 on: the 1.0 curve
        {400, 1.4, 25 + 50 * 1.7 / 150},
        {10, 1.2, 7.9},
        {35, 1.0, (12.4 + 17.4) / 2},
        {50, 0.95, (7 + 10.5 * 50 / 70 + 17.4) / 2}, // between 0.9 and 1.0
        {-25, 1.0, 6 - 10 * 1.9 / 25},               // below its first pressure
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(Computed(c.p, 0, 0, c.rr * kAirDensity).Th, c.th, 1e-9) << c.p << " " << c.rr;
}

TEST(RaschetGidratov, InhibitorsByTheTemperatureDepression) {
    // 0.6 curve at 40 kgf/cm²: hydrates from 17.5 °C.
    struct TCase {
        double t; // °C; the depression is 17.5 − t
        double methanol, eg, deg;
    } const cases[] = {
        {17.5, 0, 0, 0}, // no depression
        {20, 0, 0, 0},   // warmer than the hydrates: no inhibitor
        {12.5, 15, 15, 20},
        {-12.5, 38 + 0.6 * 0, 55, 60},  // 30 °C
        {-42.5, 50 + 0.6 * 10, 73, 78}, // 60 °C: methanol past its last point
        {-52.5, 50 + 0.6 * 20, 78, 83}, // 70 °C: all three past their ends
    };
    for (const TCase& c : cases) {
        const TzmRaschetGidratov r = Computed(40, c.t, 0, 0.6 * kAirDensity);
        EXPECT_NEAR(r.Methanol, c.methanol, 1e-9) << c.t;
        EXPECT_NEAR(r.EthyleneGlycol, c.eg, 1e-9) << c.t;
        EXPECT_NEAR(r.DiethyleneGlycol, c.deg, 1e-9) << c.t;
    }
}

TEST(RaschetGidratov, SaltContentInMilligramsPerLitre) {
    EXPECT_DOUBLE_EQ(SaltCorrection(0), 1.015);
    // A fresh water of 406 mg/l barely lowers the water content; 406 g/l would stop it.
    EXPECT_NEAR(SaltCorrection(406), 1.015 - 0.001015, 1e-12);
    EXPECT_NEAR(SaltCorrection(406000), 0, 1e-12);
    EXPECT_NEAR(Computed(50, 10, 406, 0.75).W, 0.2685401863 * (1.015 - 0.001015) / 1.015, 1e-9);
}

TEST(RaschetGidratov, ZeroPressureAndFaults) {
    TzmRaschetGidratov r = Computed(0, 10, 0, 0.75);
    EXPECT_EQ(r.ErrorText, Ru("Давление не должно быть нулевым"));
    EXPECT_EQ(r.W, 0);
    // So small a pressure that the water content leaves the range of a double.
    EXPECT_THROW(Computed(1e-310, 10, 0, 0.75), EMathError);
}

struct TPageCase {
    const char* p;
    const char* t;
    const char* s;
    const char* ro;
    const char* dRo; // shown as written from the density
    const char* w;
    const char* th;
    const char* methanol;
    const char* eg;
    const char* deg;
};

// Worked out apart from the program, from the formulas and the reference curves.
const TPageCase kPageCases[] = {
    {"50", "10", "0", "0.75", "0.5800", "0.2685", "17.92", "19.0833", "22.00", "27.00"},
    {"80", "5", "0", "0,9", "0.6961", "0.1436", "18.79", "25.7931", "34.59", "39.59"},
    {"30", "25", "0", "0.85", "0.6574", "0.9819", "12.31", "0.0000", "0.00", "0.00"}, // no hydrates
    {"120", "-5", "2000", "1.1", "0.8507", "0.0607", "19.62", "34.2343", "49.08", "54.62"},
    {"300", "40", "0", "1.5", "1.1601", "0.4527", "24.43", "0.0000", "0.00", "0.00"},
    {"400", "15", "50000", "1", "0.7734", "0.1103", "30.78", "27.6271", "38.10", "43.25"},
    {"5", "-50", "0", "0.7", "0.5414", "0.0336", "5.25", "53.1500", "70.63", "75.63"}, // below the tables
    {"60", "110", "0", "0.8", "0.6187", "20.9388", "18.27", "0.0000", "0.00", "0.00"}, // above 373 K
    {"70", "160", "0", "1.3", "1.0054", "57.2368", "18.72", "0.0000", "0.00", "0.00"}, // above 423 K
    {"10", "-80", "0", "0.65", "0.5027", "0.0186", "7.00", "72.2000", "86.50", "91.50"},
    {"45,5", "3,2", "35000", "0,7758", "0.6000", "0.1711", "17.73", "26.5292", "36.06", "41.06"},
    {"50", "10", "406000", "0.75", "0.5800", "0.0000", "17.92", "19.0833", "22.00", "27.00"},
    {"153", "28.3", "0", "1.9", "1.4695", "0.3492", "22.36", "0.0000", "0.00", "0.00"},
    // On a rounding boundary of the shown digits (10.115 exactly): computed in doubles in the order of
    // the formulas, the value lies just below it.
    {"18.9", "-36", "0", "0.58", "0.4486", "0.0168", "10.11", "47.6690", "65.47", "70.47"},
};

void Fill(TGasHydratesPage& page, const TPageCase& c) {
    page.Enter(kPressure, c.p);
    page.Enter(kTemperature, c.t);
    page.Enter(kSalt, c.s);
    page.Enter(kDensity, c.ro);
}

void ExpectResults(const TGasHydratesPage& page, const TPageCase& c) {
    EXPECT_EQ(page.Text(kWaterContent), c.w);
    EXPECT_EQ(page.Text(kHydrateTemp), c.th);
    EXPECT_EQ(page.Text(kMethanol), c.methanol);
    EXPECT_EQ(page.Text(kEthyleneGlycol), c.eg);
    EXPECT_EQ(page.Text(kDiethyleneGlycol), c.deg);
}

TEST(GasHydratesPage, WorkedCasesUnderEitherSeparator) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const TPageCase& c : kPageCases) {
            TGasHydratesPage page;
            Fill(page, c);
            SCOPED_TRACE(std::string(c.p) + " " + c.t + " " + c.s + " " + c.ro + " sep " + sep);
            EXPECT_EQ(page.Text(kRelDensity), c.dRo);
            ExpectResults(page, c);
            EXPECT_EQ(page.Text(kStatus), "");
            EXPECT_TRUE(page.Messages().empty());
        }
    }
}

TEST(GasHydratesPage, TheDensityPairRewritesEachOther) {
    TGasHydratesPage page;
    page.Enter(kDensity, "1.293");
    EXPECT_EQ(page.Text(kRelDensity), "1.0000");
    page.Enter(kRelDensity, "1");
    EXPECT_EQ(page.Text(kDensity), "1.2930");
    EXPECT_EQ(page.Text(kRelDensity), "1"); // as typed

    // A typed relative density becomes the four-decimal density, and that is what is computed.
    Fill(page, kPageCases[0]);
    page.Enter(kRelDensity, "0,58");
    EXPECT_EQ(page.Text(kDensity), "0.7499");
    EXPECT_EQ(page.Text(kRelDensity), "0.58");
    EXPECT_NEAR(Computed(50, 10, 0, 0.7499).W, 0.2685407040, 1e-9);
    EXPECT_EQ(page.Text(kWaterContent), "0.2685");
    page.Enter(kRelDensity, "1,75"); // 2.26275, and its double product just above
    EXPECT_EQ(page.Text(kDensity), "2.2628");
    page.Enter(kRelDensity, "1.1");
    EXPECT_EQ(page.Text(kDensity), "1.4223");
    EXPECT_EQ(page.Text(kWaterContent), "0.2651");
    EXPECT_EQ(page.Text(kHydrateTemp), "17.40"); // the 1.0 curve: a heavy gas forms hydrates at 10 °C
    EXPECT_EQ(page.Text(kMethanol), "18.3600");
}

TEST(GasHydratesPage, AnEntryThatIsNoNumberKeepsThePreviousResults) {
    TGasHydratesPage page;
    Fill(page, kPageCases[0]);
    page.Enter(kPressure, "5O");
    EXPECT_TRUE(page.Component(kPressure).Invalid);
    ExpectResults(page, kPageCases[0]);
    EXPECT_EQ(page.Text(kStatus), "");
    page.Enter(kTemperature, "25"); // still no pressure: nothing recomputed
    ExpectResults(page, kPageCases[0]);
    page.Enter(kTemperature, "10");
    page.Enter(kPressure, "50");
    EXPECT_FALSE(page.Component(kPressure).Invalid);

    // A density that is no number says so; its partner and the results stay.
    page.Enter(kDensity, "0.7.5");
    EXPECT_TRUE(page.Component(kDensity).Invalid);
    EXPECT_EQ(page.Text(kStatus), Ru("Ошибка ввода"));
    EXPECT_EQ(page.Text(kRelDensity), "0.5800");
    ExpectResults(page, kPageCases[0]);
    page.Enter(kRelDensity, ""); // cleared
    EXPECT_TRUE(page.Component(kRelDensity).Invalid);
    EXPECT_EQ(page.Text(kDensity), "0.7.5");
    ExpectResults(page, kPageCases[0]);

    // Either density typed right again puts both right, unmarked, and recomputes.
    page.Enter(kDensity, "0.9");
    EXPECT_EQ(page.Text(kRelDensity), "0.6961");
    EXPECT_FALSE(page.Component(kRelDensity).Invalid);
    EXPECT_EQ(page.Text(kStatus), "");
    EXPECT_EQ(page.Text(kWaterContent), "0.2678");
    EXPECT_EQ(page.Text(kHydrateTemp), "15.77");
    EXPECT_TRUE(page.Messages().empty());
}

TEST(GasHydratesPage, ZeroPressureIsReportedAndKeepsThePreviousResults) {
    TGasHydratesPage page;
    Fill(page, kPageCases[0]);
    page.Enter(kPressure, "0");
    EXPECT_EQ(page.Text(kStatus), Ru("Давление не должно быть нулевым"));
    EXPECT_TRUE(page.Component(kStatus).ErrorFont);
    ExpectResults(page, kPageCases[0]);
    Fill(page, kPageCases[1]);
    EXPECT_EQ(page.Text(kStatus), "");
    ExpectResults(page, kPageCases[1]);

    // A fault of the arithmetic is the error box's, the results stay.
    page.Enter(kPressure, "1e-309");
    ASSERT_EQ(page.Messages().size(), 1u);
    ExpectResults(page, kPageCases[1]);
}

// A negative pressure or salt content is refused and named: it gives only a negative water content
// (which the computation itself, never reached with it from the page, still works out).
TEST(GasHydratesPage, NegativePressureOrSaltIsNamed) {
    const TzmRaschetGidratov r = Computed(-20, 0, 0, 0.8);
    EXPECT_NEAR(r.W, -0.2012, 5e-5);
    EXPECT_NEAR(r.Th, 1.59, 5e-3);
    const struct {
        const char* name;
        const char* text;
        const char* status;
    } cases[] = {
        {kPressure, "-20", "Давление раб. P: значение должно быть не меньше 0"},
        {kSalt, "-1", "Содержание солей: значение должно быть не меньше 0"},
    };
    for (const auto& c : cases) {
        TGasHydratesPage page;
        Fill(page, kPageCases[0]);
        page.Enter(c.name, c.text);
        EXPECT_TRUE(page.Component(c.name).Invalid);
        EXPECT_EQ(Cp1251ToUtf8(page.Text(kStatus)), c.status);
        ExpectResults(page, kPageCases[0]);
        Fill(page, kPageCases[1]);
        EXPECT_EQ(page.Text(kStatus), "");
        ExpectResults(page, kPageCases[1]);
        EXPECT_TRUE(page.Messages().empty());
    }
}

TEST(GasHydratesPage, TheDensityInUseTintsItsPartner) {
    TGasHydratesPage page;
    page.UserFocus(kDensity);
    EXPECT_TRUE(page.Component(kRelDensity).Derived);
    EXPECT_FALSE(page.Component(kDensity).Derived);
    page.UserFocus(kRelDensity);
    EXPECT_TRUE(page.Component(kDensity).Derived);
    EXPECT_FALSE(page.Component(kRelDensity).Derived);
    page.UserFocus(kSalt);
    EXPECT_FALSE(page.Component(kDensity).Derived);
    EXPECT_FALSE(page.Component(kRelDensity).Derived);
}

TEST(GasHydratesPage, InputsInTabOrderResultsReadOnly) {
    TGasHydratesPage page;
    for (const TPageComponent& c : page.Components()) EXPECT_EQ(c.Text, "") << c.Name;
    EXPECT_EQ(page.NextInput(kPressure), kTemperature);
    EXPECT_EQ(page.NextInput(kTemperature), kSalt);
    EXPECT_EQ(page.NextInput(kSalt), kDensity);
    EXPECT_EQ(page.NextInput(kDensity), kRelDensity);
    EXPECT_EQ(page.NextInput(kRelDensity), kPressure);
    for (const char* name : {kWaterContent, kHydrateTemp, kMethanol, kEthyleneGlycol, kDiethyleneGlycol}) {
        EXPECT_FALSE(page.Accepts(name)) << name;
        EXPECT_FALSE(page.Component(name).TabStop) << name;
    }
}

TEST(GasHydratesPage, FourInputsKeptInTheOptionsAndTheRestRestoredFromThem) {
    TGasHydratesPage first;
    Fill(first, kPageCases[3]);
    EXPECT_EQ(first.PersistentNames(), (std::vector<std::string>{kPressure, kTemperature, kSalt, kDensity}));
    TZeltaCalcOptions options;
    first.SaveOptions(options);
    EXPECT_EQ(options.Get(kSalt), "2000");
    EXPECT_EQ(options.Get(kDensity), "1.1");
    EXPECT_FALSE(options.Has(kRelDensity));

    TGasHydratesPage second;
    second.ApplyOptions(options);
    EXPECT_EQ(second.Text(kRelDensity), "0.8507");
    ExpectResults(second, kPageCases[3]);
    EXPECT_EQ(second.Text(kStatus), "");
}

} // namespace
} // namespace zc
