#include "water/SamplesPage.h"

#include "common/Errors.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/TableText.h"
#include "common/Text1251.h"
#include "export/uXLS.h"
#include "water/SolHim.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

namespace zc {
namespace {

using namespace samples;

// What a field may hold where a value outside has no meaning.
enum class TSampleRange {
    Any,
    NonNegative, // pressures, concentrations and contents, the ionic strength
    Percent,     // the water cut
    Fraction     // the mole fraction of CO2 in the gas
};

struct TSampleField {
    const char* Name;
    TFieldType Type;
    const char* Label;
    int Width;
    TSampleRange Range = TSampleRange::Any;
};

constexpr TSampleField kSampleFields[kFields] = {
    {"Number", TFieldType::Integer, "Номер пробы", 5},
    {"NeftProv", TFieldType::Integer, "Нефте- промы- сел", 5},
    {"Kust", TFieldType::String, "Куст (сборный узел)", 7},
    {"Skv", TFieldType::String, "Скважина (место отбора)", 7},
    {"Obv", TFieldType::Float, "Обвод- нен- ность", 5, TSampleRange::Percent},
    {"temp_rab", TFieldType::Float, "Темпера- тура рабочая", 7},
    {"temp_izm", TFieldType::Float, "Темпера- тура измерения", 8},
    {"Prab", TFieldType::Float, "Давление рабочее, атм", 7, TSampleRange::NonNegative},
    {"Pizm", TFieldType::Float, "Давление измерения, атм", 9, TSampleRange::NonNegative},
    {"Plotn", TFieldType::Float, "Плот ность", 5},
    {"Cl", TFieldType::Float, "Ионный состав воды, мг/дм3|Cl", 5, TSampleRange::NonNegative},
    {"HCO3", TFieldType::Float, "Ионный состав воды, мг/дм3|HCO3", 5, TSampleRange::NonNegative},
    {"SO4", TFieldType::Float, "Ионный состав воды, мг/дм3|SO4", 5, TSampleRange::NonNegative},
    {"Ca", TFieldType::Float, "Ионный состав воды, мг/дм3|Ca", 5, TSampleRange::NonNegative},
    {"Mg", TFieldType::Float, "Ионный состав воды, мг/дм3|Mg", 5, TSampleRange::NonNegative},
    {"NaK", TFieldType::Float, "Ионный состав воды, мг/дм3|Na+K", 6, TSampleRange::NonNegative},
    {"CO2w", TFieldType::Float, "Концент- рация CO2 в воде", 8, TSampleRange::NonNegative},
    {"CO2g", TFieldType::Float, "Концент- рация CO2 в газе", 9, TSampleRange::Fraction},
    {"pHizm", TFieldType::Float, "pHизм", 5},
    {"pHrab", TFieldType::Float, "pHраб", 6},
    {"miner", TFieldType::Float, "Минера лизация", 7, TSampleRange::NonNegative},
    {"ObsJest", TFieldType::Float, "Общая жесткость", 8, TSampleRange::NonNegative},
    {"IonPower", TFieldType::Float, "Ионная сила", 6, TSampleRange::NonNegative},
    {"PokStab", TFieldType::Float, "Показатель стабильности по РД СибНИИНП", 10},
    {"IndNas1", TFieldType::Float, "Индекс насыщения (трехфазный поток)", 10},
    {"IndNas2", TFieldType::Float, "Индекс насыщения (двухфазный поток)", 10},
    {"IndNas3", TFieldType::Float, "Индекс насыщения (при наличии pH)", 10},
};

std::optional<TValueRange> SampleRange(const TSampleField& column) {
    switch (column.Range) {
    case TSampleRange::NonNegative:
        return AtLeast(0);
    case TSampleRange::Percent:
        return Between(0, 100);
    case TSampleRange::Fraction:
        return Between(0, 1);
    case TSampleRange::Any:
        break;
    }
    return std::nullopt;
}

// A field's title as a message names it: the own title of a two-level one, the words a narrow column
// splits ("Обвод- нен- ность") joined again.
std::string SampleCaption(int field) {
    std::string label = Ru(kSampleFields[field].Label);
    if (const std::size_t bar = label.find('|'); bar != std::string::npos) label.erase(0, bar + 1);
    for (std::size_t at; (at = label.find("- ")) != std::string::npos;) label.erase(at, 2);
    return label;
}

// A cell as its field holds it; none for an empty cell. Throws EZeltaError for a cell that does not fit.
// The text fields' size: the well and cluster names.
constexpr int kTextSize = 20;

std::optional<TFieldValue> CellValue(const TSampleField& column, const std::string& cell, std::size_t line) {
    if (column.Type == TFieldType::String) {
        if (cell.empty()) return std::nullopt;
        // The field keeps its first characters only: a huge cell is not copied whole to be cut there.
        return TFieldValue(cell.substr(0, kTextSize));
    }
    std::string_view text = cell;
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    const std::string where = Ru("Файл проб, строка ") + std::to_string(line) + Ru(", поле ") + column.Name;
    auto fail = [&](const char* what) -> std::optional<TFieldValue> {
        throw EZeltaError(where + ": " + Ru(what) + QuotedForMessage(text));
    };
    if (column.Type == TFieldType::Integer) {
        int value = 0;
        if (!TryStrToInt(text, value)) return fail("не целое число: ");
        return TFieldValue(static_cast<std::int32_t>(value));
    }
    // A Russian spreadsheet writes "0,05": a decimal comma is a decimal sign here.
    try {
        const double value = StrToFloatLoose(text);
        if (!std::isfinite(value)) return fail("не число: ");
        if (const std::optional<TValueRange> range = SampleRange(column); range && !range->Contains(value))
            throw EZeltaError(OutOfRangeMessage(where, *range));
        return TFieldValue(value);
    } catch (const EConvertError&) {
        return fail("не число: ");
    }
}

} // namespace

std::vector<std::string> SplitSampleLine(std::string_view line) {
    std::vector<std::string> cells;
    if (line.find('"') == std::string_view::npos) {
        // No quotes, as nearly every line: the cells lie between the separators.
        for (std::size_t pos = 0;;) {
            const std::size_t semicolon = line.find(';', pos);
            if (semicolon == std::string_view::npos) {
                if (pos < line.size()) cells.emplace_back(line.substr(pos));
                return cells;
            }
            cells.emplace_back(line.substr(pos, semicolon - pos));
            pos = semicolon + 1;
        }
    }
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ';' && !quoted) {
            cells.push_back(std::move(cell));
            cell.clear();
        } else {
            // The plain stretch up to the next quote or separator in one piece.
            const std::size_t end = line.find_first_of(quoted ? "\"" : "\";", i);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            cell.append(line.substr(i, stop - i));
            i = stop - 1;
        }
    }
    // A line ending in a non-empty cell yields that cell too.
    if (!cell.empty()) cells.push_back(std::move(cell));
    return cells;
}

