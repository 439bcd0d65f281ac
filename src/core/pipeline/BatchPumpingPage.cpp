/*
 * Computes the volume of the mixing zone between two products pumped in sequence, and drives the
 * page that shows it. CalcMixVolume looks up both concentrations in kMixConcentrations and derives
 * the flow speed, Re, a diffusion coefficient and pe. It returns either a volume or a message that
 * names the offending input. Every change of the seven inputs runs SerTr_Calculate, which checks
 * them, calls CalcMixVolume and writes either the volume or an error. ApplyOptions maps older
 * stored viscosity texts onto today's start values before the usual restore.
 */
#include "pipeline/BatchPumpingPage.h"

#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zc {

// Pairs each admissible concentration C with its z. C runs from 0.01 to 0.99, and z is
// antisymmetric about C = 0.5, where it is 0: z(0.2) = 0.595 and z(0.8) = -0.595.
const TMixConcentration kMixConcentrations[35] = {
    {0.01, 1.645},  {0.02, 1.452},  {0.03, 1.33},   {0.04, 1.238},  {0.05, 1.163},  {0.06, 1.099},
    {0.07, 1.044},  {0.08, 0.994},  {0.09, 0.948},  {0.1, 0.906},   {0.15, 0.733},  {0.2, 0.595},
    {0.25, 0.477},  {0.3, 0.371},   {0.35, 0.272},  {0.4, 0.18},    {0.45, 0.089},  {0.5, 0},
    {0.55, -0.089}, {0.6, -0.18},   {0.65, -0.272}, {0.7, -0.371},  {0.75, -0.477}, {0.8, -0.595},
    {0.85, -0.733}, {0.9, -0.906},  {0.91, -0.948}, {0.92, -0.994}, {0.93, -1.044}, {0.94, -1.099},
    {0.95, -1.163}, {0.96, -1.238}, {0.97, -1.33},  {0.98, -1.452}, {0.99, -1.645}};

namespace {

// The start texts of the two viscosity inputs, in centistokes; ApplyOptions also puts them in
// place of the older stored texts.
const char kStartViscosity1[] = "7.6"; // cSt
const char kStartViscosity2[] = "1.79";

// The z of the concentration equal to `c`; the sentinel when none is.
constexpr double kNoZ = -9999;
// Needs exact equality with a table entry: a typed 0.1 parses to the same double as the literal
// and matches, while 0.105 matches nothing and gives kNoZ.
double ZOf(double c) {
    for (const TMixConcentration& e : kMixConcentrations)
        if (e.C == c) return e.Z;
    return kNoZ;
}

} // namespace

// Line breaks before entries 0, 15 and 30 give three lines of 15, 15 and 5 values, with "; "
// between values and nothing after the last.
std::string AdmissibleConcentrationsText() {
    std::string text = Ru("\r\nВозможные значения");
    const int n = static_cast<int>(std::size(kMixConcentrations));
    for (int i = 0; i < n; ++i) {
        if (i == 0 || i == 15 || i == 30) text += "\r\n  ";
        std::string value = FmtFixed4(kMixConcentrations[i].C);
        std::replace(value.begin(), value.end(), ',', '.'); // a point here, whatever the locale
        text += value;
        if (i + 1 < n) text += "; ";
    }
    return text;
}

TMixVolumeResult CalcMixVolume(double length, double diameter, double flow, double viscosity1,
                               double viscosity2, double cb, double ca) {
    TMixVolumeResult out;
    // D is typed in millimetres, so 500 mm becomes 0.5 m.
    const double d = diameter / 1000;
    // The viscosities are typed in centistokes, as labelled: 1 cSt = 1e-6 m²/s.
    viscosity1 *= 1e-6;
    viscosity2 *= 1e-6;
    // Only the order of the two viscosities matters, not which product has which.
    const double nuMin = std::min(viscosity1, viscosity2), nuMax = std::max(viscosity1, viscosity2);

    const double zb = ZOf(cb);
    const double zaTable = ZOf(ca);
    if (zb == kNoZ) {
        out.Offender = "Cb";
        out.Message = Ru("Неверное значение для Cb") + AdmissibleConcentrationsText();
        return out;
    }
    if (zaTable == kNoZ) {
        out.Offender = "Ca";
        out.Message = Ru("Неверное значение для Ca") + AdmissibleConcentrationsText();
        return out;
    }
    // Ca's table z enters with its sign turned. With Cb = Ca = 0.01, zb - za = 1.645 + 1.645 =
    // 3.29; with Cb = Ca = 0.5 the difference, and so the volume, is 0.
    const double za = -zaTable;

    // Each step goes through the checked-math helpers, so a floating-point fault in any step
    // throws instead of flowing on as a value.
    auto div = [](double a, double b) { return ToDoubleChecked(CheckedDiv(a, b, "/"), "/"); };
    auto finite = [](double v) { return ToDoubleChecked(v, "*"); };
    // The speed is the daily flow over the cross-section; it stays in m/day and is divided by
    // 86400 wherever metres per second are needed.
    const double w = div(flow, finite(std::numbers::pi * d * d / 4)); // m/day
    // The mean viscosity leans three to one towards the smaller one: with the start values 1.79
    // and 7.6 cSt it is (3*1.79 + 7.6)/4 = 3.2425 cSt, that is 3.2425e-6 m²/s.
    const double nu = finite((3 * nuMin + nuMax) / 4);
    const double re = div(finite(w / 86400 * d), nu);
    // Re to the power 2/3 as the calculator raises a number to a power.
    double x = 0;
    // A negative Re comes from a negative flow or diameter; the log below would have no real value
    // for it.
    if (re < 0) {
        out.Message = TextByKey("dzsOtricatelnoe_ch");
        return out;
    }
    // An Re of exactly 0 leaves x at 0, and the diffusion and pe that follow are built on that
    // zero.
    if (re > 0) {
        constexpr double kTwoThirds = 2.0 / 3.0;
        x = ToDoubleChecked(
            CheckedExp(static_cast<long double>(kTwoThirds) * std::log(static_cast<long double>(re)), "^"),
            "^");
    }
    const double diffusion = finite(17.4 * nu * x);
    const double pe = div(finite(w / 86400 * length), diffusion);
    const double pipeVolume = finite(div(length, w) * flow);
    // Twice the pipe volume times zb - za, over the square root of pe; pipeVolume is L over the
    // speed (in days) times the daily flow, which equals L times the cross-section.
    const double volume =
        div(finite(2 * pipeVolume * (zb - za)), ToDoubleChecked(CheckedSqrt(pe, "sqrt"), "sqrt"));
    // Both concentrations past the middle of the table: the bounds are the wrong way round.
    if (volume < 0) {
        out.Message = TextByKey("dzcalc121");
        return out;
    }
    out.Volume = volume;
    return out;
}

