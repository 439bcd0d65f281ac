#include "corrosion/DeWaardPage.h"

#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"

#include <array>

namespace zc {
namespace {

long double Pow10(long double x) {
    return CheckedPow(10, x, "10^x");
}

// Kept as a double, as the record holds every step.
double Step(long double value, const char* what) {
    return ToDoubleChecked(value, what);
}

// The inputs the model takes only within a range, in the order they are tested; each is refused in the
// page's own words.
struct TVaardMilLimit {
    const char* Name;
    double TVaardMilStruct::*Field;
    TValueRange Range;
};
const std::array<TVaardMilLimit, 4>& Limits() {
    static const std::array<TVaardMilLimit, 4> limits = {{
        {dewaard::kPressure, &TVaardMilStruct::P, Named(Above(0), "dzcalc148")},
        {dewaard::kMoleFraction, &TVaardMilStruct::y, Named(Between(0, 1), "dzcalc149")},
        {dewaard::kVelocity, &TVaardMilStruct::U, Named(Above(0), "dzcalc150")},
        {dewaard::kDiameter, &TVaardMilStruct::d, Named(Above(0), "dzcalc151")},
    }};
    return limits;
}

} // namespace

std::string CalcVaardMil(TVaardMilStruct& r) {
    for (const TVaardMilLimit& limit : Limits())
        if (!limit.Range.Contains(r.*limit.Field)) return OutOfRangeMessage({}, limit.Range);

    const long double t = r.t;
    r.T = Step(t + 273.15L, "T");
    // The viscosity's second term is linear in (t − 10) in this model.
    r.Viscosity =
        Step(Pow10(CheckedDiv(1.3272L * (20 - t) - 0.001053L * (t - 10), t + 105, "(t + 105)") - 6), "nu");
    r.Diffusion = Step(CheckedDiv(r.T, r.Viscosity, "T/nu") * 1e-17L, "D");
    r.H = Step(Pow10(CheckedDiv(1088.76L, r.T, "1088.76/T") - 5.113L), "H");
    r.PartialP = Step(static_cast<long double>(r.P) * r.y, "p");
    r.C = Step(static_cast<long double>(r.H) * r.PartialP, "C");
    const long double pressure = r.P < 250 ? r.P : 250;
    r.Fugacity = Step(Pow10((0.0031L - CheckedDiv(1.4L, r.T, "1.4/T")) * pressure), "f");
    r.FugacityP = Step(static_cast<long double>(r.Fugacity) * r.PartialP, "pf");
    r.Vreact = r.FugacityP != 0 ? Step(Pow10(0.67L * CheckedLog10(r.FugacityP, "lg(pf)") + 5.8L -
                                             CheckedDiv(1543, r.T, "1543/T")),
                                       "V#dreact#")
                                : 0;
    // The division order of the model, as written: D^0.7 / ν^0.5 · U^0.8 / d^0.2 · C.
    long double flux = 0.023L * CheckedPow(r.Diffusion, 0.7L, "D^0.7");
    flux = CheckedDiv(flux, CheckedPow(r.Viscosity, 0.5L, "nu^0.5"), "/nu^0.5");
    flux *= CheckedPow(r.U, 0.8L, "U^0.8");
    flux = CheckedDiv(flux, CheckedPow(r.d, 0.2L, "d^0.2"), "/d^0.2");
    r.MassFlux = Step(flux * r.C, "kC");
    r.Vmass = Step(2.62e6L * r.MassFlux, "V#dmass#");
    r.Vcorr =
        r.Vreact != 0
            ? Step(CheckedDiv(1, CheckedDiv(1, r.Vmass, "1/Vmass") + CheckedDiv(1, r.Vreact, "1/Vreact"),
                              "V#dcorr#"),
                   "V#dcorr#")
            : 0;
    // 273 here, not 273.15: the model's own constant.
    r.VcorrMax = r.PartialP != 0 ? Step(Pow10(0.67L * CheckedLog10(r.PartialP, "lg(p)") + 7.96L -
                                              CheckedDiv(2320, t + 273, "2320/(t + 273)") - 0.00555L * t),
                                        "V*#dcorr#")
                                 : 0;
    return "";
}

TDeWaardPage::TDeWaardPage() {
    using namespace dewaard;
    const TPageHandler change = [this] { ed_him6_dChange(); };
    AddInput(kPressure, "Рабочее давление", "Pраб", "атм.", change);
    AddInput(kTemperature, "Температура", "t", "\\0C", change);
    // The caption holds the formula "CO2" between its words.
    AddInput(kMoleFraction, "Мольная доля CO2 в газе", "", "моль.\nдоли", change);
    AddInput(kVelocity, "Скорость потока жидкости", "U", "м/с", change);
    AddInput(kDiameter, "Диаметр трубы (внутренний)", "d", "м", change);
    for (const TPageComponent& c : Components()) Get(c.Name).Typing = ed_39_1KeyPress;
    AddResult(kCorrosionRate, "скорость углекислотной коррозии", "V#dcorr#", "мм/год");
    AddResult(kMaxRate, "Теоретическая максимальная скорость\nуглекислотной коррозии в водной среде",
              "V*#dcorr#", "мм/год");
    AddResult(kMassTransferRate, "скорость массопереноса", "V#dmass#", "мм/год");
    AddResult(kReactionRate, "скорость протекания реакции коррозии\nна поверхности металла", "V#dreact#",
              "мм/год");
    AddResult(kHenry, "коэффициент Генри", "H", "моль/л*атм");
    AddResult(kAcid, "концентрация угольной кислоты в воде", "", "моль/л");
    AddStatus(kError).ErrorFont = true;
    for (const TVaardMilLimit& limit : Limits()) Get(limit.Name).Range = limit.Range;
}

void TDeWaardPage::ed_him6_dChange() {
    him6_Calculate();
}

void TDeWaardPage::him6_Calculate() {
    using namespace dewaard;
    TVaardMilStruct r;
    // A fault below ends the recompute with an error box; the message of earlier inputs would then
    // name an input that is not the one at fault.
    SetText(kError, "");
    // Text that is no number stops the recompute here, as a conversion error.
    r.P = EditNumber(Text(kPressure));
    r.t = EditNumber(Text(kTemperature));
    r.y = EditNumber(Text(kMoleFraction));
    r.d = EditNumber(Text(kDiameter));
    r.U = EditNumber(Text(kVelocity));
    // Every input outside its range is marked; the first in the model's order is told.
    bool inRange = true;
    for (const TVaardMilLimit& limit : Limits()) inRange = CheckRange(limit.Name, r.*limit.Field) && inRange;
    if (!inRange) {
        SetText(kError, RangeError({kPressure, kMoleFraction, kVelocity, kDiameter}));
        return;
    }
    const std::string message = CalcVaardMil(r);
    SetText(kError, message);
    if (!message.empty()) return;
    SetText(kCorrosionRate, FmtFixed4(r.Vcorr));
    SetText(kMaxRate, FmtFixed4(r.VcorrMax));
    SetText(kMassTransferRate, FmtFixed4(r.Vmass));
    SetText(kReactionRate, FmtFixed4(r.Vreact));
    SetText(kHenry, FmtFixed4(r.H));
    SetText(kAcid, FmtFixed4(r.C));
}

} // namespace zc
