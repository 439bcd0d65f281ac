/*
 * Draws a Tzc2Chart as a widget and passes the user's input to it. PlanPaint lays the chart out
 * from the widget size and Qt text metrics. Paint draws that plan in layers: background and
 * caption, legend, plot and grid, clipped series and labels, then the Y axis and the selection box
 * on top. The chart calls back through hooks the constructor installs, and Tzc2Navigator mirrors
 * the chart's navigator buttons and re-reads their state on each NavigatorChanged.
 */
#include "charts/ZeltaCharts2View.h"

#include "charts/ZeltaCharts2Layout.h"
#include "charts/ZeltaCharts2Qt.h"
#include "charts/frmZtCharts2Options.h"
#include "common/MultiLang.h"
#include "widgets/FileDialogs.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalNav.h"
#include "widgets/ZeltaChemicalPaint.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace zc {
namespace {

QColor Color(Tzc2Color c) {
    return ColorFromBgr(c);
}

QRect RectOf(const Tzc2Rect& r) {
    // Right and Bottom are exclusive: Left 10 and Right 20 give a QRect from x 10 to 19, ten
    // pixels wide.
    return QRect(QPoint(int(r.Left), int(r.Top)), QPoint(int(r.Right) - 1, int(r.Bottom) - 1));
}

QPoint PointOf(const Tzc2Point& p) {
    return {int(p.X), int(p.Y)};
}

// Text measures for one paint; the metrics of each font are made once (a paint measures hundreds of
// labels in three or four fonts).
class TQtChartMetrics : public Tzc2TextMetrics {
public:
    int TextWidth(const Tzc2Font& font, const std::string& text) const override {
        return Metrics(font).horizontalAdvance(Qs(text));
    }
    int TextHeight(const Tzc2Font& font, const std::string&) const override { return Metrics(font).height(); }

private:
    // A linear search by font; a font not seen before gets its metrics made and appended, and the
    // cache lives as long as one paint's metrics object.
    const QFontMetrics& Metrics(const Tzc2Font& font) const {
        for (const auto& [f, m] : cache_)
            if (f == font) return m;
        return cache_.emplace_back(font, QFontMetrics(FontOf(font))).second;
    }
    // mutable so the const measuring methods can fill it.
    mutable std::vector<std::pair<Tzc2Font, QFontMetrics>> cache_;
};

void DrawText(QPainter& p, const Tzc2TextItem& item, const Tzc2Font& font, const QColor& color) {
    // The font is set only when it changes: labels of one series share theirs.
    const QFont f = FontOf(font);
    if (p.font() != f) p.setFont(f);
    p.setPen(color);
    // The item's Top is the text's top; adding the ascent gives the baseline drawText expects.
    p.drawText(QPoint(int(item.Rect.Left), int(item.Rect.Top) + p.fontMetrics().ascent()), Qs(item.Text));
}

QIcon GlyphOf(int action) {
    switch (action) {
    case zc2ActZoom:
        return PaintedIcon(PaintZoomIn);
    case zc2ActZoomOut:
        return PaintedIcon(PaintZoomOut);
    case zc2ActInitialSize:
        return PaintedIcon(PaintWholeRange);
    case zc2ActPan:
        return PaintedIcon(PaintHand);
    case zc2ActCopy:
        return PaintedIcon(PaintCopy);
    case zc2ActSaveBmp:
        return PaintedIcon(PaintDisk);
    case zc2ActParams:
        return PaintedIcon(PaintListPage);
    default:
        // Any other action gets the refresh glyph.
        return PaintedIcon(PaintRefresh);
    }
}

} // namespace

TZtCharts2::TZtCharts2(Tzc2Chart& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
    // Paint fills the whole widget first, so Qt need not clear it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The chart reaches this widget only through these hooks, and the destructor clears them so
    // the chart does not call into the widget after it is destroyed.
    chart_.OnInvalidate = [this] { update(); };
    chart_.OnNavigatorUpdate = [this] { emit NavigatorChanged(); };
    chart_.OnAction = [this](int action) { Action(action); };
    chart_.Params.OnChange = [this] { update(); };
}

