#pragma once
// The main window's own state: mode and title, life in the notification area, the hot key, and the
// options it keeps for itself. Pages keep their own keys.
#include "app/ZeltaCalcOptions.h"

#include <string>
#include <vector>

namespace zc {

// A window's frame on the desktop, in pixels.
struct TWindowRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowRect&) const = default;
};

// Where a window kept from an earlier run opens among the screens now present (their free areas), its
// frame given and returned: where it was when enough of its top edge (to grab it by) lies on a screen,
// otherwise centred on the first screen; never larger than the screen it opens on, nor reaching past
// its edges.
TWindowRect FitOnScreens(TWindowRect window, const std::vector<TWindowRect>& screens);

class TMainWindowModel {
public:
    static constexpr int kDefaultHotKey = 67;   // "C"
    static constexpr int kDefaultHotShifts = 3; // Alt + Control

    // The program's arguments: "-TRAY" first, in any letter case, starts in the notification area.
    void ReadArguments(const std::vector<std::string>& args);
    void SetMode(int mode);
    // The window title for the mode (code page 1251).
    std::string Title() const;
    bool AboutVisible() const { return Mode != 0; }

    // Applies the window's keys; a key that is absent or not a number keeps its value.
    void ApplyOptions(const TZeltaCalcOptions& options);
    void SaveOptions(TZeltaCalcOptions& options) const;

    // Esc: minimise (true) or close the window (false).
    bool EscMinimises() const { return Mode != 0; }
    // Whether a close request really closes; otherwise the window goes to the notification area.
    bool CloseAllowed() const { return !TrayStart || ReallyClose; }

    int Mode = 1;
    bool TrayStart = false;
    bool ReallyClose = false;
    int HotKey = kDefaultHotKey;
    int HotShifts = kDefaultHotShifts;
    // The window's place (its normal frame, also while maximised) between runs; Width 0: none kept.
    TWindowRect Place;
    bool Maximized = false;
};

// "Версия: 2.0.0.0" and "Сборка: " with the given date text (code page 1251).
std::string VersionText();
std::string BuildText(const std::string& date);

} // namespace zc
