#pragma once
// The pipeline tab "Расчеты коэффициента теплопередачи": the overall heat transfer coefficient of a
// buried section back-calculated from the measured cooling of the oil-water mixture flowing through it,
// and the mixture's heat capacity. Recomputed on every change of an input.
#include "app/PageModel.h"

#include <optional>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace heat {
inline constexpr char kStartTemp[] = "fis_3_3";
inline constexpr char kEndTemp[] = "fis_3_1";
inline constexpr char kGroundTemp[] = "fis_3_2";
inline constexpr char kLength[] = "fis_3_8";
inline constexpr char kDiameter[] = "fis_3_4";
inline constexpr char kFlow[] = "fis_3_5";
inline constexpr char kDensity[] = "fis_3_6";
inline constexpr char kWaterCut[] = "fis_3_10";
inline constexpr char kOilHeatCapacity[] = "fis_3_11";
inline constexpr char kMixHeatCapacity[] = "fis_3_7"; // result
inline constexpr char kCoefficient[] = "fis_3_9";     // result
inline constexpr char kStatus[] = "lbFis3_Status";    // an entry out of its range
} // namespace heat

// Specific heat of water, J/(kg·K).
inline constexpr double kWaterHeatCapacity = 4200;

// The mixture's heat capacity, J/(kg·K), from the water cut in % and the oil's heat capacity in J/(kg·K).
// Throws EMathError when it overflows.
double MixHeatCapacity(double waterCut, double oilHeatCapacity);
// The heat transfer coefficient, W/(m²·K), of a pipe `length` m long with the inner diameter `diameter`
// m, carrying `flow` m³/s of a mixture of `density` kg/m³ and heat capacity `heatCapacity` J/(kg·K) that
// cools from `startTemp` to `endTemp` °C in ground at `groundTemp` °C. Nothing when the ground is as
// warm as the start or the pipe has no surface; EMathError on a floating-point fault (the flow warming
// past the ground, say). A negative coefficient is returned as computed.
std::optional<double> HeatTransferCoefficient(double startTemp, double endTemp, double groundTemp,
                                              double length, double diameter, double flow, double density,
                                              double heatCapacity);

class THeatTransferPage : public TPageModel {
public:
    THeatTransferPage();

    // The change of any of the nine inputs.
    void fis_3_1Change();
    void fis_3_Calculate();
};

} // namespace zc
