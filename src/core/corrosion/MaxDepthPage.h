#pragma once
// The corrosion tab "Оценка МГР": from wall-thickness readings taken on small unit areas of a pipeline
// section, the largest corrosion depth to be expected over the whole homogeneous section, by the
// distribution of maxima (Gumbel's double exponential); from it the largest corrosion rate, the
// probability that the wall is already through and the interval of the forecast date of failure.
// Computed by the button; the readings table is loaded from and saved to ";"-separated text files.
#include "app/PageModel.h"
#include "data/ZeltaMemoryData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// The page's components and the table's fields, by the names the window and zcalc run know them by.
namespace maxdepth {
inline constexpr char kSectionLength[] = "edData1"; // L, m
inline constexpr char kAreaLength[] = "edData2";    // l, m
inline constexpr char kWall[] = "edData3";          // t, mm
inline constexpr char kCommissioned[] = "edData4";  // DD.MM.YYYY
inline constexpr char kSurveyed[] = "edData5";      // DD.MM.YYYY
inline constexpr char kTable[] = "emd";
inline constexpr char kOpen[] = "rseOpenTable";
inline constexpr char kSave[] = "rseSaveTable";
inline constexpr char kCalculate[] = "Button1";
// Results, in the order the page shows them.
inline constexpr char kLocation[] = "sv_MgrRes1";      // u of the extremes, mm
inline constexpr char kScale[] = "sv_MgrRes2";         // α of the extremes, mm
inline constexpr char kMgr[] = "sv_MgrRes3";           // the maximum depth expected, mm
inline constexpr char kMgrDeviation[] = "sv_MgrRes4";  // s, its standard deviation, mm
inline constexpr char kRelativeError[] = "sv_MgrRes5"; // δ = 3·s/MGR
inline constexpr char kFailure[] = "sv_MgrRes6";       // the probability that the wall is through
inline constexpr char kObservedRate[] = "sv_MgrRes7";  // mm/year
inline constexpr char kEstimatedRate[] = "sv_MgrRes8"; // mm/year
inline constexpr char kForecast[] = "sv_MgrRes9";      // "date1 - date2"
inline constexpr const char* kResults[] = {kLocation,     kScale,         kMgr,
                                           kMgrDeviation, kRelativeError, kFailure,
                                           kObservedRate, kEstimatedRate, kForecast};

inline constexpr char kRowNum[] = "RowNum";
inline constexpr char kClock[] = "PlaceTestHour";
inline constexpr char kThickness[] = "TolsWall";
inline constexpr char kExtreme[] = "ExtrValues";
inline constexpr int kReadings = 50; // N1 … N50

// The options keys of the five inputs: "MGR.edData1" … "MGR.edData5".
inline constexpr char kKeyPrefix[] = "MGR.";

// The most records a table file may hold, and its largest size.
inline constexpr int kMaxFileRecords = 100000;
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
} // namespace maxdepth

// One unit area's record as the calculation reads it: the reference wall thickness and the readings
// N1 … N50 (shorter is fine), each absent when missing.
struct TDepthRecord {
    std::optional<double> Thickness;
    std::vector<std::optional<double>> Readings;
};

// The extreme depth of every unit area, mm. The areas are the records up to the last one whose first
// depth exists (its N1 present and not far above the capped reference); fewer than four records may
// come back. A reading above 1.15·t caps the area's reference thickness at 1.15·t.
std::vector<double> AreaExtremes(const std::vector<TDepthRecord>& records, double wall);

// The reduced mean ȳₙ and deviation σₙ of n ordered maxima: the mean and the population deviation of
// −ln(−ln(i/(n+1))), i = 1 … n.
void GumbelReduced(int n, double& mean, double& deviation);

// The fitted distribution of the extremes (at least four): location u, scale α, and whether the
// goodness-of-fit test (more than six areas) found the sample at odds with the distribution.
struct TGumbelFit {
    double U = 0;
    double Alpha = 0;
    bool Anomalous = false;
};
TGumbelFit FitGumbel(const std::vector<double>& extremes);

// What the estimate starts from.
struct TMaxDepthInput {
    double SectionLength = 0;     // L, m
    double AreaLength = 0;        // l, m
    double Wall = 0;              // t, nominal wall thickness, mm
    int Months = 0;               // service time up to the survey, whole months (above 0)
    std::vector<double> Extremes; // the areas' extreme depths, mm (at least four)
};

// A forecast date: none, the survey date itself (failure is due now), or so many years after it.
struct TForecastDate {
    enum { None, Survey, After } Kind = None;
    double Years = 0;
};

// The estimate, every number as the page shows it (MGR, s, δ, P and the rates rounded to 3 decimals).
struct TMaxDepthEstimate {
    TGumbelFit Fit;            // u and α, mm
    double Mgr = 0;            // mm
    double Deviation = 0;      // s, mm
    double RelativeError = 0;  // δ
    double Failure = 0;        // P, the probability that the deepest damage is through the wall
    bool Perforated = false;   // MGR + 3·s reaches the wall: P is told as a warning
    double ObservedRate = 0;   // the deepest extreme over the service time, mm/year
    double EstimatedRate = 0;  // MGR over the service time, mm/year
    TForecastDate First, Last; // the interval of the forecast failure date
};

// The estimate from its inputs; an arithmetic fault (lengths whose ratio leaves the range of a double,
// say) is an EMathError, and a sample of fewer than four areas an EZeltaError with dzcalc179.
TMaxDepthEstimate EstimateMaxDepth(const TMaxDepthInput& in);

// The calendar date `months` months after (y, m, d): the day kept, limited to the target month's
// last day. False when the date would leave the years 1 … 9999.
bool AddMonths(int& year, int& month, int& day, long long months);

class TMGRFrame : public TPageModel {
public:
    TMGRFrame();

    void Button1Click();
    // The change of L, l or t: the three are checked, a bad one marked.
    void edData1Change();

    // The table file: one record a line, "clock;thickness;N1;N2;…", an empty field missing. The whole
    // file is read before the table changes: a damaged line leaves the table as it was and is named in
    // the error.
    void LoadTable(const std::string& path);
    void LoadTableBytes(std::string_view bytes);
    // The table as its file holds it: clock position, thickness, N1 … up to the last reading present,
    // each in the general number form, a missing value an empty field, lines ending in CR LF.
    std::string TableBytes();
    void SaveTable(const std::string& path);

    TZeltaMemoryData& Table() { return table_; }

    void ApplyOptions(const TZeltaCalcOptions& options) override;
    void SaveOptions(TZeltaCalcOptions& options) const override;

private:
    void Calculate();
    // The records as the calculation reads them (a stored −1 is a missing value).
    std::vector<TDepthRecord> Records();
    // Reads a date edit; on failure shows `message`, focuses the edit and returns false.
    bool ReadDate(std::string_view name, const char* messageKey, int& year, int& month, int& day);
    // L, l and t as numbers above 0 with L > l; what is not is marked.
    bool CheckLengths();

    TZeltaMemoryData table_;
};

} // namespace zc
