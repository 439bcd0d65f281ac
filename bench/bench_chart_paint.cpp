// One repaint of the approximation chart at 1920 x 1080: 100 measured points and the fitted model
// continued beyond them, planned by the chart's core and painted into an offscreen image.
#include "app/BuiltInDictionary.h"
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2DataSrc.h"
#include "charts/ZeltaCharts2View.h"
#include "data/ZeltaMemoryData.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_ChartRepaint100(benchmark::State& state) {
    zc::TZeltaMemoryData data;
    data.AddField("Date", zc::TFieldType::Float);
    data.AddField("Value", zc::TFieldType::Float);
    data.Open();
    for (int i = 1; i <= 100; ++i) {
        data.Append();
        data.FieldByName("Date").SetAsFloat(i);
        data.FieldByName("Value").SetAsFloat(3.0 + 1.5 / i + 0.01 * std::sin(i));
        data.Post();
    }
    zc::Tzc2Chart chart;
    chart.SetChartType(zc::Tzc2ChartType::ctMathApprox);
    chart.Params.SetGridHVisible(true);
    chart.Params.SetGridVVisible(true);
    chart.Params.SetValuesPrecision(2);
    zc::Tzc2SimpleData source;
    source.FieldDate = "Date";
    source.FieldValue = "Value";
    source.SetDataSource(&data);
    source.SetChart(&chart);
    source.AllowedModels = 1u << 3;
    source.ExtStep = 1;
    source.ExtTo = 150;
    zc::TZtCharts2 widget(chart);
    widget.resize(1920, 1080);
    widget.Picture(); // the first paint loads the data
    for (auto _ : state) {
        QImage picture = widget.Picture();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ChartRepaint100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zc::LoadBuiltInDictionary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
