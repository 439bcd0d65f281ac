#pragma once
// Salt deposition from a produced water: the molal concentrations and the ionic strength, the calcium
// carbonate stability index by RD 39-0148070-026 (VNII-86), the sulfate saturation indices by
// Oddo–Tomson and the calcium sulfate by RD 39-0147103-302-88, all on one record. The carbonate page
// computes one record from its inputs; the sample table computes one per sample and adds the calcite
// saturation indices below.
//
// Everything is computed in double precision in the order the formulas are written; a floating-point
// fault (an overflow from absurd inputs) throws EMathError instead of giving an infinity or NaN.
#include <array>

namespace zc {

// The ions of the computation, in the order of the page's rows.
enum TSolHimIon { iCa, iMg, iHCO3, iCl, iSO4, iNa, iBa, iSr, kSolHimIons };
// Their molar masses, g/mol, as the page shows them ("Вес иона").
inline constexpr std::array<double, kSolHimIons> kSolHimWeights = {40.08, 24.31, 61.02,  35.42,
                                                                   96.06, 22.99, 137.36, 87.63};

// One computation: the inputs, then everything computed from them.
struct TSolHimStruct {
    double W = 0;                        // water cut, %
    double tw = 0;                       // working temperature (when the sample was taken), °C
    double tm = 0;                       // temperature of the pH measurement, °C
    double Pw = 0;                       // working pressure, atm
    double Pm = 0;                       // pressure of the measurement, atm
    double pHm = 0;                      // measured pH
    std::array<double, kSolHimIons> C{}; // concentrations, mg/l
    double Density = 0;                  // of the solution, kg/m³
    // Read by the sample table's calcite indices only.
    double IonPowerGiven = 0; // the sample's own ionic strength
    double CO2Water = 0;      // CO2 in water, mg/l
    double CO2Gas = 0;        // CO2 in the gas, mole fraction

    // RD 39-0148070-026.
    double pK1w = 0;  // pK1 at tw
    double pK1m = 0;  // pK1 at tm
    double LgE10 = 0; // lg E⁰ at working conditions (Pw, tw)
    double LgE0 = 0;  // lg E⁰ at measuring conditions (Pm, tm)
    double LgE1 = 0;  // LgE10 corrected for the water cut
    double LgE = 0;   // LgE0 corrected for the water cut
    double DeltaPH = 0;
    double A = 0;  // pK1m − pK1w
    double PH = 0; // working pH
    double I = 0;  // ionic strength
    double K = 0;
    double PCa = 0;
    double PHCO3 = 0;
    double PHs = 0;                      // pH of saturation with calcium carbonate
    double PS = 0;                       // stability index: PH − PHs
    std::array<double, kSolHimIons> m{}; // molalities, mol/kg of solvent
    // Oddo–Tomson saturation indices; 0 when not computed.
    double Barite = 0;
    double Celestite = 0;
    double Anhydrite = 0;
    double Bassanite = 0;
    double Gypsum = 0;
    double MgSulfate = 0;
    // RD 39-0147103-302-88.
    double S = 0;     // total concentration ΣC, mg/l
    double D = 0;     // degree of saturation with calcium sulfate
    double CaSO4 = 0; // calcium sulfate that would precipitate, mg/l (negative: undersaturated)
    double LgD = 0;   // lg D
};

// Table lookups, each with its clamps. Throw EInvalidOp for an argument that is no finite number.
// pK1 at t °C: 6.464 at or below 10, 6.329 at or above 70, linear between whole degrees.
double pK1At(double t);
// lg E⁰ at P atm (clamped to 0.1…20) and t °C (not clamped: the line through 10 and 70 °C continues).
double LgE0At(double P, double t);
// lg E corrected for the water cut W % (clamped to 0…99), by lg E⁰ E (clamped to 2.2…3.8).
double LgEAt(double W, double E);
// K at t °C (clamped to 20…70) and the ionic strength I (clamped to 0.1…0.7).
double KAt(double t, double I);
enum class TPIonColumn { pCa, pHCO3 };
// pCa or pHCO3 of the concentration C mg/l; outside 30…2400 mg/l the value at the nearer end of the
// table holds.
double pIonAt(TPIonColumn column, double C);

// S and the molalities from the concentrations and the density.
void CalcMolalities(TSolHimStruct& r);
// The stability index and everything on the way to it, the ionic strength included.
void CalcCarbonates(TSolHimStruct& r);
// The degree of saturation with calcium sulfate; needs the ionic strength of CalcCarbonates.
void CalcCaSO4(TSolHimStruct& r);
// The six sulfate indices; needs the ionic strength of CalcCarbonates.
void CalcOddoTomson(TSolHimStruct& r);
// All three, in this order.
void CalcSolHim(TSolHimStruct& r);

// Calcite saturation indices by Oddo–Tomson, from the record's inputs (the sample's own ionic strength
// IonPowerGiven, not the computed one; tw taken as °F, Pw entered in atm and taken in MPa). Any fault
// inside one formula (the logarithm of a zero concentration, say) makes that index 0.
// CO2 fugacity coefficient at tF °F and a pressure in MPa.
double CO2FugacityCoefficient(double tF, double pMPa);
// Three-phase flow, from the CO2 mole fraction in the gas.
double CalciteIndexThreePhase(const TSolHimStruct& r);
// Two-phase flow, from the CO2 concentration in water.
double CalciteIndexTwoPhase(const TSolHimStruct& r);
// From a known working pH.
double CalciteIndexWithPH(const TSolHimStruct& r, double pH);

} // namespace zc
