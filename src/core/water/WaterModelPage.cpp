#include "water/WaterModelPage.h"

#include "app/DecEditRules.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "data/ZeltaMemoryData.h"
#include "data/ZeltaPack.h"
#include "water/WaterReport.h"

#include <cmath>

namespace zc {

TWaterModelPage::TWaterModelPage() {
    using namespace watermodel;
    const std::array<double, kWaterIons> equivalents = WaterIonEquivalents();
    for (int i = 0; i < kWaterIons; ++i) {
        const TWaterIonRow& ion = kIons[static_cast<std::size_t>(i)];
        // Both entries start at "0" before their handlers are attached.
        for (const char* name : {ion.MgEdit, ion.EqEdit}) {
            TPageComponent& c =
                AddInput(name, "", ion.Formula, name == ion.MgEdit ? "мг/л" : "мг-экв/л", nullptr);
            c.Text = "0";
            c.Range = AtLeast(0);
            c.OnChange = [this, name] { TransChange(name); };
        }
        transItems_.push_back({ion.MgEdit, ion.EqEdit, equivalents[static_cast<std::size_t>(i)]});
    }

    AddResult(kHardness, "Общ. жесткость", "", "мг-экв/л");
    AddResult(kCationsMg, "Сумма катионов:", "", "мг/л");
    AddResult(kCationsEq, "Сумма катионов:", "", "мг-экв/л");
    AddResult(kAnionsMg, "Сумма анионов:", "", "мг/л");
    AddResult(kAnionsEq, "Сумма анионов:", "", "мг-экв/л");
    AddResult(kNaMg, "", "Na+ + K+", "мг/л");
    AddResult(kNaEq, "", "Na+ + K+", "мг-экв/л");
    for (const TWaterSaltRow& salt : kSalts) AddResult(salt.Result, "C", salt.Salt, "мг/л");
    for (const TWaterSaltRow& hydrate : kHydrates)
        AddResult(hydrate.Result, "C", std::string(hydrate.Salt) + "·" + hydrate.Water, "мг/л");
    AddResult(kMineralization, "Общая минерализация =", "", "мг/дм#u3#");
    AddResult(kRatio1, "", "N Na+ / N Cl-", "");
    AddResult(kRatio2, "", "(N Na+ - N Cl-) / N SO4\\2-", "");
    AddResult(kRatio3, "", "(N Cl- - N Na+) / N Mg\\2+", "");
    AddResult(kWaterType, "Тип воды по Сулину В.А. ", "", "");
    AddStatus(kStatus);

    TFileRequest report;
    report.Save = true;
    report.Title = "Экспорт в Word";
    report.Filter = "Текст в формате RTF (*.rtf)";
    report.Suffix = "rtf";
    report.Argument = "report";
    TPageComponent& exportAction = AddFileAction(kExport, "Экспорт в Word", report,
                                                 [this](const std::string& path) { SaveReport(path); });
    exportAction.OnClick = [this] { btnWordExportClick(); };
    // The page opens with the model of its entries as they stand, not with empty results.
    CalcWaterModel();
}

const TTransItem* TWaterModelPage::FindTransItem(std::string_view edit) const {
    for (const TTransItem& item : transItems_)
        if (item.MgEdit == edit || item.EqEdit == edit) return &item;
    return nullptr;
}

namespace {

// Why an error left the entries without a model: an arithmetic fault, or a number past the range of a
// double.
std::string FailureReason(const EZeltaError& error) {
    if (dynamic_cast<const EMathError*>(&error)) return TextByKey("dzcalc127") + " (" + error.what() + ")";
    return error.what();
}

} // namespace

void TWaterModelPage::TransChange(std::string_view sender) {
    const TTransItem* item = FindTransItem(sender);
    if (!item) return;
    const bool fromMg = item->MgEdit == sender;
    const std::string& other = fromMg ? item->EqEdit : item->MgEdit;
    try {
        // Written silently: the partner must not convert back.
        const auto detached = DetachChange(other);
        if (CheckValue(sender)) {
            const double value = EditNumber(Text(sender));
            const double converted = fromMg ? value / item->E : value * item->E;
            SetText(other, FmtFixed2(CheckFinite(converted, fromMg ? "/" : "*")));
        }
    } catch (const EZeltaError& e) {
        modelError_ = FailureReason(e);
        throw;
    }
    CalcWaterModel();
}

void TWaterModelPage::CalcWaterModel() {
    using namespace watermodel;
    // Every entry is checked, so that each one without a number is marked, before anything is read.
    bool all = true;
    for (const TWaterIonRow& ion : kIons) {
        all = CheckValue(ion.MgEdit) && all;
        all = CheckValue(ion.EqEdit) && all;
    }
    if (!all) {
        // A negative content is told; text that is no number is marked, and named if a report is asked.
        std::string outside, notNumbers;
        for (const TWaterIonRow& ion : kIons)
            for (const char* name : {ion.MgEdit, ion.EqEdit}) {
                const TPageComponent& c = Component(name);
                if (!c.Invalid) continue;
                if (outside.empty()) outside = c.RangeError;
                if (c.RangeError.empty()) notNumbers += (notNumbers.empty() ? "" : "; ") + Caption(name);
            }
        SetText(kStatus, outside);
        modelError_ = !outside.empty() ? outside : TextByKey("dzcalc152") + " (" + notNumbers + ")";
        return;
    }
    TWaterModel m;
    // A number past the range of a double, or a fault (an overflow from absurd entries), ends here: the
    // previous model and results stay.
    try {
        for (int i = 0; i < kWaterIons; ++i) {
            const TWaterIonRow& ion = kIons[static_cast<std::size_t>(i)];
            m.Mg[static_cast<std::size_t>(i)] = EditNumber(Text(ion.MgEdit));
            m.Eq[static_cast<std::size_t>(i)] = EditNumber(Text(ion.EqEdit));
        }
        ComputeWaterModel(m);
    } catch (const EZeltaError& e) {
        modelError_ = FailureReason(e);
        throw;
    }
    model_ = m;
    modelError_.clear();

    SetText(kHardness, FmtFixed2(m.CationsEq));
    SetText(kCationsMg, FmtFixed2(m.CationsMg));
    SetText(kCationsEq, FmtFixed2(m.CationsEq));
    SetText(kAnionsMg, FmtFixed2(m.AnionsMg));
    SetText(kAnionsEq, FmtFixed2(m.AnionsEq));
    SetText(kNaMg, FmtFixed2(m.NaMg));
    SetText(kNaEq, FmtFixed2(m.NaEq));
    SetText(kCaCl2, FmtFixed2(m.CaCl2));
    SetText(kMgCl2, FmtFixed2(m.MgCl2));
    SetText(kNaHCO3, FmtFixed2(m.NaHCO3));
    SetText(kNa2SO4, FmtFixed2(m.Na2SO4));
    SetText(kFeCl3, FmtFixed2(m.FeCl3));
    SetText(kNaCl, FmtFixed2(m.NaCl));
    SetText(kCaCl2_2H2O, FmtFixed2(m.CaCl2_2H2O));
    SetText(kCaCl2_6H2O, FmtFixed2(m.CaCl2_6H2O));
    SetText(kMgCl2_6H2O, FmtFixed2(m.MgCl2_6H2O));
    SetText(kNa2SO4_10H2O, FmtFixed2(m.Na2SO4_10H2O));
    SetText(kFeCl3_6H2O, FmtFixed2(m.FeCl3_6H2O));
    SetText(kMineralization, FmtFixed2(m.Mineralization));
    // A ratio without a finite value (its divisor is 0) leaves its field empty.
    auto ratio = [](double r) { return std::isfinite(r) ? FmtFixed2(r) : std::string(); };
    SetText(kRatio1, ratio(m.R1));
    SetText(kRatio2, ratio(m.R2));
    SetText(kRatio3, ratio(m.R3));
    SetText(kWaterType, m.WaterType);
    // More cations than anions leave a negative sodium by the balance, and with it a negative NaCl: shown
    // as computed, for they are the imbalance itself, and said to be so.
    const std::string excess = FmtFixed2(-static_cast<long double>(m.NaEq));
    SetText(kStatus, FmtFixed2(m.NaEq).starts_with('-')
                         ? TextByKey("dzcalcWaterImbalance1") + DecEditShownText(excess) +
                               TextByKey("dzcalcWaterImbalance2")
                         : std::string());
}

void TWaterModelPage::RefuseStaleReport() const {
    if (!modelError_.empty()) throw EZeltaError(TextByKey("dzcalcReportRefused") + modelError_);
}

void TWaterModelPage::btnWordExportClick() {
    template_.reset();
    RefuseStaleReport();
    std::optional<std::string> bytes;
    std::string error;
    bool listed = false;
    {
        // The pack is open for this one read only.
        const TZeltaPack pack(packPath_.empty() ? DefaultPackPath() : packPath_);
        listed = pack.FindRes(kWaterReportResource) != nullptr;
        bytes = pack.OpenRes(kWaterReportResource, &error);
    }
    if (!bytes) {
        // A template that is there but damaged is told as such; a missing one in the program's words.
        ShowMessage(listed && !error.empty() ? error : TextByKey("dzcalc122"));
        throw EAbort();
    }
    template_ = std::move(bytes);
}

std::string TWaterModelPage::ReportText(std::string_view templ) const {
    return FillReportTemplate(templ, WaterReportTags(model_));
}

void TWaterModelPage::SaveReport(const std::string& path) {
    // Taken by the click; a save without one (called on its own) takes it now.
    if (!template_) btnWordExportClick();
    RefuseStaleReport();
    const std::string text = ReportText(*template_);
    template_.reset();
    // A file that cannot be written throws here, and nothing is opened.
    WriteFileAtomically(path, text);
    if (opener_) opener_(path);
}

} // namespace zc
