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

namespace {

// Farther out than this a pixel is as good as infinitely far: nothing draws there, and rounding stays
// inside 64 bits even for values near the ends of the double range.
constexpr double zc2FarPixel = 1e9;

Tzc2Coord PixelOffset(double d) {
    if (std::isnan(d)) return 0;
    return Nearest(std::clamp(d, -zc2FarPixel, zc2FarPixel));
}

// Tick indexes beyond this leave too few digits to write k·step exactly in 64 bits.
constexpr double zc2MaxTickIndex = 1e14;

// The smallest step an axis over lo..hi may take: ticks that stay distinct doubles with labels of at
// most 13 digits, and no more than zc2MaxAxisTicks of them.
double ResolvableStep(double step, double lo, double hi) {
    const double least =
        std::max(std::max(std::fabs(lo), std::fabs(hi)) * 1e-12, (hi - lo) / (zc2MaxAxisTicks - 3));
    return least > step ? NiceStep(least) : step;
}

// The quotients lo/step and hi/step, false when there is no sensible axis to make of them.
bool Quotients(double lo, double hi, double step, double& qlo, double& qhi) {
    if (!(step >= 1e-300 && step <= 1e300) || !std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
        return false;
    qlo = lo / step;
    qhi = hi / step;
    return std::fabs(qlo) <= zc2MaxTickIndex && std::fabs(qhi) <= zc2MaxTickIndex;
}

// A quotient that misses a whole number by rounding alone (0.3 / 0.1) counts as that number.
double Slack(double q) {
    return 1e-9 + 1e-15 * std::fabs(q);
}

Tzc2AxisTicks TicksFromTo(double step, double first, double last) {
    Tzc2AxisTicks t;
    t.Step = step;
    if (last < first || last - first + 1 > zc2MaxAxisTicks) return t;
    t.First = static_cast<std::int64_t>(first);
    t.Last = static_cast<std::int64_t>(last);
    return t;
}

// step = S·10^P with S a whole number that does not end in 0.
struct TStepDigits {
    std::int64_t S = 1;
    int P = 0;
};

TStepDigits StepDigits(double step) {
    if (!(step >= 1e-300 && step <= 1e300)) return {}; // no axis has such a step (Quotients)
    const int e = static_cast<int>(std::floor(std::log10(step)));
    TStepDigits d{0, e - 3};
    // A nice step has one or two digits; log10 may land a hair beside a power of ten, hence e + 1.
    for (int p = e + 1; p >= e - 3; --p) {
        const double s = step / std::pow(10.0, p), r = std::round(s);
        if (r >= 1 && std::fabs(s - r) <= 1e-9 * r) {
            d = {static_cast<std::int64_t>(r), p};
            break;
        }
    }
    if (d.S == 0) d.S = std::llround(step / std::pow(10.0, d.P)); // not a nice step: its first digits
    while (d.S % 10 == 0) {
        d.S /= 10;
        ++d.P;
    }
    return d;
}

} // namespace

Tzc2Coord XPixel(double x, const Tzc2DataLine& xLine, const Tzc2ZoomRect& zoom) {
    if (xLine.Count() < 2) return 0;
    const double first = xLine.Values().front().X, last = xLine.Values().back().X;
    if (first == last) return 0;
    const double w = static_cast<double>(zoom.Width);
    return zoom.Left + zoom.Width / 20 + PixelOffset((x - first) * (0.9 * w / (last - first)));
}

std::vector<double> Tzc2AxisTicks::Values() const {
    std::vector<double> out;
    for (std::int64_t k = First; k <= Last; ++k) out.push_back(Value(k));
    return out;
}

std::vector<std::string> Tzc2AxisTicks::Labels() const {
    std::vector<std::string> out;
    const bool exponent = AxisLabelsUseExponent(*this);
    for (std::int64_t k = First; k <= Last; ++k) out.push_back(AxisLabelText(k, Step, exponent));
    return out;
}

Tzc2AxisTicks OuterTicks(double lo, double hi, double step) {
    double qlo = 0, qhi = 0;
    if (!Quotients(lo, hi, step, qlo, qhi)) return TicksFromTo(step, 0, -1);
    const double first = std::floor(qlo + Slack(qlo));
    double last = std::ceil(qhi - Slack(qhi));
    // The slack must not fold a range narrower than it onto one tick: the mapping needs a height.
    if (last <= first && hi > lo) last = first + 1;
    return TicksFromTo(step, first, last);
}

Tzc2AxisTicks InnerTicks(double lo, double hi, double step) {
    double qlo = 0, qhi = 0;
    if (!Quotients(lo, hi, step, qlo, qhi)) return TicksFromTo(step, 0, -1);
    return TicksFromTo(step, std::ceil(qlo - Slack(qlo)), std::floor(qhi + Slack(qhi)));
}

bool AxisLabelsUseExponent(const Tzc2AxisTicks& ticks) {
    if (ticks.Count() == 0) return false;
    const double reach = std::max(std::fabs(ticks.Value(ticks.First)), std::fabs(ticks.Value(ticks.Last)));
    return StepDigits(ticks.Step).P < -5 || reach >= 1e15;
}

std::string AxisLabelText(std::int64_t k, double step, bool exponent) {
    if (k == 0) return "0";
    const TStepDigits d = StepDigits(step);
    const std::int64_t n = k * d.S;
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    const char sep = DecimalSeparator();
    int p = d.P;
    if (exponent) {
        while (digits.size() > 1 && digits.back() == '0') {
            digits.pop_back();
            ++p;
        }
        out += digits[0];
        if (digits.size() > 1) out += sep + digits.substr(1);
        return out + "E" + std::to_string(static_cast<int>(digits.size()) - 1 + p);
    }
    if (p >= 0) return out + digits + std::string(static_cast<std::size_t>(p), '0');
    const std::size_t decimals = static_cast<std::size_t>(-p);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    const std::size_t whole = digits.size() - decimals;
    return out + digits.substr(0, whole) + sep + digits.substr(whole);
}

Tzc2Coord XBandHeight(const Tzc2Font& font, const Tzc2TextMetrics& metrics) {
    return metrics.TextHeight(font, "0") + 10;
}

Tzc2XAxisLayout LayoutXAxis(const Tzc2DataLine& xLine, const Tzc2ZoomRect& zoom, Tzc2Coord plotWidth,
                            const Tzc2Font& font, const Tzc2TextMetrics& metrics, Tzc2Coord plotHeight) {
    Tzc2XAxisLayout a;
    a.BandHeight = XBandHeight(font, metrics);
    a.AxisY = plotHeight - a.BandHeight;
    if (xLine.Count() < 2 || zoom.Width <= 0 || plotWidth <= 0) return a;
    const double first = xLine.Values().front().X, last = xLine.Values().back().X;
    const double perUnit = 0.9 * static_cast<double>(zoom.Width) / (last - first); // pixels per X unit
    if (!std::isfinite(perUnit) || !(perUnit > 0)) return a;
    // The X values at the plot's edges: XPixel's inverse.
    const auto xAt = [&](Tzc2Coord px) {
        return first + static_cast<double>(px - zoom.Left - zoom.Width / 20) / perUnit;
    };
    const double lo = xAt(0), hi = xAt(plotWidth);
    // Each label needs its own width and two digits more, so neighbours never touch.
    const auto room = [&](const std::string& text) {
        return static_cast<double>(metrics.TextWidth(font, "00" + text));
    };
    double step = ResolvableStep(NiceStep(room("0") / perUnit), lo, hi);
    Tzc2AxisTicks ticks;
    std::vector<std::string> labels;
    // A larger step can need longer labels (0.2 → 0.25), so the room is measured again each time.
    for (int round = 0; round < 16; ++round) {
        ticks = InnerTicks(lo, hi, step);
        labels = ticks.Labels();
        double widest = 0;
        for (const std::string& t : labels) widest = std::max(widest, room(t));
        if (step * perUnit >= widest) break;
        step = NiceStep(std::max(step * 1.0001, widest / perUnit));
    }
    if (ticks.Count() == 0) return a;
    a.Step = ticks.Step;
    Tzc2RectList taken;
    for (std::int64_t k = ticks.First; k <= ticks.Last; ++k) {
        Tzc2XAxisItem item;
        item.Value = ticks.Value(k);
        item.X = XPixel(item.Value, xLine, zoom);
        if (item.X < 0 || item.X > plotWidth) continue;
        item.Text = labels[static_cast<std::size_t>(k - ticks.First)];
        const int w = metrics.TextWidth(font, item.Text), h = metrics.TextHeight(font, item.Text);
        const Tzc2Coord left = item.X - w / 2;
        item.LabelRect = {left, a.AxisY + 6, left + w, a.AxisY + 6 + h};
        // Past the plot's right edge a label would be cut off by the control's.
        item.Labelled = item.LabelRect.Right <= plotWidth && taken.TryAdd(item.LabelRect);
        a.Items.push_back(item);
    }
    return a;
}

Tzc2YRange YRangeOf(const std::vector<double>& ys) {
    std::vector<double> finite;
    for (double y : ys)
        if (std::isfinite(y)) finite.push_back(y);
    if (finite.empty()) return {};
    Tzc2YRange r;
    r.Max = std::max(0.0, *std::max_element(finite.begin(), finite.end()));
    if (r.Max == 0) r.Max = 1;
    r.Min = *std::min_element(finite.begin(), finite.end());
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
    return bottom -
           PixelOffset((v - range.Min) / (range.Max - range.Min) * static_cast<double>(bottom - top));
}

Tzc2YAxis LayoutYAxis(const Tzc2YRange& data, int textHeight, Tzc2Coord availableHeight) {
    Tzc2YAxis axis{data, {}};
    const double span = data.Max - data.Min;
    if (!std::isfinite(span) || !(span > 0)) return axis;
    const double perLabel = std::max(1, textHeight + 10);
    const double height = static_cast<double>(std::max<Tzc2Coord>(availableHeight, 1));
    double step = ResolvableStep(NiceStep(span * perLabel / height), data.Min, data.Max);
    // Widening the range to whole steps can bring the labels closer than the step was chosen for:
    // then the next step, which widens less in proportion.
    for (int round = 0; round < 16; ++round) {
        axis.Ticks = OuterTicks(data.Min, data.Max, step);
        if (axis.Ticks.Count() <= 2) break;
        const double widened = axis.Ticks.Value(axis.Ticks.Last) - axis.Ticks.Value(axis.Ticks.First);
        if (height * step / widened >= perLabel) break;
        step = NiceStep(step * 1.0001);
    }
    if (axis.Ticks.Count() < 2) {
        axis.Ticks = {};
        return axis;
    }
    // A multiple taken for the data's end by the rounding slack may lie a hair inside it.
    axis.Range = {std::min(axis.Ticks.Value(axis.Ticks.First), data.Min),
                  std::max(axis.Ticks.Value(axis.Ticks.Last), data.Max)};
    return axis;
}

Tzc2Coord YColumnWidth(const std::vector<std::string>& labels, const Tzc2Font& font,
                       const Tzc2TextMetrics& metrics) {
    Tzc2Coord widest = metrics.TextWidth(font, "00");
    for (const std::string& t : labels)
        widest = std::max<Tzc2Coord>(widest, metrics.TextWidth(font, "00" + t));
    return widest;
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
