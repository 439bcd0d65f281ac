#include "corrosion/HenryPage.h"

#include "app/DecEditRules.h"
#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace zc {

const THenryGas kHenryGases[3] = {
    {"H2S", 34, 147.273, -8229.4, -20.2378, -0.0012945, "ed_h2s_C", "ed_h2s_MD", "ed_him5_res1", "ed_him5_g1",
     "ed_him5_res4", "ed_him5_res7"},
    {"CO2", 44, 157.592, -8744.6, -21.6766, 0.00110298, "ed_CO2_C", "ed_CO2_MD", "ed_him5_res2", "ed_him5_g2",
     "ed_him5_res5", "ed_him5_res8"},
    {"O2", 32, 142.13, -7777.8, -18.4038, -0.00944686, "ed_O2_C", "ed_O2_MD", "ed_him5_res3", "ed_him5_g3",
     "ed_him5_res6", "ed_him5_res9"},
};

namespace {

// Double-precision steps with the checked layer's faults: the shown digits are those of plain double
// arithmetic, and a fault is an error rather than an infinity or NaN.
double Finite(double x, const char* op) {
    return ToDoubleChecked(x, op);
}
double Div(double a, double b, const char* op) {
    if (b == 0) CheckedDiv(a, b, op); // throws
    return Finite(a / b, op);
}
double Ln(double x, const char* op) {
    if (!(x > 0)) CheckedLn(x, op); // throws
    return Finite(std::log(x), op);
}

// The number an entry holds; nothing when it is blank, not a number or past the double range.
std::optional<double> NumberIn(const std::string& text) {
    long double ignored = 0;
    if (!DecEditValue(text, ignored)) return std::nullopt;
    try {
        return EditNumber(text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

bool Blank(const std::string& text) {
    return TrimBlanks(text).empty();
}

} // namespace

double HenryConstant(const THenryGas& gas, double t) {
    const double T = t + 273.15;
    const double x = Finite(gas.A + Div(gas.B, T, "B/T") + gas.C * Ln(T, "ln T") + gas.D * T, "H");
    return Finite(10 * Finite(std::exp(x), "exp"), "H");
}

double FractionOfGasConc(double c, double m) {
    return Div(Div(c, kGasMolesPerM3, "C/45"), m, "/M");
}

double GasFractionFromConc(double c, double m) {
    return Div(Div(c, m, "C/M"), kGasMolesPerM3, "/45");
}

double GasConcOfFraction(double y, double m) {
    return Finite(y * kGasMolesPerM3 * m, "y*45*M");
}

double WaterConcOfFraction(double p, double y, double h, double m) {
    return Finite(Div(Finite(p * y, "P*y"), h, "p/H") * kWaterMolesPerLitre * m * 1000, "C");
}

double FractionOfWaterConc(double c, double m, double h, double p) {
    return Div(Div(Finite(Div(c, m, "C/M") * h, "*H") / kWaterMolesPerLitre, p, "/P"), 1000, "/1000");
}

double WaterConcFromFraction(double y, double m, double h, double p) {
    return Finite(Div(y * m, h, "/H") * kWaterMolesPerLitre * p * 1000, "C");
}

double PartialPressureOfWaterConc(double c, double m, double h) {
    return Finite(Div(c, m, "C/M") * h / kWaterMolesPerLitre, "p");
}

std::string FractionText(double y) {
    return FloatToStrGeneral(y, DecimalSeparator(), 6);
}

THenryPage::THenryPage() {
    using namespace henry;
    auto change = [this](const char* name) {
        const std::string sender = name;
        return [this, sender] { ed_h2s_CChange(sender); };
    };
    TPageComponent& direction = AddRadioGroup(
        kDirection, "Направление пересчета",
        {"Расчет концентрации в жидкости", "Расчет концентрации в газовой фазе"}, [this] { rgHim_5Click(); });
    direction.ItemIndex = 0;
    direction.Persistent = false; // every start is from the gas to water
    TPageComponent& pressure = AddInput(kPressure, "Рабочее давление", "Pраб", "атм.", change(kPressure));
    pressure.Typing = ed_39_1KeyPress;
    pressure.Range = AtLeast(0);
    AddInput(kTemperature, "Температура", "t", "\\0C", change(kTemperature)).Typing = ed_39_1KeyPress;

    Add(kConcCaption, TComponentKind::Label, TComponentRole::Other);
    Add(kConcUnit, TComponentKind::Label, TComponentRole::Other);
    for (const THenryGas& gas : kHenryGases)
        AddInput(gas.Conc, "Концентрация", gas.Formula, "", change(gas.Conc)).Range = AtLeast(0);
    for (const THenryGas& gas : kHenryGases)
        AddInput(gas.Fraction, "Мольная доля", gas.Formula, "моль. доли", change(gas.Fraction)).Range =
            Between(0, 1);
    Add(kResultCaption, TComponentKind::Label, TComponentRole::Other);
    Add(kResultUnit, TComponentKind::Label, TComponentRole::Other);
    for (const THenryGas& gas : kHenryGases) AddResult(gas.Result, "Концентрация", gas.Formula, "");
    for (const THenryGas& gas : kHenryGases) AddResult(gas.Henry, "Коэфф. Генри", gas.Formula, "атм");

    AddPanel(kSidePanel);
    for (const THenryGas& gas : kHenryGases)
        AddResult(gas.PanelFraction, "Мольная доля в газе", gas.Formula, "моль. доли");
    for (const THenryGas& gas : kHenryGases)
        AddResult(gas.PanelPressure, "Парциальное давление", gas.Formula, "атм");
    AddStatus(kStatus).ErrorFont = true;
    ShowDirection();
}

void THenryPage::ShowDirection() {
    using namespace henry;
    const bool toGas = Direction() == 1;
    SetText(kConcCaption, TextByKey("dzcalc136") + "\r\n" + TextByKey(toGas ? "dzcalc141" : "dzcalc137"));
    SetText(kResultCaption, TextByKey(toGas ? "dzcalc142" : "dzcalc138"));
    SetText(kConcUnit, TextByKey(toGas ? "dzcalc140" : "dzcalc139"));
    SetText(kResultUnit, TextByKey(toGas ? "dzcalc139" : "dzcalc140"));
    // The panel follows the direction at once, even while an input error keeps the page from computing.
    SetVisible(kSidePanel, toGas);
}

void THenryPage::rgHim_5Click() {
    ShowDirection();
    ed_h2s_CChange({});
}

void THenryPage::ed_h2s_CChange(std::string_view sender) {
    using namespace henry;
    // Texts the page writes into entries that have no focus raise their changes too: only the user's
    // own change counts, or the paired entries would recompute each other.
    if (!sender.empty() && !IsFocused(sender)) return;
    const bool master = sender.empty() || sender == kPressure || sender == kTemperature;
    bool ok = CheckEdits({kPressure, kTemperature});
    if (Direction() == 0) {
        // The pair of the edited entry, or every pair whose mole fraction is given on a master change.
        // A blank mole fraction is no error: that gas is left out.
        std::vector<std::pair<const char*, std::string>> writes;
        for (const THenryGas& gas : kHenryGases) {
            if (sender == gas.Conc) {
                if (CheckValue(gas.Conc))
                    writes.emplace_back(gas.Fraction,
                                        FractionText(FractionOfGasConc(EditNumber(Text(gas.Conc)), gas.M)));
                else
                    ok = false;
            } else if (sender == gas.Fraction || (master && !Blank(Text(gas.Fraction)))) {
                if (CheckValue(gas.Fraction))
                    writes.emplace_back(gas.Conc,
                                        FmtFixed4(GasConcOfFraction(EditNumber(Text(gas.Fraction)), gas.M)));
                else if (sender == gas.Fraction)
                    ok = false;
            }
        }
        for (const auto& [name, text] : writes) {
            SetText(name, text);
            CheckValue(name); // a number now, whatever the entry held before
        }
    } else if (!master) {
        ok = CheckValue(sender) && ok;
    }
    // A gas entry holding a number outside its range is not computed with, whichever entry changed.
    std::string outside = RangeError({kPressure, kTemperature});
    for (const THenryGas& gas : kHenryGases)
        for (const char* name : {gas.Conc, gas.Fraction}) {
            long double value = 0;
            if (!DecEditValue(Text(name), value) || CheckRange(name, value)) continue;
            ok = false;
            if (outside.empty()) outside = Component(name).RangeError;
        }
    if (!ok) {
        SetText(kStatus, outside.empty() ? TextByKey("dzcalc145") : outside);
        return;
    }
    SetText(kStatus, "");
    btnHim_5_CalcClick(sender);
}

void THenryPage::btnHim_5_CalcClick(std::string_view sender) {
    using namespace henry;
    const bool master = sender.empty() || sender == kPressure || sender == kTemperature;
    const double p = EditNumber(Text(kPressure));
    const double t = EditNumber(Text(kTemperature));
    SetVisible(kSidePanel, Direction() == 1);

    // Everything is computed before anything is written: a fault leaves the page as it was.
    std::vector<std::pair<const char*, std::string>> writes;
    std::array<double, 3> h{};
    if (Direction() == 1) {
        if (p == 0) {
            SetText(kStatus, TextByKey("dzcalc143"));
            return;
        }
        for (int g = 0; g < 3; ++g) h[g] = HenryConstant(kHenryGases[g], t);
        for (int g = 0; g < 3; ++g) {
            const THenryGas& gas = kHenryGases[g];
            // The entries as they read after the paired write.
            std::string conc = Text(gas.Conc);
            std::string fraction = Text(gas.Fraction);
            if (sender == gas.Conc) {
                const double y = FractionOfWaterConc(EditNumber(conc), gas.M, h[g], p);
                fraction = FractionText(y);
                // More gas in the water than the whole pressure can hold: the concentration is refused.
                if (!Component(gas.Fraction).Range.Contains(y)) {
                    RefuseValue(gas.Conc,
                                OutOfRangeMessage(Caption(gas.Fraction) + " = " + DecEditShownText(fraction),
                                                  Component(gas.Fraction).Range));
                    SetText(kStatus, Component(gas.Conc).RangeError);
                    return;
                }
                writes.emplace_back(gas.Fraction, fraction);
            } else if ((master || sender == gas.Fraction) && !Blank(fraction)) {
                conc = FmtFixed4(WaterConcFromFraction(EditNumber(fraction), gas.M, h[g], p));
                writes.emplace_back(gas.Conc, conc);
            }
            // A gas without its mole fraction, or without a number for its concentration in water (an
            // input error the entry shows), is left out: its results are emptied, never left standing.
            const std::optional<double> c = NumberIn(conc);
            if (Blank(fraction) || !c) {
                for (const char* name : {gas.Result, gas.PanelFraction, gas.PanelPressure})
                    writes.emplace_back(name, "");
                continue;
            }
            const double y = EditNumber(fraction); // not a number: the error box, nothing changes
            const double gl = *c / 1000;           // mg/l to g/l
            const double partial = PartialPressureOfWaterConc(gl, gas.M, h[g]);
            writes.emplace_back(gas.Result, FmtFixed4(GasConcOfFraction(y, gas.M)));
            writes.emplace_back(gas.PanelFraction, FmtFixed4(Div(partial, p, "/P")));
            writes.emplace_back(gas.PanelPressure, FmtFixed4(partial));
        }
    } else {
        for (int g = 0; g < 3; ++g) {
            const THenryGas& gas = kHenryGases[g];
            h[g] = HenryConstant(gas, t);
            std::optional<double> y;
            if (!Blank(Text(gas.Fraction))) {
                y = EditNumber(Text(gas.Fraction)); // not a number: the error box, nothing changes
            } else if (const std::optional<double> c = NumberIn(Text(gas.Conc))) {
                y = GasFractionFromConc(*c, gas.M);
            }
            if (!y) {
                // Neither a mole fraction nor a concentration: the gas is left out.
                writes.emplace_back(gas.Result, "");
                writes.emplace_back(gas.PanelPressure, "");
                continue;
            }
            writes.emplace_back(gas.Result, FmtFixed4(WaterConcOfFraction(p, *y, h[g], gas.M)));
            writes.emplace_back(gas.PanelPressure, FmtFixed4(Finite(*y * p, "y*P")));
        }
    }
    for (int g = 0; g < 3; ++g) writes.emplace_back(kHenryGases[g].Henry, FmtFixed4(h[g]));

    for (const auto& [name, text] : writes) {
        SetText(name, text);
        const TPageComponent& c = Component(name);
        if (c.Role == TComponentRole::Input) CheckValue(name); // a paired entry: a number now
    }
    SetText(kStatus, "");
}

} // namespace zc