// Every input's change runs the same handler; the key filter loop runs before AddResult and
// AddStatus, so only the seven inputs get it.
TBatchPumpingPage::TBatchPumpingPage() {
    using namespace batch;
    const TPageHandler change = [this] { edSerTr_LChange(); };
    AddInput(kLength, "Длина трубопровода", "", "м", change);
    AddInput(kDiameter, "Диаметр трубопровода", "", "мм", change);
    AddInput(kFlow, "Расход нефте продуктов", "", "м#u3#/сут", change);
    AddInput(kViscosity1, "", "v1", "сСт", change).Text = kStartViscosity1;
    AddInput(kViscosity2, "", "v2", "сСт", change).Text = kStartViscosity2;
    AddInput(kCb, "концентрация замещающего компонента Cb", "", "д. ед.", change);
    AddInput(kCa, "концентрация замещаемого компонента Ca", "", "д. ед.", change);
    for (const TPageComponent& c : Components()) Get(c.Name).Typing = ed_39_1KeyPress;
    AddResult(kVolume, "Объем образовавшейся смеси", "Vсм", "м#u3#");
    AddStatus(kError).ErrorFont = true;
}

// The caller's options are copied so the substitution never alters them. A stored text is replaced
// only when it equals the old start text exactly, so any value the user typed is restored as it
// stands.
void TBatchPumpingPage::ApplyOptions(const TZeltaCalcOptions& options) {
    // The start texts of earlier versions were m²/s values in the centistoke entries; kept untouched
    // they mean the start values of now.
    TZeltaCalcOptions read = options;
    const std::pair<const char*, const char*> renamed[] = {{batch::kViscosity1, "0.0000076"},
                                                           {batch::kViscosity2, "0.00000179"}};
    for (const auto& [name, old] : renamed)
        if (read.Has(name) && read.Get(name) == old)
            read.Set(name,
                     std::string_view(name) == batch::kViscosity1 ? kStartViscosity1 : kStartViscosity2);
    TPageModel::ApplyOptions(read);
}

void TBatchPumpingPage::edSerTr_LChange() {
    SerTr_Calculate();
}

void TBatchPumpingPage::SerTr_Calculate() {
    using namespace batch;
    // An input that is not an acceptable number shows the general error and clears the volume, and
    // no formula runs.
    if (!CheckEdits({kLength, kDiameter, kFlow, kViscosity1, kViscosity2, kCb, kCa})) {
        ShowError(TextByKey("dzcalc121"));
        return;
    }
    try {
        const TMixVolumeResult r =
            CalcMixVolume(EditNumber(Text(kLength)), EditNumber(Text(kDiameter)), EditNumber(Text(kFlow)),
                          EditNumber(Text(kViscosity1)), EditNumber(Text(kViscosity2)), EditNumber(Text(kCb)),
                          EditNumber(Text(kCa)));
        if (!r.Message.empty()) {
            ShowError(r.Message);
            // Only the offending concentration is marked invalid; the message itself lists the
            // admissible values.
            if (r.Offender == "Cb") SetInvalid(kCb, true);
            if (r.Offender == "Ca") SetInvalid(kCa, true);
            return;
        }
        SetText(kError, "");
        SetText(kVolume, FmtFixed4(r.Volume));
    } catch (const EZeltaError&) {
        ShowError(TextByKey("dzcalc121"));
    }
}

void TBatchPumpingPage::ShowError(const std::string& message) {
    using namespace batch;
    // No volume is shown beside an error: the last one would read as the answer to the new inputs.
    SetText(kError, message);
    SetText(kVolume, "");
}

} // namespace zc
