#include "water/WaterModel.h"

#include "chem/MolWeight.h"
#include "common/CheckedMath.h"
#include "common/MultiLang.h"

#include <cmath>
#include <limits>

namespace zc {

std::array<double, kWaterIons> WaterIonEquivalents() {
    // The element table's weights, taken once.
    static const std::array<double, kWaterIons> equivalents = [] {
        std::array<double, kWaterIons> e{};
        const auto ions = WaterIonWeights();
        for (int i = 0; i < kWaterIons; ++i) e[i] = ions[static_cast<std::size_t>(i)].Equivalent;
        return e;
    }();
    return equivalents;
}

double SulinRatio(double a, double b) {
    CheckFinite(a, "/");
    if (b != 0) return static_cast<double>(CheckFinite(a / b, "/"));
    // Dividing by nothing: a water without that ion lies beyond every bound on the numerator's side.
    // Taking 0 instead would put, say, a sodium bicarbonate water without sulfate among the sulfate ones.
    if (a == 0) return 0;
    return a > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

std::string SulinWaterType(double r1, double r2, double r3) {
    // A later match replaces an earlier one; on a ratio of exactly 1 no test matches.
    std::string type;
    if (r1 > 1 && r2 < 1) type = TextByKey("dzcalc114");
    if (r1 > 1 && r2 > 1) type = TextByKey("dzcalc115");
    if (r1 < 1 && r3 < 1) type = TextByKey("dzcalc116");
    if (r1 < 1 && r3 > 1) type = TextByKey("dzcalc117");
    return type;
}

void ComputeWaterModel(TWaterModel& model) {
    TWaterModel m = model;
    const auto& mg = m.Mg;
    const auto& eq = m.Eq;
    m.CationsMg = mg[wiFe] + mg[wiCa] + mg[wiMg];
    m.CationsEq = eq[wiFe] + eq[wiCa] + eq[wiMg];
    m.AnionsMg = mg[wiCl] + mg[wiHCO3] + mg[wiCO3] + mg[wiSO4];
    m.AnionsEq = eq[wiCl] + eq[wiHCO3] + eq[wiCO3] + eq[wiSO4];
    m.NaEq = m.AnionsEq - m.CationsEq;
    m.NaMg = 22.991 * m.NaEq;

    m.CaCl2 = 55.49 * eq[wiCa];
    m.MgCl2 = 47.61 * eq[wiMg];
    m.NaHCO3 = 84.01 * eq[wiHCO3];
    m.Na2SO4 = 71 * eq[wiSO4];
    m.FeCl3 = 54.2 * eq[wiFe];
    m.NaCl = 58.14 * (m.NaEq - eq[wiHCO3] - eq[wiSO4]);
    m.Mineralization = m.CaCl2 + m.MgCl2 + m.NaHCO3 + m.Na2SO4 + m.FeCl3 + m.NaCl;

    m.CaCl2_2H2O = 1.32 * m.CaCl2;
    m.CaCl2_6H2O = 1.97 * m.CaCl2;
    m.MgCl2_6H2O = 2.13 * m.MgCl2;
    m.Na2SO4_10H2O = 2.27 * m.Na2SO4;
    m.FeCl3_6H2O = 1.67 * m.FeCl3;

    for (double v : {m.CationsMg, m.CationsEq, m.AnionsMg, m.AnionsEq, m.NaEq, m.NaMg, m.CaCl2, m.MgCl2,
                     m.NaHCO3, m.Na2SO4, m.FeCl3, m.NaCl, m.Mineralization, m.CaCl2_2H2O, m.CaCl2_6H2O,
                     m.MgCl2_6H2O, m.Na2SO4_10H2O, m.FeCl3_6H2O})
        CheckFinite(v, "CalcWaterModel");

    m.R1 = SulinRatio(m.NaEq, eq[wiCl]);
    m.R2 = SulinRatio(m.NaEq - eq[wiCl], eq[wiSO4]);
    m.R3 = SulinRatio(eq[wiCl] - m.NaEq, eq[wiMg]);
    m.WaterType = SulinWaterType(m.R1, m.R2, m.R3);
    model = std::move(m);
}

} // namespace zc
