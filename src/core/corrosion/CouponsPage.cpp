/*
 * Computes weight-loss coupon corrosion rates for a page whose in-memory table holds each coupon's
 * starting and final mass, plus a rate column that only the calculation writes. Calculate checks
 * the area and both dates, then walks the table rows in order. For each complete coupon it passes
 * the masses to CouponRate, writes the rate back rounded to thousandths, and feeds it to a
 * TScatterCalc whose mean, half-width and maximum become the results. LoadTableBytes parses every
 * line of a table file before it replaces the table's records. ApplyOptions and SaveOptions move
 * the three inputs through their own options keys after the base page's.
 */
#include "corrosion/CouponsPage.h"

#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/TableText.h"
#include "common/Text1251.h"
#include "corrosion/ScatterCalc.h"

#include <cmath>
#include <optional>
#include <vector>

namespace zc {
namespace {

// Line numbers are 1-based, as LoadTableBytes counts them, so the message points at the file line
// itself.
[[noreturn]] void LineError(std::size_t line, const std::string& problem) {
    throw EZeltaError(Ru("Файл таблицы образцов, строка ") + std::to_string(line) + ": " + problem);
}

// One mass of a table file line: empty is null.
std::optional<double> ReadMass(std::string_view field, std::size_t line) {
    const std::string text = TrimBlanks(field);
    if (text.empty()) return std::nullopt;
    try {
        // A conversion error becomes a line error quoting the trimmed field, so the message names
        // the file line and not only the bad text.
        return StrToFloatLoose(text);
    } catch (const EConvertError&) {
        LineError(line, Ru("масса не число: ") + QuotedForMessage(text));
    }
}

} // namespace

// Example: 10.5 g before, 10.0 g after, 30 days on 20 cm²: loss 0.5, top 0.5·1.12·10000 = 5600,
// bottom 30·20·24 = 14400, rate 5600/14400 ≈ 0.389 mm/year.
double CouponRate(double begWeight, double endWeight, double days, double area) {
    // (m₀ − m₁)·10000/(S·hours) is the loss in g/(m²·h); 1.12 makes it mm/year for steel. In doubles,
    // step by step in the formula's order, as the rate is defined.
    const double loss = ToDoubleChecked(begWeight - endWeight, "m0 - m1");
    const double top = ToDoubleChecked(loss * 1.12 * 10000, "v");
    const double bottom = ToDoubleChecked(days * area * 24, "v");
    // Zero days or zero area both land here; Calculate refuses an empty or non-increasing date
    // pair and an area not above 0 before it calls this.
    if (bottom == 0) throw EZeroDivide(ZeroDivideText(), "v");
    return ToDoubleChecked(top / bottom, "v");
}

TCorrViewPage::TCorrViewPage() {
    using namespace coupons;
    table_.AddField(kBegWeight, TFieldType::Float).SetDisplayLabel(Ru("Начальная масса"));
    table_.AddField(kEndWeight, TFieldType::Float).SetDisplayLabel(Ru("Конечная масса"));
    table_.AddField(kRate, TFieldType::Float).SetDisplayLabel(Ru("Скорость коррозии"));
    // Field 2 is the rate, the third field added, and it gets the wider column.
    for (int f = 0; f < table_.FieldCount(); ++f) table_.Fields(f).SetDisplayWidth(f == 2 ? 18 : 16);
    table_.Open();

    TPageComponent& area = AddInput(kArea, "Площадь", "", "см#u2#", [this] { edPlosChange(); });
    area.Persistent = false;
    area.Typing = ed_39_1KeyPress;
    // A negative area would only turn every rate negative. The starting 0 is not given yet, not wrong.
    area.Range = Named(Above(0), "dzcalc180");
    // Calculate's CheckValue refuses this 0 by the area's range, so nothing is computed until an
    // area above 0 is typed.
    area.Text = "0";
    AddDateEdit(kInstalled, "Дата установки", [this] { CheckDate(kInstalled); }).Persistent = false;
    AddDateEdit(kRemoved, "Дата снятия", [this] { CheckDate(kRemoved); }).Persistent = false;
    TPageComponent& grid =
        AddDataGrid(kTable, "Образцы", table_, [this](const std::string& path) { LoadTable(path); });
    // The rate is the calculation's: shown, never typed. Coupons are added and removed in the grid.
    grid.ReadOnlyFields = {kRate};
    grid.EditRows = true;
    grid.KeepTable = true;
    AddButton(kCalculate, "&Расчет", [this] { bGrCalcClick(); });
    AddResult(kMean, "средняя скорость коррозии", "", "");
    AddResult(kHalfWidth, "±", "", ", мм/год");
    AddResult(kMax, "максимальная скорость коррозии", "", ", мм/год");
}

void TCorrViewPage::edPlosChange() {
    CheckValue(coupons::kArea);
}

bool TCorrViewPage::ReadDate(std::string_view name, double& day) const {
    const std::string& text = Text(name);
    if (TrimBlanks(text).empty()) return false;
    int y = 0, m = 0, d = 0;
    if (!ParseDateText(text, y, m, d))
        throw EZeltaError(Component(name).Label + ": " + QuotedForMessage(text) +
                          Ru(" - не дата; дату вводят как ДД.ММ.ГГГГ"));
    day = EncodeDate(y, m, d);
    return true;
}

void TCorrViewPage::bGrCalcClick() {
    Calculate();
}

void TCorrViewPage::Calculate() {
    using namespace coupons;
    // A bad area is marked, focused and named, and nothing is computed.
    if (!CheckValue(kArea)) {
        SetFocus(kArea);
        const std::string& outside = Component(kArea).RangeError;
        // When the check left no range text of its own, the page's general message is shown
        // instead.
        ShowMessage(outside.empty() ? TextByKey("dzcalc152") : outside);
        return;
    }
    const double area = EditNumber(Text(kArea));
    double installed = 0, removed = 0;
    // An empty date is no date at all, not the calendar's day 0.
    if (!ReadDate(kInstalled, installed) || !ReadDate(kRemoved, removed) || installed >= removed) {
        ShowMessage(TextByKey("dzcalc183"));
        return;
    }
    const double days = removed - installed;

    TScatterCalc scatter;
    TField& beg = table_.FieldByName(kBegWeight);
    TField& end = table_.FieldByName(kEndWeight);
    TField& rate = table_.FieldByName(kRate);
    // Each write is one edit-and-post of the current row. A throw cancels the edit so the table is
    // not left in edit state, and the error still reaches the caller.
    auto writeRate = [&](std::optional<double> v) {
        table_.Edit();
        try {
            if (v)
                rate.SetAsFloat(RoundThousandths(*v));
            else
                rate.Clear();
            table_.Post();
        } catch (...) {
            table_.Cancel();
            throw;
        }
    };
    const TValueRange massRange = AtLeast(0);
    // A coupon without one of its masses has no loss to tell: counted as lost whole, or as not lost at
    // all, it would move the mean. It is left out and named.
    std::string withoutEnd, withoutBeg;
    // Rows 2 and 5 give "2, 5": a separator goes only before the second and later numbers.
    auto list = [](std::string& rows, int row) { rows += (rows.empty() ? "" : ", ") + std::to_string(row); };
    int row = 1;
    // row is counted from 1 beside the table cursor, so the numbers in messages follow the grid's
    // order.
    for (table_.First(); !table_.Eof(); table_.Next(), ++row) {
        if (end.IsNull() || beg.IsNull()) {
            // A row missing both masses is listed only as lacking its final mass, since that test
            // comes first.
            list(end.IsNull() ? withoutEnd : withoutBeg, row);
            // The row's earlier rate is cleared, so no value from a previous run stays beside a
            // coupon that was left out.
            writeRate(std::nullopt);
            continue;
        }
        const double m0 = beg.AsFloat();
        const double m1 = end.AsFloat();
        // The first negative mass stops the whole calculation with a message naming the row and
        // the field; rows before it keep the rates already written.
        for (const auto& [field, mass] : {std::pair<const TField*, double>{&beg, m0}, {&end, m1}})
            if (!massRange.Contains(mass)) {
                ShowMessage(OutOfRangeMessage(TextByKey("dzcalcCvRow") + " " + std::to_string(row) + ", " +
                                                  field->DisplayLabel(),
                                              massRange));
                return;
            }
        // Equal masses pass and give a rate of 0.
        if (m0 < m1) {
            ShowMessage(TextByKey("dzcalc181"));
            return;
        }
        const double v = CouponRate(m0, m1, days, area);
        scatter.Add(v);
        writeRate(v);
    }
    if (!withoutEnd.empty()) ShowMessage(TextByKey("dzcalcCvNoEnd") + withoutEnd);
    if (!withoutBeg.empty()) ShowMessage(TextByKey("dzcalcCvNoBeg") + withoutBeg);
    // Too few coupons ends here, with their rates written.
    const double mean = scatter.Mean();
    const double halfWidth = scatter.HalfWidth();
    const double max = scatter.Max();
    SetText(kMean, FmtFixed4(mean));
    SetText(kHalfWidth, FmtFixed4(halfWidth));
    SetText(kMax, FmtFixed4(max));
}

void TCorrViewPage::LoadTable(const std::string& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path, coupons::kMaxFileBytes);
    if (!bytes) throw EZeltaError(Ru("Файл не найден: ") + Utf8To1251(path));
    LoadTableBytes(*bytes);
}

