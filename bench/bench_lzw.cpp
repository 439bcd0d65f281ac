// LZW throughput: packing and unpacking 10 MB of text, whole-buffer and streamed.
#include "data/uLZW.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

namespace {

// Deterministic text of Russian-like and Latin words, lines of about 70 characters.
const std::string& Text() {
    // Built once on the first call and kept, so the generation never falls inside a timed loop.
    static const std::string text = [] {
        static const char* syllables[] = {"ра", "то", "ни", "ка", "ло", "ве", "ст", "ну",
                                          "ди", "ма", "pe", "ri", "co", "ta", "ne", "mo",
                                          "ли", "зо", "ко", "да", "ре", "ой", "ая", "ов"};
        std::string out;
        std::uint32_t seed = 12345;
        // A fixed seed makes the text identical on every run, and the results comparable between
        // runs.
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        std::size_t lineLen = 0;
        // The check runs only after a whole word, so the text ends slightly past 10 MiB.
        while (out.size() < 10u * 1024 * 1024) {
            // Each word has one to four syllables, drawn from the higher bits of the state.
            const int n = 1 + static_cast<int>((next() >> 16) % 4);
            for (int i = 0; i < n; ++i)
                out += syllables[(next() >> 16) % (sizeof syllables / sizeof *syllables)];
            // The line length is estimated at three per syllable, not counted in bytes. With n = 4
            // the estimate grows by 12, and the line breaks once it passes 70.
            lineLen += static_cast<std::size_t>(n) * 3;
            if (lineLen > 70) {
                out += '\n';
                lineLen = 0;
            } else {
                out += ' ';
            }
        }
        return out;
    }();
    return text;
}

void BM_LzwPack(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) benchmark::DoNotOptimize(zc::PackResource(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LzwPack)->Unit(benchmark::kMillisecond);

void BM_LzwUnpack(benchmark::State& state) {
    // Packed once in setup, so only the unpacking is timed.
    const std::string stored = zc::PackResource(Text());
    const auto span =
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(stored.data()), stored.size());
    for (auto _ : state) benchmark::DoNotOptimize(zc::UnpackResourceRaw(span));
    // Throughput counts the unpacked text's size, so pack and unpack figures share one scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Text().size()));
}
BENCHMARK(BM_LzwUnpack)->Unit(benchmark::kMillisecond);

void BM_LzwUnpackStreamed(benchmark::State& state) {
    const std::string stored = zc::PackResource(Text());
    const auto span =
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(stored.data()), stored.size());
    for (auto _ : state) {
        std::size_t total = 0;
        // The callback only adds up chunk sizes, so no output string is built inside the timing.
        zc::UnpackResourceTo(span, [&](const unsigned char*, std::size_t n) { total += n; });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Text().size()));
}
BENCHMARK(BM_LzwUnpackStreamed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