std::string SampleGridTitle(int field) {
    if (field < 0 || field >= kFields) return {};
    const std::string label = Ru(kSampleFields[field].Label);
    return field > kFirstComputed ? Ru("Методика Оддо Томсона|") + label : label;
}

TSolCsvPage::TSolCsvPage() {
    for (int f = 0; f < kFields; ++f) {
        const TSampleField& column = kSampleFields[f];
        TField& field =
            sol_csv_.AddField(column.Name, column.Type, column.Type == TFieldType::String ? kTextSize : 0,
                              f >= kFirstComputed ? TFieldKind::Calculated : TFieldKind::Data);
        field.SetDisplayLabel(Ru(column.Label));
        field.SetDisplayWidth(column.Width);
        if (const std::optional<TValueRange> range = SampleRange(column)) {
            // A value typed into the grid is refused as a file's would be.
            field.OnValidate = [range = *range, caption = SampleCaption(f)](TField& self) {
                if (!self.IsNull() && !range.Contains(self.AsFloat()))
                    throw EZeltaError(OutOfRangeMessage(caption, range));
            };
        }
        if (f >= kFirstComputed) {
            // The stability index to 8 significant digits, the saturation indices to 6.
            const int precision = f == kFirstComputed ? 8 : 6;
            field.OnGetText = [precision](const TField& self, std::string& text, bool) {
                if (!self.IsNull()) text = FloatToStrGeneral(self.AsFloat(), DecimalSeparator(), precision);
            };
        }
    }
    sol_csv_.OnCalcFields = [this](TZeltaMemoryData& data) { sol_csvCalcFields(data); };
    sol_csv_.Open();

    // A caption of the tool panel, not a result: zcalc run does not print it.
    Add(kTitle, TComponentKind::Label, TComponentRole::Other).TabStop = false;
    SetText(kTitle, Ru("Расчет выпадения карбонатов:"));
    TFileRequest open;
    open.Title = "Загрузить из CSV-файла";
    open.Filter = "Файлы CSV (*.csv);;Все файлы (*)";
    open.Argument = "open";
    AddFileAction(kOpen, "Загрузить из CSV-файла", open,
                  [this](const std::string& path) { LoadSamples(path); });
    TFileRequest save;
    save.Save = true;
    save.Title = "Сохранить в XLS-файл";
    save.Filter = "Файл Microsoft Excel (*.xls);;Все файлы (*)";
    save.Suffix = "xls";
    save.Argument = "xls";
    AddFileAction(kSave, "Сохранить в XLS-файл", save,
                  [this](const std::string& path) { SaveSamples(path); });
    // Saving waits for samples: loaded, or kept from the last run.
    SetEnabled(kSave, false);
    sol_csv_.AttachObserver([this](const TDataChange&) {
        if (!Component(kSave).Enabled && sol_csv_.RecordCount() > 0) SetEnabled(kSave, true);
    });
    TPageComponent& grid =
        AddDataGrid(kGrid, "Пробы воды", sol_csv_, [this](const std::string& path) { LoadSamples(path); });
    grid.EditRows = true;
    grid.KeepTable = true;
}

