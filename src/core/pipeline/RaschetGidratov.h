#pragma once
// Water and hydrate dropout in a gas pipeline: the equilibrium water content of natural gas, the
// temperature below which hydrates form, and the concentrations of methanol, ethylene glycol and
// diethylene glycol that keep the gas free of hydrates at the working temperature. The reference
// curves are read by linear interpolation; beyond their ends the end segments go on.
#include <string>

namespace zc {

// Conversions of the computation.
inline constexpr double kKgfCm2ToMpa = 0.098066; // 1 kgf/cm², MPa
inline constexpr double kAirDensity = 1.293;     // kg/m³ at normal conditions
inline constexpr double kZeroCelsius = 273.15;   // K

// One computation: the inputs, then everything computed from them, each kept as a double.
struct TzmRaschetGidratov {
    double Ro = 0;  // gas density at normal conditions, kg/m³
    double dRo = 0; // relative density to air
    double T = 0;   // working temperature, K
    double P = 0;   // working pressure, MPa
    double S = 0;   // salt content of the water, mg/l

    double A = 0, B = 0; // water content coefficients at T
    double CRo = 0;      // density correction
    double CS = 0;       // salt correction
    double W = 0;        // equilibrium water content, g/m³
    double Th = 0;       // hydrate formation temperature, °C
    // Inhibitor concentrations, % by weight, for the depression of the hydrate temperature down to
    // the working one (curves 10, 7 and 8 of the inhibitor chart); 0 where no hydrates form.
    double Methanol = 0;
    double EthyleneGlycol = 0;
    double DiethyleneGlycol = 0;

    std::string ErrorText; // empty on success
};

// Fills the computed fields from Ro, dRo, T, P and S. A zero pressure sets ErrorText (nothing else is
// computed then). A floating-point fault (an input so large that a curve overflows) throws EMathError.
void CalcGidratov(TzmRaschetGidratov& r);

// The salt correction for a salt content in mg/l.
double SaltCorrection(double saltMgL);

} // namespace zc
