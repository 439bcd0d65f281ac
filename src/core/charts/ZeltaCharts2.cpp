/*
 * Implements the chart's setters, which repaint the control or refresh the button bar, and the
 * view reset. It also reloads the bound source lazily, on the first paint only.
 */
#include "charts/ZeltaCharts2.h"

#include "charts/ZeltaCharts2DataSrc.h"

namespace zc {

Tzc2Chart::Tzc2Chart() {
    Params.OnChange = [this] { Invalidate(); };
}

Tzc2Chart::~Tzc2Chart() {
    // Clears the source's back pointer, so the source no longer refers to this chart once it is
    // destroyed.
    if (source_) source_->chart_ = nullptr;
}

void Tzc2Chart::SetChartType(Tzc2ChartType type) {
    chartType_ = type;
    UpdateNavigator();
    Invalidate();
}

void Tzc2Chart::SetCaption(const std::string& caption) {
    caption_ = caption;
    Invalidate();
}

void Tzc2Chart::SetEnableParams(bool value) {
    enableParams_ = value;
    UpdateNavigator();
}

void Tzc2Chart::ResetView() {
    View = Tzc2WinInfo{};
    History.clear();
}

void Tzc2Chart::BeginPaint() {
    if (!firstPaintPending_) return;
    firstPaintPending_ = false;
    if (source_) source_->Reload();
}

} // namespace zc
