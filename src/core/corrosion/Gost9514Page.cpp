/*
 * Treats a typed series of corrosion rates as repeated measurements. Process rejects outliers one
 * per pass against a bound of OutlierRatio(n)·S, then takes the confidence half-width from
 * Student's coefficient for the level chosen in the list. Two radio buttons choose the mode. In
 * the first, the page shows the series' mean and interval and copies them into the control
 * entries. In the second, the series is the inhibited rate, and InhibitorEffect compares it with
 * that control to bound the protective effect. Rejected values are shown as each pass removes
 * them.
 */
#include "corrosion/Gost9514Page.h"

#include "app/DecEditRules.h"
#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <cmath>
#include <functional>

namespace zc {
namespace {

// Student's coefficients by confidence level (rows) and number of results n = 2 … 21 (columns).
constexpr double kStudent[4][20] = {
    {2.4142, 1.6036, 1.4226, 1.3444, 1.3009, 1.2733, 1.2543, 1.2403, 1.2297, 1.2213,
     1.2145, 1.2089, 1.2041, 1.2001, 1.1967, 1.1937, 1.191,  1.1887, 1.1866, 1.1848},
    {6.3138, 2.92,   2.3534, 2.1318, 2.015, 1.9432, 1.8946, 1.8595, 1.8331, 1.8125,
     1.7959, 1.7823, 1.7709, 1.7613, 1.753, 1.7459, 1.7396, 1.7341, 1.7291, 1.7247},
    {12.706, 4.3027, 3.1825, 2.7764, 2.5706, 2.4469, 2.3646, 2.306,  2.2622, 2.2281,
     2.201,  2.1788, 2.1604, 2.1448, 2.1315, 2.1199, 2.1098, 2.1009, 2.093,  2.086},
    {25.452, 6.2053, 4.1765, 3.4954, 3.1634, 2.9687, 2.8412, 2.7515, 2.685,  2.6338,
     2.5931, 2.56,   2.5326, 2.5096, 2.4899, 2.4729, 2.4581, 2.445,  2.4334, 2.4231},
};

// A double step of the computation; an overflow is a fault, as every other.
double Checked(long double value, const char* what) {
    return ToDoubleChecked(value, what);
}

// The rejection passes with each rejected result told as it goes.
TSeriesOutcome Process(const std::vector<double>& results, int level, TCorrosionSeries& series,
                       const std::function<void(double)>& onReject) {
    // The series is reset first, so nothing from an earlier call stays in it. Kept starts as a
    // copy of every result and shrinks as results are rejected.
    series = TCorrosionSeries();
    series.Kept = results;
    if (results.empty()) return TSeriesOutcome::NoResults;
    std::vector<double>& x = series.Kept;
    // Example, five results 1.0, 1.0, 1.0, 1.0, 5.0: mean 1.8, deviations 0.8 four times and 3.2,
    // squares 12.8, S = √(12.8/4) ≈ 1.789, k = 1.7, bound ≈ 3.04. 3.2 is beyond the bound and
    // goes. The next pass has four 1.0s, S = 0 and deviations 0, so all are kept.
    for (;;) {
        const int n = static_cast<int>(x.size());
        if (n == 0) return TSeriesOutcome::AllRejected;
        // A single result, whether given alone or left after rejections, has no n − 1 to divide
        // by.
        if (n == 1) return TSeriesOutcome::OneLeft;
        double sum = 0;
        for (double v : x) sum = Checked(static_cast<long double>(sum) + v, "sum");
        const double mean = sum / n;
        std::vector<double> deviation(x.size());
        double squares = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            deviation[i] = Checked(std::fabs(static_cast<long double>(x[i]) - mean), "|x - mean|");
            squares =
                Checked(squares + static_cast<long double>(deviation[i]) * deviation[i], "sum of squares");
        }
        const double k = OutlierRatio(n);
        const double s = std::sqrt(squares / (n - 1));
        // Mean and S are stored on every pass, so after the loop they describe the final, kept
        // results.
        series.Mean = mean;
        series.S = s;
        // At most one result goes per pass: the first beyond the bound, then everything is recomputed.
        std::size_t rejected = x.size();
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!(static_cast<long double>(k) * s >= deviation[i])) {
                rejected = i;
                break;
            }
        if (rejected == x.size()) break;
        series.Rejected.push_back(x[rejected]);
        // The rejected value is reported before the erase. ProcessSeries passes no callback.
        if (onReject) onReject(x[rejected]);
        x.erase(x.begin() + static_cast<std::ptrdiff_t>(rejected));
    }
    const int n = static_cast<int>(x.size());
    // Past the Student table's columns the outcome is TooMany: Mean and S are set, but HalfWidth
    // keeps its reset value.
    if (n > kStudentMaxResults) return TSeriesOutcome::TooMany;
    series.HalfWidth =
        Checked(StudentCoefficient(level, n) * static_cast<long double>(series.S) / std::sqrt(n), "t*S");
    return TSeriesOutcome::Done;
}

