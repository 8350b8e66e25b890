#pragma once
// The window's picture, a stylised enthalpy-entropy (h-s) chart of water and
// steam, as data: its regions, curves, axes and caption in picture pixels,
// computed from the program's own correlations. A view only paints it (the Qt
// window into an image, a web page into SVG).
//
// Everything is in one scaled coordinate system, pixels from the picture's
// top-left corner, y downwards; HsChartScale maps a state (s, h) into it, so
// that a state drawn later (a calculated point, the ends of its tie line)
// lands on the curves it belongs to.

#include <string>
#include <vector>

#include "ui/form1_layout.h"

namespace steamcalc {

// The picture's size inside its border, in pixels.
inline constexpr int kChartWidth = 252;
inline constexpr int kChartHeight = 245;

// A state on the chart: entropy s in kJ/(kg K), enthalpy h in kJ/kg.
struct HsPoint {
    double s = 0;
    double h = 0;
};

// A point of the picture in pixels, from the top-left corner, y downwards.
struct ChartPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// Where the chart's axes map: entropy across, enthalpy upwards.
struct HsChartScale {
    double sMax = 10.0;    // kJ/(kg K) at the right end of the s axis
    double hMax = 4200.0;  // kJ/kg at the top of the h axis
    int left = 14;         // pixels from the picture's left edge to s = 0
    int bottom = 14;       // pixels from the picture's bottom edge to h = 0
    int top = 6;           // pixels above h = hMax
    int right = 6;         // pixels right of s = sMax

    double x(double s_kj) const;  // pixel column of an entropy
    double y(double h_kj) const;  // pixel row of an enthalpy
    ChartPoint at(const HsPoint& state) const { return {x(state.s), y(state.h)}; }

    // The plot area, s from 0 to sMax and h from 0 to hMax, in pixels: the
    // regions and curves are clipped to it.
    ChartPoint plotTopLeft() const;
    ChartPoint plotBottomRight() const;
    bool inPlot(const ChartPoint& p) const;
};

enum class ChartRegionKind {
    Superheated,  // right of the saturated-steam line, above the lowest isobar
    Wet,          // under the saturation curve
};

struct ChartRegion {
    ChartRegionKind kind;
    layout::Rgb fill;
    std::vector<ChartPoint> outline;  // a closed polygon; it may reach past the plot area
};

enum class ChartCurveKind {
    DrynessLine,  // constant dryness under the dome; value: the dryness
    WetIsobar,    // a straight isobar (and isotherm) under the dome; value: °C
    Isobar,       // the steam equation's isobar; value: MPa
    Isotherm,     // the steam equation's isotherm; value: °C
    Saturation,   // the saturation curve, water branch up, steam branch down; value: 0
};

struct ChartCurve {
    ChartCurveKind kind;
    double value;
    layout::Rgb color;
    double width;  // pen width in pixels
    // Polylines of at least two points each; a curve breaks where a
    // correlation has no value.
    std::vector<std::vector<ChartPoint>> runs;
};

// An axis: a line from the origin, an arrowhead at its end and its letter in
// a box beside it.
struct ChartAxis {
    ChartPoint from;
    ChartPoint to;
    ChartPoint arrow[3];  // the filled arrowhead
    const char* letter;   // "h", "s"
    layout::Rect letterBox;
};

struct ChartText {
    std::vector<const char*> families;
    int pixelSize;
    bool italic;
};

struct HsChart {
    HsChartScale scale;
    layout::Rgb background;
    std::vector<ChartRegion> regions;  // painted first, in this order
    std::vector<ChartCurve> curves;    // painted over the regions, in this order
    layout::Rgb axisColor;
    ChartAxis axes[2];  // h upwards, s across
    ChartText axisFont;
    // A small framed caption whose bottom-right corner stands at
    // captionCorner, below the triple-point line where the chart has no
    // states; its box is the text's extent plus the padding on each side.
    std::string caption;  // lines separated by '\n'
    ChartText captionFont;
    ChartPoint captionCorner;
    int captionPadX;
    int captionPadY;
    layout::Rgb captionFill;
};

// The chart, computed once from the correlations and kept.
const HsChart& hsChart();
// The chart computed afresh (what hsChart() costs the first time).
HsChart computeHsChart();

}  // namespace steamcalc
