#include "pipeline/GasHydratesPage.h"

#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Numbers.h"
#include "pipeline/RaschetGidratov.h"

namespace zc {
namespace {

std::string_view PartnerOf(std::string_view edit) {
    return edit == hydrates::kDensity ? hydrates::kRelDensity : hydrates::kDensity;
}

// Raises the flag for its lifetime.
class TFlagUp {
public:
    explicit TFlagUp(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagUp() { flag_ = false; }
    TFlagUp(const TFlagUp&) = delete;
    TFlagUp& operator=(const TFlagUp&) = delete;

private:
    bool& flag_;
};

} // namespace

TGasHydratesPage::TGasHydratesPage() {
    using namespace hydrates;
    const TPageHandler change = [this] { edGaz1_PrabChange(); };
    // A pressure of 0 has a message of its own (CalcGidratov); a negative one, or a negative salt
    // content, would only give a negative water content.
    AddInput(kPressure, "Давление раб.", "P", "кг/см#u2#", change).Range = AtLeast(0);
    AddInput(kTemperature, "Температура раб.", "t", "\\0C", change);
    AddInput(kSalt, "Содержание солей", "", "мг/л", change).Range = AtLeast(0);
    AddInput(kDensity, "Плотность газа в н.у.", "", "кг/м#u3#", [this] { edGaz1_RoChange(); });
    // The relative density is not kept: the restored density writes it.
    AddInput(kRelDensity, "Относительная плотность по возд.", "", "", [this] {
        edGaz1_dRoChange();
    }).Persistent = false;
    for (const TPageComponent& c : Components()) Get(c.Name).Typing = ed_39_1KeyPress;
    for (const char* name : {kDensity, kRelDensity}) {
        const std::string sender = name;
        Get(name).OnEnter = [this, sender] { edGaz1_dRoEnter(sender); };
        Get(name).OnExit = [this, sender] { edGaz1_dRoExit(sender); };
    }
    AddResult(kWaterContent, "Равновесное влагосодержание", "", "г/м#u3#");
    AddResult(kHydrateTemp, "Температура начала \r\nгидратообразования", "", "\\0C");
    AddResult(kMethanol, "Метанол", "CH3OH", "% вес");
    AddResult(kEthyleneGlycol, "ЭГ", "", "% вес");
    AddResult(kDiethyleneGlycol, "ДЭГ", "", "% вес");
    AddStatus(kStatus).ErrorFont = true;
}

void TGasHydratesPage::edGaz1_PrabChange() {
    Gaz1_Calculate();
}

void TGasHydratesPage::edGaz1_RoChange() {
    using namespace hydrates;
    if (densityUpdate_) return;
    double density = 0;
    std::string message;
    if (!ReadEdit(kDensity, density, message)) {
        SetText(kStatus, message);
        return;
    }
    {
        const TFlagUp busy(densityUpdate_);
        SetText(kRelDensity, FmtFixed4(density / kAirDensity));
        CheckValue(kRelDensity); // a number again: no longer marked as a wrong entry
    }
    Gaz1_Calculate();
}

void TGasHydratesPage::edGaz1_dRoChange() {
    using namespace hydrates;
    if (densityUpdate_) return;
    double relative = 0;
    std::string message;
    if (!ReadEdit(kRelDensity, relative, message)) {
        SetText(kStatus, message);
        return;
    }
    // The density is computed from its shown text, so it must stay a number the edit can hold.
    const double density = static_cast<double>(CheckFinite(relative * kAirDensity, "Ro"));
    {
        const TFlagUp busy(densityUpdate_);
        SetText(kDensity, FmtFixed4(density));
        CheckValue(kDensity);
    }
    Gaz1_Calculate();
}

void TGasHydratesPage::edGaz1_dRoEnter(std::string_view sender) {
    SetDerived(PartnerOf(sender), true);
}

void TGasHydratesPage::edGaz1_dRoExit(std::string_view sender) {
    SetDerived(PartnerOf(sender), false);
}

void TGasHydratesPage::Gaz1_Calculate() {
    using namespace hydrates;
    if (!CheckEdits({kPressure, kTemperature, kSalt, kDensity})) {
        // A number out of its range is told; text that is no number is only marked.
        SetText(kStatus, RangeError({kPressure, kTemperature, kSalt, kDensity}));
        return;
    }
    TzmRaschetGidratov r;
    r.P = EditNumber(Text(kPressure)) * kKgfCm2ToMpa;
    r.T = EditNumber(Text(kTemperature)) + kZeroCelsius;
    r.S = EditNumber(Text(kSalt));
    r.Ro = EditNumber(Text(kDensity));
    r.dRo = r.Ro / kAirDensity;
    CalcGidratov(r);
    SetText(kStatus, r.ErrorText);
    if (!r.ErrorText.empty()) return;
    SetText(kWaterContent, FmtFixed4(r.W));
    SetText(kHydrateTemp, FmtFixed2(r.Th));
    SetText(kMethanol, FmtFixed4(r.Methanol));
    SetText(kEthyleneGlycol, FmtFixed2(r.EthyleneGlycol));
    SetText(kDiethyleneGlycol, FmtFixed2(r.DiethyleneGlycol));
}

} // namespace zc
