/*
 * Implements the approximation page. The constructor lays out the point grid, the result fields,
 * the continuation grid, the file actions and the chart, and wires the chart's data set and source
 * to each other. ApprBtnClick cleans the point grid's rows, reads them into approxer_ and
 * tablePoints_, fits them and fills the results. btnExtrClick continues family_ from the
 * approxer's points, and PageControl1Change hands tablePoints_ and family_ to the chart.
 * LoadTableBytes and SaveTable move the X and Y columns to and from semicolon-separated text, and
 * the free helpers decide what text survives as a number.
 */
#include "math/PolynomPage.h"

#include "common/Errors.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/TableText.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace zc {
namespace {

using namespace polynom;

// Both decimal signs pass, so a cell typed with either survives cleaning; the sign is unified
// afterwards.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == ',' || c == '.';
}

// The table file is read whole, within reason: a table of 100 rows is a few kilobytes.
constexpr std::size_t kMaxTableBytes = std::size_t{16} << 20;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A cell written with an exponent ("1.5e15", "-2,5E-3"), blanks around allowed: its text with the
// decimal sign `sep`. Nothing for any other text, which the cleaning rules take as before.
std::optional<std::string> ExponentCell(std::string_view text, char sep) {
    // Traces: " -2,5E-3 " with sep '.' gives "-2.5E-3"; "1e" and "e5" give nothing because the
    // exponent or the mantissa has no digit; "1.5e3x" gives nothing because text follows the
    // exponent.
    std::string s = TrimBlanks(text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    // Only one decimal sign is taken; a second one stops the scan before the 'e' check, so
    // "1.2.3e4" is refused here.
    if (i < s.size() && (s[i] == ',' || s[i] == '.')) {
        s[i] = sep;
        for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    }
    // digits counts both sides of the decimal sign, so ".5e3" and "5.e3" pass while ".e3" does
    // not.
    if (digits == 0 || i == s.size() || (s[i] != 'e' && s[i] != 'E')) return std::nullopt;
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const std::size_t exponentStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == exponentStart || i != s.size()) return std::nullopt;
    return s;
}

} // namespace

std::string CleanFitCell(std::string_view text, char sep) {
    // Exponent texts are returned whole, because the character filter below would strip the 'e'
    // and turn "1.5e3" into "1.53".
    if (std::optional<std::string> number = ExponentCell(text, sep)) return *number;
    std::string s(text);
    // Scanning from the end means an erasure never shifts an index still to be visited, and index
    // 0 is always the text's original first character: "x-5" loses both "x" and "-" and becomes
    // "5", while "-1 234,5 kg" with sep '.' becomes "-1234.5".
    for (std::size_t i = s.size(); i-- > 0;)
        if (!IsNumberChar(s[i]) && !(i == 0 && s[i] == '-')) s.erase(i, 1);
    // Every decimal sign becomes sep, so "1.2.3" keeps both and is refused later by TryStrToFloat
    // in ApprBtnClick.
    for (char& c : s)
        if (c == ',' || c == '.') c = sep;
    return s;
}

