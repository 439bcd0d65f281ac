#pragma once
// The pipeline tab "Расчеты коэффициента теплопередачи": the overall heat transfer coefficient of a
// buried section back-calculated from the measured cooling of the oil-water mixture flowing through it,
// and the mixture's heat capacity. Recomputed on every change of an input.
#include "app/PageModel.h"

namespace zc {

class THeatTransferPage : public TPageModel {
public:
    THeatTransferPage();

    // The change of any of the nine inputs.
    void fis_3_1Change();
    void fis_3_Calculate();

    // Specific heat of water, J/(kg·K).
    static constexpr double kWaterHeatCapacity = 4200;
};

} // namespace zc
