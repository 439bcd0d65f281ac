#pragma once
// The salts tab "Сравнительный расчет": a table of water samples loaded from a ";"-separated text file,
// each row with four scaling indicators computed beside its data (the carbonate stability index and
// three calcite saturation indices by Oddo–Tomson), edited in place and saved as a spreadsheet.
#include "app/PageModel.h"
#include "data/ZeltaMemoryData.h"

#include <string>
#include <string_view>
#include <vector>

namespace zc {

namespace samples {
inline constexpr char kGrid[] = "DBGridEh1";
inline constexpr char kOpen[] = "btnCsvOpen";
inline constexpr char kSave[] = "btnCsvSave";
inline constexpr char kTitle[] = "lbCarbonates"; // "Расчет выпадения карбонатов:"
inline constexpr int kFields = 27;
// The computed fields: the stability index and the three saturation indices.
inline constexpr int kFirstComputed = 23;
// A grid column's width in pixels at 100 %, from the field's width in characters.
inline constexpr int kGridCharPixels = 6;
inline constexpr int kGridCellPadding = 8;

// The largest sample file read, and the most samples in it.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
inline constexpr int kMaxFileSamples = 200000;
} // namespace samples

// One line of a sample file as cells: ";" separates them outside double quotes; a double quote opens or
// closes a quoted stretch (the quotes are not part of the cell), two inside one stand for one.
std::vector<std::string> SplitSampleLine(std::string_view line);

// The grid's title of a field (code page 1251): its display label, the three saturation indices under the
// common title "Методика Оддо Томсона". "upper|own" is a title of two levels.
std::string SampleGridTitle(int field);

class TSolCsvPage : public TPageModel {
public:
    TSolCsvPage();

    // The sample file: UTF-8, the first line a header, then a sample a line. The whole file is read
    // before the table changes; a cell that does not fit its field is named and changes nothing.
    void LoadSamples(const std::string& path);
    void LoadSamplesBytes(std::string_view bytes);

    // The table as a spreadsheet file (Excel 97-2003): the titles in two rows, the ion columns under one
    // merged title, every cell the field's shown text in Arial 8.
    void SaveSamples(const std::string& path);

    TZeltaMemoryData& Samples() { return sol_csv_; }

private:
    void sol_csvCalcFields(TZeltaMemoryData& data);

    TZeltaMemoryData sol_csv_;
    // Set while a file's samples are appended: their indicators are computed when a row is read, not
    // for every half-filled record on its way into the table.
    bool loading_ = false;
};

} // namespace zc
