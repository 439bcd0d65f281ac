#include "app/MainWindowModel.h"

#include "app/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <charconv>

namespace zc {
void TMainWindowModel::ReadArguments(const std::vector<std::string>& args) {
    TrayStart = !args.empty() && UpperCase1251(args[0]) == "-TRAY";
}

void TMainWindowModel::SetMode(int mode) {
    Mode = mode;
}

std::string TMainWindowModel::Title() const {
    switch (Mode) {
    case 0:
        return TextByKey("dzcalc134");
    case 2:
        return "ZeltaCalc v2.0";
    default:
        return TextByKey("dzcalc135");
    }
}

void TMainWindowModel::ApplyOptions(const TZeltaCalcOptions& options) {
    int v = 0;
    if (TryStrToInt(options.Get("HotKey"), v) && v > 0 && v < 256) HotKey = v;
    if (TryStrToInt(options.Get("HotShifts"), v) && v >= 0 && v < 16) HotShifts = v;
}

void TMainWindowModel::SaveOptions(TZeltaCalcOptions& options) const {
    options.Set("HotKey", std::to_string(HotKey));
    options.Set("HotShifts", std::to_string(HotShifts));
}

std::string VersionText() {
    return TextByKey("dzcalc112") + "2.0.0.0";
}
std::string BuildText(const std::string& date) {
    return TextByKey("dzcalc113") + date;
}

} // namespace zc
