#pragma once
// The corrosion tab "Обработка результатов контроля коррозии по ГОСТ 9.514-99": the statistical
// processing of a series of measured corrosion rates. In the first mode the mean rate of a control
// series with its confidence half-width; in the second the mean rate of an inhibited series and the
// confidence interval of the inhibitor's protective effect against the control rate. Computed by the
// button "Расчет".
#include "app/PageModel.h"

#include <optional>
#include <string>
#include <vector>

namespace zc {

// The page's components, by the names the window and zcalc run know them by.
namespace gost9514 {
inline constexpr char kMode1[] = "mat_1_mode1";
inline constexpr char kMode2[] = "mat_1_mode2";
inline constexpr char kWaterModel[] = "mat_1_0";
inline constexpr char kInhibitorPanel[] = "pnInhibitor";
inline constexpr char kInhibitor[] = "mat_1_6";
inline constexpr char kTemperature[] = "mat_1_1";
inline constexpr char kTime[] = "mat_1_2";
inline constexpr char kConfidence[] = "mat_1_3";
inline constexpr char kMeasurements[] = "mat_1_Memo";
inline constexpr char kClear[] = "Button1";
inline constexpr char kControlPanel[] = "pnControlRate";
inline constexpr char kControlRate[] = "mat_1_4";
inline constexpr char kControlHalfWidth[] = "mat_1_5";
inline constexpr char kStart[] = "mat_1_Start";
inline constexpr char kRejected[] = "mat_1_memo2";
inline constexpr char kResults1Panel[] = "pnResults1";
inline constexpr char kMean[] = "mat_1_res1";
inline constexpr char kHalfWidth[] = "mat_1_res2";
inline constexpr char kInterval[] = "mat_1_res3";
inline constexpr char kResults2Panel[] = "pnResults2";
inline constexpr char kInhibitedMean[] = "mat_1_res4";
inline constexpr char kInhibitedHalfWidth[] = "mat_1_res5";
inline constexpr char kEffectLow[] = "mat_1_res6";
inline constexpr char kEffectHigh[] = "mat_1_res7";
} // namespace gost9514

// The bound on a result's deviation from the mean, in standard deviations, for n results (n ≥ 2).
double OutlierRatio(int n);
// Student's coefficient for the confidence level's row (0: 0.75, 1: 0.90, 2: 0.95, 3: 0.975) and n kept
// results, n = 2 … 21 (n − 1 degrees of freedom).
double StudentCoefficient(int level, int n);
inline constexpr int kStudentMaxResults = 21;

// One processed series.
struct TCorrosionSeries {
    std::vector<double> Kept;     // in the order typed
    std::vector<double> Rejected; // in the order rejected
    double Mean = 0;
    double S = 0; // standard deviation of the kept results
    double HalfWidth = 0;
};

// How the processing of a series ended.
enum class TSeriesOutcome {
    Done,
    NoResults,   // nothing typed
    AllRejected, // no result left
    OneLeft,     // one result given, or one left after the rejections
    TooMany      // more results kept than the table of Student's coefficients holds
};

// The rejection passes and the confidence half-width for the confidence level's row. Every
// floating-point fault throws EMathError. Rejected results are in the series whatever the outcome.
TSeriesOutcome ProcessSeries(const std::vector<double>& results, int level, TCorrosionSeries& series);

// The protective effect Z of an inhibitor, %, from the inhibited rate I ± ΔI and the control rate
// I0 ± ΔI0: its lower and upper bound. Throws EMathError when a divisor is zero.
struct TInhibitorEffect {
    double Low = 0;
    double High = 0;
};
TInhibitorEffect InhibitorEffect(double rate, double halfWidth, double controlRate, double controlHalfWidth);

class TGost9514Page : public TPageModel {
public:
    TGost9514Page();

    void mat_1_StartClick();
    void Button1Click();
    // Both mode buttons: the layout of the selected mode.
    void mat_1_mode1Click();
    // The change of the temperature, the time and the control rate: marks what is not a number.
    void mat_1_1Change();
    void mat_1_Calculate();

private:
    void Calculate();
    // The second mode's control rate I0 > 0 and its half-width ≥ 0; a value outside is marked and told.
    bool ControlRateInRange();
};

} // namespace zc
