// Zoom and pan with the mouse, the history of views, the actions and what the menu and the button
// bar offer in each state.
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2Axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using B = Tzc2MouseButton;

// A chart whose plot spans x 50..450 and y 20..220 of the control.
struct ChartZoom : testing::Test {
    Tzc2Chart chart;
    int repaints = 0, barUpdates = 0;
    ChartZoom() {
        chart.SetChartType(Tzc2ChartType::ctMathApprox);
        chart.PlotRect = {50, 20, 450, 220};
        chart.OnInvalidate = [this] { ++repaints; };
        chart.OnNavigatorUpdate = [this] { ++barUpdates; };
    }
    void Drag(B button, Tzc2Coord from, Tzc2Coord to) {
        chart.MouseDown(button, from, 100);
        chart.MouseMove(to, 100);
        chart.MouseUp(button, to, 100);
    }
    const Tzc2MenuItem& Menu(const std::vector<Tzc2MenuItem>& m, const std::string& key) {
        for (const auto& i : m)
            if (i.Key == key) return i;
        static Tzc2MenuItem none;
        return none;
    }
};

TEST_F(ChartZoom, SelectionZoomsAndPushesTheView) {
    Drag(B::Left, 150, 250); // a quarter of the plot from its quarter
    EXPECT_DOUBLE_EQ(chart.View.Scale, 4);
    EXPECT_DOUBLE_EQ(chart.View.Offset, 0.25);
    ASSERT_EQ(chart.History.size(), 1u);
    EXPECT_EQ(chart.History[0], Tzc2WinInfo{});

    // Again inside the zoomed view: the offset is taken from the view before the change.
    Drag(B::Left, 250, 50);
    EXPECT_DOUBLE_EQ(chart.View.Scale, 8);
    EXPECT_DOUBLE_EQ(chart.View.Offset, (0 + 400) / 1600.0);
    EXPECT_EQ(chart.History.size(), 2u);

    chart.DoAction(zc2ActZoomOut);
    EXPECT_DOUBLE_EQ(chart.View.Scale, 4);
    EXPECT_EQ(chart.History.size(), 1u);
    chart.DoAction(zc2ActInitialSize);
    EXPECT_EQ(chart.View, Tzc2WinInfo{});
    EXPECT_TRUE(chart.History.empty());
}

TEST_F(ChartZoom, SelectionThatWouldDoNothingUseful) {
    struct Case {
        Tzc2Coord from, to;
        double scale;
    };
    const Case cases[] = {
        {200, 200, 1},         // narrower than a pixel
        {200, 201, 1e6 / 400}, // 400·Scale/1 = 1e6: the limit itself is refused
        {200, 201, 3000},      // beyond it
    };
    for (const Case& c : cases) {
        chart.View = {c.scale, 0};
        chart.History.clear();
        Drag(B::Left, c.from, c.to);
        EXPECT_EQ(chart.View, (Tzc2WinInfo{c.scale, 0})) << c.scale;
        EXPECT_TRUE(chart.History.empty());
        EXPECT_FALSE(chart.Selecting());
    }
    chart.View = {2000, 0};
    Drag(B::Left, 200, 201); // 800 000: still allowed
    EXPECT_DOUBLE_EQ(chart.View.Scale, 800000);
}

TEST_F(ChartZoom, PressOutsideThePlotStartsNothing) {
    chart.MouseDown(B::Left, 20, 100);
    EXPECT_FALSE(chart.Selecting());
    chart.MouseDown(B::Left, 100, 230);
    EXPECT_FALSE(chart.Selecting());
    chart.MouseDown(B::Left, 100, 100);
    chart.MouseMove(600, 100); // the edge stays on the plot
    EXPECT_EQ(chart.SelectionRect(), (Tzc2Rect{100, 20, 450, 220}));
}

TEST_F(ChartZoom, PanNeverShowsSpaceOutsideTheZoomedRange) {
    Drag(B::Left, 150, 250); // scale 4, offset 0.25
    chart.DoAction(zc2ActPan);
    ASSERT_EQ(chart.MouseMode, 1);
    const double most = (1600.0 - 400) / 1600;
    struct Step {
        Tzc2Coord from, to;
        double offset;
    };
    const Step steps[] = {
        {300, 140, 0.35},  {100, 400, 0.1625}, {440, 60, 0.4},    {440, 60, 0.6375}, {440, 60, most},
        {60, 440, 0.5125}, {60, 440, 0.275},   {60, 440, 0.0375}, {60, 440, 0},
    };
    for (const Step& s : steps) {
        chart.MouseDown(B::Left, s.from, 100);
        chart.MouseMove(s.to, 100);
        chart.MouseUp(B::Left, s.to, 100);
        EXPECT_NEAR(chart.View.Offset, s.offset, 1e-12) << s.from << "->" << s.to;
        const Tzc2ZoomRect z = ZoomedRect(400, chart.View);
        EXPECT_LE(z.Left, 0);
        EXPECT_GE(z.Right(), 400);
    }
    EXPECT_EQ(chart.History.size(), 1u); // panning keeps the history
}

