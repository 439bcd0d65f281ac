/*
 * Estimates the maximum depth of corrosion damage along a pipe section from wall-thickness
 * readings taken over unit areas, by fitting an extreme-value (Gumbel) distribution to each area's
 * deepest damage. The grid's rows become TDepthRecord values (Records), are range-checked, reduced
 * to one extreme per area (AreaExtremes) and handed to EstimateMaxDepth. That function fits u and
 * α (FitGumbel), then derives the estimate, its deviation, the rates, the failure probability and
 * the forecast. TMGRFrame owns the memory table table_, which the grid, the semicolon-separated
 * file load and save, and Calculate all share. The lengths, wall and dates are kept under their
 * own prefixed option keys. Calculate checks every input before it computes, and it computes
 * everything before it writes anything.
 */
#include "corrosion/MaxDepthPage.h"

#include "common/CheckedMath.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/TableText.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cmath>

namespace zc {
namespace {

using namespace maxdepth;

// The table's reading fields and the range messages share this name; j counts from 1, so
// ReadingField(3) is "N3".
std::string ReadingField(int j) {
    return "N" + std::to_string(j);
}

// `line` is 1-based; LoadTableBytes passes i + 1 for the i-th line of the file.
[[noreturn]] void LineError(std::size_t line, const std::string& problem) {
    throw EZeltaError(Ru("Файл замеров толщины, строка ") + std::to_string(line) + ": " + problem);
}

// The best linear unbiased estimates of location and scale from four, five or six ordered maxima.
constexpr double kBlueA[3][6] = {{0.511, 0.26394, 0.15368, 0.07138},
                                 {0.41893, 0.24628, 0.16762, 0.10882, 0.05835},
                                 {0.35545, 0.22549, 0.16562, 0.12105, 0.08352, 0.04887}};
// Row n − 4 serves n extremes, and column i weighs the i-th smallest extreme; the zero-filled tail
// of a row is never read. Each row of kBlueA adds up to 1 and each row of kBlueB to about 0, so
// equal extremes give u equal to them and α near 0.
constexpr double kBlueB[3][6] = {{-0.55862, 0.0859, 0.22392, 0.2488},
                                 {-0.50313, 0.00653, 0.13045, 0.18166, 0.18448},
                                 {-0.45928, -0.03599, 0.07319, 0.12673, 0.14953, 0.14581}};

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 … 12; AddMonths always passes index % 12 + 1. February 2004 gives 29.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

// G(z) = exp(−exp(−z)), the distribution of maxima. Far out on either side it is 0 or 1 to every digit
// a double holds, and there it is taken so rather than through an exponential that leaves the range.
double GumbelCdf(long double z) {
    // NaN would pass both bounds below and return NaN, so it is raised as an invalid operation
    // instead.
    if (std::isnan(z)) throw EInvalidOp(InvalidOpText(), "G");
    if (z < -50) return 0;
    if (z > 50) return 1;
    return static_cast<double>(std::exp(-std::exp(-z)));
}

// The same at x for the location u and scale α > 0.
double GumbelCdf(double x, double u, double alpha) {
    // α = 0 is not expected: FitGumbel calls this only when fit.Alpha > 0. With a zero divisor, x
    // ≠ u would give ±infinity and fall into 0 or 1, and x = u would give NaN and throw.
    return GumbelCdf((static_cast<long double>(x) - u) / alpha);
}

// Narrows the extended result to double through the checked layer, so an overflow or NaN named
// `what` throws rather than propagating.
double Checked(long double value, const char* what) {
    return ToDoubleChecked(value, what);
}

// The survey date moved on by `years` of wall left at the rate: the rounded number of months.
std::string ForecastDate(int year, int month, int day, double years) {
    // Example: survey 01.03.2004 with 2.5 years left gives 30 months and the date 01.09.2006.
    const double months = years * 12;
    // Past ten thousand years no calendar date is left to name.
    if (!(std::fabs(months) < 120000)) return TextByKey("dzcalcMgrFar");
    // AddMonths refuses a result before year 1 or from year 10000 on.
    if (!AddMonths(year, month, day, RoundHalfEven(months, "Round"))) return TextByKey("dzcalcMgrFar");
    return DateText(year, month, day);
}

// The first thickness or reading below 0, named with its area; empty when there is none.
std::string ReadingsRangeError(const std::vector<TDepthRecord>& records) {
    // A reading of -2 in a 10 mm wall would be a depth of 12 mm.
    const TValueRange thickness = AtLeast(0);
    // Areas are named 1-based, so record 0 is area 1; the message carries the range ≥ 0.
    auto refused = [&](std::size_t record, const std::string& what) {
        return OutOfRangeMessage(TextByKey("dzcalcMgrArea") + " " + std::to_string(record + 1) + ", " + what,
                                 thickness);
    };
    // The first fault in table order wins, the thickness of a record before its readings.
    for (std::size_t r = 0; r < records.size(); ++r) {
        const TDepthRecord& record = records[r];
        if (record.Thickness && !thickness.Contains(*record.Thickness))
            return refused(r, Ru("толщина стенки"));
        for (std::size_t j = 0; j < record.Readings.size(); ++j)
            if (record.Readings[j] && !thickness.Contains(*record.Readings[j]))
                return refused(r, Ru("замер ") + ReadingField(static_cast<int>(j) + 1));
    }
    return {};
}

} // namespace

// Worked example for wall 10 (cap 11.5): thickness 9.8 with readings 9.1 and 12.3 raises the
// reference to 12.3 and caps it at 11.5. The depths are 2.4 and −0.8, and the area's extreme is
// 2.4.
std::vector<double> AreaExtremes(const std::vector<TDepthRecord>& records, double wall) {
    const double cap = Checked(1.15L * wall, "1.15*t");
    std::vector<std::vector<std::optional<double>>> depths(records.size());
    std::size_t areas = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const TDepthRecord& record = records[r];
        // A missing thickness starts at −1, so the deepest reading (at least 0) becomes the
        // reference.
        double reference = record.Thickness.value_or(-1);
        double deepest = 0;
        for (const std::optional<double>& n : record.Readings)
            if (n) deepest = std::max(deepest, *n);
        // The thinnest wall can not be thicker than the reference; a reading far above the nominal
        // wall is an error of measurement, and the reference stops at 1.15·t.
        if (deepest > reference) reference = deepest;
        if (deepest > cap) reference = cap;
        for (const std::optional<double>& n : record.Readings)
            depths[r].push_back(
                n ? std::optional<double>(Checked(static_cast<long double>(reference) - *n, "d"))
                  : std::nullopt);
        // The area count ends at the last record whose first reading exists and gives a depth
        // above −1. Records after it are dropped; earlier records without such a reading still
        // count as areas.
        if (!depths[r].empty() && depths[r][0] && *depths[r][0] > -1) areas = r + 1;
    }
    std::vector<double> extremes;
    extremes.reserve(areas);
    for (std::size_t r = 0; r < areas; ++r) {
        // An area with no depth above zero, or with no readings, gets 1e-15, so every extreme is
        // positive.
        double x = 1e-15;
        for (const std::optional<double>& d : depths[r])
            if (d) x = std::max(x, *d);
        extremes.push_back(x);
    }
    return extremes;
}

