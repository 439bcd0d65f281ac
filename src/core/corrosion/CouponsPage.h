#pragma once
// The corrosion tab "Расчет скорости коррозии по образцам": the corrosion rate of weight-loss coupons
// from their masses before and after exposure, the coupons' area and the exposure dates; the rate of
// every coupon, the mean rate with its confidence half-width and the largest rate. Computed by the
// button "Расчет".
#include "app/PageModel.h"
#include "data/ZeltaMemoryData.h"

#include <string>
#include <string_view>

namespace zc {

// The page's components and the table's fields, by the names the window and zcalc run know them by.
namespace coupons {
inline constexpr char kArea[] = "edPlos";
inline constexpr char kInstalled[] = "cbDateSet";
inline constexpr char kRemoved[] = "cbDateSn";
inline constexpr char kTable[] = "cv_table";
inline constexpr char kCalculate[] = "bGrCalc";
inline constexpr char kMean[] = "cv_res1";      // result
inline constexpr char kHalfWidth[] = "cv_res2"; // result
inline constexpr char kMax[] = "cv_res3";       // result

inline constexpr char kBegWeight[] = "beg_weight";
inline constexpr char kEndWeight[] = "end_weight";
inline constexpr char kRate[] = "v_corr"; // written by the calculation, never typed

// The options keys of the three inputs.
inline constexpr char kAreaKey[] = "CorrView.edPlos";
inline constexpr char kInstalledKey[] = "CorrView.cbDateSet";
inline constexpr char kRemovedKey[] = "CorrView.cbDateSn";

// The most coupons a table file may hold, and its largest size.
inline constexpr int kMaxFileCoupons = 100000;
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
} // namespace coupons

// The corrosion rate of one steel coupon, mm/year: the mass lost, g, over `days` of exposure on `area`
// cm² (the loss in g/(m²·h) times 1.12). Throws EMathError on a fault.
double CouponRate(double begWeight, double endWeight, double days, double area);

class TCorrViewPage : public TPageModel {
public:
    TCorrViewPage();

    void bGrCalcClick();
    void edPlosChange();

    // The coupon table file: one coupon a line, "beg_weight;end_weight", an empty field null. The whole
    // file is read before the table changes: a damaged line leaves the table as it was and is named
    // in the error.
    void LoadTable(const std::string& path);
    void LoadTableBytes(std::string_view bytes);

    TZeltaMemoryData& Table() { return table_; }

    void ApplyOptions(const TZeltaCalcOptions& options) override;
    void SaveOptions(TZeltaCalcOptions& options) const override;

private:
    void Calculate();
    // The date of a date edit as a day number; false when it is empty. Throws EZeltaError for a text
    // that is not a date.
    bool ReadDate(std::string_view name, double& day) const;

    TZeltaMemoryData table_;
};

} // namespace zc
