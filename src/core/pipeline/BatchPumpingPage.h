#pragma once
// The pipeline tab "Последовательная перекачка нефтепродуктов": the volume of the mixing zone that forms
// when two petroleum products are pumped one after the other through one pipeline. Recomputed on every
// change of an input.
#include "app/PageModel.h"

#include <string>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace batch {
inline constexpr char kLength[] = "edSerTr_L";
inline constexpr char kDiameter[] = "edSerTr_D";
inline constexpr char kFlow[] = "edSerTr_Q";
inline constexpr char kViscosity1[] = "edSerTr_v1";
inline constexpr char kViscosity2[] = "edSerTr_v2";
inline constexpr char kCb[] = "edSerTr_Cb";
inline constexpr char kCa[] = "edSerTr_Ca";
inline constexpr char kVolume[] = "edSerTr_Vcm"; // result
inline constexpr char kError[] = "lbSerTrError"; // status
} // namespace batch

// The admissible limiting concentrations with their arguments z, in the order of the table.
struct TMixConcentration {
    double C;
    double Z;
};
extern const TMixConcentration kMixConcentrations[35];

struct TMixVolumeResult {
    double Volume = 0;    // m3
    std::string Offender; // "Cb", "Ca" or empty: the input whose value is not admissible
    std::string Message;  // empty on success
};

// L in m, D in mm, Q in m3/day, the kinematic viscosities in cSt, the concentrations Cb and Ca.
// Floating-point faults throw EMathError.
TMixVolumeResult CalcMixVolume(double length, double diameter, double flow, double viscosity1,
                               double viscosity2, double cb, double ca);
// "\r\nВозможные значения" and the admissible concentrations, three lines of them.
std::string AdmissibleConcentrationsText();

class TBatchPumpingPage : public TPageModel {
public:
    TBatchPumpingPage();

    // The change of any of the seven inputs.
    void edSerTr_LChange();
    void SerTr_Calculate();
    void ApplyOptions(const TZeltaCalcOptions& options) override;

private:
    void ShowError(const std::string& message);
};

} // namespace zc