// Reduced variates −ln(−ln(i/(n+1))) of the plotting positions, with their mean and their
// deviation divided by n rather than n − 1. For n = 1 the single variate is −ln(ln 2) ≈ 0.367.
void GumbelReduced(int n, double& mean, double& deviation) {
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += -std::log(-std::log(double(i) / (n + 1)));
    mean = sum / n;
    double squares = 0;
    for (int i = 1; i <= n; ++i) {
        const double y = -std::log(-std::log(double(i) / (n + 1))) - mean;
        squares += y * y;
    }
    deviation = std::sqrt(squares / n);
}

TGumbelFit FitGumbel(const std::vector<double>& extremes) {
    const int n = static_cast<int>(extremes.size());
    // The same message Calculate shows when it finds fewer than four areas.
    if (n < 4) throw EZeltaError(TextByKey("dzcalc179"));
    std::vector<double> sorted = extremes;
    std::sort(sorted.begin(), sorted.end());
    TGumbelFit fit;
    // Four to six extremes use the table weights on the sorted values; Anomalous is not set on
    // this path.
    if (n <= 6) {
        long double u = 0, alpha = 0;
        for (int i = 0; i < n; ++i) {
            u += kBlueA[n - 4][i] * static_cast<long double>(sorted[static_cast<std::size_t>(i)]);
            alpha += kBlueB[n - 4][i] * static_cast<long double>(sorted[static_cast<std::size_t>(i)]);
        }
        fit.U = Checked(u, "u");
        fit.Alpha = Checked(alpha, "alpha");
        return fit;
    }
    // The sums in the extended type: no square of a depth that fits a double leaves its range.
    long double sum = 0;
    for (double x : extremes) sum += x;
    const long double mean = sum / n;
    long double squares = 0;
    for (double x : extremes) squares += (x - mean) * (x - mean);
    // Divided by n, which matches GumbelReduced's deviation.
    const long double sigma = std::sqrt(squares / n);
    double reducedMean = 0, reducedDeviation = 0;
    GumbelReduced(n, reducedMean, reducedDeviation);
    // Moments fit: α = σ / σy, u = mean − α·ȳ. From n = 7 on the variates differ, so σy > 0.
    fit.Alpha = Checked(sigma / reducedDeviation, "alpha");
    fit.U = Checked(mean - static_cast<long double>(fit.Alpha) * reducedMean, "u");
    // Equal extremes have no spread to test.
    if (fit.Alpha > 0) {
        // The statistic is the largest |i/(n+1) − G(x₍ᵢ₎)| over the sorted extremes. It is
        // compared with 1.4797·n^−0.4799, which for n = 10 is about 0.490.
        double d = 1e-15;
        for (int i = 1; i <= n; ++i) {
            const double f = double(i) / (n + 1);
            const double g = GumbelCdf(sorted[static_cast<std::size_t>(i - 1)], fit.U, fit.Alpha);
            d = std::max(d, std::fabs(f - g));
        }
        fit.Anomalous = d > 1.4797 * std::pow(double(n), -0.4799);
    }
    return fit;
}

