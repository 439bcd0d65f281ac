#pragma once
// The chart control's state apart from painting: type, caption, appearance, the view (zoom and pan)
// with its history, the first-paint flag and the bound data source. The widget owns one, paints from
// it and its data source, and repaints when OnInvalidate fires.
#include "charts/ZeltaCharts2Model.h"

#include <functional>
#include <string>
#include <vector>

namespace zc {

class Tzc2CustomDataSrc;

// Scale 1 shows the whole X range; Offset is the fraction of the zoomed width left of the plot.
struct Tzc2WinInfo {
    double Scale = 1;
    double Offset = 0;
    bool operator==(const Tzc2WinInfo&) const = default;
};

class Tzc2Chart {
public:
    Tzc2Chart();
    ~Tzc2Chart();
    Tzc2Chart(const Tzc2Chart&) = delete;
    Tzc2Chart& operator=(const Tzc2Chart&) = delete;

    Tzc2ChartType ChartType() const { return chartType_; }
    void SetChartType(Tzc2ChartType type);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool EnableParams() const { return enableParams_; }
    void SetEnableParams(bool value);

    Tzc2ChartParams Params; // its changes repaint

    // The view and its history: zooming in pushes, zooming out pops. MouseMode 0 zoom, 1 pan.
    Tzc2WinInfo View;
    std::vector<Tzc2WinInfo> History;
    int MouseMode = 0;
    // Scale 1, Offset 0, history cleared (a reload and "initial size" do this).
    void ResetView();

    // The data source feeding the chart; binding goes both ways (Tzc2CustomDataSrc::SetChart).
    Tzc2CustomDataSrc* DataSource() const { return source_; }

    // Call at the start of every paint: the first one clears the pending flag and reloads the source,
    // so the data are read lazily.
    void BeginPaint();
    bool FirstPaintPending() const { return firstPaintPending_; }

    void Invalidate() const {
        if (OnInvalidate) OnInvalidate();
    }
    void UpdateNavigator() const {
        if (OnNavigatorUpdate) OnNavigatorUpdate();
    }
    std::function<void()> OnInvalidate;      // repaint the control
    std::function<void()> OnNavigatorUpdate; // refresh the button bar

private:
    friend class Tzc2CustomDataSrc;
    Tzc2ChartType chartType_ = Tzc2ChartType::ctNone;
    std::string caption_;
    bool enableParams_ = true;
    bool firstPaintPending_ = true;
    Tzc2CustomDataSrc* source_ = nullptr;
};

} // namespace zc
