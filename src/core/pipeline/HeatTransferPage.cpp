/*
 * Back-calculates a pipe section's heat transfer coefficient from how the flow cools, and shows
 * the mixture's heat capacity beside it. Each of the nine inputs calls fis_3_1Change, which runs
 * fis_3_Calculate. It checks the entries, computes the heat capacity with MixHeatCapacity and
 * passes that same double into HeatTransferCoefficient, so the coefficient uses the value the page
 * shows. A non-number or a fault puts the error text into the coefficient field only.
 */
#include "pipeline/HeatTransferPage.h"

#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"

#include <numbers>

namespace zc {

double MixHeatCapacity(double waterCut, double oilHeatCapacity) {
    // Converts the water cut in % to a fraction. At 50 % with an oil heat capacity of 2000, the
    // result is 0.5·4200 + 0.5·2000 = 3100 J/(kg·K).
    const long double share = 0.01L * waterCut;
    // Kept as a double, as the page shows it and the coefficient takes it.
    return ToDoubleChecked(
        share * kWaterHeatCapacity + (1 - share) * static_cast<long double>(oilHeatCapacity), "c");
}

std::optional<double> HeatTransferCoefficient(double startTemp, double endTemp, double groundTemp,
                                              double length, double diameter, double flow, double density,
                                              double heatCapacity) {
    const long double span = static_cast<long double>(startTemp) - groundTemp;
    const long double surface = std::numbers::pi_v<long double> * length * diameter;
    if (span == 0 || surface == 0) return std::nullopt;
    const long double ratio = CheckedDiv(static_cast<long double>(endTemp) - groundTemp, span, "/");
    // k = −c·Q·ρ·ln((t − tгр)/(tо − tгр))/(π·L·D). With tо 60, t 40 and tгр 10, the ratio is 30/50
    // = 0.6 and ln 0.6 ≈ −0.511, so a flow cooling toward the ground gives a positive k.
    const long double k = CheckedLn(ratio, "ln") *
                          CheckedDiv(-static_cast<long double>(heatCapacity) * flow * density, surface, "/");
    return ToDoubleChecked(k, "K");
}

THeatTransferPage::THeatTransferPage() {
    using namespace heat;
    const TPageHandler change = [this] { fis_3_1Change(); };
    AddInput(kStartTemp, "Температура среды в начале объекта", "tо", "\\0C", change);
    AddInput(kEndTemp, "Температура потока в конце объекта", "t", "\\0C", change);
    AddInput(kGroundTemp, "Температура грунта", "tгр", "\\0C", change);
    AddInput(kLength, "Длина трубы", "L:", "м", change);
    AddInput(kDiameter, "Внутренний диаметр", "Dвн", "м", change);
    AddInput(kFlow, "Расход рабочей смеси", "Qсмеси", "м#u3#/сек", change);
    AddInput(kDensity, "Плотность эмульсии", "Pэм", "кг/м#u3#", change);
    AddInput(kWaterCut, "Обводненность смеси", "Vсмеси", "%", change).Range = Between(0, 100);
    AddInput(kOilHeatCapacity, "Теплоемкость нефти", "Cнефти", "Дж/кг·град", change);
    // Runs before the results and the status are added, so only the nine inputs get the key
    // filter.
    for (const TPageComponent& c : Components()) Get(c.Name).Typing = ed_39_1KeyPress;
    // The options keep fis_3_1 to fis_3_11, the two results among them.
    AddResult(kMixHeatCapacity, "Теплоемкость смеси", "Cсмеси", "Дж/кг·град").Persistent = true;
    AddResult(kCoefficient, "Коэффициент теплопередачи", "Kтепл", "Вт/м#u2#·град").Persistent = true;
    AddStatus(kStatus).ErrorFont = true;
}

void THeatTransferPage::fis_3_1Change() {
    fis_3_Calculate();
}

void THeatTransferPage::fis_3_Calculate() {
    using namespace heat;
    const std::string error = TextByKey("dzcalc121");
    const std::initializer_list<std::string_view> inputs = {
        kEndTemp, kGroundTemp, kStartTemp, kDiameter, kFlow, kDensity, kLength, kWaterCut, kOilHeatCapacity};
    const bool numbers = CheckEdits(inputs);
    // The range message is written whether or not the entries are numbers. On a non-number the
    // heat capacity keeps its last value.
    SetText(kStatus, RangeError(inputs));
    if (!numbers) {
        SetText(kCoefficient, error);
        return;
    }
    try {
        const double heatCapacity =
            MixHeatCapacity(EditNumber(Text(kWaterCut)), EditNumber(Text(kOilHeatCapacity)));
        SetText(kMixHeatCapacity, FmtFixed4(heatCapacity));
        const std::optional<double> k = HeatTransferCoefficient(
            EditNumber(Text(kStartTemp)), EditNumber(Text(kEndTemp)), EditNumber(Text(kGroundTemp)),
            EditNumber(Text(kLength)), EditNumber(Text(kDiameter)), EditNumber(Text(kFlow)),
            EditNumber(Text(kDensity)), heatCapacity);
        // No answer (equal start and ground temperatures, or zero surface) shows the same text as
        // a fault.
        SetText(kCoefficient, k ? FmtFixed4(*k) : error);
    } catch (const EZeltaError&) {
        SetText(kCoefficient, error);
    }
}

} // namespace zc
