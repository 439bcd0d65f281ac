#include "charts/ZeltaCharts2Axes.h"

#include "approx/ZeltaVectors.h"
#include "charts/ZeltaCharts2DataSrc.h"
#include "common/Numbers.h"

#include <algorithm>
#include <cmath>

namespace zc {

bool Tzc2RectList::Overlaps(const Tzc2Rect& r) const {
    for (const Tzc2Rect& o : rects_)
        if (r.Left <= o.Right && o.Left <= r.Right && r.Top <= o.Bottom && o.Top <= r.Bottom) return true;
    return false;
}

bool Tzc2RectList::TryAdd(const Tzc2Rect& r) {
    if (Overlaps(r)) return false;
    rects_.push_back(r);
    return true;
}

Tzc2Coord Nearest(double v) {
    return RoundHalfEven(v, "Round");
}

double NiceStep(double x) {
    if (x == 1 || !(x > 0)) return 1;
    if (x > 1) {
        static const double up[] = {1, 2, 2.5, 4, 5};
        for (double decade = 1; decade < 1e308; decade *= 10)
            for (double m : up) {
                const double v = m * decade;
                if (v > 1 && v >= x) return v;
            }
        return x;
    }
    // Descending 0.5, 0.4, 0.25, 0.2, 0.1, 0.05, …: the last value before one falls below x.
    static const double down[] = {5, 4, 2.5, 2, 1};
    double kept = 1;
    for (double decade = 0.1; decade > 1e-300; decade /= 10)
        for (double m : down) {
            const double v = m * decade;
            if (v < x) return kept;
            kept = v;
        }
    return kept;
}

Tzc2ZoomRect ZoomedRect(Tzc2Coord plotWidth, const Tzc2WinInfo& view) {
    Tzc2ZoomRect z;
    z.Width = Nearest(static_cast<double>(plotWidth) * view.Scale);
    z.Left = -Nearest(static_cast<double>(z.Width) * view.Offset);
    return z;
}

Tzc2Coord XPixel(double x, const Tzc2DataLine& xLine, const Tzc2ZoomRect& zoom) {
    if (xLine.Count() < 2) return 0;
    const double first = xLine.Values().front().X, last = xLine.Values().back().X;
    if (first == last) return 0;
    const double w = static_cast<double>(zoom.Width);
    return zoom.Left + zoom.Width / 20 + Nearest((x - first) * (0.9 * w / (last - first)));
}

Tzc2XAxisLayout LayoutXAxis(const Tzc2DataLine& xLine, const Tzc2ZoomRect& zoom, const Tzc2Font& font,
                            const Tzc2TextMetrics& metrics, Tzc2Coord plotHeight) {
    Tzc2XAxisLayout a;
    std::vector<std::string> texts;
    std::vector<int> widths, heights;
    int tallest = 0;
    for (const auto& v : xLine.Values()) {
        texts.push_back(FloatToStrGeneral(v.X));
        widths.push_back(metrics.TextWidth(font, texts.back()));
        heights.push_back(metrics.TextHeight(font, texts.back()));
        tallest = std::max(tallest, heights.back());
    }
    a.BandHeight = tallest + 10;
    a.AxisY = plotHeight - a.BandHeight;
    if (xLine.Count() < 2) return a;
    // Labels outside the zoomed range are not placed either: off screen at the left they would
    // otherwise crowd out the first visible ones.
    Tzc2RectList taken;
    for (int i = 0; i < xLine.Count(); ++i) {
        Tzc2XAxisItem item;
        item.X = XPixel(xLine.Values()[static_cast<std::size_t>(i)].X, xLine, zoom);
        if (item.X < 0 || item.X > zoom.Width) continue;
        const Tzc2Coord left = item.X - widths[static_cast<std::size_t>(i)] / 2;
        item.LabelRect = {left, a.AxisY + 6, left + widths[static_cast<std::size_t>(i)],
                          a.AxisY + 6 + heights[static_cast<std::size_t>(i)]};
        item.Labelled = taken.TryAdd(item.LabelRect);
        item.Text = texts[static_cast<std::size_t>(i)];
        a.Items.push_back(item);
    }
    return a;
}

Tzc2YRange YRangeOf(const std::vector<double>& ys) {
    if (ys.empty()) return {};
    Tzc2YRange r;
    r.Max = std::max(0.0, *std::max_element(ys.begin(), ys.end()));
    if (r.Max == 0) r.Max = 1;
    r.Min = *std::min_element(ys.begin(), ys.end());
    if (r.Min == r.Max) r.Min = 0;
    return r;
}

Tzc2YRange YRange(const Tzc2CustomDataSrc& source) {
    std::vector<double> ys;
    for (int i = 0; i < source.LineCount(); ++i)
        for (const auto& v : source.Line(i).Values()) ys.push_back(v.Y);
    return YRangeOf(ys);
}

Tzc2Coord YPixel(double v, const Tzc2YRange& range, Tzc2Coord top, Tzc2Coord bottom) {
    if (range.Max == 0 || range.Max == range.Min) return bottom;
    return bottom - Nearest((v - range.Min) / (range.Max - range.Min) * static_cast<double>(bottom - top));
}

double YStep(const Tzc2YRange& range, int textHeight, Tzc2Coord availableHeight, int decimals) {
    const double unit = std::pow(10.0, -decimals);
    if (availableHeight <= 0) return unit;
    const double nice =
        NiceStep((range.Max - range.Min) * (textHeight + 10) / static_cast<double>(availableHeight));
    const double step = static_cast<double>(Nearest(nice / unit)) * unit;
    return step == 0 ? unit : step;
}

std::vector<double> YTicks(const Tzc2YRange& range, double step) {
    std::vector<double> out;
    if (!(step > 0)) return out;
    // The step keeps about a label height between labels, so a few hundred at most fit any screen.
    for (double v = range.Min; v <= range.Max && out.size() < 10000; v += step) out.push_back(v);
    return out;
}

std::string YLabelText(double v, int decimals) {
    if (std::fabs(v) < 1e-5) return "0";
    std::string s = FmtFixed(v, decimals);
    std::replace(s.begin(), s.end(), ',', DecimalSeparator());
    return s;
}

std::string YColumnText(double ymax, int decimals) {
    std::string s = "00" + std::to_string(Nearest(ymax));
    if (decimals > 0) s += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return s;
}

std::string ValueLabelText(double y, const Tzc2DataLineOption& option, const Tzc2ChartParams& params) {
    std::string s = FmtFixed(y, option.UseDefaultPrecision ? params.ValuesPrecision() : option.Precision);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

Tzc2Point ValueLabelPos(Tzc2Point p, int width, int height, bool approximation, Tzc2Coord bitmapHeight) {
    Tzc2Point at{p.X - width, approximation ? p.Y + 3 : p.Y - 1 - height};
    if (at.Y + height > bitmapHeight) at.Y = bitmapHeight - height;
    if (at.Y < 0) at.Y = 0;
    return at;
}

namespace {

TzmVector Vec(Tzc2Point p) {
    return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

// p moved by the offset, truncated to whole pixels.
Tzc2Point Offset(Tzc2Point p, TzmVector offset) {
    return {p.X + static_cast<Tzc2Coord>(std::trunc(offset.X)),
            p.Y + static_cast<Tzc2Coord>(std::trunc(offset.Y))};
}

} // namespace

std::vector<Tzc2Point> BezierCurve(const std::vector<Tzc2Point>& p) {
    const std::size_t n = p.size();
    if (n < 2) return p;
    if (n == 2) return {p[0], p[0], p[1], p[1]};
    // after[k]: the handle leaving p[k]; before[k]: the handle arriving at p[k + 1].
    std::vector<Tzc2Point> after(n - 1), before(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (k + 2 < n)
            before[k] =
                Offset(p[k + 1], VecDiff(VecHandle(Vec(p[k]), Vec(p[k + 1]), Vec(p[k + 2])), Vec(p[k + 1])));
        if (k > 0)
            after[k] = Offset(p[k], VecDiff(VecHandle(Vec(p[k + 1]), Vec(p[k]), Vec(p[k - 1])), Vec(p[k])));
    }
    {
        const TzmVector v = VecDiff(Vec(before[0]), Vec(p[1]));
        after[0] = Offset(p[0], VecScaledTo(VecMirror(v, VecDiff(Vec(p[0]), Vec(p[1]))), VecLength(v)));
    }
    {
        const std::size_t k = n - 2;
        const TzmVector v = VecDiff(Vec(after[k]), Vec(p[k]));
        before[k] =
            Offset(p[k + 1], VecScaledTo(VecMirror(v, VecDiff(Vec(p[k + 1]), Vec(p[k]))), VecLength(v)));
    }
    std::vector<Tzc2Point> out{p[0]};
    for (std::size_t k = 0; k + 1 < n; ++k) {
        out.push_back(after[k]);
        out.push_back(before[k]);
        out.push_back(p[k + 1]);
    }
    return out;
}

Tzc2LegendLayout LayoutLegend(const std::vector<std::string>& names, const Tzc2Font& font,
                              const Tzc2TextMetrics& metrics, Tzc2Coord left, Tzc2Coord width,
                              Tzc2Coord bottom) {
    Tzc2LegendLayout l;
    if (names.empty()) return l;
    for (const std::string& s : names) {
        l.CellWidth = std::max(l.CellWidth, zc2LegendIconWidth + metrics.TextWidth(font, s) + 16);
        l.RowHeight = std::max({l.RowHeight, zc2LegendIconHeight, metrics.TextHeight(font, s)});
    }
    l.PerRow = static_cast<int>(std::max<Tzc2Coord>(1, width / l.CellWidth));
    const int count = static_cast<int>(names.size());
    l.Rows = (count + l.PerRow - 1) / l.PerRow;
    l.Height = static_cast<Tzc2Coord>(l.Rows) * l.RowHeight + 3;
    const Tzc2Coord top = bottom - l.Height;
    for (int k = 0; k < count; ++k) {
        const Tzc2Point icon{left + static_cast<Tzc2Coord>(k % l.PerRow) * l.CellWidth,
                             top + static_cast<Tzc2Coord>(k / l.PerRow) * l.RowHeight + 3};
        l.Icons.push_back(icon);
        l.Texts.push_back({icon.X + zc2LegendIconWidth + 3, icon.Y});
    }
    return l;
}

} // namespace zc