std::string CleanSaveCell(std::string_view text, bool& changed) {
    // The exponent path reports a change whenever the original text had a ".", since ExponentCell
    // has already turned it into ",".
    if (std::optional<std::string> number = ExponentCell(text, ',')) {
        changed = text.find('.') != std::string_view::npos;
        return *number;
    }
    std::string s;
    for (char c : text)
        if (IsNumberChar(c) || (c == '-' && s.empty())) s += c;
    changed = s.find('.') != std::string::npos;
    // Saved tables always use "," as the decimal sign: "1.5" becomes "1,5" with changed set.
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

long double Round4(long double value) {
    const long double factor = 1.0L / 10000;
    // Dividing by 1/10000 scales by ten thousand; a scaled value of exactly 20000.5 rounds to
    // 20000, giving 2, and 20001.5 rounds to 20002.
    const long double scaled = value / factor;
    // From 2^63 ten-thousandths on, the extended type holds no fraction to round: the value stays.
    if (!(std::fabs(scaled) < 0x1p63L)) return value;
    return static_cast<long double>(RoundHalfEven(scaled, "RoundTo")) * factor;
}

std::string EquationText(int family, const std::string& a0, const std::string& a1, const std::string& a2) {
    std::string raw;
    // Family 1 is quadratic, 2 linear, 3 in 1/X, 4 a power of X, 5 a power of ten, 6 an
    // exponential; any other number yields an empty string.
    switch (family) {
    case 1:
        raw = "Y=" + a0 + "+" + a1 + "*X" + "+" + a2 + "*X*X";
        break;
    case 2:
        raw = "Y=" + a0 + "+" + a1 + "*X";
        break;
    case 3:
        raw = "Y=" + a0 + "+" + a1 + "/X";
        break;
    case 4:
        raw = "Y=" + a0 + "*" + "X^" + a1;
        break;
    case 5:
        raw = "Y=10^(" + a0 + "+" + a1 + "*X" + ")";
        break;
    case 6:
        raw = "Y=" + a0 + "*" + "exp(" + a1 + "*X" + ")";
        break;
    default:
        return {};
    }
    std::string joined;
    // Trace for family 2 with a0 "1.5" and a1 "-2": raw "Y=1.5+-2*X" becomes "Y=1.5-2*X" here and
    // "Y = 1.5 - 2 * X" after the spacing loop.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw.compare(i, 2, "+-") == 0) {
            joined += '-';
            ++i;
        } else {
            joined += raw[i];
        }
    }
    std::string spaced;
    for (char c : joined) {
        // The comma expression appends a blank, the sign, then another blank to the same string.
        if (c == '*' || c == '+' || c == '-' || c == '/' || c == '=')
            (spaced += ' ', spaced += c) += ' ';
        else
            spaced += c;
    }
    return spaced;
}

std::vector<std::string> SplitTableLine(std::string_view line) {
    std::vector<std::string> fields;
    // Each ";" or blank ends a field, so runs of separators give empty fields: "1;;2" yields "1",
    // "", "2", and an empty line yields no fields at all.
    for (std::size_t start = 0; start < line.size();) {
        const std::size_t end = line.find_first_of("; ", start);
        if (end == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, end - start));
        start = end + 1;
        // The line's last character ends the field too: a blank or ";" there adds an empty one.
        if (start == line.size()) fields.emplace_back();
    }
    return fields;
}

TPolynomPage::TPolynomPage() {
    // Row 0 holds the headers and column 0 the row numbers 1 to 100; the other methods only write
    // columns 1 to 3 of rows 1 to 100, so these stay.
    std::vector<std::vector<std::string>> points(kPointRows + 1, std::vector<std::string>(4));
    points[0] = {Ru("№"), "X", "Y", TextByKey("dzcalc176")};
    for (int r = 1; r <= kPointRows; ++r) points[static_cast<std::size_t>(r)][0] = std::to_string(r);
    AddTextGrid(kPoints, "Точки", kPointRows + 1, 4, 1, 1, [this](const std::string& path) {
        LoadTable(path);
    }).Cells = std::move(points);
    AddButton(kFit, "Аппроксимировать", [this] { ApprBtnClick(); });
    AddResult(kA0, "Коэффициент а0 =", "", "");
    AddResult(kA1, "Коэффициент а1 =", "", "");
    AddResult(kA2, "Коэффициент а2 =", "", "");
    AddResult(kR, "Критерий качества аппроксимации =", "", "");
    TPageComponent& equation = Add(kEquation, TComponentKind::Edit, TComponentRole::Result);
    equation.Label = Ru("Уравнение");
    equation.ReadOnly = true;
    equation.TabStop = false;
    AddResult(kTuring, "Критерий обусловленности решаемой системы уравнений (число Тюринга):", "", "");
    for (const auto& [name, label, start] : {std::tuple{kStep, "Экстраполировать с шагом дельта Х=", "1"},
                                             std::tuple{kLimit, "до значения  Х=", "10"}}) {
        TPageComponent& c = Add(name, TComponentKind::Edit, TComponentRole::Input);
        c.Label = Ru(label);
        c.Text = start;
    }
    AddButton(kExtrapolate, "Экстраполировать", [this] { btnExtrClick(); });
    AddTextGrid(kContinuation, "Экстраполяция", kContinuationRows + 1, 3, 1, 1, nullptr).Role =
        TComponentRole::Result;
    // The header must be in place before ResetContinuation, which copies row 0 from the component
    // and rebuilds only rows 1 to 50.
    Get(kContinuation).Cells[0] = {Ru("№"), TextByKey("dzcalc177"), TextByKey("dzcalc178")};
    ResetContinuation();

    TFileRequest open;
    open.Title = "Загрузить таблицу";
    open.Filter = "Файлы Excel (*.csv);;Текстовые файлы (*.txt);;Все файлы (*)";
    open.Argument = "open";
    AddFileAction(kOpen, "Загрузить таблицу...", open, [this](const std::string& path) { LoadTable(path); });
    TFileRequest save;
    save.Save = true;
    save.Title = "Сохранить таблицу";
    save.Filter = "Файлы Excel (*.csv);;Текстовые файлы (*.txt);;Все файлы (*)";
    save.Suffix = "csv";
    save.Argument = "save";
    AddFileAction(kSave, "Сохранить таблицу...", save, [this](const std::string& path) { SaveTable(path); });

    // The field names must match the source's FieldDate and FieldValue and the names
    // PageControl1Change fills.
    emd_.AddField("Date", TFieldType::Float);
    emd_.AddField("Value", TFieldType::Float);
    emd_.Open();
    chart_.SetChartType(Tzc2ChartType::ctMathApprox);
    chart_.SetEnableParams(false);
    chart_.Params.SetGridHVisible(true);
    chart_.Params.SetGridVVisible(true);
    chart_.Params.SetValuesPrecision(2);
    chartSource_.FieldDate = "Date";
    chartSource_.FieldValue = "Value";
    chartSource_.KKSManual = false;
    chartSource_.SetDataSource(&emd_);
    chartSource_.SetChart(&chart_);
    chartSource_.OnMessage = [this](const std::string& message) { ShowMessage(message); };
}