// Fits the extremes, scales the location to the section with y = ln(L/l) and derives the deviation
// and relative error. It then forms the rates over the service time, the wall left at both bounds
// and either forecast dates or a failure probability. Throws through the checked layer on any
// fault.
TMaxDepthEstimate EstimateMaxDepth(const TMaxDepthInput& in) {
    TMaxDepthEstimate e;
    e.Fit = FitGumbel(in.Extremes);
    const auto n = static_cast<long double>(in.Extremes.size());
    const long double u = e.Fit.U, alpha = e.Fit.Alpha;

    // y = ln(L/l): the number of unit areas in the section on the scale of the reduced variate.
    const long double y =
        CheckedLn(Checked(CheckedDiv(in.SectionLength, in.AreaLength, "L/l"), "L/l"), "ln(L/l)");
    // Example with L = 100 and l = 0.5: y = ln 200 ≈ 5.298, so u = 1 and α = 0.3 give MGR ≈ 2.589.
    const double mgr = Checked(u + alpha * y, "MGR");
    const double s =
        Checked(alpha * CheckedSqrt((0.608L * y * y + 0.514L * y + 1.109L) / n + 1.645L, "s"), "s");
    // No depth and no spread: no error either.
    const double delta = mgr != 0 ? Checked(CheckedDiv(3.0L * s, mgr, "3s/MGR"), "3s/MGR") : 0;
    // Rounded here, and the rounded values, not the raw ones, feed the rates, bounds and dates
    // below.
    e.Mgr = RoundThousandths(mgr);
    e.Deviation = RoundThousandths(s);
    e.RelativeError = RoundThousandths(delta);

    // The service time counts whole months; days are not used.
    const long double years = in.Months / 12.0L;
    const double deepest = *std::max_element(in.Extremes.begin(), in.Extremes.end());
    // Example: 38 months is 3.1667 years, and a deepest extreme of 2.4 gives 0.758 mm/year.
    e.ObservedRate = RoundThousandths(Checked(CheckedDiv(deepest, years, "rate"), "rate"));
    e.EstimatedRate = RoundThousandths(Checked(CheckedDiv(e.Mgr, years, "rate"), "rate"));

    const long double wall = in.Wall, mgrShown = e.Mgr, sShown = e.Deviation;
    // Example: wall 10, MGR 2.589 and s 0.2 give upper 8.011 and lower 6.811.
    const double upper = Checked(wall - (mgrShown - 3 * sShown), "H"); // the wall left at the lower bound
    const double lower = Checked(wall - (mgrShown + 3 * sShown), "J"); // the wall left at the upper bound
    const double rate = e.EstimatedRate;
    auto after = [rate](double wallLeft) {
        return TForecastDate{TForecastDate::After, Checked(CheckedDiv(wallLeft, rate, "T"), "T")};
    };
    // Both bounds leave wall, so the dates are wall left ÷ rate years after the survey; a zero
    // rate leaves both dates at their default kind.
    if (lower > 0) {
        if (rate != 0) {
            e.First = after(lower);
            e.Last = after(upper);
        }
        return e;
    }
    // The probability that the deepest damage lies between the wall and the upper bound; for no spread
    // at all, the limit of the same expression.
    const double top =
        sShown > 0 ? GumbelCdf((std::fabs(static_cast<long double>(lower)) + wall - mgrShown) / sShown)
                   : std::exp(-std::exp(-3.0));
    // With no spread, a depth beyond the wall gives 0, and otherwise the limit exp(−1).
    const double bottom = sShown > 0        ? GumbelCdf((wall - mgrShown) / sShown)
                          : mgrShown > wall ? 0
                                            : std::exp(-1.0);
    // The difference of the two probabilities, rounded like the other results.
    e.Failure = RoundThousandths(top - bottom);
    e.Perforated = true;
    // Failure is due now: the interval starts at the survey, and ends there when even the lower bound
    // of the depth exceeds the wall.
    e.First.Kind = TForecastDate::Survey;
    // upper < 0 means MGR − 3s is already past the wall.
    if (upper < 0)
        e.Last.Kind = TForecastDate::Survey;
    else if (rate != 0)
        e.Last = after(upper);
    return e;
}