void TSolCsvPage::sol_csvCalcFields(TZeltaMemoryData& data) {
    if (loading_) return;
    // The fields by their place in the table: a lookup by name for every sample and field adds up.
    auto number = [&](int field) {
        const TField& f = data.Fields(field);
        return f.IsNull() ? 0.0 : f.AsFloat();
    };
    enum {
        Obv = 4,
        TempRab,
        TempIzm,
        Prab,
        Pizm,
        Plotn,
        Cl,
        HCO3,
        SO4,
        Ca,
        Mg,
        NaK,
        CO2w,
        CO2g,
        PHizm,
        PHrab
    };
    enum { IonPower = 22, PokStab, IndNas1, IndNas2, IndNas3 };
    // A row with none of the sample's data (a row just added, or only its names) has no indicators: from
    // zeros they would be numbers about no water at all.
    bool anyData = false;
    for (int f = Obv; f <= IonPower && !anyData; ++f) anyData = !data.Fields(f).IsNull();
    if (!anyData) return;
    static_assert(std::string_view(kSampleFields[Obv].Name) == "Obv" &&
                  std::string_view(kSampleFields[PHrab].Name) == "pHrab" &&
                  std::string_view(kSampleFields[CO2g].Name) == "CO2g" &&
                  std::string_view(kSampleFields[IonPower].Name) == "IonPower" &&
                  std::string_view(kSampleFields[IndNas3].Name) == "IndNas3");
    // An empty row (a new one, or one whose every value was cleared) is no sample: its indicators stay
    // empty rather than show what a water of nothing would give.
    bool empty = true;
    for (int f = 0; f < kFirstComputed && empty; ++f) empty = data.Fields(f).IsNull();
    if (empty) return;
    TSolHimStruct r;
    r.W = number(Obv);
    r.tw = number(TempRab);
    r.tm = number(TempIzm);
    r.Pw = number(Prab);
    r.Pm = number(Pizm);
    r.pHm = number(PHizm);
    r.Density = number(Plotn);
    r.C[iCa] = number(Ca);
    r.C[iMg] = number(Mg);
    r.C[iHCO3] = number(HCO3);
    r.C[iCl] = number(Cl);
    r.C[iSO4] = number(SO4);
    r.C[iNa] = number(NaK);
    r.IonPowerGiven = number(IonPower);
    r.CO2Water = number(CO2w);
    r.CO2Gas = number(CO2g);
    double stability = 0;
    // A sample the method can not take (no density, an overflow) shows 0, as every index that faults.
    try {
        // The stability index needs the carbonate part only; the sulfates would not change it.
        CalcCarbonates(r);
        stability = r.PS;
    } catch (const EZeltaError&) {
        stability = 0;
    }
    data.Fields(PokStab).SetAsFloat(stability);
    data.Fields(IndNas1).SetAsFloat(CalciteIndexThreePhase(r));
    data.Fields(IndNas2).SetAsFloat(CalciteIndexTwoPhase(r));
    if (!data.Fields(PHrab).IsNull())
        data.Fields(IndNas3).SetAsFloat(CalciteIndexWithPH(r, data.Fields(PHrab).AsFloat()));
}

void TSolCsvPage::LoadSamples(const std::string& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) {
        // The table is emptied all the same: a load always replaces what was there. The load failed,
        // though, and says so as an error.
        LoadSamplesBytes("");
        if (FileExists(path))
            throw EZeltaError(Ru("Файл проб не прочитан (больше ") + std::to_string(kMaxFileBytes >> 20) +
                              Ru(" МБ или нет доступа): ") + Utf8To1251(path));
        throw EZeltaError(TextByKey("dzsFail_ne_naiden_") + Utf8To1251(path));
    }
    LoadSamplesBytes(*bytes);
}

