/*
 * Holds the main window's state apart from the window itself. The arguments set TrayStart, SetMode
 * picks the title, and ApplyOptions/SaveOptions move the hot key and the saved frame to and from
 * TZeltaCalcOptions. FitOnScreens brings a saved frame back onto the screens that are present now.
 * VersionText and BuildText join dictionary texts to the version and date.
 */
#include "app/MainWindowModel.h"

#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace zc {
void TMainWindowModel::ReadArguments(const std::vector<std::string>& args) {
    // Only the first argument is looked at; "-tray" in any case matches, and "-TRAY" in a later
    // position does not.
    TrayStart = !args.empty() && UpperCase1251(args[0]) == "-TRAY";
}

void TMainWindowModel::SetMode(int mode) {
    Mode = mode;
}

std::string TMainWindowModel::Title() const {
    // Mode 0 and any mode other than 2 take their title from dictionary keys; mode 2 uses a fixed
    // text.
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
    // The hot key is accepted only in 1..255 and the shift mask in 0..15. A value such as "300" or
    // "abc" leaves the current value.
    if (TryStrToInt(options.Get("HotKey"), v) && v > 0 && v < 256) HotKey = v;
    if (TryStrToInt(options.Get("HotShifts"), v) && v >= 0 && v < 16) HotShifts = v;
    // The place is taken whole or not at all.
    TWindowRect r;
    // Parsing goes into the local r, so a half-valid set (say WindowHeight missing or 0) leaves
    // Place untouched even after some fields have parsed. Width and height must be 1..99999, and
    // |Left| and |Top| below 100000.
    if (TryStrToInt(options.Get("WindowLeft"), r.Left) && TryStrToInt(options.Get("WindowTop"), r.Top) &&
        TryStrToInt(options.Get("WindowWidth"), r.Width) &&
        TryStrToInt(options.Get("WindowHeight"), r.Height) && r.Width > 0 && r.Height > 0 &&
        r.Width < 100000 && r.Height < 100000 && std::abs(r.Left) < 100000 && std::abs(r.Top) < 100000) {
        Place = r;
        // Maximized is read only with an accepted place, and needs both the key present and a true
        // value; otherwise it becomes false.
        Maximized =
            TZeltaCalcOptions::ToBool(options.Get("WindowMaximized")) && options.Has("WindowMaximized");
    }
}

void TMainWindowModel::SaveOptions(TZeltaCalcOptions& options) const {
    options.Set("HotKey", std::to_string(HotKey));
    options.Set("HotShifts", std::to_string(HotShifts));
    // Width 0 means no place is kept: the window keys already in `options` are left as they are.
    if (Place.Width <= 0) return;
    options.Set("WindowLeft", std::to_string(Place.Left));
    options.Set("WindowTop", std::to_string(Place.Top));
    options.Set("WindowWidth", std::to_string(Place.Width));
    options.Set("WindowHeight", std::to_string(Place.Height));
    options.Set("WindowMaximized", TZeltaCalcOptions::FromBool(Maximized));
}

// Example with screen {0,0,1920,1080} and window {1900,10,400,300}: the overlap is 1920-1900 = 20
// px, less than grabWidth 100, so no screen qualifies. The window is centred: Left (1920-400)/2 =
// 760, Top (1080-300)/2 = 390. An empty screen list returns the frame unchanged.
TWindowRect FitOnScreens(TWindowRect window, const std::vector<TWindowRect>& screens) {
    if (screens.empty()) return window;
    // The strip along the top edge that the user grabs the window by: a good part of it on a screen.
    const int grabHeight = 30;
    // A window narrower than 100 px must have its whole width on the screen.
    const int grabWidth = std::min(100, window.Width);
    const TWindowRect* home = nullptr;
    for (const TWindowRect& s : screens) {
        const int left = std::max(window.Left, s.Left);
        const int right = std::min(window.Left + window.Width, s.Left + s.Width);
        const int top = std::max(window.Top, s.Top);
        const int bottom = std::min(window.Top + grabHeight, s.Top + s.Height);
        // Horizontally, grabWidth pixels of the window's top 30-pixel strip must lie on the
        // screen; vertically, at least 15 of its rows. The first screen meeting both wins.
        if (right - left >= grabWidth && bottom - top >= grabHeight / 2) {
            home = &s;
            break;
        }
    }
    const bool placed = home != nullptr;
    if (!home) home = &screens.front();
    // Shrinking first guarantees the clamp below can always fit the frame.
    window.Width = std::min(window.Width, home->Width);
    window.Height = std::min(window.Height, home->Height);
    if (!placed) {
        window.Left = home->Left + (home->Width - window.Width) / 2;
        window.Top = home->Top + (home->Height - window.Height) / 2;
    }
    // What reaches past the screen's right or bottom edge comes back onto it.
    window.Left = std::max(home->Left, std::min(window.Left, home->Left + home->Width - window.Width));
    window.Top = std::max(home->Top, std::min(window.Top, home->Top + home->Height - window.Height));
    return window;
}

// The version number is a fixed literal placed after the dictionary's label text.
std::string VersionText() {
    return TextByKey("dzcalc112") + "2.0.0.0";
}
std::string BuildText(const std::string& date) {
    return TextByKey("dzcalc113") + date;
}

} // namespace zc
