/*
 * Binds a data source and a chart to each other and turns a dataset's rows into the approximation
 * chart's series. A reload of Tzc2SimpleData sums each readable row's value into one data series
 * by X, rebuilds the master X list from every series, extends it by the ExtStep grid toward ExtTo,
 * fits the approximator to the data series and adds the fitted series evaluated at every master X.
 * It then resets and repaints the chart through FinishReload. The dataset's observer starts
 * reloads after posts and cancels, and reloading_ stops a reload from starting another.
 */
#include "charts/ZeltaCharts2DataSrc.h"

#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "data/ZeltaMemoryData.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace zc {

// Clears the chart's pointer back to this source, so the chart is not left holding a destroyed
// source.
Tzc2CustomDataSrc::~Tzc2CustomDataSrc() {
    if (chart_) chart_->source_ = nullptr;
}

void Tzc2CustomDataSrc::SetChart(Tzc2Chart* chart) {
    if (chart_ == chart) return;
    // The old chart is unbound before the new one, and a source already bound to the new chart
    // loses it, so a chart has at most one source and a source at most one chart.
    if (chart_) chart_->source_ = nullptr;
    chart_ = chart;
    if (!chart_) return;
    if (chart_->source_) chart_->source_->chart_ = nullptr;
    chart_->source_ = this;
    chart_->UpdateNavigator();
    // Before the first paint the load is left to the chart's first-paint step, which PlanPaint
    // runs.
    if (!chart_->FirstPaintPending()) Reload();
}

Tzc2DataLine& Tzc2CustomDataSrc::AddLine(const std::string& name, unsigned flags) {
    auto line = std::make_unique<Tzc2DataLine>();
    line->Name = name;
    line->Flags = flags;
    // Options hold their entries through unique_ptr, so this pointer stays valid while options are
    // added, and a series recreated under the same name on a later reload finds the same pen and
    // font.
    line->Option = &Options.FindOrAdd(name);
    lines_.push_back(std::move(line));
    return *lines_.back();
}

Tzc2DataLine* Tzc2CustomDataSrc::FindLine(const std::string& name) const {
    for (const auto& l : lines_)
        if (l->Name == name) return l.get();
    return nullptr;
}

void Tzc2CustomDataSrc::RemoveLine(int i) {
    lines_.erase(lines_.begin() + i);
}

void Tzc2CustomDataSrc::RebuildXLine() {
    // SetValue keeps X ascending and replaces an equal X, so each distinct X appears once with Y
    // 0: series with X {1, 3} and {2, 3} give {1, 2, 3}.
    xLine_.Clear();
    for (const auto& l : lines_)
        for (const auto& v : l->Values()) xLine_.SetValue(v.X, 0);
}

void Tzc2CustomDataSrc::FinishReload() {
    if (!chart_) return;
    chart_->ResetView();
    chart_->Invalidate();
    chart_->UpdateNavigator();
}

Tzc2SimpleData::Tzc2SimpleData() {
    approxer_.ShiftX = true;
}

Tzc2SimpleData::~Tzc2SimpleData() {
    SetDataSource(nullptr);
}

void Tzc2SimpleData::SetDataSource(TZeltaMemoryData* dataSet) {
    if (dataSet_ == dataSet) return;
    if (dataSet_) dataSet_->DetachObserver(observerId_);
    dataSet_ = dataSet;
    observerId_ = 0;
    // The callback captures this; the destructor detaches it through SetDataSource(nullptr).
    if (dataSet_) observerId_ = dataSet_->AttachObserver([this](const TDataChange& c) { OnDataChange(c); });
}

void Tzc2SimpleData::OnDataChange(const TDataChange& change) {
    using K = TDataChange::TKind;
    if (change.Kind == K::Destroying) {
        dataSet_ = nullptr; // the dataset drops its observers itself
        observerId_ = 0;
        return;
    }
    if (change.Kind != K::StateChanged) return;
    // While a record is being edited or inserted, its values are not final; the reload waits for
    // the post or cancel that leaves that state.
    if (change.State == TDataSetState::Edit || change.State == TDataSetState::Insert) return;
    if (reloading_ || !Chart() || Chart()->FirstPaintPending()) return;
    Reload();
}

void Tzc2SimpleData::Reload() {
    if (reloading_) return;
    reloading_ = true;
    messages_.clear();
    try {
        if (Chart() && Chart()->ChartType() == Tzc2ChartType::ctMathApprox) LoadMathApprox();
    } catch (...) {
        reloading_ = false;
        throw;
    }
    reloading_ = false;
}

namespace {

// A cell as a float, as the field's AsFloat reads it; null is not asked for here.
double CellAsFloat(const TFieldValue& v) {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, bool>)
                return x ? 1 : 0;
            else if constexpr (std::is_same_v<T, std::string>)
                return static_cast<double>(StrToFloat(x));
            else
                return static_cast<double>(x);
        },
        v);
}

} // namespace

