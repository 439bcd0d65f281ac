#pragma once
// The chart control's state apart from painting: type, caption, appearance, the view (zoom and pan)
// with its history, the first-paint flag and the bound data source. The widget owns one, paints from
// it and its data source, and repaints when OnInvalidate fires.
#include "charts/ZeltaCharts2Model.h"

#include <functional>
#include <string>
#include <vector>

namespace zc {

class Tzc2CustomDataSrc;

enum class Tzc2MouseButton { Left, Middle, Right };

// Chart actions, numbered as the menu and the button bar use them.
enum : int {
    zc2ActZoom,
    zc2ActPan,
    zc2ActZoomOut,
    zc2ActInitialSize,
    zc2ActCopy,
    zc2ActSaveBmp,
    zc2ActParams,
    zc2ActRefresh
};
// Menu commands beyond the actions: the quick grid switches.
enum : int { zc2CmdGridV = 100, zc2CmdGridH = 101 };

// An entry of the pop-up menu as it stands when the menu opens.
struct Tzc2MenuItem {
    std::string Key;  // dictionary key of the text; empty for a separator
    std::string Text; // the text ("-" for a separator)
    int Command = -1; // an action, zc2CmdGridV/H, or -1 (separator, submenu)
    bool Enabled = true;
    bool Checked = false;
    std::vector<Tzc2MenuItem> Items; // a submenu's entries
};

// A button of the bar, with its place for the bar's alignment.
struct Tzc2NavButton {
    std::string Glyph;   // bitmap resource name
    std::string HintKey; // dictionary key of the hint
    int Action = 0;
    bool Down = false, Enabled = true, Visible = true;
    Tzc2Rect Bounds; // in the bar; empty when hidden
};

// Scale 1 shows the whole X range; Offset is the fraction of the zoomed width left of the plot.
struct Tzc2WinInfo {
    double Scale = 1;
    double Offset = 0;
    bool operator==(const Tzc2WinInfo&) const = default;
};

class Tzc2Chart {
public:
    Tzc2Chart();
    ~Tzc2Chart();
    Tzc2Chart(const Tzc2Chart&) = delete;
    Tzc2Chart& operator=(const Tzc2Chart&) = delete;

    Tzc2ChartType ChartType() const { return chartType_; }
    void SetChartType(Tzc2ChartType type);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool EnableParams() const { return enableParams_; }
    void SetEnableParams(bool value);

    Tzc2ChartParams Params; // its changes repaint

    // The view and its history: zooming in pushes, zooming out pops. MouseMode 0 zoom, 1 pan.
    Tzc2WinInfo View;
    std::vector<Tzc2WinInfo> History;
    int MouseMode = 0;
    // Scale 1, Offset 0, history cleared (a reload and "initial size" do this).
    void ResetView();

    // The plot rectangle in control coordinates, stored by each paint for the mouse.
    Tzc2Rect PlotRect;

    // Mouse handling: zoom mode selects an X interval with the left button, pan mode drags the zoomed
    // range (only with a history); the middle button pans whatever the mode and restores it when
    // released. Each handler tells whether the control must be repainted.
    bool MouseDown(Tzc2MouseButton button, Tzc2Coord x, Tzc2Coord y);
    bool MouseMove(Tzc2Coord x, Tzc2Coord y);
    bool MouseUp(Tzc2MouseButton button, Tzc2Coord x, Tzc2Coord y);
    // The selection to draw as a dotted rectangle over the plot's height while one is made.
    bool Selecting() const { return selecting_; }
    Tzc2Rect SelectionRect() const;
    bool PanCursor() const { return MouseMode == 1; } // the pointing hand

    // Actions 0 to 3 and 7 are done here; 4 to 6 (clipboard, file, dialog) go to OnAction. The
    // button bar is updated after each.
    void DoAction(int action);
    std::function<void(int action)> OnAction;

    // The pop-up menu, built for each opening, and what its command does.
    std::vector<Tzc2MenuItem> PopupMenu() const;
    void MenuCommand(int command);

    // The button bar: buttons in order with their state and place; the bar is 32 pixels high when
    // aligned top or bottom (vertical false), 32 wide otherwise.
    std::vector<Tzc2NavButton> NavigatorButtons(bool vertical) const;

    // The data source feeding the chart; binding goes both ways (Tzc2CustomDataSrc::SetChart).
    Tzc2CustomDataSrc* DataSource() const { return source_; }

    // Call at the start of every paint: the first one clears the pending flag and reloads the source,
    // so the data are read lazily.
    void BeginPaint();
    bool FirstPaintPending() const { return firstPaintPending_; }

    void Invalidate() const {
        if (OnInvalidate) OnInvalidate();
    }
    void UpdateNavigator() const {
        if (OnNavigatorUpdate) OnNavigatorUpdate();
    }
    std::function<void()> OnInvalidate;      // repaint the control
    std::function<void()> OnNavigatorUpdate; // refresh the button bar

private:
    friend class Tzc2CustomDataSrc;
    Tzc2ChartType chartType_ = Tzc2ChartType::ctNone;
    std::string caption_;
    bool enableParams_ = true;
    bool firstPaintPending_ = true;
    Tzc2CustomDataSrc* source_ = nullptr;
    // drag state
    bool selecting_ = false, panning_ = false, middlePan_ = false;
    int savedMode_ = 0;
    Tzc2Coord selStart_ = 0, selEnd_ = 0, lastX_ = 0;
};

} // namespace zc
