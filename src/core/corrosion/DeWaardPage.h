#pragma once
// The corrosion tab "Расчет скорости  коррозии по де-Ваарду-Мильямсу (с учетом потока)": the carbon
// dioxide corrosion rate of steel in a water-wet pipeline by the de Waard–Milliams model with a flow
// (mass-transfer) term. Recomputed on every change of an input.
#include "app/PageModel.h"

#include <string>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace dewaard {
inline constexpr char kPressure[] = "ed_him6_Prab";
inline constexpr char kTemperature[] = "ed_him6_t";
inline constexpr char kMoleFraction[] = "ed_him6_MD";
inline constexpr char kVelocity[] = "ed_him6_U";
inline constexpr char kDiameter[] = "ed_him6_d";
inline constexpr char kCorrosionRate[] = "ed_him6_res1";    // result
inline constexpr char kMaxRate[] = "ed_him6_res2";          // result
inline constexpr char kMassTransferRate[] = "ed_him6_res3"; // result
inline constexpr char kReactionRate[] = "ed_him6_res4";     // result
inline constexpr char kHenry[] = "ed_him6_res5";            // result
inline constexpr char kAcid[] = "ed_him6_res6";             // result
inline constexpr char kError[] = "lbWaardError";            // status
} // namespace dewaard

// One computation: the inputs, then everything computed from them, each kept as a double.
struct TVaardMilStruct {
    double P = 0; // working pressure, atm
    double t = 0; // temperature, °C
    double y = 0; // mole fraction of CO2 in the gas
    double d = 0; // inner pipe diameter, m
    double U = 0; // liquid flow velocity, m/s

    double T = 0;         // absolute temperature, K
    double Viscosity = 0; // kinematic viscosity of water
    double Diffusion = 0; // diffusion coefficient of CO2 in water
    double PartialP = 0;  // CO2 partial pressure, atm
    double Fugacity = 0;  // fugacity coefficient
    double FugacityP = 0; // CO2 fugacity, atm
    double Vreact = 0;    // rate of the corrosion reaction at the metal surface, mm/year
    double MassFlux = 0;  // mass-transfer flux k·C, before it becomes a rate
    double Vmass = 0;     // mass-transfer rate, mm/year
    double Vcorr = 0;     // corrosion rate, mm/year
    double VcorrMax = 0;  // theoretical maximum rate in water without the flow term, mm/year
    double C = 0;         // carbonic acid in the water, mol/l
    double H = 0;         // Henry's constant of CO2, mol/(l·atm)
};

// Fills the computed fields from the inputs. Returns the message of the first input that is not
// acceptable (nothing computed then): P > 0, 0 ≤ y ≤ 1, U > 0, d > 0 in this order; or an empty text.
// Floating-point faults (a temperature of −105 °C or −273.15 °C) throw EMathError.
std::string CalcVaardMil(TVaardMilStruct& r);

class TDeWaardPage : public TPageModel {
public:
    TDeWaardPage();

    // The change of any of the five inputs.
    void ed_him6_dChange();
    void him6_Calculate();
};

} // namespace zc
