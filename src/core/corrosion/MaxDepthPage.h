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
// Results: location u, scale α, MGR, its deviation s, the relative error δ, the probability of
// failure, the observed and the estimated largest rate, the forecast dates.
inline constexpr const char* kResults[] = {"sv_MgrRes1", "sv_MgrRes2", "sv_MgrRes3",
                                           "sv_MgrRes4", "sv_MgrRes5", "sv_MgrRes6",
                                           "sv_MgrRes7", "sv_MgrRes8", "sv_MgrRes9"};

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

    TZeltaMemoryData table_;
};

} // namespace zc
