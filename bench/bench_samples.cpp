// Loading a water sample file of 100 000 samples as the sample table page reads it (the file already
// in memory), and the whole table written out as text afterwards, every sample's indicators computed,
// as zcalc run prints it.
#include "app/BuiltInDictionary.h"
#include "water/SamplesPage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kSamples = 100000;

// A UTF-8 file as a spreadsheet exports it: a header, then a sample a line with decimal commas.
std::string SampleFile() {
    std::string text = "Номер;Промысел;Куст;Скважина;Обв;tраб;tизм;Pраб;Pизм;Плотн;Cl;HCO3;SO4;Ca;Mg;NaK;"
                       "CO2w;CO2g;pHизм;pHраб;Минер;Жестк;I\r\n";
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t range) { return ((seed = seed * 1103515245u + 12345u) >> 8) % range; };
    for (int i = 1; i <= kSamples; ++i) {
        text += std::to_string(i) + ";2;К-" + std::to_string(i % 50) + ";" + std::to_string(100 + i % 977) +
                ";" + std::to_string(10 + next(89)) + "," + std::to_string(next(10)) + ";" +
                std::to_string(20 + next(50)) + ";20;" + std::to_string(1 + next(19)) + "," +
                std::to_string(next(100)) + ";1;" + std::to_string(1000 + next(180)) + ";" +
                std::to_string(1000 + next(89000)) + ";" + std::to_string(50 + next(850)) + ";" +
                std::to_string(next(900)) + ";" + std::to_string(10 + next(2990)) + ";" +
                std::to_string(5 + next(795)) + ";" + std::to_string(500 + next(39500)) + ";" +
                std::to_string(10 + next(290)) + ";0,05;" + std::to_string(6 + next(2)) + "," +
                std::to_string(next(100)) + ";7,1;9000;25;0,2\r\n";
    }
    return text;
}

void BM_LoadSamples(benchmark::State& state) {
    zc::LoadBuiltInDictionary();
    const std::string file = SampleFile();
    for (auto _ : state) {
        zc::TSolCsvPage page;
        page.LoadSamplesBytes(file);
        benchmark::DoNotOptimize(page.Samples().RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_LoadSamples)->Unit(benchmark::kMillisecond);

void BM_LoadAndPrintSamples(benchmark::State& state) {
    zc::LoadBuiltInDictionary();
    const std::string file = SampleFile();
    for (auto _ : state) {
        zc::TSolCsvPage page;
        page.LoadSamplesBytes(file);
        benchmark::DoNotOptimize(page.GridText(zc::samples::kGrid).size());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_LoadAndPrintSamples)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
