#pragma once
// The salts tab "Карбонаты по РД 39-0148070-026 ВНИИ-86 и сульфаты по Оддо-Томсону": salt deposition
// from a produced water — the calcium carbonate stability index, the sulfate saturation indices by
// Oddo–Tomson and the calcium sulfate by RD 39-0147103-302-88. Recomputed on every change of an input
// once all fifteen hold numbers.
#include "app/PageModel.h"
#include "water/SolHim.h"

#include <array>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace scaling {
inline constexpr char kWaterCut[] = "ed_39_1";
inline constexpr char kWorkTemp[] = "ed_39_2";
inline constexpr char kMeasureTemp[] = "ed_39_3";
inline constexpr char kMeasuredPH[] = "ed_39_4";
inline constexpr char kWorkPressure[] = "ed_39_5";
inline constexpr char kMeasurePressure[] = "ed_39_5a";
inline constexpr char kDensity[] = "ed_39_7";
inline constexpr char kStatus[] = "lb39_Status"; // an entry out of its range
// Results.
inline constexpr char kIonicStrength[] = "rs_39_11";
inline constexpr char kPK1Work[] = "rs_39_1";
inline constexpr char kPK1Measure[] = "rs_39_2";
inline constexpr char kLgE10[] = "rs_39_3";
inline constexpr char kLgE0[] = "rs_39_4";
inline constexpr char kLgE1[] = "rs_39_5";
inline constexpr char kLgE[] = "rs_39_6";
inline constexpr char kDeltaPH[] = "rs_39_7";
inline constexpr char kA[] = "rs_39_8";
inline constexpr char kPH[] = "rs_39_9";
inline constexpr char kK[] = "rs_39_12";
inline constexpr char kPCa[] = "rs_39_13";
inline constexpr char kPHCO3[] = "rs_39_14";
inline constexpr char kPHs[] = "rs_39_15";
inline constexpr char kStability[] = "rs_39_16";
inline constexpr char kBarite[] = "rs_39_21";
inline constexpr char kCelestite[] = "rs_39_22";
inline constexpr char kAnhydrite[] = "rs_39_23";
inline constexpr char kBassanite[] = "rs_39_24";
inline constexpr char kGypsum[] = "rs_39_25";
inline constexpr char kMgSulfate[] = "rs_39_26";
inline constexpr char kLgD[] = "rs_39_31";
inline constexpr char kSaturation[] = "rs_39_32";
inline constexpr char kCaSO4Amount[] = "rs_39_33";

// One row of the ion table.
struct TScalingIon {
    const char* Formula;  // the formula label's caption ("Ca\\2+"; "Na+ + K+" is drawn in three parts)
    const char* Weight;   // the molar mass as shown, g/mol
    const char* Conc;     // input: concentration, mg/l
    const char* Molality; // result: molality, mol/kg of solvent
};
// In the order of TSolHimIon.
inline constexpr std::array<TScalingIon, kSolHimIons> kIons = {{
    {"Ca\\2+", "40,08", "ed_39_6_1", "ed_39_6_m1"},
    {"Mg\\2+", "24,31", "ed_39_6_2", "ed_39_6_m2"},
    {"HCO3-", "61,02", "ed_39_6_3", "ed_39_6_m3"},
    {"Cl-", "35,42", "ed_39_6_4", "ed_39_6_m4"},
    {"SO4\\2-", "96,06", "ed_39_6_5", "ed_39_6_m5"},
    {"Na+ + K+", "22,99", "ed_39_6_6", "ed_39_6_m6"},
    {"Ba\\2+", "137,36", "ed_39_6_7", "ed_39_6_m7"},
    {"Sr\\2+", "87,63", "ed_39_6_8", "ed_39_6_m8"},
}};

// The working temperature ranges, °C, in which each calcium sulfate is the one that forms: anhydrite
// above 120, bassanite from 80 to 120, gypsum below 80. Only the field of the form in range is enabled.
inline bool AnhydriteRange(double tw) {
    return tw > 120;
}
inline bool BassaniteRange(double tw) {
    return tw >= 80 && tw <= 120;
}
inline bool GypsumRange(double tw) {
    return tw < 80;
}
} // namespace scaling

class TCarbonatiPage : public TPageModel {
public:
    TCarbonatiPage();

    // The change of any of the fifteen inputs.
    void ed_him6_dChange();
    // Reads the inputs; computes and writes every result once all of them hold numbers.
    void CalcCarbonati();
};

} // namespace zc