// Counts months from year 0 and accepts only years 1 … 9999. The day is clamped to the new month:
// 31.01.2004 plus one month is 29.02.2004.
bool AddMonths(int& year, int& month, int& day, long long months) {
    const long long index = static_cast<long long>(year) * 12 + (month - 1) + months;
    if (index < 12 || index >= 12LL * 10000) return false;
    year = static_cast<int>(index / 12);
    month = static_cast<int>(index % 12) + 1;
    day = std::min(day, DaysInMonth(year, month));
    return true;
}

TMGRFrame::TMGRFrame() {
    // Calculated field: OnCalcFields fills each row with its record number.
    table_.AddField(kRowNum, TFieldType::Integer, 0, TFieldKind::Calculated)
        .SetDisplayLabel(Ru("№ единичной|площадки"));
    table_.AddField(kClock, TFieldType::Float).SetDisplayLabel(Ru("Место замера|по часам"));
    table_.AddField(kThickness, TFieldType::Float).SetDisplayLabel(Ru("Толщина|стенки"));
    table_.AddField(kExtreme, TFieldType::Float).SetDisplayLabel(Ru("Экстремальные|значения глубины"));
    for (int j = 1; j <= kReadings; ++j) table_.AddField(ReadingField(j), TFieldType::Float);
    for (int f = 0; f < table_.FieldCount(); ++f) {
        TField& field = table_.Fields(f);
        // Reading columns are titled "1" … under a blank first line; "|" splits a title into
        // lines, as in the other titles.
        if (f >= 4) field.SetDisplayLabel(" |" + std::to_string(f - 3));
        // The titles' longest lines fit: "площадки", "по часам", "стенки", "значения глубины".
        field.SetDisplayWidth(f == 0 ? 11 : f < 3 ? 12 : f == 3 ? 16 : 7);
    }
    // The row number is computed, never typed.
    table_.Fields(0).SetReadOnly(true);
    table_.OnCalcFields = [](TZeltaMemoryData& data) { data.Fields(0).SetAsInteger(data.RecNo()); };
    table_.Open();

    // The logarithm of L/l and the cap at 1.15·t need lengths and a wall above zero (and L > l, below).
    AddInput(kSectionLength, "Длина однородного участка L, м", "", "", [this] { edData1Change(); }).Range =
        Above(0);
    AddInput(kAreaLength, "Длина единичной площадки l, м ", "", "", [this] { edData1Change(); }).Range =
        Above(0);
    AddInput(kWall, "Толщина стенки трубопровода по паспорту, мм", "", "", [this] {
        edData1Change();
    }).Range = Above(0);
    AddDateEdit(kCommissioned, "Дата ввода объекта ДД.ММ.ГГГГ", [this] { CheckDate(kCommissioned); });
    AddDateEdit(kSurveyed, "Дата толщинометрии ДД.ММ.ГГГГ", [this] { CheckDate(kSurveyed); });
    // Saved and restored by SaveOptions and ApplyOptions under kKeyPrefix + name.
    for (const char* name : {kSectionLength, kAreaLength, kWall, kCommissioned, kSurveyed})
        Get(name).Persistent = false; // kept under the keys "MGR.<name>"
    // Defaults: these dates give 38 months of service.
    SetText(kSectionLength, "100");
    SetText(kAreaLength, "0.5");
    SetText(kWall, "10");
    SetText(kCommissioned, "01.01.2001");
    SetText(kSurveyed, "01.03.2004");

    TPageComponent& grid =
        AddDataGrid(kTable, "Исходная  эмпирическая выборка значений толщины стенки трубопровода", table_,
                    [this](const std::string& path) { LoadTable(path); });
    // The extremes column is written only by Calculate.
    grid.ReadOnlyFields = {kExtreme};
    grid.EditRows = true;
    grid.KeepTable = true;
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
    AddButton(kCalculate, "Расчитать оценку максимальной глубины коррозионного разрушения",
              [this] { Button1Click(); });

    const char* labels[] = {"Параметр положения u выборки экстремальных значений:",
                            "Параметр масштаба #w945# выборки экстремальных значений:",
                            "Оценка максимальной глубины разрушения (МГР), мм:",
                            "Среднеквадратическое отклонение оценки МГР, мм:",
                            "Относительная ошибка предсказания МГР:",
                            "Вероятность возникновения отказа на момент толщинометрии:",
                            "Наблюдаемая максимальная скорость коррозии, мм/год:",
                            "Оцениваемая максимальная скорость коррозии, мм/год:",
                            "Прогнозируемая дата отказа:"};
    // kResults and labels pair by index, in the order Calculate fills them.
    for (std::size_t i = 0; i < std::size(kResults); ++i) AddResult(kResults[i], labels[i], "", "");
}

