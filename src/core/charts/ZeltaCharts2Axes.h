#pragma once
// The arithmetic of painting a chart: the zoomed rectangle, the X and Y mappings, the axis steps and
// labels, the rectangles that keep X labels apart, the legend's grid, the value labels and the curve
// through the approximation's points. All of it is pure; the widget measures texts and draws.
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2Model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zc {

class Tzc2CustomDataSrc;

// Rectangles already taken by labels. Two rectangles overlap when they intersect or touch.
class Tzc2RectList {
public:
    bool Overlaps(const Tzc2Rect& r) const;
    // Records r and returns true when it overlaps none recorded before; otherwise false.
    bool TryAdd(const Tzc2Rect& r);
    void Clear() { rects_.clear(); }

private:
    std::vector<Tzc2Rect> rects_;
};

// Measures texts in a font; the widget implements it with its font metrics.
class Tzc2TextMetrics {
public:
    virtual ~Tzc2TextMetrics() = default;
    virtual int TextWidth(const Tzc2Font& font, const std::string& text) const = 0;
    virtual int TextHeight(const Tzc2Font& font, const std::string& text) const = 0;
};

// nearest(): to the nearest integer, ties to even.
Tzc2Coord Nearest(double v);

// 1 when x = 1 or x ≤ 0; above 1 the least of 2, 2.5, 4, 5, 10, 20, 25, … not below x; below 1
// the least of 0.5, 0.4, 0.25, 0.2, 0.1, 0.05, … not below x, and 1 for x between 0.5 and 1, where
// that sequence has none.
double NiceStep(double x);

// The zoomed plot along X, relative to the plot's left edge: width nearest(plot width · Scale), left
// edge −nearest(width · Offset).
struct Tzc2ZoomRect {
    Tzc2Coord Left = 0, Width = 0;
    Tzc2Coord Right() const { return Left + Width; }
};
Tzc2ZoomRect ZoomedRect(Tzc2Coord plotWidth, const Tzc2WinInfo& view);

// Pixel of x: the range F..L fills 90 % of the zoomed width after a margin of a twentieth of it.
// Fewer than two X values, or F = L, give 0; a value too far out for the pixel grid stays ±1e9 away.
Tzc2Coord XPixel(double x, const Tzc2DataLine& xLine, const Tzc2ZoomRect& zoom);

// Ticks of an axis at the whole multiples k·Step, k from First to Last (none when Last < First).
struct Tzc2AxisTicks {
    double Step = 1;
    std::int64_t First = 0, Last = -1;
    std::int64_t Count() const { return Last < First ? 0 : Last - First + 1; }
    double Value(std::int64_t k) const { return static_cast<double>(k) * Step; }
    std::vector<double> Values() const;
    // The text of each tick: its exact value with the step's digits (AxisLabelText).
    std::vector<std::string> Labels() const;
};
// No axis gets more ticks than this, whatever its range and room.
constexpr int zc2MaxAxisTicks = 1000;

// The multiples of step from the last at or below lo to the first at or above hi (the Y axis widens
// its range to them), or the multiples within lo..hi (the visible part of the X axis). None for a
// step that is not a finite positive number or a count above zc2MaxAxisTicks.
Tzc2AxisTicks OuterTicks(double lo, double hi, double step);
Tzc2AxisTicks InnerTicks(double lo, double hi, double step);

// The label of the tick k·step, written from whole numbers so it is the tick's exact value: fixed
// notation with the decimals of the step (step 0.5: "1,5", "2,0"; step 2: "4"; step 0.25: "0,75")
// and the decimal separator in force, "0" at zero. An axis whose step has digits past the fifth
// decimal, or whose ticks reach 1E15, writes all its labels in the general form's exponent notation
// ("2,5E-13", "1E20") instead of dozens of zeros; AxisLabelsUseExponent tells which.
std::string AxisLabelText(std::int64_t k, double step, bool exponent);
bool AxisLabelsUseExponent(const Tzc2AxisTicks& ticks);

// The height of the X label band: one line of labels and 10 pixels.
Tzc2Coord XBandHeight(const Tzc2Font& font, const Tzc2TextMetrics& metrics);
// The X axis in the plot bitmap of the given size: the label band at the bottom, the axis along its
// top edge. Ticks stand at the multiples of a nice step within the visible part of the zoomed range,
// the step chosen so each label has room for itself and two digits more; each tick (and grid line)
// is at XPixel of its value, its label centred on it 6 pixels below the axis and shown only when its
// rectangle overlaps no label shown before and ends within the plot's width.
struct Tzc2XAxisItem {
    Tzc2Coord X = 0;
    double Value = 0;
    bool Labelled = false;
    Tzc2Rect LabelRect;
    std::string Text;
};
struct Tzc2XAxisLayout {
    Tzc2Coord BandHeight = 0, AxisY = 0;
    double Step = 0; // 0 when the axis has no ticks
    std::vector<Tzc2XAxisItem> Items;
};
Tzc2XAxisLayout LayoutXAxis(const Tzc2DataLine& xLine, const Tzc2ZoomRect& zoom, Tzc2Coord plotWidth,
                            const Tzc2Font& font, const Tzc2TextMetrics& metrics, Tzc2Coord plotHeight);

// The Y range of all series: Ymax the largest Y but not below 0 (1 when it is 0), Ymin the smallest;
// values that are not finite are left out. The range is never empty: when every Y is the same
// positive value (or there is none) the axis runs from 0 to it, as it would for zero data, so the
// mapping never divides by zero.
struct Tzc2YRange {
    double Min = 0, Max = 1;
    bool operator==(const Tzc2YRange&) const = default;
};
Tzc2YRange YRange(const Tzc2CustomDataSrc& source);
Tzc2YRange YRangeOf(const std::vector<double>& ys);

// Pixel of v with top (the 12-pixel margin included) and bottom of the mapped band; a value too far
// out for the pixel grid stays ±1e9 away.
constexpr int zc2YTopMargin = 12;
Tzc2Coord YPixel(double v, const Tzc2YRange& range, Tzc2Coord top, Tzc2Coord bottom);

// The Y axis: step NiceStep((Ymax − Ymin)·(textHeight + 10) / availableHeight), the next nice step
// while the widened range would bring labels closer than that; the mapped range runs from the last
// multiple of the step at or below Ymin to the first at or above Ymax, so every grid line stands at
// a multiple and the data still fit. A range that is empty or not finite gets no ticks and is kept.
struct Tzc2YAxis {
    Tzc2YRange Range;
    Tzc2AxisTicks Ticks;
};
Tzc2YAxis LayoutYAxis(const Tzc2YRange& data, int textHeight, Tzc2Coord availableHeight);
// The Y label column: the width of "00" followed by the widest label.
Tzc2Coord YColumnWidth(const std::vector<std::string>& labels, const Tzc2Font& font,
                       const Tzc2TextMetrics& metrics);

// The value label of a point: fixed notation with "." and the option's decimals (the chart's
// ValuesPrecision when the option uses the default).
std::string ValueLabelText(double y, const Tzc2DataLineOption& option, const Tzc2ChartParams& params);
// Top-left of a value label of the given size at point (px, py): the approximation's labels end at
// px and start 3 pixels below it, the others end at px and 1 pixel above it; a label whose top would
// leave the plot bitmap (0..bitmapHeight) is moved inside it vertically.
Tzc2Point ValueLabelPos(Tzc2Point p, int width, int height, bool approximation, Tzc2Coord bitmapHeight);

// The curve through points as cubic Bézier segments: the first point, then two handles and the next
// point per segment (a polyBezier list). Handles follow the interpolator's curve: a third of the chord
// along the bisector of the neighbouring chords, the end handles mirrored, offsets truncated to
// whole pixels. Two points give a straight segment (handles on the ends); one point gives itself.
std::vector<Tzc2Point> BezierCurve(const std::vector<Tzc2Point>& points);

// Legend: cell width the largest icon + text + 16, row height the largest of icon and text height,
// max(1, width div cell) entries per row. Icons are 15 × 12; texts 3 pixels right of their icon.
constexpr int zc2LegendIconWidth = 15, zc2LegendIconHeight = 12;
struct Tzc2LegendLayout {
    int CellWidth = 0, RowHeight = 0, PerRow = 1, Rows = 0;
    Tzc2Coord Height = 0;         // rows · row height + 3, taken from the bottom of the area
    std::vector<Tzc2Point> Icons; // top-left of each entry's icon
    std::vector<Tzc2Point> Texts; // top-left of each entry's text
};
Tzc2LegendLayout LayoutLegend(const std::vector<std::string>& names, const Tzc2Font& font,
                              const Tzc2TextMetrics& metrics, Tzc2Coord left, Tzc2Coord width,
                              Tzc2Coord bottom);

} // namespace zc
