// Zoom and pan of the chart with the mouse, its actions, pop-up menu and button bar.
#include "charts/ZeltaCharts2.h"

#include "charts/ZeltaCharts2Axes.h"
#include "charts/ZeltaCharts2DataSrc.h"
#include "common/MultiLang.h"

#include <algorithm>
#include <cstdlib>

namespace zc {

namespace {

// A selection this much narrower than the plot would zoom beyond anything worth showing.
constexpr double zc2MaxScale = 1000000;

} // namespace

// A right press returns false and changes nothing. A middle press while zoomed (History non-empty)
// switches to pan mode for the length of the drag and saves the old mode for MouseUp to restore.
// If the press is then outside the plot, the return value reports only that switch. Inside the
// plot, mode 0 starts a selection band at x, and any other mode starts a pan from x.
bool Tzc2Chart::MouseDown(Tzc2MouseButton button, Tzc2Coord x, Tzc2Coord y) {
    if (button == Tzc2MouseButton::Right) return false; // the pop-up menu opens
    bool changed = false;
    if (button == Tzc2MouseButton::Middle && !History.empty()) {
        savedMode_ = MouseMode;
        middlePan_ = true;
        MouseMode = 1;
        changed = true;
    }
    if (!PlotRect.Contains(x, y)) return changed;
    if (MouseMode == 0) {
        selecting_ = true;
        selStart_ = selEnd_ = x;
    } else {
        panning_ = true;
        lastX_ = x;
    }
    return true;
}

// The band spans the plot's full height between the press and the current position, ordered left
// to right whichever way the drag goes.
Tzc2Rect Tzc2Chart::SelectionRect() const {
    return {std::min(selStart_, selEnd_), PlotRect.Top, std::max(selStart_, selEnd_), PlotRect.Bottom};
}

// While selecting, the band end is held inside the plot and every move repaints. A pan repaints
// only when x has changed and the zoomed width is positive, which also keeps the divisions below
// defined.
bool Tzc2Chart::MouseMove(Tzc2Coord x, Tzc2Coord) {
    if (selecting_) {
        selEnd_ = std::clamp(x, PlotRect.Left, PlotRect.Right);
        return true;
    }
    if (!panning_ || x == lastX_) return false;
    const Tzc2Coord plotWidth = PlotRect.Width();
    const Tzc2ZoomRect zoom = ZoomedRect(plotWidth, View);
    if (zoom.Width <= 0) return false;
    const double w = static_cast<double>(zoom.Width);
    // The zoomed range always covers the plot: no space beyond its first or last position shows.
    const double most = std::max(0.0, static_cast<double>(zoom.Width - plotWidth) / w);
    // For example, a plot 500 wide zoomed to 2000 gives most = 1500 / 2000 = 0.75. Moving x right
    // lowers the numerator and so the offset, moving it left raises it, and the result stays
    // within 0..most.
    View.Offset = std::clamp(static_cast<double>(lastX_ - zoom.Left - x) / w, 0.0, most);
    // The next move is measured from here, so each step shifts the view only by its own distance.
    lastX_ = x;
    Invalidate();
    return true;
}

// Ending a selection zooms so the band fills the plot, but only for a band of nonzero width whose
// zoom stays under zc2MaxScale. A repaint follows either way, so the band disappears even when no
// zoom happens. The old view goes on History first, which is what enables pan and zoom out.
// Releasing the middle button restores the mode saved by MouseDown.
bool Tzc2Chart::MouseUp(Tzc2MouseButton button, Tzc2Coord x, Tzc2Coord) {
    if (button == Tzc2MouseButton::Right) return false;
    bool changed = false;
    if (selecting_) {
        selecting_ = false;
        changed = true;
        const Tzc2Coord x1 = selStart_, x2 = std::clamp(x, PlotRect.Left, PlotRect.Right);
        const Tzc2Coord e = std::llabs(x2 - x1);
        const double plotWidth = static_cast<double>(PlotRect.Width());
        // For example, a 500-pixel plot at Scale 2 with a 50-pixel band gives 500 * 2 / 50 = 20,
        // which is below zc2MaxScale, so Scale becomes 20.
        if (e > 0 && plotWidth * View.Scale / static_cast<double>(e) < zc2MaxScale) {
            const Tzc2ZoomRect zoom = ZoomedRect(PlotRect.Width(), View); // the view before the change
            History.push_back(View);
            View.Scale = View.Scale * plotWidth / static_cast<double>(e);
            // The new offset is the band's left edge measured against the old zoomed rectangle,
            // which is why zoom was taken before Scale changed.
            View.Offset = static_cast<double>(std::min(x1, x2) - PlotRect.Left - zoom.Left) /
                          static_cast<double>(zoom.Width);
            UpdateNavigator();
        }
        Invalidate();
    }
    panning_ = false;
    if (button == Tzc2MouseButton::Middle && middlePan_) {
        middlePan_ = false;
        MouseMode = savedMode_;
        UpdateNavigator();
        changed = true;
    }
    return changed;
}

// Zoom out pops one History level, and once History is empty, pan mode falls back to zoom mode,
// since pan is offered only while zoomed. Actions not handled here, such as copy, save and
// settings, go to OnAction when it is set.
void Tzc2Chart::DoAction(int action) {
    switch (action) {
    case zc2ActZoom:
        MouseMode = 0;
        break;
    case zc2ActPan:
        MouseMode = History.empty() ? 0 : 1;
        break;
    case zc2ActZoomOut:
        if (!History.empty()) {
            View = History.back();
            History.pop_back();
        }
        if (MouseMode == 1 && History.empty()) MouseMode = 0;
        Invalidate();
        break;
    case zc2ActInitialSize:
        MouseMode = 0;
        ResetView();
        Invalidate();
        break;
    case zc2ActRefresh:
        // Without a data source, refresh does nothing.
        if (source_) source_->Reload();
        break;
    default:
        if (OnAction) OnAction(action);
        break;
    }
    // Runs after every action, so the button bar's checked and enabled states follow MouseMode and
    // History.
    UpdateNavigator();
}

namespace {

// Each item carries its dictionary key and that key's text in the current language, with no
// sub-items.
Tzc2MenuItem Item(const char* key, int command, bool enabled = true, bool checked = false) {
    return {key, TextByKey(key), command, enabled, checked, {}};
}

// Command -1 keeps a separator from reaching DoAction, because MenuCommand ignores negative
// commands.
Tzc2MenuItem Separator() {
    return {"", "-", -1, true, false, {}};
}

} // namespace

// Pan and zoom out are enabled only with a non-empty History, and the checked item shows
// MouseMode. The quick settings entry is a submenu header with command -1, so choosing it does
// nothing.
std::vector<Tzc2MenuItem> Tzc2Chart::PopupMenu() const {
    const bool history = !History.empty();
    std::vector<Tzc2MenuItem> m;
    m.push_back(Item("dzsUvelichenie", zc2ActZoom, true, MouseMode == 0));
    m.push_back(Item("dzsPanoramirovanie", zc2ActPan, history, MouseMode == 1));
    m.push_back(Item("dzsUmenshenie", zc2ActZoomOut, history));
    m.push_back(Item("dzsStartovii_razme", zc2ActInitialSize));
    m.push_back(Separator());
    Tzc2MenuItem quick = Item("dzsBistrie_nastroi", -1);
    quick.Items.push_back(Item("dzsVertikalnaja_se", zc2CmdGridV, true, Params.GridVVisible()));
    quick.Items.push_back(Item("dzsGorizontalnaja_", zc2CmdGridH, true, Params.GridHVisible()));
    m.push_back(quick);
    if (enableParams_) m.push_back(Item("dzsNastroiki", zc2ActParams));
    if (chartType_ != Tzc2ChartType::ctMathApprox) {
        m.push_back(Separator());
        m.push_back(Item("dzsObnovit", zc2ActRefresh));
    }
    return m;
}

// The two grid toggles flip Params here instead of going through DoAction.
void Tzc2Chart::MenuCommand(int command) {
    if (command == zc2CmdGridV)
        Params.SetGridVVisible(!Params.GridVVisible());
    else if (command == zc2CmdGridH)
        Params.SetGridHVisible(!Params.GridHVisible());
    else if (command >= 0)
        DoAction(command);
}

// Buttons are laid out 26 pixels square from a 3-pixel margin, in a row, or in a column when
// vertical is set.
std::vector<Tzc2NavButton> Tzc2Chart::NavigatorButtons(bool vertical) const {
    const bool history = !History.empty();
    std::vector<Tzc2NavButton> b = {
        {"BTN1A", "dzpcUvelichenie", zc2ActZoom, MouseMode == 0, true, true, {}},
        {"BTN2", "dzpcUmenshenie", zc2ActZoomOut, false, history, true, {}},
        {"BTN3", "dzpcStartovii_razme", zc2ActInitialSize, false, true, true, {}},
        {"BTN4", "dzpcPanoramirovanie", zc2ActPan, MouseMode == 1, history, true, {}},
        {"BTN_COPY", "dzpcKopirovat_v_buf", zc2ActCopy, false, true, true, {}},
        {"BTN5", "dzpcSohranit_v_BMP_", zc2ActSaveBmp, false, true, true, {}},
        {"BTN8", "dzpcNastroiki", zc2ActParams, false, true, enableParams_, {}},
        {"CHARTREFRESH",
         "dzsObnovit",
         zc2ActRefresh,
         false,
         true,
         chartType_ != Tzc2ChartType::ctMathApprox,
         {}},
    };
    // A vertical bar (10 pixels) follows the pan, save, settings and refresh buttons; a hidden button
    // takes no room and neither does its bar.
    constexpr int size = 26, gap = 10;
    Tzc2Coord at = 3;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (!b[i].Visible) continue;
        b[i].Bounds = vertical ? Tzc2Rect{3, at, 3 + size, at + size} : Tzc2Rect{at, 3, at + size, 3 + size};
        at += size;
        // The indices count every button, visible or not. For example, horizontally with all
        // buttons visible, buttons 0 to 3 cover x 3..107, the bar moves `at` to 117, and button 4
        // starts there.
        if (i == 3 || i == 5 || i == 6 || i == 7) at += gap;
    }
    return b;
}

} // namespace zc
