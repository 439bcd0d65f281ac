// Choosing the best approximation: all six families fitted to 100 measured-looking points.
#include "approx/ZeltaMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

void BM_FindBest100(benchmark::State& state) {
    zc::TzmApproxer source;
    std::uint32_t seed = 7;
    // A linear congruential step whose top 16 bits, divided by 65536, give a value in [0, 1). Each
    // y is therefore 3·e^(0.3x) scaled by 0.95 to 1.05.
    auto noise = [&] { return static_cast<long double>((seed = seed * 1103515245u + 12345u) >> 16) / 65536; };
    for (int i = 0; i < 100; ++i) {
        const long double x = 0.5L + i * 0.1L;
        source.AddPoint(x, 3 * std::exp(0.3L * x) * (0.95L + 0.1L * noise()));
    }
    for (auto _ : state) {
        // Every iteration fits a fresh copy of the same 100 points, so the copy's cost is timed as
        // well.
        zc::TzmApproxer a = source;
        int best = 0;
        benchmark::DoNotOptimize(a.FindBest(best));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_FindBest100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
