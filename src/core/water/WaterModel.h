#pragma once
// The water model of a formation water from its ionic composition: the sums of cations and anions,
// sodium plus potassium by the ion balance, the hypothetical salts and their crystal hydrates, the
// total mineralization, and the genetic type by V. A. Sulin's classification.
//
// Everything is computed in double precision in the order the formulas are written. The salt factors
// are those of the established method (58.14 for NaCl, not 58.44); stored reports rely on them.
#include <array>
#include <string>

namespace zc {

// The ions of the page, in the order of its rows.
enum TWaterIon { wiFe, wiCa, wiMg, wiCl, wiHCO3, wiCO3, wiSO4, kWaterIons };

// The equivalent weights E of the ions (molar mass over charge, the molar masses of the element
// table), in the order of TWaterIon: mg-eq/l = mg/l / E.
std::array<double, kWaterIons> WaterIonEquivalents();

// A Sulin ratio a / b. A zero divisor gives no number: 0 when the numerator is 0 as well, otherwise
// +∞ or −∞ by the numerator's sign, so that the type tests still see which side of 1 the ratio lies.
double SulinRatio(double a, double b);

// The water type text (the dictionary's) of the three ratios; empty when none of the tests matches.
std::string SulinWaterType(double r1, double r2, double r3);

struct TWaterModel {
    std::array<double, kWaterIons> Mg{}; // mg/l
    std::array<double, kWaterIons> Eq{}; // mg-eq/l

    double CationsMg = 0; // Fe + Ca + Mg
    double CationsEq = 0; // also the total hardness
    double AnionsMg = 0;  // Cl + HCO3 + CO3 + SO4
    double AnionsEq = 0;
    double NaEq = 0; // Na⁺ + K⁺ by the balance: anions − cations, mg-eq/l
    double NaMg = 0; // 22.991 · NaEq

    // Salts, mg/l. Carbonate takes no part in the model.
    double CaCl2 = 0;
    double MgCl2 = 0;
    double NaHCO3 = 0;
    double Na2SO4 = 0;
    double FeCl3 = 0;
    double NaCl = 0;
    double Mineralization = 0; // the sum of the six salts
    // Crystal hydrates, mg/l.
    double CaCl2_2H2O = 0;
    double CaCl2_6H2O = 0;
    double MgCl2_6H2O = 0;
    double Na2SO4_10H2O = 0;
    double FeCl3_6H2O = 0;

    // Sulin ratios of the equivalent concentrations (see SulinRatio): Na/Cl, (Na − Cl)/SO4,
    // (Cl − Na)/Mg.
    double R1 = 0;
    double R2 = 0;
    double R3 = 0;
    std::string WaterType; // code page 1251
};

// Computes the model from model.Mg and model.Eq. Throws EOverflow when a value leaves the double range
// (absurd entries); `model` is then unchanged.
void ComputeWaterModel(TWaterModel& model);

} // namespace zc