TZtCharts2::~TZtCharts2() {
    chart_.OnInvalidate = nullptr;
    chart_.OnNavigatorUpdate = nullptr;
    chart_.OnAction = nullptr;
    chart_.Params.OnChange = nullptr;
}

void TZtCharts2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p);
}

void TZtCharts2::Paint(QPainter& p) {
    const TQtChartMetrics metrics;
    // The plan holds every position, and the code below only draws it.
    const Tzc2PaintPlan plan = PlanPaint(chart_, width(), height(), metrics);
    const Tzc2ChartParams& params = chart_.Params;
    p.fillRect(rect(), Color(plan.Back));
    if (plan.HasCaption) DrawText(p, plan.Caption, params.CaptionFont(), Color(params.CaptionFont().Color));

    // The legend: per series a line through its icon and its name.
    for (std::size_t k = 0; k < plan.LegendLines.size(); ++k) {
        const Tzc2DataLine* line = plan.LegendLines[k];
        const Tzc2Point icon = plan.Legend.Icons[k];
        // The icon box is filled with the background, then crossed at mid-height by a line in the
        // series' pen when the series has options.
        const QRect box(int(icon.X), int(icon.Y), zc2LegendIconWidth, zc2LegendIconHeight);
        p.fillRect(box, Color(plan.Back));
        if (line->Option) {
            p.setPen(PenOf(line->Option->Pen));
            p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
        }
        const Tzc2Point text = plan.Legend.Texts[k];
        p.setFont(FontOf(params.LegendFont()));
        p.setPen(Color(params.LegendFont().Color));
        p.drawText(QPoint(int(text.X), int(text.Y) + QFontMetrics(FontOf(params.LegendFont())).ascent()),
                   Qs(line->Name));
    }
    // Without a plot, only the background, caption and legend are drawn.
    if (!plan.HasPlot) return;

    const QRect plot = RectOf(plan.PlotArea);
    p.fillRect(plot, Color(plan.ChartBack));
    // The X band is repainted in the page background over the plot colour.
    p.fillRect(RectOf(plan.XBand), Color(plan.Back));
    const QPen grid(Color(params.GridColor()));
    const QPen axis(Color(params.AxisLineColor()));
    for (const auto& tick : plan.XTicks) {
        if (tick.Grid) {
            p.setPen(grid);
            // Grid lines run from the plot's top to one pixel above the X axis, and every tick
            // gets a 4-pixel mark below the axis.
            p.drawLine(int(tick.At), plot.top(), int(tick.At), int(plan.XAxisY) - 1);
        }
        p.setPen(axis);
        p.drawLine(int(tick.At), int(plan.XAxisY), int(tick.At), int(plan.XAxisY) + 4);
        if (tick.Labelled) DrawText(p, tick.Label, params.AxisFont(), Color(params.AxisLineColor()));
    }
    for (const auto& tick : plan.YTicks)
        if (tick.Grid) {
            p.setPen(grid);
            p.drawLine(plot.left(), int(tick.At), plot.right(), int(tick.At));
        }
    p.setPen(axis);
    p.drawLine(plot.left(), int(plan.XAxisY), plot.right(), int(plan.XAxisY));

    // The series, clipped to the plot.
    p.save();
    // Series and labels are clipped to the plot and antialiased; save and restore keep the clip
    // and the hint off the Y axis drawn afterwards.
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Tzc2SeriesPlan& s : plan.Series) {
        const QPen pen = PenOf(s.Pen);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Bezier holds a start point and then three points per segment: 4 points make one cubic
        // and 7 make two. The i + 2 < size test drops an incomplete last triple. Otherwise two or
        // more points are drawn as a polyline.
        if (s.Curve && s.Bezier.size() >= 4) {
            QPainterPath path(PointOf(s.Bezier[0]));
            for (std::size_t i = 1; i + 2 < s.Bezier.size(); i += 3)
                path.cubicTo(PointOf(s.Bezier[i]), PointOf(s.Bezier[i + 1]), PointOf(s.Bezier[i + 2]));
            p.drawPath(path);
        } else if (s.Points.size() >= 2) {
            QPolygon line;
            for (const Tzc2Point& pt : s.Points) line << PointOf(pt);
            p.drawPolyline(line);
        }
        // Dots are filled in the series colour with no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(Color(s.Pen.Color));
        for (const Tzc2Rect& dot : s.Dots) p.drawEllipse(RectOf(dot));
    }
    // The value labels after every series, so no line crosses them. A label that would reach the X axis
    // (a point near the bottom, its label below it) is lifted to end above the axis: over the axis line and
    // the X labels it could not be read.
    for (const Tzc2SeriesPlan& s : plan.Series)
        for (Tzc2TextItem label : s.Labels) {
            // Each label is a copy, so lifting it leaves the plan untouched. A label whose bottom
            // is 310, with the axis at 300, moves up by 10 to end at 300.
            const Tzc2Coord over = label.Rect.Bottom - plan.XAxisY;
            if (over > 0) {
                label.Rect.Top -= over;
                label.Rect.Bottom -= over;
            }
            // Labels of a curve take the series' pen colour, and other labels take their font's
            // colour.
            DrawText(p, label, s.LabelFont, s.Curve ? Color(s.Pen.Color) : Color(s.LabelFont.Color));
        }
    p.restore();

    // The Y axis over the plot's left edge.
    p.setPen(axis);
    for (const auto& tick : plan.YTicks) {
        // Tick marks reach 4 pixels left of the plot.
        p.drawLine(plot.left() - 4, int(tick.At), plot.left(), int(tick.At));
        if (tick.Labelled) DrawText(p, tick.Label, params.AxisFont(), Color(params.AxisLineColor()));
    }
    // Drawn after the series, unclipped, and one pixel past the X axis so the two lines meet.
    p.drawLine(plot.left(), plot.top(), plot.left(), int(plan.XAxisY) + 1);

    // The interval being selected, over the plot's height.
    if (chart_.Selecting()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(QColor(0x30, 0x60, 0xC0, 0x30));
        // A dotted outline over a translucent fill, taken from the chart's SelectionRect.
        p.drawRect(RectOf(chart_.SelectionRect()));
    }
}

