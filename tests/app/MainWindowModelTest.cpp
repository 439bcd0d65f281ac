// The main window's own state, without a window.
#include "app/MainWindowModel.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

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
        EXPECT_EQ(m.TrayStart, c.tray) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(MainWindowModel, TitleAndEscByMode) {
    TMainWindowModel m;
    EXPECT_EQ(Cp1251ToUtf8(m.Title()), "Зельта-калк");
    EXPECT_TRUE(m.EscMinimises());
    m.SetMode(0);
    EXPECT_EQ(Cp1251ToUtf8(m.Title()), "Калькулятор");
    EXPECT_FALSE(m.EscMinimises());
    EXPECT_FALSE(m.AboutVisible());
    m.SetMode(2);
    EXPECT_EQ(m.Title(), "ZeltaCalc v2.0");
}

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

TEST(MainWindowModel, CloseInTheTrayNeedsTheMenu) {
    TMainWindowModel m;
    EXPECT_TRUE(m.CloseAllowed());
    m.TrayStart = true;
    EXPECT_FALSE(m.CloseAllowed());
    m.ReallyClose = true;
    EXPECT_TRUE(m.CloseAllowed());
}

TEST(MainWindowModel, VersionAndBuildTexts) {
    EXPECT_EQ(Cp1251ToUtf8(VersionText()), "Версия: 2.0.0.0");
    EXPECT_EQ(Cp1251ToUtf8(BuildText("12.12.2026")), "Сборка: 12.12.2026");
}

} // namespace
} // namespace zc
