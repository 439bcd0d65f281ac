#pragma once
// What one paint of a ctMathApprox chart draws, worked out from the chart, its data source and the
// widget's text measurements. Every position is in control coordinates; the widget fills, clips and
// draws in the order of the fields below and does no arithmetic of its own:
//   1. fill the control with Back; write the caption;
//   2. legend: per entry an icon (15 × 12, Back, a line through its middle with the series' pen) and
//      its text in LegendFont;
//   3. fill PlotArea with ChartBack and XBand with Back; with GridV/GridH draw the grid lines in
//      GridColor; X ticks and the X labels marked Labelled; the X axis line;
//   4. clipped to PlotArea: each series (Bézier curve and dots, or a polyline), then its value labels;
//   5. Y ticks, Y labels and the Y axis line (from the plot's top to one pixel below its bottom);
//   6. while a selection is made, the chart's SelectionRect as a dotted XOR rectangle.
// PlanPaint also stores the plot rectangle in the chart for the mouse.
#include "charts/ZeltaCharts2.h"
#include "charts/ZeltaCharts2Axes.h"

#include <string>
#include <vector>

namespace zc {

struct Tzc2TextItem {
    Tzc2Rect Rect; // where the text goes (its measured size)
    std::string Text;
};

struct Tzc2SeriesPlan {
    const Tzc2DataLine* Line = nullptr;
    Tzc2Pen Pen;
    bool Curve = false;            // the approximation: Bezier plus a dot at each point
    std::vector<Tzc2Point> Points; // the values' pixels, in order
    std::vector<Tzc2Point> Bezier; // polyBezier list when Curve
    std::vector<Tzc2Rect> Dots;    // filled ellipses in the pen's colour
    Tzc2Font LabelFont;
    std::vector<Tzc2TextItem> Labels;
};

struct Tzc2PaintPlan {
    Tzc2Color Back = zc2White, ChartBack = zc2White;
    bool HasCaption = false;
    Tzc2TextItem Caption;

    std::vector<const Tzc2DataLine*> LegendLines;
    Tzc2LegendLayout Legend; // in control coordinates

    // False when there is nothing to draw below the caption and legend (no X, or no room).
    bool HasPlot = false;
    Tzc2Rect PlotArea;                   // the plot bitmap without its label band
    Tzc2Rect XBand;                      // the label band under the plot
    Tzc2Coord MapTop = 0, MapBottom = 0; // the Y mapping's band (12-pixel margin included)
    Tzc2YRange Y;                        // the mapped range: whole multiples of YStep around the data
    double YStep = 1;                    // Y ticks stand at its multiples
    double XStep = 0;                    // X ticks stand at its multiples; 0 when there are none
    Tzc2ZoomRect Zoom;                   // relative to PlotArea.Left

    struct Tick {
        Tzc2Coord At = 0; // x of an X tick, y of a Y tick
        bool Labelled = false;
        Tzc2TextItem Label;
        bool Grid = false; // a grid line through the plot
    };
    std::vector<Tick> XTicks; // 4-pixel ticks below the axis at XAxisY
    Tzc2Coord XAxisY = 0;
    std::vector<Tick> YTicks; // ticks from PlotArea.Left − 4 to the plot

    std::vector<Tzc2SeriesPlan> Series;
};

// Runs the chart's first-paint step (the lazy load), then plans the picture for a control of the
// given size.
Tzc2PaintPlan PlanPaint(Tzc2Chart& chart, Tzc2Coord width, Tzc2Coord height, const Tzc2TextMetrics& metrics);

} // namespace zc