namespace {

Tzc2MouseButton ButtonOf(Qt::MouseButton button) {
    if (button == Qt::MiddleButton) return Tzc2MouseButton::Middle;
    if (button == Qt::RightButton) return Tzc2MouseButton::Right;
    // Any button other than middle or right counts as left.
    return Tzc2MouseButton::Left;
}

} // namespace

void TZtCharts2::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Repaints only when the chart reports a change; the cursor follows the chart's pan state
    // after every event.
    if (chart_.MouseDown(ButtonOf(event->button()), at.x(), at.y())) update();
    setCursor(chart_.PanCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TZtCharts2::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (chart_.MouseMove(at.x(), at.y())) update();
    setCursor(chart_.PanCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TZtCharts2::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (chart_.MouseUp(ButtonOf(event->button()), at.x(), at.y())) update();
    setCursor(chart_.PanCursor() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Navigator buttons are re-read after every release, whatever the chart returns.
    emit NavigatorChanged();
}

void TZtCharts2::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Held in a std::function so the lambda can call itself for submenus.
    std::function<void(QMenu&, const std::vector<Tzc2MenuItem>&)> fill =
        [&](QMenu& to, const std::vector<Tzc2MenuItem>& items) {
            for (const Tzc2MenuItem& item : items) {
                // "-" marks a separator, and an item with children becomes a submenu filled the
                // same way.
                if (item.Text == "-") {
                    to.addSeparator();
                } else if (!item.Items.empty()) {
                    fill(*to.addMenu(Qs(item.Text)), item.Items);
                } else {
                    QAction* a = to.addAction(Qs(item.Text));
                    a->setEnabled(item.Enabled);
                    // Only a checked item is made checkable, so unchecked items show no check
                    // mark.
                    a->setCheckable(item.Checked);
                    a->setChecked(item.Checked);
                    const int command = item.Command;
                    connect(a, &QAction::triggered, this, [this, command] { chart_.MenuCommand(command); });
                }
            }
        };
    fill(menu, chart_.PopupMenu());
    menu.exec(event->globalPos());
}

void TZtCharts2::Action(int action) {
    if (action == zc2ActCopy) CopyPicture();
    if (action == zc2ActSaveBmp) SavePicture();
    // Only a chart with its settings shown offers the action (the approximation page's has none).
    if (action == zc2ActParams && chart_.EnableParams()) Tzc2OptionsForm::Execute(chart_, this);
}

QImage TZtCharts2::Picture() {
    // Sized in device pixels: a 400×300 widget at ratio 2 gives an 800×600 image, while Paint
    // still lays out 400×300.
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(&image);
    Paint(p);
    return image;
}

void TZtCharts2::CopyPicture() {
    QApplication::clipboard()->setImage(Picture());
}

bool TZtCharts2::SavePicture() {
    const QString path =
        AskSaveFileName(this, QRu("Сохранить рисунок"),
                        {QRu("Рисунки PNG (*.png)"), QRu("Рисунки BMP (*.bmp)")}, QStringLiteral("png"));
    // An empty path means the file dialog was cancelled, so nothing is written.
    if (path.isEmpty()) return false;
    if (SavePictureTo(path)) return true;
    ShowErrorLater(Ru("Не удаётся записать рисунок в ") + FromQs(path));
    return false;
}

bool TZtCharts2::SavePictureTo(const QString& path) {
    // A ".bmp" ending in any case picks BMP; every other name is written as PNG.
    return Picture().save(path, path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) ? "BMP" : "PNG");
}