TEST_F(ChartZoom, MiddleButtonPansAndRestoresTheMode) {
    Drag(B::Middle, 100, 200); // without a history the middle button selects like the left one
    EXPECT_EQ(chart.History.size(), 1u);
    EXPECT_EQ(chart.MouseMode, 0);
    const double offset = chart.View.Offset;
    chart.MouseDown(B::Middle, 300, 100);
    EXPECT_EQ(chart.MouseMode, 1);
    EXPECT_TRUE(chart.PanCursor());
    chart.MouseMove(290, 100);
    chart.MouseUp(B::Middle, 290, 100);
    EXPECT_NEAR(chart.View.Offset, offset + 10 / 1600.0, 1e-12);
    EXPECT_EQ(chart.MouseMode, 0);
    EXPECT_EQ(chart.History.size(), 1u);
}

TEST_F(ChartZoom, RightButtonIsLeftToTheMenu) {
    EXPECT_FALSE(chart.MouseDown(B::Right, 100, 100));
    EXPECT_FALSE(chart.Selecting());
}

TEST_F(ChartZoom, ActionsAndWhatTheyOffer) {
    auto menu = chart.PopupMenu();
    EXPECT_TRUE(Menu(menu, "dzsUvelichenie").Checked);
    EXPECT_FALSE(Menu(menu, "dzsPanoramirovanie").Enabled);
    EXPECT_FALSE(Menu(menu, "dzsUmenshenie").Enabled);
    EXPECT_EQ(Menu(menu, "dzsObnovit").Key, ""); // no refresh for the approximation chart
    EXPECT_EQ(Menu(menu, "dzsNastroiki").Command, zc2ActParams);
    auto bar = chart.NavigatorButtons(false);
    EXPECT_TRUE(bar[0].Down);
    EXPECT_FALSE(bar[1].Enabled);
    EXPECT_FALSE(bar[3].Enabled);
    EXPECT_FALSE(bar[7].Visible);
    EXPECT_EQ(bar[0].Bounds, (Tzc2Rect{3, 3, 29, 29}));
    EXPECT_EQ(bar[4].Bounds.Left, 3 + 4 * 26 + 10);
    EXPECT_EQ(bar[6].Bounds.Left, 3 + 6 * 26 + 20);

    chart.DoAction(zc2ActPan); // no history: stays in zoom mode
    EXPECT_EQ(chart.MouseMode, 0);

    Drag(B::Left, 100, 200);
    chart.DoAction(zc2ActPan);
    menu = chart.PopupMenu();
    EXPECT_TRUE(Menu(menu, "dzsPanoramirovanie").Checked);
    EXPECT_TRUE(Menu(menu, "dzsUmenshenie").Enabled);
    bar = chart.NavigatorButtons(true);
    EXPECT_TRUE(bar[3].Down);
    EXPECT_TRUE(bar[1].Enabled);
    EXPECT_EQ(bar[1].Bounds, (Tzc2Rect{3, 29, 29, 55}));

    chart.DoAction(zc2ActZoomOut); // the history empties: back to zoom mode
    EXPECT_EQ(chart.MouseMode, 0);
    EXPECT_EQ(chart.View, Tzc2WinInfo{});

    chart.SetEnableParams(false);
    chart.SetChartType(Tzc2ChartType::ctHistData);
    menu = chart.PopupMenu();
    EXPECT_EQ(Menu(menu, "dzsNastroiki").Key, "");
    EXPECT_EQ(menu.back().Command, zc2ActRefresh);
    bar = chart.NavigatorButtons(false);
    EXPECT_FALSE(bar[6].Visible);
    EXPECT_TRUE(bar[7].Visible);
    EXPECT_EQ(bar[7].Bounds.Left, 3 + 6 * 26 + 20); // the hidden button's bar goes with it

    int handed = -1;
    chart.OnAction = [&](int a) { handed = a; };
    const int before = barUpdates;
    chart.MenuCommand(zc2ActSaveBmp);
    EXPECT_EQ(handed, zc2ActSaveBmp);
    EXPECT_GT(barUpdates, before);
    chart.MenuCommand(zc2CmdGridH);
    EXPECT_TRUE(chart.Params.GridHVisible());
    EXPECT_TRUE(Menu(chart.PopupMenu(), "dzsBistrie_nastroi").Items[1].Checked);
}

} // namespace
} // namespace zc