void TPolynomPage::PageControl1Change() {
    emd_.Close();
    emd_.Open();
    // One reload for the whole table, not one per record.
    emd_.DisableControls();
    try {
        for (const TzmPoint& p : tablePoints_) {
            emd_.Append();
            emd_.FieldByName("Date").SetAsFloat(static_cast<double>(p.X));
            emd_.FieldByName("Value").SetAsFloat(static_cast<double>(p.Y));
            emd_.Post();
        }
    } catch (...) {
        emd_.EnableControls();
        throw;
    }
    emd_.EnableControls();
    // One bit per allowed family: family 3 gives 8; after a failed fit the mask is 0 and no model
    // is continued.
    chartSource_.AllowedModels = family_ > 0 ? 1u << family_ : 0u;
    chartSource_.ExtStep = StrToFloatLoose(Text(kStep));
    chartSource_.ExtTo = StrToFloatLoose(Text(kLimit));
    chartSource_.Reload();
}

void TPolynomPage::ResetContinuation() {
    std::vector<std::vector<std::string>> cells(kContinuationRows + 1);
    cells[0] = Component(kContinuation).Cells.at(0);
    for (int r = 1; r <= kContinuationRows; ++r)
        cells[static_cast<std::size_t>(r)] = {std::to_string(r), " ", " "};
    SetCells(kContinuation, std::move(cells));
}

