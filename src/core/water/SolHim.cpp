#include "water/SolHim.h"

#include "common/CheckedMath.h"
#include "common/Errors.h"

#include <cmath>
#include <cstddef>

namespace zc {
namespace {

// pK1 at 10, 11, …, 70 °C.
constexpr double kPK1[] = {
    6.464, 6.455, 6.445, 6.436, 6.428, 6.419, 6.411, 6.404, 6.396, 6.389, // 10
    6.382, 6.375, 6.369, 6.363, 6.357, 6.351, 6.346, 6.34,  6.336, 6.331, // 20
    6.327, 6.322, 6.319, 6.315, 6.312, 6.308, 6.305, 6.303, 6.3,   6.298, // 30
    6.296, 6.294, 6.292, 6.291, 6.292, 6.289, 6.288, 6.288, 6.287, 6.287, // 40
    6.287, 6.288, 6.288, 6.289, 6.29,  6.291, 6.292, 6.293, 6.295, 6.297, // 50
    6.299, 6.301, 6.304, 6.306, 6.309, 6.312, 6.315, 6.318, 6.322, 6.325, // 60
    6.329,                                                                // 70
};
constexpr int kPK1First = 10;
constexpr int kPK1Last = 70;

// lg E⁰ by pressure, atm, at 10 °C and at 70 °C.
constexpr double kLgE0Pressure[] = {0.1, 0.5, 1, 1.5, 2.5, 4, 5, 6, 7, 10, 20};
constexpr double kLgE0At10[] = {3.43, 2.75, 2.46, 2.33, 2.13, 2.09, 2.09, 2.09, 2.07, 2.02, 2.02};
constexpr double kLgE0At70[] = {4.2, 3.4, 3.05, 2.88, 2.7, 2.55, 2.46, 2.4, 2.35, 2.28, 2.27};

// lg E by the water cut, % (rows), and lg E⁰ (columns).
constexpr double kLgEColumn[] = {2.2, 2.4, 2.6, 2.8, 3, 3.2, 3.4, 3.6, 3.8};
constexpr double kLgERow[] = {0, 30, 40, 50, 60, 70, 80, 90, 95, 99};
constexpr double kLgE[][9] = {
    {2.2, 2.4, 2.6, 2.8, 3, 3.2, 3.4, 3.6, 3.8},
    {2.12, 2.3, 2.46, 2.63, 2.83, 3.03, 3.25, 3.48, 3.65},
    {2.08, 2.25, 2.4, 2.58, 2.77, 2.97, 3.18, 3.4, 3.58},
    {2.05, 2.2, 2.33, 2.51, 2.7, 2.9, 3.1, 3.32, 3.49},
    {2.01, 2.14, 2.26, 2.44, 2.62, 2.82, 3, 3.22, 3.4},
    {1.95, 2.08, 2.18, 2.35, 2.52, 2.71, 2.86, 3.1, 3.29},
    {1.9, 1.99, 2.09, 2.21, 2.38, 2.58, 2.74, 2.92, 3.1},
    {1.84, 1.89, 1.95, 2.05, 2.19, 2.34, 2.49, 2.69, 2.85},
    {1.79, 1.83, 1.86, 1.93, 2.03, 2.15, 2.25, 2.4, 2.65},
    {1.75, 1.75, 1.75, 1.75, 1.75, 1.75, 1.75, 1.75, 1.75},
};

// K by the ionic strength (rows) and temperature, °C (columns).
constexpr double kKStrength[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
constexpr double kKTemperature[] = {20, 30, 32, 35, 40, 50, 60, 65, 70};
constexpr double kK[][9] = {
    {2.69, 2.52, 2.38, 2.32, 2.25, 2.15, 2.04, 1.93, 1.85},
    {2.78, 2.64, 2.52, 2.46, 2.38, 2.25, 2.14, 2.07, 2.01},
    {2.82, 2.69, 2.58, 2.52, 2.45, 2.32, 2.21, 2.14, 2.07},
    {2.82, 2.73, 2.62, 2.56, 2.5, 2.35, 2.24, 2.18, 2.12},
    {2.81, 2.75, 2.63, 2.57, 2.51, 2.38, 2.26, 2.2, 2.13},
    {2.8, 2.75, 2.64, 2.57, 2.51, 2.38, 2.27, 2.2, 2.14},
    {2.8, 2.75, 2.63, 2.57, 2.49, 2.37, 2.26, 2.19, 2.13},
};

// pCa and pHCO3 by the concentration, mg/l.
constexpr double kPIonConc[] = {30,  50,  70,  100,  150,  200,  300,  400,  500,
                                600, 700, 800, 1000, 1200, 1600, 1800, 2000, 2400};
constexpr double kPCa[] = {3,    2.8,  2.65, 2.52, 2.4,  2.3, 2.12, 2.02, 1.94,
                           1.86, 1.78, 1.72, 1.62, 1.54, 1.4, 1.35, 1.32, 1.3};
constexpr double kPHCO3[] = {3, 3,    3,   2.8,  2.6,  2.5, 2.3,  2.18, 2.09,
                             2, 1.95, 1.9, 1.79, 1.71, 1.6, 1.57, 1.54, 1.5};

// SI = lg(m_cation · m_SO4) + c1·√I + c2·I + c3·I·√I + c4·t·√I + c5·t + c6·t² + c7·P + c8, with t in °C
// and P in MPa: the pressure coefficients c7 are per MPa (their size matches the pressure slopes that the
// salts' molar volumes give, about 0.008 per MPa), so the page's pressure in atm is converted first.
struct TOddoTomsonSalt {
    TSolHimIon Cation;
    double TSolHimStruct::*Index;
    double c[8];
};
constexpr TOddoTomsonSalt kOddoTomson[] = {
    {iBa, &TSolHimStruct::Barite, {-4.062, 2.787, -0.619, -0.00333, -0.007561, 3.755e-5, -0.007709, 10}},
    {iSr,
     &TSolHimStruct::Celestite,
     {-2.142, 0.944, -0.0865, -0.003371, 0.004688, 1.859e-5, -0.006087, 6.167}},
    {iCa, &TSolHimStruct::Anhydrite, {-2.096, 1.267, -0.19, -0.005751, 0.01681, 6.09e-7, -0.004931, 3.183}},
    {iCa,
     &TSolHimStruct::Bassanite,
     {-1.755, 0.562, -0.0217, -0.001158, -0.001912, 3.694e-5, -0.01025, 4.007}},
    {iCa, &TSolHimStruct::Gypsum, {-0.914, 0.0524, 0.0852, -0.003762, -0.000561, 2.925e-5, -0.0081, 3.6}},
    {iMg, &TSolHimStruct::MgSulfate, {-3.988, 2.28, -0.459, -0.001087, 0.003657, 1.475e-5, -0.001131, 2.361}},
};

// The solubility product of calcium sulfate in the RD 39-0147103-302-88 method, and the mass factor that
// turns mol/kg into mg/l of the salt.
constexpr double kCaSO4Product = 3.05e-5;
constexpr double kCaSO4Factor = 126000;

// One standard atmosphere in MPa: the pages take their pressures in atm, the indices' formulas in MPa.
constexpr double kAtmToMPa = 0.101325;

// A step of the computation: a fault is an error, never an infinity or NaN shown.
double Finite(double x, const char* what) {
    if (std::isfinite(x)) [[likely]]
        return x;
    return ToDoubleChecked(x, what); // throws
}

// The working pressure, entered in atm, in MPa as the index formulas take it.
double WorkingMPa(const TSolHimStruct& r) {
    return Finite(kAtmToMPa * r.Pw, "P");
}

double Lerp(double x, double x0, double x1, double y0, double y1) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

double Clamp(double x, double low, double high) {
    return x < low ? low : x > high ? high : x;
}

// The first interval [x[k], x[k + 1]] that holds x, which lies within the table.
template <std::size_t N> std::size_t Interval(const double (&x)[N], double value) {
    for (std::size_t k = 0; k + 2 < N; ++k)
        if (value <= x[k + 1]) return k;
    return N - 2;
}

double Log10(double x, const char* what) {
    if (!(x > 0)) CheckedLog10(x, what); // throws
    return Finite(std::log10(x), what);
}

double Sqrt(double x, const char* what) {
    if (!(x >= 0)) CheckedSqrt(x, what); // throws
    return std::sqrt(x);
}

} // namespace

double pK1At(double t) {
    Finite(t, "pK1(t)");
    if (t <= kPK1First) return kPK1[0];
    if (t >= kPK1Last) return kPK1[kPK1Last - kPK1First];
    const double whole = std::floor(t);
    const auto k = static_cast<std::size_t>(whole - kPK1First);
    if (whole == t) return kPK1[k];
    return Lerp(t, whole, whole + 1, kPK1[k], kPK1[k + 1]);
}

double LgE0At(double P, double t) {
    Finite(P, "lgE0(P)");
    Finite(t, "lgE0(t)");
    const double p = Clamp(P, kLgE0Pressure[0], kLgE0Pressure[std::size(kLgE0Pressure) - 1]);
    const std::size_t k = Interval(kLgE0Pressure, p);
    const double f = Lerp(p, kLgE0Pressure[k], kLgE0Pressure[k + 1], kLgE0At10[k], kLgE0At10[k + 1]);
    const double g = Lerp(p, kLgE0Pressure[k], kLgE0Pressure[k + 1], kLgE0At70[k], kLgE0At70[k + 1]);
    return Finite(f + (g - f) * (t - 10) / 60, "lgE0");
}

double LgEAt(double W, double E) {
    Finite(W, "lgE(W)");
    Finite(E, "lgE(E)");
    const double w = Clamp(W, kLgERow[0], kLgERow[std::size(kLgERow) - 1]);
    const double e = Clamp(E, kLgEColumn[0], kLgEColumn[std::size(kLgEColumn) - 1]);
    const std::size_t r = Interval(kLgERow, w);
    auto column = [&](std::size_t j) {
        return Lerp(w, kLgERow[r], kLgERow[r + 1], kLgE[r][j], kLgE[r + 1][j]);
    };
    if (e == kLgEColumn[0]) return column(0);
    // The column pair with E[j - 1] < e <= E[j].
    const std::size_t j = Interval(kLgEColumn, e) + 1;
    return Lerp(e, kLgEColumn[j - 1], kLgEColumn[j], column(j - 1), column(j));
}

double KAt(double t, double I) {
    Finite(t, "K(t)");
    Finite(I, "K(I)");
    const double strength = Clamp(I, kKStrength[0], kKStrength[std::size(kKStrength) - 1]);
    const double temp = Clamp(t, kKTemperature[0], kKTemperature[std::size(kKTemperature) - 1]);
    const std::size_t r = Interval(kKStrength, strength);
    const std::size_t j = Interval(kKTemperature, temp);
    auto at = [&](std::size_t col) {
        return Lerp(strength, kKStrength[r], kKStrength[r + 1], kK[r][col], kK[r + 1][col]);
    };
    return Lerp(temp, kKTemperature[j], kKTemperature[j + 1], at(j), at(j + 1));
}

double pIonAt(TPIonColumn column, double C) {
    Finite(C, "pIon(C)");
    const double* values = column == TPIonColumn::pCa ? kPCa : kPHCO3;
    constexpr std::size_t n = std::size(kPIonConc);
    // Outside the table its end value holds: a soft water is not made to look strongly scaling.
    if (C < kPIonConc[0]) return values[0];
    if (C >= kPIonConc[n - 1]) return values[n - 1];
    std::size_t k = 0;
    while (!(C < kPIonConc[k + 1])) ++k; // kPIonConc[k] <= C < kPIonConc[k + 1]
    return Lerp(C, kPIonConc[k], kPIonConc[k + 1], values[k], values[k + 1]);
}

void CalcMolalities(TSolHimStruct& r) {
    double s = 0;
    for (double c : r.C) s = Finite(s + c, "S");
    r.S = s;
    const double solvent = Finite(r.Density - 0.001 * r.S, "solvent");
    // No solvent: the concentrations stand in for the molalities rather than divide by zero.
    for (int i = 0; i < kSolHimIons; ++i)
        r.m[i] = solvent != 0 ? Finite(r.C[i] / kSolHimWeights[i] / solvent, "m") : r.C[i];
}

void CalcCarbonates(TSolHimStruct& r) {
    CalcMolalities(r);
    r.pK1w = pK1At(r.tw);
    r.pK1m = pK1At(r.tm);
    r.LgE10 = LgE0At(r.Pw, r.tw);
    r.LgE0 = LgE0At(r.Pm, r.tm);
    r.LgE1 = LgEAt(r.W, r.LgE10);
    r.LgE = LgEAt(r.W, r.LgE0);
    r.DeltaPH = r.LgE - r.LgE1;
    r.A = r.pK1m - r.pK1w;
    r.PH = Finite(r.pHm - r.DeltaPH - r.A, "pH");
    const auto& m = r.m;
    r.I = Finite(
        0.5 * (4 * m[iCa] + 4 * m[iMg] + m[iNa] + m[iCl] + 4 * m[iSO4] + m[iHCO3] + 4 * m[iBa] + 4 * m[iSr]),
        "I");
    r.K = KAt(r.tw, r.I);
    // Concentrations in mg/l, not molalities.
    r.PCa = pIonAt(TPIonColumn::pCa, r.C[iCa]);
    r.PHCO3 = pIonAt(TPIonColumn::pHCO3, r.C[iHCO3]);
    r.PHs = r.K + r.PCa + r.PHCO3;
    r.PS = r.PH - r.PHs;
}

void CalcCaSO4(TSolHimStruct& r) {
    CalcMolalities(r);
    r.D = 0;
    r.LgD = 0;
    r.CaSO4 = 0;
    if (!(r.I >= 0)) return;
    const auto& m = r.m;
    const double root = std::sqrt(r.I);
    const double gamma = Finite(
        std::pow(10.0, -2.026 * root / (1 + 1.1 * root) + 0.0362 * m[iCl] + 0.0455 * m[iNa] + 0.05 * m[iMg]),
        "gamma");
    r.D = Finite(m[iCa] * m[iSO4] * gamma * gamma / kCaSO4Product, "D");
    if (r.D > 0) {
        r.LgD = Log10(r.D, "lg D");
        // Undersaturated water (D < 1) gives a negative amount, shown as such.
        r.CaSO4 = m[iCa] > m[iSO4]
                      ? Finite((m[iSO4] - kCaSO4Product / m[iCa] / gamma / gamma) * kCaSO4Factor, "CaSO4")
                      : Finite((m[iCa] - kCaSO4Product / m[iSO4] / gamma / gamma) * kCaSO4Factor, "CaSO4");
    }
}

void CalcOddoTomson(TSolHimStruct& r) {
    CalcMolalities(r);
    for (const TOddoTomsonSalt& salt : kOddoTomson) r.*salt.Index = 0;
    if (!(r.I >= 0)) return;
    const double I = r.I;
    const double root = std::sqrt(I);
    const double t = r.tw;
    const double P = WorkingMPa(r);
    for (const TOddoTomsonSalt& salt : kOddoTomson) {
        const double product = Finite(r.m[salt.Cation] * r.m[iSO4], "m*m");
        if (!(product > 0)) continue;
        const double* c = salt.c;
        r.*salt.Index = Finite(Log10(product, "lg(m*m)") + c[0] * root + c[1] * I + c[2] * I * root +
                                   c[3] * t * root + c[4] * t + c[5] * t * t + c[6] * P + c[7],
                               "SI");
    }
}

void CalcSolHim(TSolHimStruct& r) {
    CalcCarbonates(r);
    CalcCaSO4(r);
    CalcOddoTomson(r);
}

// ---- Calcite indices of the sample table

namespace {

// One index formula: a fault anywhere inside makes it 0.
template <typename TFormula> double IndexOrZero(TFormula formula) {
    try {
        return formula();
    } catch (const EMathError&) {
        return 0;
    }
}

double Fahrenheit(double t) {
    return Finite(1.8 * t + 32, "T_F");
}

// lg(0.001·C_Ca / 40.08) and lg(0.001·C_HCO3 / 61.02): the ions in mol/l.
double LgCa(const TSolHimStruct& r) {
    return Log10(0.001 * r.C[iCa] / 40.08, "lg Ca");
}
double LgHCO3(const TSolHimStruct& r) {
    return Log10(0.001 * r.C[iHCO3] / 61.02, "lg HCO3");
}

} // namespace

double CO2FugacityCoefficient(double tF, double pMPa) {
    const double psi = Finite(145.03 * pMPa, "P_psi");
    const double rootT = Sqrt(tF, "sqrt(T_F)");
    const double rootP = Sqrt(psi, "sqrt(P_psi)");
    return Finite(std::exp(Finite((0.0008 * rootT - 0.00766 - 2.11e-5 * tF) * rootP +
                                      (3.72e-5 * rootT - 0.000577 - 5.7e-7 * tF) * psi +
                                      (4.4e-6 - 2.96e-7 * rootT + 5.1e-9 * tF) * psi * rootP,
                                  "ln phi")),
                  "phi");
}

double CalciteIndexThreePhase(const TSolHimStruct& r) {
    return IndexOrZero([&r] {
        const double tF = Fahrenheit(r.tw);
        const double P = WorkingMPa(r);
        const double I = r.IonPowerGiven;
        const double root = Sqrt(I, "sqrt(I)");
        const double phi = CO2FugacityCoefficient(tF, P);
        return Finite(LgCa(r) + 2 * LgHCO3(r) - Log10(145.03 * P * r.CO2Gas * phi, "lg(P*y*phi)") + 6.039 +
                          0.014463 * tF - 9.44e-7 * tF * tF - 897.01055e-5 * P - 1.895 * root + 0.662 * I +
                          0.03654 * I * root - 8e-7 * tF * root,
                      "IndNas1");
    });
}

double CalciteIndexTwoPhase(const TSolHimStruct& r) {
    return IndexOrZero([&r] {
        const double tF = Fahrenheit(r.tw);
        const double P = WorkingMPa(r);
        const double I = r.IonPowerGiven;
        const double root = Sqrt(I, "sqrt(I)");
        return Finite(LgCa(r) + 2 * LgHCO3(r) - Log10(r.CO2Water / 44000, "lg(c/44000)") + 3.801 +
                          0.008115 * tF + 9.028e-6 * tF * tF - 0.0107597757 * P - 1.961 * root + 0.695 * I -
                          0.01136 * I * root - 1.604e-4 * tF * root,
                      "IndNas2");
    });
}

double CalciteIndexWithPH(const TSolHimStruct& r, double pH) {
    return IndexOrZero([&r, pH] {
        const double tF = Fahrenheit(r.tw);
        const double P = WorkingMPa(r);
        const double I = r.IonPowerGiven;
        const double root = Sqrt(I, "sqrt(I)");
        return Finite(LgCa(r) + LgHCO3(r) + pH - 2.53 + 0.008943 * tF + 1.886e-6 * tF * tF -
                          0.0070412065 * P - 1.47 * root + 0.316 * I + 0.0537 * I * root +
                          0.001297 * I * tF * root,
                      "IndNas3");
    });
}

} // namespace zc
