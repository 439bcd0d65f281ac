// Writing a sample table as a spreadsheet file: 10 000 rows of 27 columns under a two-line header,
// as the sample table page saves it. "Mixed" holds numbers and texts, "Texts" only texts (the page
// writes every cell's display text).
#include "common/Text1251.h"
#include "export/uXLS.h"
#include "water/SamplesPage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 27;

std::string TempFile() {
    static const std::string dir = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "zc_bench_xls_XXXXXX").string();
        if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        return templ;
    }();
    return dir + "/table.xls";
}

void Fill(zc::TXlsBook& book, bool texts) {
    zc::TXlsSheet& sheet = book.AddSheet("1");
    sheet.SetRowHeight(0, 750);
    zc::TXlsFont font;
    font.Name = "Arial";
    font.Size = 8;
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < 2; ++r) {
            zc::TXlsCell& cell = sheet.Cells(r, c);
            cell.Font = font;
            cell.Format.HorzAlign = 2;
            cell.Format.BorderLeft = cell.Format.BorderRight = cell.Format.BorderTop =
                cell.Format.BorderBottom = 1;
        }
        sheet.SetColWidth(c, 45 * 8 * 7);
        sheet.Cells(0, c).SetText(zc::Ru("Показатель ") + std::to_string(c));
        sheet.AddMerge(0, c, 1, c);
    }
    std::uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int k = 1; k <= kRows; ++k) {
        for (int c = 0; c < kCols; ++c) {
            zc::TXlsCell& cell = sheet.Cells(k + 1, c);
            cell.Font = font;
            cell.Format.HorzAlign = c == 2 || c == 3 ? 1 : 3;
            if (c == 2 || c == 3) {
                cell.SetText(zc::Ru("Скв. ") + std::to_string(next() % 500));
            } else if (texts) {
                cell.SetText(std::to_string(next() % 100000 / 100) + "." + std::to_string(next() % 100));
            } else if (c < 2) {
                cell.SetInteger(static_cast<std::int32_t>(next() % 1000));
            } else {
                cell.SetFloat((next() % 1000000) / 1000.0);
            }
        }
    }
}

// Saving a filled workbook: the workbook stream, the compound document and the file flushed to disk.
void Save(benchmark::State& state, bool texts) {
    const std::string path = TempFile();
    zc::TXlsBook book;
    Fill(book, texts);
    for (auto _ : state) book.SaveToFile(path);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_XlsSaveTableMixed(benchmark::State& state) {
    Save(state, false);
}
BENCHMARK(BM_XlsSaveTableMixed)->Unit(benchmark::kMillisecond);

void BM_XlsSaveTableTexts(benchmark::State& state) {
    Save(state, true);
}
BENCHMARK(BM_XlsSaveTableTexts)->Unit(benchmark::kMillisecond);

// The whole save action of a page: the workbook filled cell by cell, then saved.
void BM_XlsFillAndSaveTableMixed(benchmark::State& state) {
    const std::string path = TempFile();
    for (auto _ : state) {
        zc::TXlsBook book;
        Fill(book, false);
        book.SaveToFile(path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
}
BENCHMARK(BM_XlsFillAndSaveTableMixed)->Unit(benchmark::kMillisecond);

void BM_XlsStreamOnly(benchmark::State& state) {
    zc::TXlsBook book;
    Fill(book, false);
    for (auto _ : state) benchmark::DoNotOptimize(book.WorkbookStream());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
}
BENCHMARK(BM_XlsStreamOnly)->Unit(benchmark::kMillisecond);

// The sample page's own save: 10 000 samples loaded from a file, each cell's shown text (the four
// indicators computed for every sample as the grid shows them) written to the workbook, then saved.
void BM_SampleTableSave(benchmark::State& state) {
    std::string file = "header\n";
    std::uint32_t seed = 777;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int k = 1; k <= kRows; ++k)
        file += std::to_string(k) + ";2;К-" + std::to_string(next() % 40) + ";" +
                std::to_string(next() % 900) + ";50;40;20;5;1;1010;5000;300;100;" +
                std::to_string(100 + next() % 700) + ";50;3000;100;0,05;7;" + (k % 3 ? "6.5" : "") +
                ";9000;25;0.2\n";
    zc::TSolCsvPage page;
    page.LoadSamplesBytes(file);
    const std::string path = TempFile();
    for (auto _ : state) page.SaveSamples(path);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SampleTableSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
