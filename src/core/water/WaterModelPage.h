#pragma once
// The salts tab "Солевой состав и модель воды": the ionic composition of a formation water, each ion
// given in mg/l or in mg-eq/l (either entry of a pair rewrites the other), and the water model derived
// from it on every change: the sums of the ions, sodium plus potassium by the balance, the salts and
// their crystal hydrates, the total mineralization, Sulin's ratios and the water type. The button
// "Экспорт в Word" writes the model into the report template of the pack.
#include "app/PageModel.h"
#include "water/WaterModel.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace watermodel {

// One ion: its formula label and its two entries.
struct TWaterIonRow {
    const char* Formula; // UTF-8, in the formula label's markup ("Ca\\2+")
    const char* MgEdit;  // mg/l
    const char* EqEdit;  // mg-eq/l
};
// In the order of TWaterIon, which is also the order of the entries and of the options.
inline constexpr std::array<TWaterIonRow, kWaterIons> kIons = {{
    {"Feобщ", "sv_k1_1", "sv_k1_2"},
    {"Ca\\2+", "sv_k2_1", "sv_k2_2"},
    {"Mg\\2+", "sv_k3_1", "sv_k3_2"},
    {"Cl-", "sv_a1_1", "sv_a1_2"},
    {"HCO3-", "sv_a2_1", "sv_a2_2"},
    {"CO3\\2-", "sv_a3_1", "sv_a3_2"},
    {"SO4\\2-", "sv_a4_1", "sv_a4_2"},
}};
inline constexpr int kCations = 3; // Fe, Ca, Mg come first

// Results.
inline constexpr char kHardness[] = "sv_k4_2";
inline constexpr char kCationsMg[] = "sv_k6_1";
inline constexpr char kCationsEq[] = "sv_k6_2";
inline constexpr char kAnionsMg[] = "sv_a5_1";
inline constexpr char kAnionsEq[] = "sv_a5_2";
inline constexpr char kNaMg[] = "sv_k5_1";
inline constexpr char kNaEq[] = "sv_k5_2";
inline constexpr char kCaCl2[] = "mpv_1";
inline constexpr char kMgCl2[] = "mpv_2";
inline constexpr char kNaHCO3[] = "mpv_3";
inline constexpr char kNa2SO4[] = "mpv_4";
inline constexpr char kFeCl3[] = "mpv_5";
inline constexpr char kNaCl[] = "mpv_6";
inline constexpr char kCaCl2_2H2O[] = "mpv2_1";
inline constexpr char kCaCl2_6H2O[] = "mpv2_2";
inline constexpr char kMgCl2_6H2O[] = "mpv2_3";
inline constexpr char kNa2SO4_10H2O[] = "mpv2_4";
inline constexpr char kFeCl3_6H2O[] = "mpv2_5";
inline constexpr char kMineralization[] = "mpv_9";
inline constexpr char kRatio1[] = "edMiner8";  // N Na+ / N Cl-
inline constexpr char kRatio2[] = "edMiner9";  // (N Na+ - N Cl-) / N SO4 2-
inline constexpr char kRatio3[] = "edMiner10"; // (N Cl- - N Na+) / N Mg 2+
inline constexpr char kWaterType[] = "edSulin";
inline constexpr char kExport[] = "btnWordExport";
// Why the model was not recomputed (an entry out of its range), or that the analysis is out of balance.
inline constexpr char kStatus[] = "lbSvStatus";

// A salt of the model with its formula pieces (the salt, and the water of a crystal hydrate).
struct TWaterSaltRow {
    const char* Result;
    const char* Salt;  // formula label
    const char* Water; // formula label of the water of crystallization; empty for a salt
};
inline constexpr std::array<TWaterSaltRow, 6> kSalts = {{
    {kCaCl2, "CaCl2", ""},
    {kMgCl2, "MgCl2", ""},
    {kNaHCO3, "NaHCO3", ""},
    {kNa2SO4, "Na2SO4", ""},
    {kFeCl3, "FeCl3", ""},
    {kNaCl, "NaCl", ""},
}};
inline constexpr std::array<TWaterSaltRow, 5> kHydrates = {{
    {kCaCl2_2H2O, "CaCl2", "2H2O"},
    {kCaCl2_6H2O, "CaCl2", "6H2O"},
    {kMgCl2_6H2O, "MgCl2", "6H2O"},
    {kNa2SO4_10H2O, "Na2SO4", "10H2O"},
    {kFeCl3_6H2O, "FeCl3", "6H2O"},
}};
} // namespace watermodel

// A pair of entries of one ion and its equivalent weight: mg-eq/l = mg/l / E.
struct TTransItem {
    std::string MgEdit;
    std::string EqEdit;
    double E = 0;
};

class TWaterModelPage : public TPageModel {
public:
    TWaterModelPage();

    // The pair of an entry; nullptr for any other component.
    const TTransItem* FindTransItem(std::string_view edit) const;
    // The change of an entry: its partner follows (unless it holds no number), then the model.
    void TransChange(std::string_view sender);
    // Reads the fourteen entries; once all hold numbers of at least 0 computes the model, keeps it and
    // writes every result. Otherwise the previous results and model stay.
    void CalcWaterModel();
    // The model of the last recompute that succeeded.
    const TWaterModel& Model() const { return model_; }
    // Whether the model shown is that of the entries as they stand (a report of another would not be the
    // water entered).
    bool ModelCurrent() const { return modelError_.empty(); }

    // "Экспорт в Word": the template is taken from the pack before the file is asked for; without it
    // the page says so and asks nothing.
    void btnWordExportClick();
    // Writes the report of the model into `path` (UTF-8), then has it opened (see SetReportOpener).
    void SaveReport(const std::string& path);

    // The resource pack the template comes from; empty: the program's own.
    void SetPackPath(std::string path) { packPath_ = std::move(path); }
    // What opens a saved report with the desktop's program for it (the window sets one); none: the
    // report is only written (zcalc run).
    void SetReportOpener(std::function<void(const std::string& path)> opener) { opener_ = std::move(opener); }

private:
    // The report's bytes from a template.
    std::string ReportText(std::string_view templ) const;
    // Throws EZeltaError when the model is not that of the entries.
    void RefuseStaleReport() const;

    std::vector<TTransItem> transItems_;
    TWaterModel model_;
    std::string modelError_;              // why the entries have no model; empty when the model is theirs
    std::optional<std::string> template_; // taken by the click, used by the save
    std::string packPath_;
    std::function<void(const std::string& path)> opener_;
};

} // namespace zc