// The measurement lines as numbers: leading blanks go, empty lines are skipped; a line that is no
// number throws EConvertError.
std::vector<double> ReadResults(const std::string& text) {
    std::vector<double> results;
    for (std::string_view line : SplitTextLines(text)) {
        std::size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) <= ' ') ++start;
        if (start == line.size()) continue;
        // A line that is no number throws here, before Process runs, so nothing is rejected or
        // shown for that input.
        results.push_back(StrToFloatLoose(line.substr(start)));
    }
    return results;
}

} // namespace

// The ratio grows with the count: n = 3 gives 1.6, n = 12 gives 2.1, and 20 or more give 2.2.
double OutlierRatio(int n) {
    if (n <= 2) return 1.5;
    if (n <= 4) return 1.6;
    if (n == 5) return 1.7;
    if (n <= 7) return 1.8;
    if (n <= 9) return 1.9;
    if (n <= 11) return 2.0;
    if (n <= 19) return 2.1;
    return 2.2;
}

double StudentCoefficient(int level, int n) {
    // level picks the table's row, 0 to 3, as the confidence list's index; n = 2 is column 0, so
    // level 2 with 5 results reads 2.7764.
    if (level < 0 || level > 3 || n < 2 || n > kStudentMaxResults)
        throw EZeltaError("no Student coefficient for the level " + std::to_string(level) + " and " +
                          std::to_string(n) + " results");
    return kStudent[level][n - 2];
}

TSeriesOutcome ProcessSeries(const std::vector<double>& results, int level, TCorrosionSeries& series) {
    return Process(results, level, series, nullptr);
}

TInhibitorEffect InhibitorEffect(double rate, double halfWidth, double controlRate, double controlHalfWidth) {
    const long double I = rate, dI = halfWidth, I0 = controlRate, dI0 = controlHalfWidth;
    // The braking coefficient γ = I0 / I and its half-width.
    const double gamma = Checked(CheckedDiv(I0, I, "I0/I"), "gamma");
    const double dGamma =
        Checked(CheckedDiv(CheckedSqrt((I0 * dI) * (I0 * dI) + (I * dI0) * (I * dI0), "sqrt"), I * I, "/I^2"),
                "dgamma");
    // Example: I = 0.2 ± 0.01, I0 = 1.0 ± 0.05 give γ = 5 and dγ = √(0.0001 + 0.0001)/0.04 ≈
    // 0.354. Z then runs from (1 − 1/4.646)·100 ≈ 78.5 % to (1 − 1/5.354)·100 ≈ 81.3 %.
    TInhibitorEffect z;
    // Low takes γ − dγ and High takes γ + dγ; a γ − dγ of 0 fails as a division by zero.
    z.Low = Checked((1 - CheckedDiv(1, static_cast<long double>(gamma) - dGamma, "1/(gamma - dgamma)")) * 100,
                    "Z");
    z.High = Checked(
        (1 - CheckedDiv(1, static_cast<long double>(gamma) + dGamma, "1/(gamma + dgamma)")) * 100, "Z");
    return z;
}

