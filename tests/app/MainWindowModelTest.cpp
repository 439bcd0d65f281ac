// The main window's own state, without a window.
#include "app/MainWindowModel.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// Only the first argument can be the tray switch, and only as the whole word in any letter case: a
// later "-TRAY" or a longer "-TRAYS" leaves TrayStart false.
TEST(MainWindowModel, TraySwitchInAnyCaseAndOnlyFirst) {
    struct {
        std::vector<std::string> args;
        bool tray;
    } cases[] = {{{}, false},
                 {{"-TRAY"}, true},
                 {{"-tray"}, true},
                 {{"-Tray", "x"}, true},
                 {{"x", "-TRAY"}, false},
                 {{"-TRAYS"}, false}};
    for (const auto& c : cases) {
        TMainWindowModel m;
        m.ReadArguments(c.args);
        // The first argument labels a failing case, and an empty argument list prints nothing.
        EXPECT_EQ(m.TrayStart, c.tray) << (c.args.empty() ? "" : c.args[0]);
    }
}

// Title gives Windows-1251 text, so it is turned into UTF-8 before it is compared with these
// literals. Mode 2's title is plain ASCII and is compared as it is.
TEST(MainWindowModel, TitleAndEscByMode) {
    TMainWindowModel m;
    EXPECT_EQ(Cp1251ToUtf8(m.Title()), "Зельта-калк");
    EXPECT_TRUE(m.EscMinimises());
    // Before any SetMode the title is the program name and Esc minimises. Mode 0 shows the
    // calculator title, and there Esc neither minimises nor is the About part visible.
    m.SetMode(0);
    EXPECT_EQ(Cp1251ToUtf8(m.Title()), "Калькулятор");
    EXPECT_FALSE(m.EscMinimises());
    EXPECT_FALSE(m.AboutVisible());
    m.SetMode(2);
    EXPECT_EQ(m.Title(), "ZeltaCalc v2.0");
}

// The defaults are key 67 and shifts 3. A text is taken only when it reads as an accepted number,
// and the key and the shifts are judged apart. "x" keeps 67 while "2" still sets 2, " 71 " with
// spaces gives 71, "999" keeps 67, and "9x" or "-1" keep 3.
TEST(MainWindowModel, HotKeyOptionsSkipWhatDoesNotApply) {
    struct {
        const char *key, *shifts;
        int wantKey, wantShifts;
    } cases[] = {{"68", "5", 68, 5},  {"", "", 67, 3},       {"x", "2", 67, 2},
                 {"70", "9x", 70, 3}, {" 71 ", "-1", 71, 3}, {"999", "1", 67, 1}};
    for (const auto& c : cases) {
        TZeltaCalcOptions o;
        o.Set("HotKey", c.key);
        o.Set("HotShifts", c.shifts);
        TMainWindowModel m;
        m.ApplyOptions(o);
        EXPECT_EQ(m.HotKey, c.wantKey) << c.key;
        EXPECT_EQ(m.HotShifts, c.wantShifts) << c.shifts;
    }
}

// CloseAllowed is false only while TrayStart is set and ReallyClose is not.
TEST(MainWindowModel, CloseInTheTrayNeedsTheMenu) {
    TMainWindowModel m;
    EXPECT_TRUE(m.CloseAllowed());
    m.TrayStart = true;
    EXPECT_FALSE(m.CloseAllowed());
    m.ReallyClose = true;
    EXPECT_TRUE(m.CloseAllowed());
}

// A saved place, even with a negative left of -20, comes back whole together with Maximized.
TEST(MainWindowModel, WindowPlaceKeptWholeOrNotAtAll) {
    TMainWindowModel m;
    m.Place = {-20, 40, 900, 700};
    m.Maximized = true;
    TZeltaCalcOptions options;
    m.SaveOptions(options);
    TMainWindowModel back;
    back.ApplyOptions(options);
    EXPECT_EQ(back.Place, m.Place);
    EXPECT_TRUE(back.Maximized);
    // A key missing or spoilt: nothing of the place is taken.
    for (const char* key : {"WindowLeft", "WindowHeight"}) {
        // Spoiling a single key, the first or the last here, drops the whole place, so Width stays
        // 0 rather than mixing saved and default parts.
        TZeltaCalcOptions spoilt = options;
        spoilt.Set(key, "x");
        TMainWindowModel fresh;
        fresh.ApplyOptions(spoilt);
        EXPECT_EQ(fresh.Place.Width, 0) << key;
    }
    // A saved width of 0 also counts as no place.
    options.Set("WindowWidth", "0");
    TMainWindowModel zero;
    zero.ApplyOptions(options);
    EXPECT_EQ(zero.Place.Width, 0);
}

// Rects read as left, top, width and height. Centring 900 by 700 on a 1280 by 1000 screen gives
// (1280-900)/2 = 190 and (1000-700)/2 = 150. A left of 1000 ends at 1900 and so moves back to
// 1280-900 = 380. A top of -5 becomes 0, while -200 is too far and the window is centred instead.
TEST(MainWindowModel, WindowOpensOnAScreen) {
    const std::vector<TWindowRect> one = {{0, 0, 1280, 1000}};
    const std::vector<TWindowRect> two = {{0, 0, 1280, 1000}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        TWindowRect saved;
        std::vector<TWindowRect> screens;
        TWindowRect want;
    } cases[] = {
        {"where it was", {100, 50, 900, 700}, one, {100, 50, 900, 700}},
        {"on the second screen", {1500, 100, 900, 700}, two, {1500, 100, 900, 700}},
        {"second screen gone: centred on the first", {1500, 100, 900, 700}, one, {190, 150, 900, 700}},
        {"title above the screen", {100, -200, 900, 700}, one, {190, 150, 900, 700}},
        {"title a little above the screen is nudged down", {100, -5, 900, 700}, one, {100, 0, 900, 700}},
        {"hanging over the right edge comes back", {1000, 50, 900, 700}, one, {380, 50, 900, 700}},
        {"larger than the screen shrinks to it", {0, 0, 3000, 2000}, one, {0, 0, 1280, 1000}},
        {"far away", {-50000, 70000, 900, 700}, two, {190, 150, 900, 700}},
    };
    for (const Case& c : cases) EXPECT_EQ(FitOnScreens(c.saved, c.screens), c.want) << c.what;
}

// Both texts are Windows-1251, and BuildText puts the given text after its label unchanged.
TEST(MainWindowModel, VersionAndBuildTexts) {
    EXPECT_EQ(Cp1251ToUtf8(VersionText()), "Версия: 2.0.0.0");
    EXPECT_EQ(Cp1251ToUtf8(BuildText("12.12.2026")), "Сборка: 12.12.2026");
}

} // namespace
} // namespace zc
