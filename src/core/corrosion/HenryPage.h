#pragma once
// The corrosion tab "Пересчеты концентраций агрессивных газов по закону Генри": the concentrations of
// hydrogen sulfide, carbon dioxide and oxygen in a gas at working pressure and in the water under it,
// converted either way by Henry's law. Recomputed on every change of an input and of the direction.
#include "app/PageModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace henry {
inline constexpr char kDirection[] = "rgHim_5"; // 0: gas to water, 1: water to gas
inline constexpr char kPressure[] = "edHim_5_Prab";
inline constexpr char kTemperature[] = "edHim_5_Tmal";
inline constexpr char kConcCaption[] = "Label_C";      // before the concentration entries
inline constexpr char kResultCaption[] = "Label_C2";   // before the results
inline constexpr char kConcUnit[] = "ul_him5_1";       // unit of the concentration entries
inline constexpr char kResultUnit[] = "ul_him5_2";     // unit of the results
inline constexpr char kSidePanel[] = "him5_res_panel"; // mole fractions and partial pressures, direction 1
inline constexpr char kStatus[] = "lbHim_5_Status";
} // namespace henry

// One gas of the page, with the components of its column.
struct THenryGas {
    const char* Formula; // as the formula label shows it
    double M;            // molar mass, g/mol
    // H = 10·exp(A + B/T + C·ln T + D·T), T in K.
    double A, B, C, D;
    const char* Conc;          // concentration entry: in the gas (direction 0) or in water (direction 1)
    const char* Fraction;      // mole fraction of the gas in the gas phase
    const char* Result;        // concentration in water (direction 0) or in the gas (direction 1)
    const char* Henry;         // Henry constant
    const char* PanelFraction; // side panel: mole fraction in the gas
    const char* PanelPressure; // side panel: partial pressure, atm
};
// H2S, CO2, O2: the order of the page's columns.
extern const THenryGas kHenryGases[3];

// Moles of gas in a cubic metre of the gas mixture, moles of water in a litre.
inline constexpr double kGasMolesPerM3 = 45;
inline constexpr double kWaterMolesPerLitre = 55.5;

// Every function below computes in double precision in the order its formula is written, and throws
// EMathError (through the checked-math layer) on a floating-point fault instead of returning an
// infinity or NaN.

// Henry constant of the gas at `t` °C, atm per unit mole fraction in water. t = −273.15 divides by zero.
double HenryConstant(const THenryGas& gas, double t);
// Mole fraction in the gas from the concentration `c` g/m³ in the gas: C / 45 / M.
double FractionOfGasConc(double c, double m);
// The same as the computation takes it when no mole fraction is given: C / M / 45.
double GasFractionFromConc(double c, double m);
// Concentration in the gas, g/m³, of the mole fraction `y`: y · 45 · M.
double GasConcOfFraction(double y, double m);
// Concentration in water, mg/l, under the gas at `p` atm with the mole fraction `y`:
// (p · y) / H · 55.5 · M · 1000.
double WaterConcOfFraction(double p, double y, double h, double m);
// Mole fraction in the gas over water holding `c` mg/l at `p` atm: C / M · H / 55.5 / P / 1000.
double FractionOfWaterConc(double c, double m, double h, double p);
// Concentration in water, mg/l, over which the gas has the mole fraction `y` at `p` atm:
// y · M / H · 55.5 · P · 1000.
double WaterConcFromFraction(double y, double m, double h, double p);
// Partial pressure, atm, of the gas over water holding `c` g/l: C / M · H / 55.5.
double PartialPressureOfWaterConc(double c, double m, double h);

// A mole fraction as the page writes it into its entry: 6 significant digits in the general form, so a
// fraction at ppm level keeps its digits ("0.000283235", "2.5E-6").
std::string FractionText(double y);

class THenryPage : public TPageModel {
public:
    THenryPage();

    int Direction() const { return ItemIndex(henry::kDirection); }

    // The direction chosen: captions and units follow it, then everything is recomputed.
    void rgHim_5Click();
    // The change of P, t or a gas entry; `sender` is the changed entry, empty for none.
    void ed_h2s_CChange(std::string_view sender);
    // The computation started by the change of `sender` (empty for none).
    void btnHim_5_CalcClick(std::string_view sender);

private:
    void ShowDirection();
};

} // namespace zc
