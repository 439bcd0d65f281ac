#pragma once
// The data sources of the chart: the series, the master X list and the display options, and the
// simple source that reads the approximation page's points from a dataset and adds the fitted curve
// continued over a requested X grid.
#include "approx/ZeltaMath.h"
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2Model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zc {

class TZeltaMemoryData;
struct TDataChange;

class Tzc2CustomDataSrc {
public:
    Tzc2CustomDataSrc() = default;
    virtual ~Tzc2CustomDataSrc();
    Tzc2CustomDataSrc(const Tzc2CustomDataSrc&) = delete;
    Tzc2CustomDataSrc& operator=(const Tzc2CustomDataSrc&) = delete;

    // Binds both ways (a chart's previous source is unbound), refreshes the button bar and loads at
    // once unless the chart has not been painted yet.
    void SetChart(Tzc2Chart* chart);
    Tzc2Chart* Chart() const { return chart_; }

    // Reads the data again, rebuilds XLine and the derived series, resets the chart's view, repaints
    // and refreshes the button bar.
    virtual void Reload() = 0;

    int LineCount() const { return static_cast<int>(lines_.size()); }
    Tzc2DataLine& Line(int i) const { return *lines_.at(static_cast<std::size_t>(i)); }
    // Appends a series; its option is found or created by name (options survive reloads).
    Tzc2DataLine& AddLine(const std::string& name, unsigned flags = 0);
    Tzc2DataLine* FindLine(const std::string& name) const;
    void RemoveLine(int i);
    void ClearLines() { lines_.clear(); }

    // Every distinct X of all series once, ascending (plus the grid beyond the data).
    const Tzc2DataLine& XLine() const { return xLine_; }
    void RebuildXLine();

    Tzc2DataLineOptions Options;
    // The line of the production standard drawn over the bar chart types.
    Tzc2Pen StdPen;

protected:
    Tzc2DataLine xLine_;
    // After a reload: the view back to the whole range, repaint, button bar.
    void FinishReload();

private:
    friend class Tzc2Chart;
    Tzc2Chart* chart_ = nullptr;
    std::vector<std::unique_ptr<Tzc2DataLine>> lines_;
};

// More grid points than this beyond the data are not added: an ExtTo far from the data with a small
// step would otherwise allocate, evaluate and draw millions of points nobody can see.
constexpr int zc2MaxGridPoints = 10000;

class Tzc2SimpleData : public Tzc2CustomDataSrc {
public:
    Tzc2SimpleData();
    ~Tzc2SimpleData() override;

    // The dataset read by a reload. The source follows it: when it becomes active, and after every
    // post or cancel (any change to a state that is neither editing nor inserting), it reloads, unless
    // a reload of its own is running or the chart has not been painted yet.
    void SetDataSource(TZeltaMemoryData* dataSet);
    TZeltaMemoryData* DataSource() const { return dataSet_; }

    std::string FieldName, FieldDate, FieldValue, FieldValue2, FieldOther;
    std::string SecondDataField, ClearFieldDate, ClearFieldValue;
    bool KKSManual = true;

    unsigned AllowedModels = (1u << 2) | (1u << 4) | (1u << 6); // bit m admits family m
    int Model = 0;                                              // family of the last fit, 0: none
    double ExtStep = 0, ExtTo = 0;                              // grid continuing the approximation
    double Threshold = 0, ForecastX = 0;                        // ctHistData only

    // Why the last reload has no approximation series: the approximator's reason when no family
    // could be fitted, or the text of an arithmetic fault met while fitting or evaluating (the series
    // is then left out rather than drawn in part). Empty after a reload that drew it.
    const std::string& LastError() const { return lastError_; }
    const TzmApproxer& Approxer() const { return approxer_; }

    // A record that could not be read is skipped; its message goes here (the widget shows it).
    std::function<void(const std::string& message)> OnMessage;
    // The messages of the last reload, in order.
    const std::vector<std::string>& Messages() const { return messages_; }

    void Reload() override;

private:
    void LoadMathApprox();
    void AddGridBeyondData();
    void BuildApproximation();
    void OnDataChange(const TDataChange& change);

    TZeltaMemoryData* dataSet_ = nullptr;
    int observerId_ = 0;
    bool reloading_ = false;
    TzmApproxer approxer_;
    std::string lastError_;
    std::vector<std::string> messages_;
};

} // namespace zc
