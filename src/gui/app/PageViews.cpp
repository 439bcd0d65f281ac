/*
 * Maps each page name to a function that builds its widgets. FindPageView looks the name up in
 * kViews, and the window calls the factory with a context that holds the page's model, the
 * options, the mode and the parent slot.
 */
#include "app/PageViews.h"

#include "calc/CalculatorPage.h"
#include "chem/MolWeightView.h"
#include "chem/PeriodicTablePage.h"
#include "corrosion/CorrosionViews.h"
#include "corrosion/CouponsView.h"
#include "corrosion/HenryView.h"
#include "corrosion/MaxDepthView.h"
#include "math/PolynomView.h"
#include "pipeline/PipelineViews.h"
#include "units/UnitsPage.h"
#include "water/SamplesView.h"
#include "water/ScalingView.h"
#include "water/WaterModelView.h"

#include <utility>

namespace zc {
namespace {

// Factory for views whose constructor takes the page's model and the parent; As casts the model
// with a reference dynamic_cast, which throws std::bad_cast when the model is of another class.
template <typename TView, typename TPage> QWidget* View(const TPageViewContext& c) {
    return new TView(c.As<TPage>(), c.Parent);
}

// clang-format off
const std::pair<std::string_view, TPageViewFactory> kViews[] = {
    {"taCalc", [](const TPageViewContext& c) -> QWidget* { return new TCalculatorPage(c.Mode, c.Parent); }},
    {"TabSheet4", [](const TPageViewContext& c) -> QWidget* {
         return new TUnitsPage(c.As<TMagnitudePage>(), c.Options, c.Parent); }},
    {"tsSubstance", View<TMolWeightView, TMolWeightPage>},
    {"taMendel", [](const TPageViewContext& c) -> QWidget* { return new TPeriodicTablePage(c.Parent); }},
    {"tsPolinom", View<TPolynomView, TPolynomPage>},
    {"TabSheet9", View<TGost9514View, TGost9514Page>},
    {"TabSheet8", View<TDeWaardView, TDeWaardPage>},
    {"TabSheet7", View<THenryView, THenryPage>},
    {"tsMGR", View<TMGRView, TMGRFrame>},
    {"tsCorrView", View<TCorrViewView, TCorrViewPage>},
    {"TabSheet1", View<TWaterModelView, TWaterModelPage>},
    {"tsCarbonati", View<TCarbonatiView, TCarbonatiPage>},
    {"TabSheet6", View<TSolCsvView, TSolCsvPage>},
    {"TabSheet17", View<THeatTransferView, THeatTransferPage>},
    {"TabSheet18", View<TGasHydratesView, TGasHydratesPage>},
    {"TabSheet2", View<TPipeStrengthView, TPipeStrengthPage>},
    {"TabSheet3", View<TBatchPumpingView, TBatchPumpingPage>},
};
// clang-format on

} // namespace

// A linear scan: when a name is listed twice the first entry wins, and an unlisted name gives
// nullptr.
TPageViewFactory FindPageView(std::string_view page) {
    for (const auto& [name, factory] : kViews)
        if (name == page) return factory;
    return nullptr;
}

} // namespace zc