TGost9514Page::TGost9514Page() {
    using namespace gost9514;
    const TPageHandler modeClick = [this] { mat_1_mode1Click(); };
    const TPageHandler check = [this] { mat_1_1Change(); };
    AddRadioButton(kMode1, "Определение средней скорости коррозии и доверительной вероятности", 1, modeClick);
    AddRadioButton(kMode2, "Определене эффективности ингибитора и коэффициента торможения", 1, modeClick);
    Add(kWaterModel, TComponentKind::Edit, TComponentRole::Input).Label = Ru("Модель пластовой воды:");
    AddPanel(kInhibitorPanel);
    Add(kInhibitor, TComponentKind::Edit, TComponentRole::Input).Label =
        Ru("Наименование ингибитора коррозии, концетрация:");
    AddInput(kTemperature, "Температура:", "", "\\0C", check).Persistent = false;
    AddInput(kTime, "Время:", "", "час", check).Persistent = false;
    AddList(kConfidence, "Доверительная вероятность:", {"0.75", "0.90", "0.95", "0.975"}, nullptr);
    TPageComponent& memo = Add(kMeasurements, TComponentKind::Memo, TComponentRole::Input);
    memo.Label = Ru("Результаты измерений:");
    AddButton(kClear, "Очистить", [this] { Button1Click(); });
    AddPanel(kControlPanel).Label = Ru("Контрольная скорость коррозии:");
    // The captions say in words what the window shows as formulas (I0, ΔI0 and so on).
    // A control rate of 0 has no inhibitor effect to compare with: Z would run from 201 % to -1.9 %.
    TPageComponent& controlRate = AddInput(kControlRate, "Контрольная скорость коррозии I0", "", "", check);
    controlRate.Persistent = false;
    controlRate.Range = Above(0);
    TPageComponent& controlHalfWidth =
        AddInput(kControlHalfWidth, "Полуширина доверительного интервала dI0", "", "", check);
    controlHalfWidth.Persistent = false;
    controlHalfWidth.Range = AtLeast(0);
    AddButton(kStart, "Расчет", [this] { mat_1_StartClick(); });
    for (const char* name : {kTemperature, kTime, kMeasurements, kControlRate, kControlHalfWidth})
        Get(name).Typing = ed_39_1KeyPress;

    TPageComponent& rejected = Add(kRejected, TComponentKind::Memo, TComponentRole::Result);
    rejected.Label = Ru("Отброшенные результаты:");
    rejected.ReadOnly = true;
    AddPanel(kResults1Panel);
    AddResult(kMean, "Средняя скорость коррозии I0", "", "");
    AddResult(kHalfWidth, "Полуширина доверительного интервала dI0", "", "");
    AddResult(kInterval, "Доверительный интервал I0 ± dI0", "", "");
    AddPanel(kResults2Panel);
    AddResult(kInhibitedMean, "Средняя скорость коррозии с ингибитором I", "", "");
    AddResult(kInhibitedHalfWidth, "Полуширина доверительного интервала dI", "", "");
    AddResult(kEffectLow, "Защитный эффект Z, нижняя граница", "", "%");
    AddResult(kEffectHigh, "Защитный эффект Z, верхняя граница", "", "%");

    // The list starts at its second item, and the mode handler runs once, so the visible panels
    // match the checked button from the start.
    SetItemIndex(kConfidence, 1);
    SetChecked(kMode1, true);
    mat_1_mode1Click();
}

void TGost9514Page::mat_1_mode1Click() {
    using namespace gost9514;
    const bool first = Checked(kMode1);
    // The two result panels take the same place: one of them is shown.
    for (const char* name : {kResults1Panel, kMean, kHalfWidth, kInterval}) SetVisible(name, first);
    for (const char* name : {kControlPanel, kControlRate, kControlHalfWidth, kInhibitorPanel, kInhibitor,
                             kResults2Panel, kInhibitedMean, kInhibitedHalfWidth, kEffectLow, kEffectHigh})
        SetVisible(name, !first);
    // The help topic follows the mode as well.
    SetHelpTopic(first ? 5013 : 5004);
}