void TPolynomPage::ApprBtnClick() {
    // Both are emptied first, so a fit never mixes in points of an earlier table.
    approxer_.Clear();
    tablePoints_.clear();
    const char sep = DecimalSeparator();
    // Rows are read in order and the first row with an empty X or Y ends the table, so points
    // below a gap are ignored; the cleaned texts are written back even for that row.
    for (int row = 1; row <= kPointRows; ++row) {
        const std::string x = CleanFitCell(Cell(kPoints, row, 1), sep);
        const std::string y = CleanFitCell(Cell(kPoints, row, 2), sep);
        SetCell(kPoints, row, 1, x);
        SetCell(kPoints, row, 2, y);
        if (x.empty() || y.empty()) break;
        long double vx = 0, vy = 0;
        for (const auto& [text, value] : {std::pair{&x, &vx}, std::pair{&y, &vy}})
            if (!TryStrToFloat(*text, sep, *value)) {
                // The points read so far are not a fit of this table: nothing is kept of them.
                approxer_.Clear();
                tablePoints_.clear();
                // The message names the row; the second argument carries at most the first 64
                // characters of the refused text.
                throw EConvertError(Ru("Строка ") + std::to_string(row) + Ru(" таблицы: ") +
                                        QuotedForMessage(*text) + Ru(" не является числом"),
                                    text->substr(0, 64));
            }
        approxer_.AddPoint(vx, vy);
        tablePoints_.push_back({vx, vy});
    }

    int best = 0;
    try {
        // On failure tablePoints_ keeps the points for the chart, while approxer_ is emptied so
        // btnExtrClick finds nothing to continue.
        if (!approxer_.FindBest(best)) {
            family_ = 0;
            ShowMessage(approxer_.LastError);
            approxer_.Clear();
            return;
        }
    } catch (...) {
        // A fault that ended the search leaves no family to continue with.
        family_ = 0;
        approxer_.Clear();
        throw;
    }
    family_ = best;

    // Column 3 gets the model's Y at each point's X, rounded to 4 decimals.
    for (int i = 0; i < approxer_.Count(); ++i)
        SetCell(kPoints, i + 1, 3,
                FloatToStrGeneral(Round4(approxer_.Evaluate(family_, approxer_.PointX(i)))));
    const TzmModel& m = approxer_.Models[static_cast<std::size_t>(family_)];
    // The equation is built from the same rounded texts the result fields show.
    const std::string a0 = FloatToStrGeneral(Round4(m.A0));
    const std::string a1 = FloatToStrGeneral(Round4(m.A1));
    const std::string a2 = FloatToStrGeneral(Round4(m.A2));
    SetText(kA0, a0);
    SetText(kA1, a1);
    // Only family 1 has an a2 and a condition number; the other families show an empty a2 and "1".
    SetText(kA2, family_ == 1 ? a2 : std::string());
    SetText(kR, FloatToStrGeneral(Round4(m.R)));
    SetText(kEquation, EquationText(family_, a0, a1, a2));
    SetText(kTuring, family_ == 1 ? FloatToStrGeneral(m.Turing) : std::string("1"));
    // The message key follows the family: family 1 gives "dzcalc166", family 6 "dzcalc171".
    ShowMessage(TextByKey("dzcalc" + std::to_string(165 + family_)));
}

void TPolynomPage::btnExtrClick() {
    // Cleared first, so a refused request leaves the continuation table empty rather than showing
    // an earlier result.
    ResetContinuation();
    // Typed like every other entry of the program: "," or "." as the decimal sign.
    const long double step = StrToFloatLoose(Text(kStep));
    const long double limit = StrToFloatLoose(Text(kLimit));
    // Every failing path in ApprBtnClick clears approxer_, so a count above zero also means
    // family_ was set by a successful fit.
    if (approxer_.Count() == 0) {
        ShowMessage(TextByKey("dzcalc172"));
        return;
    }
    if (step == 0) {
        ShowMessage(TextByKey("dzcalc173"));
        return;
    }
    long double start = 0;
    // A positive step continues from the last table point's X and must rise to the limit; a
    // negative step starts at the first point's X and must fall to it.
    if (step > 0) {
        start = approxer_.PointX(approxer_.Count() - 1);
        if (start >= limit) {
            ShowMessage(TextByKey("dzcalc174"));
            return;
        }
    } else {
        start = approxer_.PointX(0);
        if (start <= limit) {
            ShowMessage(TextByKey("dzcalc175"));
            return;
        }
    }
    // Example: start 5, limit 10, step 1 gives n = 5 and X values 6 to 10; start 0, limit 1, step
    // 0.3 gives 3.33, so n = 3 and X values 0.3, 0.6 and 0.9, short of the limit.
    const std::int64_t n = RoundHalfEven((limit - start) / step, "Round");
    // Rows past the table's 50 would not be seen: they are not computed.
    for (std::int64_t k = 1; k <= std::min<std::int64_t>(n, kContinuationRows); ++k) {
        const long double x = start + static_cast<long double>(k) * step;
        SetCell(kContinuation, static_cast<int>(k), 1, FloatToStrGeneral(x));
        SetCell(kContinuation, static_cast<int>(k), 2,
                FloatToStrGeneral(Round4(approxer_.Evaluate(family_, x))));
    }
}