void TMGRFrame::edData1Change() {
    CheckLengths();
}

// Marks non-numbers and range faults. With both lengths valid, L ≤ l refuses both entries; L equal
// to l is refused too.
bool TMGRFrame::CheckLengths() {
    const bool numbers = CheckEdits({kSectionLength, kAreaLength, kWall});
    // A section shorter than its unit area gives a negative depth and a forecast before the survey.
    if (Component(kSectionLength).Invalid || Component(kAreaLength).Invalid ||
        Value(kSectionLength) > Value(kAreaLength))
        return numbers;
    for (const char* name : {kSectionLength, kAreaLength}) RefuseValue(name, TextByKey("dzcalcMgrSection"));
    return false;
}

void TMGRFrame::Button1Click() {
    Calculate();
}

// A text that is no date shows the message under messageKey and moves the focus to the entry.
bool TMGRFrame::ReadDate(std::string_view name, const char* messageKey, int& year, int& month, int& day) {
    if (ParseDateText(Text(name), year, month, day)) return true;
    ShowMessage(TextByKey(messageKey));
    SetFocus(name);
    return false;
}

std::vector<TDepthRecord> TMGRFrame::Records() {
    auto value = [](const TField& field) -> std::optional<double> {
        // A value of exactly −1 counts as empty, like null, and is therefore never range-checked.
        if (field.IsNull() || field.AsFloat() == -1) return std::nullopt;
        return field.AsFloat();
    };
    std::vector<TDepthRecord> records;
    records.reserve(static_cast<std::size_t>(table_.RecordCount()));
    const TField& thickness = table_.FieldByName(kThickness);
    std::vector<const TField*> readings;
    for (int j = 1; j <= kReadings; ++j) readings.push_back(&table_.FieldByName(ReadingField(j)));
    // One record per table row, in table order, so record r is row r + 1 in the messages.
    for (table_.First(); !table_.Eof(); table_.Next()) {
        TDepthRecord& record = records.emplace_back();
        record.Thickness = value(thickness);
        for (const TField* n : readings) record.Readings.push_back(value(*n));
    }
    return records;
}

