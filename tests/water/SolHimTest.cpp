// The scaling computation without the page: the tables with their interpolation and clamps at and
// beyond their ends, the record as the sample table computes it, and the calcite indices.
#include "water/SolHim.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace zc {
namespace {

// Between 30 and 2400 mg/l linear; outside, the end value of the table holds.
TEST(SolHimTables, PCaAndPHCO3InterpolatedAndKeptAtTheirEnds) {
    const struct {
        double C;
        double pCa;
        double pHCO3;
    } cases[] = {
        {-10, 3, 3},      {0, 3, 3},          {29.999, 3, 3},     {30, 3, 3},         {40, 2.9, 3},
        {100, 2.52, 2.8}, {125, 2.46, 2.7},   {2000, 1.32, 1.54}, {2200, 1.31, 1.52}, {2399, 1.30005, 1.5001},
        {2400, 1.3, 1.5}, {2400.5, 1.3, 1.5}, {1e6, 1.3, 1.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(pIonAt(TPIonColumn::pCa, c.C), c.pCa, 1e-12) << c.C;
        EXPECT_NEAR(pIonAt(TPIonColumn::pHCO3, c.C), c.pHCO3, 1e-12) << c.C;
    }
}

TEST(SolHimTables, PK1InterpolatedBetweenWholeDegreesAndClamped) {
    const std::pair<double, double> cases[] = {
        {-40, 6.464},       {9.99, 6.464}, {10, 6.464},    {10.5, 6.4595}, {20, 6.382},
        {43, 6.291},        {44, 6.292},   {44.5, 6.2905}, {45, 6.289},    {69.25, 6.326},
        {69.999, 6.328996}, {70, 6.329},   {125.5, 6.329},
    };
    for (const auto& [t, pK1] : cases) EXPECT_NEAR(pK1At(t), pK1, 1e-9) << t;
}

TEST(SolHimTables, LgE0InterpolatedInPressureAndContinuedInTemperature) {
    const struct {
        double P, t, lgE0;
    } cases[] = {
        {0.1, 10, 3.43},
        {0.01, 10, 3.43},
        {-3, 70, 4.2},
        {20, 70, 2.27},
        {35, 10, 2.02},
        {5, 40, 2.275},
        {1, 20, 2.5583333333333333},
        {3.25, 10, 2.11},
        {4, 70, 2.55},
        // t is not clamped: the line through 10 and 70 °C continues.
        {1, 130, 3.64},
        {1, -50, 1.87},
    };
    for (const auto& c : cases) EXPECT_NEAR(LgE0At(c.P, c.t), c.lgE0, 1e-12) << c.P << " " << c.t;
}

TEST(SolHimTables, LgEInterpolatedInWaterCutAndLgE0AndClamped) {
    const struct {
        double W, E, lgE;
    } cases[] = {
        {0, 2.2, 2.2},    {0, 3.1, 3.1},     {-5, 2.5, 2.5}, {50, 2.275, 2.10625}, {50, 2.2, 2.05},
        {50, 1.9, 2.05},  {50, 4.1, 3.49},   {35, 2.2, 2.1}, {97, 3.8, 2.2},       {99, 2.9, 1.75},
        {150, 3.3, 1.75}, {99.5, 2.0, 1.75}, {30, 2.4, 2.3}, {92.5, 3.7, 2.6475},
    };
    for (const auto& c : cases) EXPECT_NEAR(LgEAt(c.W, c.E), c.lgE, 1e-12) << c.W << " " << c.E;
}

TEST(SolHimTables, KInterpolatedInStrengthAndTemperatureAndClamped) {
    const struct {
        double t, I, K;
    } cases[] = {
        {20, 0.1, 2.69},       {70, 0.7, 2.13},  {10, 0.05, 2.69},     {80, 0.9, 2.13},
        {40, 0.1774, 2.35062}, {31, 0.1, 2.45},  {20, 0.65, 2.8},      {25, 0.15, 2.6575},
        {-5, 0.35, 2.82},      {100, 0.0, 1.85}, {67.5, 0.25, 2.0725},
    };
    for (const auto& c : cases) EXPECT_NEAR(KAt(c.t, c.I), c.K, 1e-12) << c.t << " " << c.I;
}

TEST(SolHimTables, NoNumberIsAnError) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(pK1At(nan), EMathError);
    EXPECT_THROW(LgE0At(1, nan), EMathError);
    EXPECT_THROW(LgEAt(nan, 2.5), EMathError);
    EXPECT_THROW(KAt(40, nan), EMathError);
    EXPECT_THROW(pIonAt(TPIonColumn::pCa, nan), EMathError);
}

// The worked example's water: W 50 %, t 40 / 20 °C, pH 7, P 5 / 1 atm.
TSolHimStruct ExampleRecord() {
    TSolHimStruct r;
    r.W = 50;
    r.tw = 40;
    r.tm = 20;
    r.pHm = 7;
    r.Pw = 5;
    r.Pm = 1;
    r.C = {400, 100, 300, 5000, 500, 3000, 10, 20};
    r.Density = 1010;
    return r;
}

// The record alone, as the sample table fills and computes it; computed again, it gives the same.
TEST(SolHim, TheRecordComputesWithoutThePage) {
    TSolHimStruct r = ExampleRecord();
    CalcSolHim(r);
    EXPECT_DOUBLE_EQ(r.S, 9330);
    EXPECT_NEAR(r.PS, 0.0468, 5e-5);
    EXPECT_NEAR(r.LgD, -0.91, 5e-3);
    EXPECT_NEAR(r.D, 0.1222, 5e-5);
    EXPECT_NEAR(r.Bassanite, -0.9612, 5e-5);
    // Computed again, the same record gives the same.
    const TSolHimStruct once = r;
    CalcSolHim(r);
    EXPECT_EQ(r.PS, once.PS);
    EXPECT_EQ(r.CaSO4, once.CaSO4);
}

// The sulfate indices' pressure coefficients are per MPa while the page takes atm: 200 atm lower the
// barite index by 0.007709 · 0.101325 · 200, not by ten times as much.
TEST(SolHim, SulfatePressureTermIsPerMPa) {
    TSolHimStruct r = ExampleRecord();
    r.tw = 60;
    r.Pw = 0;
    CalcSolHim(r);
    const TSolHimStruct atZero = r;
    r.Pw = 200;
    CalcSolHim(r);
    const struct {
        double TSolHimStruct::*Index;
        double PerMPa;
    } salts[] = {{&TSolHimStruct::Barite, -0.007709},    {&TSolHimStruct::Celestite, -0.006087},
                 {&TSolHimStruct::Anhydrite, -0.004931}, {&TSolHimStruct::Bassanite, -0.01025},
                 {&TSolHimStruct::Gypsum, -0.0081},      {&TSolHimStruct::MgSulfate, -0.001131}};
    for (const auto& salt : salts)
        EXPECT_NEAR(r.*salt.Index - atZero.*salt.Index, salt.PerMPa * 0.101325 * 200, 1e-12);
}

TEST(SolHim, CalciteIndicesOfTheSampleTable) {
    TSolHimStruct r;
    r.C[iCa] = 400;
    r.C[iHCO3] = 300;
    r.CO2Gas = 0.05;
    r.CO2Water = 100;
    r.IonPowerGiven = 0.2;
    r.tw = 40;
    r.Pw = 5;
    // The pressure is entered in atm; the formulas take it in MPa.
    EXPECT_NEAR(CO2FugacityCoefficient(1.8 * 40 + 32, 0.101325 * 5), 0.9683, 5e-5);
    EXPECT_NEAR(CalciteIndexThreePhase(r), -0.3521, 5e-5);
    EXPECT_NEAR(CalciteIndexTwoPhase(r), 0.0166, 5e-5);
    EXPECT_NEAR(CalciteIndexWithPH(r, 6.5), 0.0303, 5e-5);
    // A fault inside one formula makes only that index 0.
    TSolHimStruct noGas = r;
    noGas.CO2Gas = 0;
    EXPECT_EQ(CalciteIndexThreePhase(noGas), 0);
    EXPECT_NEAR(CalciteIndexTwoPhase(noGas), 0.0166, 5e-5);
    TSolHimStruct noCalcium = r;
    noCalcium.C[iCa] = 0;
    EXPECT_EQ(CalciteIndexThreePhase(noCalcium), 0);
    EXPECT_EQ(CalciteIndexTwoPhase(noCalcium), 0);
    EXPECT_EQ(CalciteIndexWithPH(noCalcium, 6.5), 0);
    TSolHimStruct negative = r;
    negative.IonPowerGiven = -0.1;
    EXPECT_EQ(CalciteIndexWithPH(negative, 6.5), 0);
}

} // namespace
} // namespace zc
