// Loading a page's table into the in-memory dataset: 10 000 records of six fields (a date, three
// floats, two strings) appended and posted one by one, as the pages load their files.
#include "data/ZeltaMemoryData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 10000;

struct TRow {
    double day, x, y, z;
    std::string well, note;
};

const std::vector<TRow>& Rows() {
    static const std::vector<TRow> rows = [] {
        std::vector<TRow> out;
        std::uint32_t seed = 12345;
        auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        for (int i = 0; i < kRecords; ++i)
            out.push_back({38047.0 + i % 3000, (next() % 100000) / 100.0, (next() % 100000) / 1000.0,
                           (next() % 1000) / 10.0, "well " + std::to_string(next() % 900),
                           "reading " + std::to_string(i) + " of the section"});
        return out;
    }();
    return rows;
}

void Load(benchmark::State& state, bool observed) {
    const std::vector<TRow>& rows = Rows();
    for (auto _ : state) {
        zc::TZeltaMemoryData ds;
        zc::TField& day = ds.AddField("Day", zc::TFieldType::Date);
        zc::TField& x = ds.AddField("X", zc::TFieldType::Float);
        zc::TField& y = ds.AddField("Y", zc::TFieldType::Float);
        zc::TField& z = ds.AddField("Z", zc::TFieldType::Float);
        zc::TField& well = ds.AddField("Well", zc::TFieldType::String, 20);
        zc::TField& note = ds.AddField("Note", zc::TFieldType::String, 40);
        std::int64_t notices = 0;
        if (observed) ds.AttachObserver([&notices](const zc::TDataChange&) { ++notices; });
        ds.Open();
        for (const TRow& r : rows) {
            ds.Append();
            day.SetAsDateTime(r.day);
            x.SetAsFloat(r.x);
            y.SetAsFloat(r.y);
            z.SetAsFloat(r.z);
            well.SetAsString(r.well);
            note.SetAsString(r.note);
            ds.Post();
        }
        benchmark::DoNotOptimize(ds.RecordCount());
        benchmark::DoNotOptimize(notices);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// No control bound, as a page loads its table.
void BM_DatasetLoad10000(benchmark::State& state) {
    Load(state, false);
}
BENCHMARK(BM_DatasetLoad10000)->Unit(benchmark::kMillisecond);

// With a grid's observer told of every field change, insert and scroll.
void BM_DatasetLoad10000Observed(benchmark::State& state) {
    Load(state, true);
}
BENCHMARK(BM_DatasetLoad10000Observed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