void TCorrViewPage::LoadTableBytes(std::string_view bytes) {
    using namespace coupons;
    std::string converted;
    const std::string_view text = TableText(bytes, converted);
    struct TCoupon {
        std::optional<double> Beg, End;
    };
    std::vector<TCoupon> coupons;
    const std::vector<std::string_view> lines = TableLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t number = i + 1;
        // A blank line is no coupon; ";" is one with both masses empty.
        if (TrimBlanks(line).empty()) continue;
        const std::size_t semicolon = line.find(';');
        // Exactly one ";" is needed: "12.5" and "1;2;3" are both refused.
        if (semicolon == std::string_view::npos || line.find(';', semicolon + 1) != std::string_view::npos)
            LineError(number, Ru("нужно два поля через \";\": начальная и конечная масса"));
        // The count is tested before the push, so a file may hold exactly kMaxFileCoupons coupons;
        // blank lines do not count.
        if (static_cast<int>(coupons.size()) == kMaxFileCoupons)
            LineError(number, Ru("в таблице не больше ") + std::to_string(kMaxFileCoupons) + Ru(" образцов"));
        coupons.push_back(
            {ReadMass(line.substr(0, semicolon), number), ReadMass(line.substr(semicolon + 1), number)});
    }
    TField& beg = table_.FieldByName(kBegWeight);
    TField& end = table_.FieldByName(kEndWeight);
    // Controls stay off while the records are replaced and are turned back on along both the
    // normal path and the throwing one.
    table_.DisableControls();
    try {
        table_.ClearRecords();
        for (const TCoupon& c : coupons) {
            table_.Append();
            // A null mass leaves its field unset, so Calculate later finds it null and lists the
            // row.
            if (c.Beg) beg.SetAsFloat(*c.Beg);
            if (c.End) end.SetAsFloat(*c.End);
            table_.Post();
        }
        table_.First();
    } catch (...) {
        table_.EnableControls();
        throw;
    }
    table_.EnableControls();
}

void TCorrViewPage::ApplyOptions(const TZeltaCalcOptions& options) {
    using namespace coupons;
    // The base page's options come first. Then each of the three inputs takes its key's value, and
    // a key not in the options leaves that input as it was.
    TPageModel::ApplyOptions(options);
    const std::pair<const char*, const char*> keys[] = {
        {kAreaKey, kArea}, {kInstalledKey, kInstalled}, {kRemovedKey, kRemoved}};
    for (const auto& [key, name] : keys)
        if (const TZeltaCalcOption* o = options.Find(key)) SetText(name, o->Value);
}

void TCorrViewPage::SaveOptions(TZeltaCalcOptions& options) const {
    using namespace coupons;
    TPageModel::SaveOptions(options);
    // The texts are saved as typed, not as numbers or day numbers.
    options.Set(kAreaKey, Text(kArea));
    options.Set(kInstalledKey, Text(kInstalled));
    options.Set(kRemovedKey, Text(kRemoved));
}

} // namespace zc
