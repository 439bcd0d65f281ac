#pragma once
// The pipeline tab "Расчет выпадения воды и гидратов в газопроводе": the equilibrium water content of
// natural gas, the hydrate formation temperature and the inhibitor concentrations that prevent
// hydrates at the working temperature. The density and the relative density are two views of one
// value: typing either rewrites the other. Recomputed on every change of an input.
#include "app/PageModel.h"

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace hydrates {
inline constexpr char kPressure[] = "edGaz1_P";
inline constexpr char kTemperature[] = "edGaz1_T";
inline constexpr char kSalt[] = "edGaz1_CS";
inline constexpr char kDensity[] = "edGaz1_Ro";
inline constexpr char kRelDensity[] = "edGaz1_dRo";
inline constexpr char kWaterContent[] = "edGaz1_res1";   // result
inline constexpr char kHydrateTemp[] = "edGaz1_res2";    // result
inline constexpr char kMethanol[] = "edGaz1_res_met";    // result
inline constexpr char kEthyleneGlycol[] = "edGaz1_k7";   // result
inline constexpr char kDiethyleneGlycol[] = "edGaz1_k8"; // result
inline constexpr char kStatus[] = "lbGaz1_status";       // status
} // namespace hydrates

class TGasHydratesPage : public TPageModel {
public:
    TGasHydratesPage();

    // The change of the pressure, the temperature or the salt content.
    void edGaz1_PrabChange();
    // The density typed: the relative density follows, then the page is recomputed.
    void edGaz1_RoChange();
    // The relative density typed: the density follows, then the page is recomputed.
    void edGaz1_dRoChange();
    // Entering a density edit tints the other one as the derived value; leaving it clears the tint.
    void edGaz1_dRoEnter(std::string_view sender);
    void edGaz1_dRoExit(std::string_view sender);
    void Gaz1_Calculate();

private:
    // One density edit rewrites the other: their change handlers must not answer each other.
    bool densityUpdate_ = false;
};

} // namespace zc
