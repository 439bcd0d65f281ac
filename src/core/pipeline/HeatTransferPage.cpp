#include "pipeline/HeatTransferPage.h"

#include "app/MultiLang.h"
#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/Numbers.h"

#include <numbers>

namespace zc {
namespace {

// In the order of the page: start, end and ground temperatures, length, inner diameter, flow rate,
// density, water cut, heat capacity of the oil.
const char* const kInputs[] = {"fis_3_3", "fis_3_1", "fis_3_2",  "fis_3_8", "fis_3_4",
                               "fis_3_5", "fis_3_6", "fis_3_10", "fis_3_11"};

} // namespace

THeatTransferPage::THeatTransferPage() {
    for (const char* name : kInputs) {
        TPageComponent& c = Add(name, TComponentKind::DecimalEdit, TComponentRole::Input);
        c.Persistent = true;
        c.Typing = ed_39_1KeyPress;
        c.OnChange = [this] { fis_3_1Change(); };
    }
    for (const char* name : {"fis_3_7", "fis_3_9"}) {
        TPageComponent& c = Add(name, TComponentKind::DecimalEdit, TComponentRole::Result);
        c.ReadOnly = true;
        c.TabStop = false;
        c.Persistent = true; // the options keep fis_3_1 to fis_3_11, the two results among them
    }
}

void THeatTransferPage::fis_3_1Change() {
    fis_3_Calculate();
}

void THeatTransferPage::fis_3_Calculate() {
    const std::string error = TextByKey("dzcalc121");
    if (!CheckEdits({"fis_3_1", "fis_3_2", "fis_3_3", "fis_3_4", "fis_3_5", "fis_3_6", "fis_3_8", "fis_3_10",
                     "fis_3_11"})) {
        SetText("fis_3_9", error);
        return;
    }
    try {
        const double t = EditNumber(Text("fis_3_1"));
        const double tGround = EditNumber(Text("fis_3_2"));
        const double tStart = EditNumber(Text("fis_3_3"));
        const double diameter = EditNumber(Text("fis_3_4"));
        const double flow = EditNumber(Text("fis_3_5"));
        const double density = EditNumber(Text("fis_3_6"));
        const double length = EditNumber(Text("fis_3_8"));
        const double waterCut = EditNumber(Text("fis_3_10"));
        const double oilHeatCapacity = EditNumber(Text("fis_3_11"));

        const long double share = 0.01L * waterCut;
        // Both results are kept as doubles, as the page shows them.
        const double mixHeatCapacity = ToDoubleChecked(
            share * kWaterHeatCapacity + (1 - share) * static_cast<long double>(oilHeatCapacity), "c");
        SetText("fis_3_7", FmtFixed4(mixHeatCapacity));

        const long double span = static_cast<long double>(tStart) - tGround;
        const long double surface = std::numbers::pi_v<long double> * length * diameter;
        if (span == 0 || surface == 0) {
            SetText("fis_3_9", error);
            return;
        }
        // A negative coefficient is shown as computed: the temperatures contradict a cooling pipe.
        const long double ratio = CheckedDiv(static_cast<long double>(t) - tGround, span, "/");
        const long double k =
            CheckedLn(ratio, "ln") *
            CheckedDiv(-static_cast<long double>(mixHeatCapacity) * flow * density, surface, "/");
        SetText("fis_3_9", FmtFixed4(ToDoubleChecked(k, "K")));
    } catch (const EZeltaError&) {
        SetText("fis_3_9", error);
    }
}

} // namespace zc
