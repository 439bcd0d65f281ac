/*
 * Works out one paint of an approximation chart in a fixed order: the caption at the top, the
 * legend taken from the bottom, the Y caption's strip, then the Y axis, whose widest label fixes
 * where the plot bitmap starts, then the zoomed X axis inside that bitmap, and last each series'
 * pixels, value labels and, for the approximation, its Bézier curve and dots. Positions are
 * computed relative to the bitmap and then moved by its top-left corner into control coordinates.
 * The plan returns early with fewer parts when there is no source, no X or no room.
 */
#include "charts/ZeltaCharts2Layout.h"

#include "charts/ZeltaCharts2DataSrc.h"

#include <cstdint>

namespace zc {

namespace {

// Moves a label rectangle from bitmap to control coordinates.
Tzc2Rect Moved(Tzc2Rect r, Tzc2Coord dx, Tzc2Coord dy) {
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

} // namespace

Tzc2PaintPlan PlanPaint(Tzc2Chart& chart, Tzc2Coord width, Tzc2Coord height, const Tzc2TextMetrics& metrics) {
    // Runs first because it may load the data, which must be in XLine before it is read below.
    chart.BeginPaint();
    const Tzc2ChartParams& p = chart.Params;
    Tzc2PaintPlan plan;
    plan.Back = p.BackColor();
    plan.ChartBack = p.ChartBackColor();
    Tzc2Rect area{0, 0, width, height};
    if (!chart.Caption().empty()) {
        const int w = metrics.TextWidth(p.CaptionFont(), chart.Caption());
        const int h = metrics.TextHeight(p.CaptionFont(), chart.Caption());
        plan.HasCaption = true;
        // The caption sits 5 pixels from the left at the top; the area below starts under it.
        plan.Caption = {{5, 0, 5 + w, h}, chart.Caption()};
        area.Top += h;
    }
    const Tzc2CustomDataSrc* src = chart.DataSource();
    // Without a source or X values only the backgrounds and caption are drawn.
    if (!src || src->XLine().Count() == 0) return plan;
    const Tzc2DataLine& xLine = src->XLine();

    area = {area.Left + 5, area.Top + 5, area.Right - 5, area.Bottom - 5};
    std::vector<std::string> names;
    for (int i = 0; i < src->LineCount(); ++i) {
        plan.LegendLines.push_back(&src->Line(i));
        names.push_back(src->Line(i).Name);
    }
    plan.Legend = LayoutLegend(names, p.LegendFont(), metrics, area.Left, area.Width(), area.Bottom);
    area.Bottom -= plan.Legend.Height;
    // The Y caption of this chart type is empty, but its place is kept as the program always did.
    area.Left += metrics.TextHeight(p.AxisYFont(), "") + 2;

    // The Y axis comes first: its widest label sets the column left of the plot. The X label band is
    // one line high whatever its labels say, so the Y mapping's band is known before the plot's width.
    const Tzc2Coord mapTop = zc2YTopMargin, mapBottom = area.Height() - XBandHeight(p.AxisFont(), metrics);
    // Area height 300 and a band of 23 give mapBottom 277 and 265 pixels of Y mapping below the
    // 12-pixel margin.
    const Tzc2YAxis ya = LayoutYAxis(YRange(*src), metrics.TextHeight(p.AxisFont(), "O"), mapBottom - mapTop);
    plan.Y = ya.Range;
    plan.YStep = ya.Ticks.Step;
    const std::vector<std::string> yLabels = ya.Ticks.Labels();
    const Tzc2Rect bitmap{area.Left + YColumnWidth(yLabels, p.AxisFont(), metrics), area.Top, area.Right,
                          area.Bottom};
    // With no room left after the Y label column, HasPlot stays false.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return plan;

    plan.Zoom = ZoomedRect(bitmap.Width(), chart.View);
    const Tzc2XAxisLayout xa =
        LayoutXAxis(xLine, plan.Zoom, bitmap.Width(), p.AxisFont(), metrics, bitmap.Height());
    plan.XStep = xa.Step;
    // The plot ends at the axis line and the label band fills the bitmap below it.
    plan.PlotArea = {bitmap.Left, bitmap.Top, bitmap.Right, bitmap.Top + xa.AxisY};
    plan.XBand = {bitmap.Left, bitmap.Top + xa.AxisY, bitmap.Right, bitmap.Bottom};
    plan.XAxisY = plan.XBand.Top;
    chart.PlotRect = plan.PlotArea;
    plan.HasPlot = true;
    // With a single X, XPixel maps everything to 0, so only the areas and the axis are planned.
    if (xLine.Count() < 2) return plan;

    for (const Tzc2XAxisItem& it : xa.Items)
        plan.XTicks.push_back({bitmap.Left + it.X,
                               it.Labelled,
                               {Moved(it.LabelRect, bitmap.Left, bitmap.Top), it.Text},
                               p.GridVVisible()});

    // The Y mapping in bitmap coordinates, then moved to the control.
    plan.MapTop = bitmap.Top + mapTop;
    plan.MapBottom = bitmap.Top + mapBottom;
    for (std::int64_t k = ya.Ticks.First; k <= ya.Ticks.Last; ++k) {
        const Tzc2Coord y = bitmap.Top + YPixel(ya.Ticks.Value(k), plan.Y, mapTop, mapBottom);
        // Labels were built in tick order from First, so tick k uses entry k − First.
        const std::string& text = yLabels[static_cast<std::size_t>(k - ya.Ticks.First)];
        const int w = metrics.TextWidth(p.AxisFont(), text), h = metrics.TextHeight(p.AxisFont(), text);
        // Labels end 5 pixels left of the bitmap, centred on their tick: y 100 and height 13 give
        // top 94, bottom 107.
        const Tzc2Coord right = bitmap.Left - 5;
        // The lowest line is the X axis itself.
        plan.YTicks.push_back({y,
                               true,
                               {{right - w, y - h / 2, right, y - h / 2 + h}, text},
                               p.GridHVisible() && k != ya.Ticks.First});
    }

    for (const Tzc2DataLine* line : plan.LegendLines) {
        Tzc2SeriesPlan s;
        s.Line = line;
        s.Curve = (line->Flags & zc2LineApprox) != 0;
        const Tzc2DataLineOption& opt = *line->Option;
        s.Pen = opt.Pen;
        s.LabelFont = opt.OwnFont ? opt.Font : p.ValuesFont();
        // The approximation's value labels take its pen colour whatever the font says.
        if (s.Curve) s.LabelFont.Color = s.Pen.Color;
        std::vector<Tzc2Point> local;
        for (const auto& v : line->Values())
            local.push_back({XPixel(v.X, xLine, plan.Zoom), YPixel(v.Y, plan.Y, mapTop, mapBottom)});
        for (std::size_t i = 0; i < local.size(); ++i) {
            const std::string text = ValueLabelText(line->Values()[i].Y, opt, p);
            const int w = metrics.TextWidth(s.LabelFont, text), h = metrics.TextHeight(s.LabelFont, text);
            const Tzc2Point at = ValueLabelPos(local[i], w, h, s.Curve, bitmap.Height());
            s.Labels.push_back(
                {{bitmap.Left + at.X, bitmap.Top + at.Y, bitmap.Left + at.X + w, bitmap.Top + at.Y + h},
                 text});
        }
        // Only now are the points moved into control coordinates, for the polyline, curve and
        // dots.
        for (Tzc2Point& pt : local) pt = {pt.X + bitmap.Left, pt.Y + bitmap.Top};
        if (s.Curve) {
            s.Bezier = BezierCurve(local);
            // A 3 × 3 dot around each point: (10, 20) gives the rectangle 9, 19 to 12, 22.
            for (const Tzc2Point& pt : local) s.Dots.push_back({pt.X - 1, pt.Y - 1, pt.X + 2, pt.Y + 2});
        }
        s.Points = std::move(local);
        plan.Series.push_back(std::move(s));
    }
    return plan;
}

} // namespace zc