void TGost9514Page::mat_1_1Change() {
    using namespace gost9514;
    // An entry left empty is not given rather than wrong: the temperature and the time are for the
    // record only, and an empty control rate reads as 0.
    auto check = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // An empty entry has its mark cleared; any other entry is tested against its range.
            if (TrimBlanks(Text(name)).empty())
                SetInvalid(name, false);
            else
                CheckValue(name);
        }
    };
    check({kTemperature, kTime});
    // The control entries are tested only while their panel is visible, which is only in the
    // second mode.
    if (Component(kControlPanel).Visible) check({kControlRate, kControlHalfWidth});
}

void TGost9514Page::Button1Click() {
    using namespace gost9514;
    SetText(kMeasurements, "");
    SetFocus(kMeasurements);
}

void TGost9514Page::mat_1_StartClick() {
    mat_1_Calculate();
}

void TGost9514Page::mat_1_Calculate() {
    try {
        Calculate();
    } catch (const EZeltaError&) {
        // A line that is no number or a floating-point fault: what was written stays.
        ShowMessage(TextByKey("dzcalc127"));
    }
}

bool TGost9514Page::ControlRateInRange() {
    using namespace gost9514;
    bool ok = true;
    // Both entries are always tested, since CheckRange comes before ok in the and, so each
    // out-of-range entry is marked. An empty control rate reads as 0 and fails Above(0).
    for (const char* name : {kControlRate, kControlHalfWidth}) {
        // Read as the run reads them: an empty entry is 0; text that is no number fails the run itself.
        long double value = 0;
        // Text that DecEditValue cannot read is left unmarked here and is met again when Calculate
        // reads it with EditNumber.
        if (TrimBlanks(Text(name)).empty() || DecEditValue(Text(name), value))
            ok = CheckRange(name, value) && ok;
    }
    if (!ok) ShowMessage(RangeError({kControlRate, kControlHalfWidth}));
    return ok;
}

void TGost9514Page::Calculate() {
    using namespace gost9514;
    // The first mode needs no control values.
    if (Checked(kMode2) && !ControlRateInRange()) return;
    // The memo is cleared before the run; the callback then rewrites all of it after each
    // rejection, so values appear as they go.
    SetText(kRejected, "");
    const std::vector<double> results = ReadResults(Text(kMeasurements));
    TCorrosionSeries series;
    std::string rejected;
    // The confidence list's item index is used directly as the Student table's row.
    const TSeriesOutcome outcome = Process(results, ItemIndex(kConfidence), series, [&](double value) {
        // Each with its full precision, in the order rejected.
        if (!rejected.empty()) rejected += "\r\n";
        rejected += FloatToStrGeneral(value);
        SetText(kRejected, rejected);
    });
    switch (outcome) {
    case TSeriesOutcome::NoResults:
        ShowMessage(TextByKey("dzcalc124"));
        return;
    case TSeriesOutcome::AllRejected:
        ShowMessage(TextByKey("dzcalc125"));
        return;
    case TSeriesOutcome::OneLeft:
        ShowMessage(TextByKey("dzcalc126"));
        return;
    case TSeriesOutcome::TooMany:
        return; // beyond the table: nothing shown, nothing said
    case TSeriesOutcome::Done:
        break;
    }
    if (Checked(kMode1)) {
        SetText(kMean, FmtFixed4(series.Mean));
        SetText(kHalfWidth, FmtFixed4(series.HalfWidth));
        SetText(kInterval, FmtFixed4(static_cast<long double>(series.Mean) - series.HalfWidth) + " ... " +
                               FmtFixed4(static_cast<long double>(series.Mean) + series.HalfWidth));
        // The control rate of the second mode is this series.
        SetText(kControlRate, Text(kMean));
        SetText(kControlHalfWidth, FmtFixed4(series.HalfWidth));
        return;
    }
    // The control values are read from their entries' text, which either the first mode filled
    // with its rounded results or someone typed.
    const TInhibitorEffect z = InhibitorEffect(series.Mean, series.HalfWidth, EditNumber(Text(kControlRate)),
                                               EditNumber(Text(kControlHalfWidth)));
    SetText(kInhibitedMean, FmtFixed4(series.Mean));
    SetText(kInhibitedHalfWidth, FmtFixed4(series.HalfWidth));
    SetText(kEffectLow, FmtFixed4(z.Low));
    SetText(kEffectHigh, FmtFixed4(z.High));
}

} // namespace zc