void TPolynomPage::LoadTable(const std::string& path) {
    // Reading at most kMaxTableBytes, an empty result is reported as a missing file, with the path
    // converted to code page 1251 for the message.
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxTableBytes);
    if (!bytes) throw EZeltaError(Ru("Файл не найден: ") + Utf8To1251(path));
    LoadTableBytes(*bytes);
}

void TPolynomPage::LoadTableBytes(std::string_view bytes) {
    std::string converted;
    const std::string_view text = TableText(bytes, converted);
    const std::vector<std::string_view> lines = TableLines(text);
    // The grid's current cells are the starting point, so the header row and the number column are
    // kept; emptying columns 1 to 3 means a shorter file leaves no old values behind.
    std::vector<std::vector<std::string>> cells = Component(kPoints).Cells;
    for (std::size_t r = 1; r < cells.size(); ++r)
        for (std::size_t k = 1; k < cells[r].size(); ++k) cells[r][k].clear();
    const std::size_t rows = std::min<std::size_t>(lines.size(), kPointRows);
    // File line i goes to grid row i + 1, and only the first 100 lines are taken.
    for (std::size_t i = 0; i < rows; ++i) {
        std::vector<std::string> fields = SplitTableLine(lines[i]);
        // Columns past the third are not the table's.
        for (std::size_t k = 0; k < fields.size() && k < 3; ++k) cells[i + 1][k + 1] = std::move(fields[k]);
    }
    SetCells(kPoints, std::move(cells));
    // An empty last line is the file's line end, not a row.
    std::size_t fileRows = lines.size();
    while (fileRows > 0 && lines[fileRows - 1].empty()) --fileRows;
    // Example: 103 lines whose last is empty count as 102 rows, and the message reports rows 101
    // to 102 as not loaded.
    if (fileRows > static_cast<std::size_t>(kPointRows))
        ShowMessage(Ru("Таблица вмещает ") + std::to_string(kPointRows) + Ru(" строк: строки файла с ") +
                    std::to_string(kPointRows + 1) + Ru("-й по ") + std::to_string(fileRows) +
                    Ru("-ю не загружены"));
}

void TPolynomPage::SaveTable(const std::string& path) {
    bool told = false;
    // Every cell of columns 1 to 3 is cleaned in place, column 3 included, though only X and Y are
    // written to the file.
    for (int row = 1; row <= kPointRows; ++row)
        for (int col = 1; col <= 3; ++col) {
            bool changed = false;
            SetCell(kPoints, row, col, CleanSaveCell(Cell(kPoints, row, col), changed));
            // Said once for the table, not once for every cell.
            if (changed && !told) {
                ShowMessage(TextByKey("dzcalc165"));
                told = true;
            }
        }
    int filled = 0;
    // Counts every row with a Y, wherever it stands, not only the leading run of filled rows.
    for (int row = 1; row <= kPointRows; ++row)
        if (!Cell(kPoints, row, 2).empty()) ++filled;
    std::string text;
    for (int row = 1; row <= filled + 1; ++row)
        text += Cell(kPoints, row, 1) + ";" + Cell(kPoints, row, 2) + "\r\n";
    WriteFileAtomically(path, text);
}

void TPolynomPage::ApplyOptions(const TZeltaCalcOptions& options) {
    // The base applies first; the step and limit from their own keys then overwrite whatever it
    // set.
    TPageModel::ApplyOptions(options);
    if (const TZeltaCalcOption* o = options.Find(kStepKey)) SetText(kStep, o->Value);
    if (const TZeltaCalcOption* o = options.Find(kLimitKey)) SetText(kLimit, o->Value);
}

void TPolynomPage::SaveOptions(TZeltaCalcOptions& options) const {
    TPageModel::SaveOptions(options);
    // Mirrors ApplyOptions: step and limit are stored under kStepKey and kLimitKey.
    options.Set(kStepKey, Text(kStep));
    options.Set(kLimitKey, Text(kLimit));
}

} // namespace zc
