#pragma once
// The page "Аппроксимация" of "Математика": up to 100 measured points (X, Y) typed into a table are
// fitted by the six model families; the family with the greatest correlation index is kept, its
// coefficients, goodness, equation and (for the quadratic) condition number are shown, the computed Y
// is written beside every point, and the model is continued beyond the data on a regular X grid.
// Tables are loaded from and saved to semicolon-separated text files.
#include "app/PageModel.h"
#include "approx/ZeltaMath.h"
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2DataSrc.h"
#include "data/ZeltaMemoryData.h"

#include <string>
#include <string_view>
#include <vector>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace polynom {
inline constexpr char kPoints[] = "StringGrid1"; // №, X, Y, Y расч.; rows 1 to 100
inline constexpr char kFit[] = "ApprBtn";
inline constexpr char kA0[] = "sv_ApprRes1";
inline constexpr char kA1[] = "sv_ApprRes2";
inline constexpr char kA2[] = "sv_ApprRes3";
inline constexpr char kR[] = "sv_ApprRes4";
inline constexpr char kEquation[] = "sv_ApprRes5";
inline constexpr char kTuring[] = "sv_ApprRes6";
inline constexpr char kStep[] = "edData1";
inline constexpr char kLimit[] = "edData2";
inline constexpr char kExtrapolate[] = "btnExtr";
inline constexpr char kContinuation[] = "StringGrid2"; // №, X экстр., Y экстр.; rows 1 to 50
inline constexpr char kOpen[] = "rseOpenTable";
inline constexpr char kSave[] = "rseSaveTable";
// Options keys of the continuation's step and limit.
inline constexpr char kStepKey[] = "Polinom.Data1";
inline constexpr char kLimitKey[] = "Polinom.Data2";
inline constexpr int kPointRows = 100;
inline constexpr int kContinuationRows = 50;
} // namespace polynom

// A number cell read for the fit: scanned from its end, every character but a digit, "," or "." goes,
// save a "-" that is the very first character; then "," and "." become `sep`.
std::string CleanFitCell(std::string_view text, char sep);
// A cell cleaned for saving: scanned forward, every character but a digit, "," or "." goes, and a "-"
// stays only while it stands first; every "." becomes ",". `changed` tells whether a "." was replaced.
std::string CleanSaveCell(std::string_view text, bool& changed);
// A value rounded to 4 decimals, ties to the even neighbour, as the page shows results.
long double Round4(long double value);
// The equation of family 1 to 6 from the coefficients' texts, with the page's spacing: "+-" becomes
// "-", and "*", "+", "-", "/" and "=" each stand between two spaces.
std::string EquationText(int family, const std::string& a0, const std::string& a1, const std::string& a2);
// The table file's lines as cells of columns 1, 2, 3… (";" or a blank ends a field).
std::vector<std::string> SplitTableLine(std::string_view line);

class TPolynomPage : public TPageModel {
public:
    TPolynomPage();

    void ApprBtnClick();
    void btnExtrClick();
    // The table file into columns 1 to 3 (the load button and StringGrid1=@FILE).
    void LoadTable(const std::string& path);
    void LoadTableBytes(std::string_view bytes);
    void SaveTable(const std::string& path);

    // The tab "График" became the active one: the chart is fed the table's points and continues the
    // chosen family on the continuation's grid (only the points when the fit failed).
    void PageControl1Change();
    Tzc2Chart& Chart() { return chart_; }
    const Tzc2SimpleData& ChartSource() const { return chartSource_; }
    const TZeltaMemoryData& ChartData() const { return emd_; }

    // The family chosen by the last fit; 0 when it failed or none ran.
    int Family() const { return family_; }
    const TzmApproxer& Approxer() const { return approxer_; }

    // The step and the limit live under their own keys, not their names.
    void ApplyOptions(const TZeltaCalcOptions& options) override;
    void SaveOptions(TZeltaCalcOptions& options) const override;

private:
    void ResetContinuation();

    TzmApproxer approxer_;
    int family_ = 0;
    // The points of the table's last fit, kept for the chart even when no family could be fitted.
    std::vector<TzmPoint> tablePoints_;
    // The chart's data: one record per fitted point, X in "Date" and Y in "Value".
    TZeltaMemoryData emd_;
    Tzc2Chart chart_;
    Tzc2SimpleData chartSource_;
};

} // namespace zc