void TSolCsvPage::LoadSamplesBytes(std::string_view bytes) {
    std::string converted;
    const std::string_view text = TableText(bytes, converted);
    std::vector<std::string_view> lines = TableLines(text);
    // The line end of the last line is no sample.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::vector<std::vector<std::optional<TFieldValue>>> records;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (static_cast<int>(records.size()) == kMaxFileSamples)
            throw EZeltaError(Ru("Файл проб, строка ") + std::to_string(i + 1) +
                              Ru(": в таблице не больше ") + std::to_string(kMaxFileSamples) + Ru(" проб"));
        const std::vector<std::string> cells = SplitSampleLine(lines[i]);
        std::vector<std::optional<TFieldValue>>& record = records.emplace_back(kFirstComputed);
        // Index cells of an older export are not read: the page computes them.
        for (std::size_t k = 0; k < cells.size() && k < static_cast<std::size_t>(kFirstComputed); ++k)
            record[k] = CellValue(kSampleFields[k], cells[k], i + 1);
    }
    sol_csv_.DisableControls();
    loading_ = true;
    try {
        sol_csv_.ClearRecords();
        for (const auto& record : records) {
            sol_csv_.Append();
            for (int k = 0; k < kFirstComputed; ++k)
                if (record[static_cast<std::size_t>(k)])
                    sol_csv_.Fields(k).SetValue(*record[static_cast<std::size_t>(k)]);
            sol_csv_.Post();
        }
        loading_ = false;
        sol_csv_.First();
    } catch (...) {
        loading_ = false;
        sol_csv_.Cancel();
        sol_csv_.EnableControls();
        throw;
    }
    sol_csv_.EnableControls();
    SetEnabled(kSave, true);
}

void TSolCsvPage::SaveSamples(const std::string& path) {
    sol_csv_.CheckBrowseMode();
    TXlsBook book;
    TXlsSheet& sheet = book.AddSheet("1");
    sheet.SetRowHeight(0, 750);
    auto font = [](TXlsCell& cell) {
        cell.Font.Name = "Arial";
        cell.Font.Size = 8;
    };
    // The titles: a field whose label holds "|" writes its common title once, over all such fields, and
    // its own under it; any other field's title takes both rows.
    int firstGrouped = -1, lastGrouped = -1;
    for (int f = 0; f < kFields; ++f) {
        const TField& field = sol_csv_.Fields(f);
        for (int row = 0; row < 2; ++row) {
            TXlsCell& cell = sheet.Cells(row, f);
            font(cell);
            cell.Format.HorzAlign = 2;
            cell.Format.BorderLeft = cell.Format.BorderRight = cell.Format.BorderTop =
                cell.Format.BorderBottom = 1;
        }
        sheet.SetColWidth(f, 45 * (field.DisplayWidth() * kGridCharPixels + kGridCellPadding));
        const std::string& label = field.DisplayLabel();
        const std::size_t bar = label.find('|');
        if (bar != std::string::npos) {
            if (firstGrouped < 0) {
                firstGrouped = f;
                sheet.Cells(0, f).SetText(label.substr(0, bar));
            }
            lastGrouped = f;
            sheet.Cells(1, f).SetText(label.substr(bar + 1));
        } else {
            sheet.Cells(0, f).SetText(label);
            sheet.AddMerge(0, f, 1, f);
        }
    }
    if (firstGrouped >= 0) sheet.AddMerge(0, firstGrouped, 0, lastGrouped);
    // A sample a row from the third row on, each cell the text the grid shows. Walked with the cursor, so
    // that a sample's indicators are computed once, not once for each of its cells.
    const TZeltaMemoryData::TBookmark current = sol_csv_.GetBookmark();
    sol_csv_.DisableControls();
    try {
        int row = 2;
        for (sol_csv_.First(); !sol_csv_.Eof(); sol_csv_.Next(), ++row)
            for (int f = 0; f < kFields; ++f) {
                const TField& field = sol_csv_.Fields(f);
                TXlsCell& cell = sheet.Cells(row, f);
                font(cell);
                cell.Format.HorzAlign = field.DataType() == TFieldType::String ? 1 : 3;
                cell.SetText(field.DisplayText());
            }
        if (current != 0 && sol_csv_.BookmarkValid(current)) sol_csv_.GotoBookmark(current);
    } catch (...) {
        sol_csv_.EnableControls();
        throw;
    }
    sol_csv_.EnableControls();
    book.SaveToFile(path);
}

} // namespace zc