void TMGRFrame::Calculate() {
    table_.CheckBrowseMode();
    if (!CheckLengths()) {
        // Text that is no number is only marked; a number out of its range is told as well.
        if (const std::string message = RangeError({kSectionLength, kAreaLength, kWall}); !message.empty())
            ShowMessage(message);
        // The focus goes to the first entry that holds no number, in the order L, l, wall.
        for (const char* name : {kSectionLength, kAreaLength, kWall})
            if (Component(name).Invalid) {
                SetFocus(name);
                break;
            }
        return;
    }
    const double sectionLength = EditNumber(Text(kSectionLength));
    const double areaLength = EditNumber(Text(kAreaLength));
    const double wall = EditNumber(Text(kWall));
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    if (!ReadDate(kCommissioned, "dzcalcMgrBadStart", y1, m1, d1)) return;
    if (!ReadDate(kSurveyed, "dzcalcMgrBadSurvey", y2, m2, d2)) return;
    // The service time counts whole months; days are not used.
    const int months = 12 * (y2 - y1) + (m2 - m1);
    if (months <= 0) {
        ShowMessage(TextByKey("dzcalcMgrNoService"));
        SetFocus(kSurveyed);
        return;
    }

    TMaxDepthInput in;
    in.SectionLength = sectionLength;
    in.AreaLength = areaLength;
    in.Wall = wall;
    in.Months = months;
    const std::vector<TDepthRecord> records = Records();
    // Checked before the extremes, since a negative reading would otherwise become a depth.
    if (const std::string message = ReadingsRangeError(records); !message.empty()) {
        ShowMessage(message);
        return;
    }
    in.Extremes = AreaExtremes(records, wall);
    const int n = static_cast<int>(in.Extremes.size());
    if (n < 4) {
        ShowMessage(TextByKey("dzcalc179"));
        return;
    }
    // Everything is computed before anything is shown: a fault leaves the previous results standing.
    const TMaxDepthEstimate e = EstimateMaxDepth(in);
    if (e.Fit.Anomalous) ShowMessage(TextByKey("dzcalc185"));
    if (e.Perforated) ShowMessage(TextByKey("dzcalc186") + FloatToStrGeneral(e.Failure));
    const std::vector<double>& extremes = in.Extremes;

    TField& extreme = table_.FieldByName(kExtreme);
    table_.DisableControls();
    try {
        int r = 0;
        // Rows pair with extremes by position; values below 1e-300 are written as 0.
        for (table_.First(); !table_.Eof(); table_.Next(), ++r) {
            table_.Edit();
            // Records past the areas are no areas: a value left from an earlier table would mislead.
            if (r < n)
                extreme.SetAsFloat(extremes[static_cast<std::size_t>(r)] < 1e-300
                                       ? 0
                                       : extremes[static_cast<std::size_t>(r)]);
            else
                extreme.Clear();
            table_.Post();
        }
        table_.First();
    } catch (...) {
        table_.Cancel();
        table_.EnableControls();
        throw;
    }
    table_.EnableControls();

    // Results always use '.' as the decimal separator, whatever the locale.
    auto number = [this](const char* name, double value) { SetText(name, FloatToStrGeneral(value, '.')); };
    number(kLocation, RoundThousandths(e.Fit.U));
    number(kScale, RoundThousandths(e.Fit.Alpha));
    number(kMgr, e.Mgr);
    number(kMgrDeviation, e.Deviation);
    number(kRelativeError, e.RelativeError);
    number(kFailure, e.Failure);
    number(kObservedRate, e.ObservedRate);
    number(kEstimatedRate, e.EstimatedRate);
    // A default kind gives an empty date, and two empty dates leave the forecast blank.
    auto date = [&](const TForecastDate& d) -> std::string {
        switch (d.Kind) {
        case TForecastDate::Survey:
            return Text(kSurveyed);
        case TForecastDate::After:
            return ForecastDate(y2, m2, d2, d.Years);
        default:
            return {};
        }
    };
    const std::string first = date(e.First), last = date(e.Last);
    SetText(kForecast, first.empty() && last.empty() ? std::string() : first + " - " + last);
}

void TMGRFrame::LoadTable(const std::string& path) {
    // Reads at most kMaxFileBytes; a nullopt result is reported as a missing file.
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxFileBytes);
    if (!bytes) throw EZeltaError(Ru("Файл не найден: ") + Utf8To1251(path));
    LoadTableBytes(*bytes);
}