Tzc2Navigator::Tzc2Navigator(TZtCharts2& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(0);
    // Holds the action of the button added before, so a gap goes after pan, save and settings.
    int last = -1;
    for (const Tzc2NavButton& b : chart_.Chart().NavigatorButtons(false)) {
        // A gap of ten pixels at each group's end: zoom…pan | copy, save | settings | refresh.
        if (last == zc2ActPan || last == zc2ActSaveBmp || last == zc2ActParams) row->addSpacing(10);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("zc2Button%1").arg(b.Action));
        button->setAutoRaise(true);
        button->setFixedSize(26, 26);
        button->setIconSize(QSize(16, 16));
        button->setIcon(GlyphOf(b.Action));
        button->setToolTip(Qs(TextByKey(b.HintKey)));
        button->setCheckable(b.Action == zc2ActZoom || b.Action == zc2ActPan);
        button->setFocusPolicy(Qt::TabFocus);
        FrameFocus(button);
        const int action = b.Action;
        // A click runs the action on the chart and then re-reads every button's state.
        connect(button, &QToolButton::clicked, this, [this, action] {
            chart_.Chart().DoAction(action);
            Update();
        });
        row->addWidget(button);
        // Kept as action–button pairs so Button and Update can find an action's button.
        buttons_.emplace_back(b.Action, button);
        last = b.Action;
    }
    row->addStretch(1);
    connect(&chart_, &TZtCharts2::NavigatorChanged, this, &Tzc2Navigator::Update);
    Update();
}

QToolButton* Tzc2Navigator::Button(int action) const {
    for (const auto& [a, button] : buttons_)
        if (a == action) return button;
    return nullptr;
}

void Tzc2Navigator::Update() {
    for (const Tzc2NavButton& b : chart_.Chart().NavigatorButtons(false)) {
        QToolButton* button = Button(b.Action);
        // An action that has no button here is skipped.
        if (!button) continue;
        button->setChecked(b.Down);
        button->setEnabled(b.Enabled);
        button->setVisible(b.Visible);
    }
}

} // namespace zc