void Tzc2SimpleData::LoadMathApprox() {
    // An inactive dataset or a missing field returns before ClearLines, so the series of the
    // previous load stay.
    if (!dataSet_ || !dataSet_->Active()) return;
    const TField* fx = dataSet_->FindField(FieldDate);
    const TField* fy = dataSet_->FindField(FieldValue);
    if (!fx || !fy) return;

    ClearLines();
    const std::string dataName = TextByKey("dzsIshodnie_dannie");
    Tzc2DataLine* data = nullptr;
    const int rows = dataSet_->RowCount();
    for (int r = 0; r < rows; ++r) {
        try {
            if (dataSet_->RowIsNull(r, fx->Index()) || dataSet_->RowIsNull(r, fy->Index())) continue;
            const double x = CellAsFloat(dataSet_->RowValue(r, fx->Index()));
            const double y = CellAsFloat(dataSet_->RowValue(r, fy->Index()));
            // The data series is created at the first readable row, so with none readable there
            // are no series and BuildApproximation returns at its LineCount() check.
            if (!data) data = &AddLine(dataName);
            Tzc2DataLineValue* v = data->FindValue(x);
            if (!v) v = &data->SetValue(x, 0);
            // Rows sharing an X add up: X 5 with values 2 and 3 gives the single point (5, 5).
            v->Y += y;
        } catch (const EZeltaError& e) {
            messages_.push_back(e.what());
            if (OnMessage) OnMessage(e.what());
        }
    }
    RebuildXLine();
    AddGridBeyondData();
    BuildApproximation();
    FinishReload();
}

// Extends the master X list only, with Y 0, so the fitted curve is evaluated there while the data
// series is unchanged. Last X 10, ExtStep 2, ExtTo 15 adds 12 and 14, since 16 passes 15; first X
// 3, ExtStep −1, ExtTo 0 adds 2, 1 and 0. The negated comparisons also stop at a NaN.
void Tzc2SimpleData::AddGridBeyondData() {
    const int n = xLine_.Count();
    if (n < 2) return;
    // Each grid X is the end plus a whole number of steps, so the steps do not drift.
    const double last = xLine_.Values().back().X;
    if (ExtStep > 0 && last < ExtTo)
        for (int k = 1; k <= zc2MaxGridPoints; ++k) {
            const double x = last + k * ExtStep;
            if (!(x <= ExtTo)) break;
            xLine_.SetValue(x, 0);
        }
    const double first = xLine_.Values().front().X;
    if (ExtStep < 0 && first > ExtTo)
        for (int k = 1; k <= zc2MaxGridPoints; ++k) {
            const double x = first + k * ExtStep;
            if (!(x >= ExtTo)) break;
            xLine_.SetValue(x, 0);
        }
}

void Tzc2SimpleData::BuildApproximation() {
    // Any approximation series still present is dropped, so Line(0) below is the data series.
    for (int i = 0; i < LineCount(); ++i)
        if (Line(i).Flags & zc2LineApprox) {
            RemoveLine(i);
            break;
        }
    Model = 0;
    lastError_.clear();
    if (LineCount() == 0) return;

    // A fault of the arithmetic (an overflow far beyond the data, say) leaves the chart with the data
    // only and the fault's text in LastError, as a failed fit does.
    std::vector<double> ys;
    try {
        approxer_.Clear();
        approxer_.LastError.clear();
        for (const auto& v : Line(0).Values()) approxer_.AddPoint(v.X, v.Y);
        int best = 0;
        if (!approxer_.FindBestModel(AllowedModels, best)) {
            lastError_ = approxer_.LastError;
            return;
        }
        Model = best;
        // ys gets one entry per master X, grid points included, so ys[i] pairs with
        // xLine_.Values()[i] below; a fault at any point leaves the whole series out.
        for (const auto& v : xLine_.Values())
            ys.push_back(ToDoubleChecked(approxer_.Evaluate(Model, v.X), "Evaluate"));
    } catch (const EMathError& e) {
        lastError_ = e.what();
        return;
    }
    Tzc2DataLine& line = AddLine(TextByKey("dzsApproksimacija"), zc2LineAsLine | zc2LineApprox);
    for (std::size_t i = 0; i < ys.size(); ++i) line.SetValue(xLine_.Values()[i].X, ys[i]);
    // The pen and font colours are set again on every reload, overriding the palette colour the
    // option got when created.
    line.Option->Pen.Color = zc2Red;
    line.Option->Pen.Style = Tzc2PenStyle::Dot;
    line.Option->Font.Color = zc2Red;
}

} // namespace zc