void TMGRFrame::LoadTableBytes(std::string_view bytes) {
    std::string converted;
    // `converted` holds the text when TableText has to convert the bytes, and `text` may view it,
    // so both live to the end.
    const std::string_view text = TableText(bytes, converted);
    // Fields 1 and 2 are the clock position and the thickness, fields 3 … 52 the readings N1 … N50.
    constexpr std::size_t kFields = 2 + kReadings;
    std::vector<std::vector<std::optional<double>>> records;
    std::vector<std::string_view> lines = TableLines(text);
    // The line end of the last line is no record.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        // Checked before the record is added, so exactly kMaxFileRecords lines are accepted and
        // the next one fails.
        if (static_cast<int>(records.size()) == kMaxFileRecords)
            LineError(number, Ru("в таблице не больше ") + std::to_string(kMaxFileRecords) + Ru(" площадок"));
        std::vector<std::optional<double>>& fields = records.emplace_back();
        std::string_view rest = lines[i];
        // Splits on ';'. "3;9.8;9.1" gives clock 3, thickness 9.8 and N1 9.1. Blank fields become
        // nulls, and blank fields past N50 are allowed.
        for (;;) {
            const std::size_t semicolon = rest.find(';');
            const std::string text = TrimBlanks(rest.substr(0, semicolon));
            // Only a non-blank field beyond the last reading is an error.
            if (fields.size() == kFields && !text.empty())
                LineError(number, Ru("больше ") + std::to_string(kReadings) + Ru(" замеров толщины"));
            if (fields.size() < kFields) {
                std::optional<double>& value = fields.emplace_back();
                if (!text.empty()) {
                    try {
                        value = StrToFloatLoose(text);
                    } catch (const EConvertError&) {
                        LineError(number, Ru("не число: ") + QuotedForMessage(text));
                    }
                }
            }
            if (semicolon == std::string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
    }
    // Targets follow the file's field order: clock, thickness, N1 … N50.
    std::vector<TField*> targets = {&table_.FieldByName(kClock), &table_.FieldByName(kThickness)};
    for (int j = 1; j <= kReadings; ++j) targets.push_back(&table_.FieldByName(ReadingField(j)));
    table_.DisableControls();
    try {
        // The whole file is parsed before the table is cleared, so a bad line leaves the old table
        // untouched.
        table_.ClearRecords();
        for (const std::vector<std::optional<double>>& fields : records) {
            table_.Append();
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (fields[k]) targets[k]->SetAsFloat(*fields[k]);
            table_.Post();
        }
        table_.First();
    } catch (...) {
        table_.EnableControls();
        throw;
    }
    table_.EnableControls();
}

// Each row ends after its last non-null reading. Clock and thickness always stand, even when
// empty, so "3;9.8;9.1" round-trips with LoadTableBytes.
std::string TMGRFrame::TableBytes() {
    TZeltaMemoryData& table = table_;
    std::vector<const TField*> fields = {&table.FieldByName(kClock), &table.FieldByName(kThickness)};
    for (int j = 1; j <= kReadings; ++j) fields.push_back(&table.FieldByName(ReadingField(j)));
    std::string text;
    const int rows = table.RowCount();
    for (int row = 0; row < rows; ++row) {
        std::size_t last = 2; // the clock position and the thickness always stand
        for (std::size_t k = 2; k < fields.size(); ++k)
            if (!table.RowIsNull(row, fields[k]->Index())) last = k + 1;
        for (std::size_t k = 0; k < last; ++k) {
            if (k > 0) text += ';';
            const int field = fields[k]->Index();
            if (!table.RowIsNull(row, field))
                text += FloatToStrGeneral(std::get<double>(table.RowValue(row, field)));
        }
        text += "\r\n";
    }
    return text;
}

void TMGRFrame::SaveTable(const std::string& path) {
    // Any pending edit is put into the table first, so the saved file includes it.
    table_.CheckBrowseMode();
    WriteFileAtomically(path, TableBytes());
}

// The base options are applied first, and these keys then set the entries; a missing key leaves
// the entry as it is.
void TMGRFrame::ApplyOptions(const TZeltaCalcOptions& options) {
    TPageModel::ApplyOptions(options);
    for (const char* name : {kSectionLength, kAreaLength, kWall, kCommissioned, kSurveyed})
        if (const TZeltaCalcOption* o = options.Find(std::string(kKeyPrefix) + name)) SetText(name, o->Value);
}

// The base options are written first, then each entry's text under kKeyPrefix + name.
void TMGRFrame::SaveOptions(TZeltaCalcOptions& options) const {
    TPageModel::SaveOptions(options);
    for (const char* name : {kSectionLength, kAreaLength, kWall, kCommissioned, kSurveyed})
        options.Set(std::string(kKeyPrefix) + name, Text(name));
}

} // namespace zc
