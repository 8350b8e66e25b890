#pragma once
// The calculated state as the h-s chart marks it: the point at its s and h
// and, for saturated and wet steam, the ends of its tie line on the
// saturation curve (s', h' and s'', h''). Read from the output fields as the
// user reads them, so the mark sits where the shown values put it. No Qt.

#include <array>
#include <optional>
#include <string>

#include "ui/form1_model.h"
#include "ui/hs_chart.h"

namespace steamcalc {

// A marked state: its s and h, and where the chart's scale puts it, in the
// chart's pixels like every curve. A state beyond the axes (superheated steam
// at the lowest pressures reaches s = 12 where the s axis ends at 10) is not
// drawn where it lies, off the picture, but as an arrow inside the plot
// area whose tip touches the edge where the state lies beyond it.
struct MarkPoint {
    HsPoint state;
    ChartPoint onChart;
    bool beyond = false;
    std::array<ChartPoint, 3> arrow{};  // beyond: the filled arrowhead, tip first
};

// The arrowhead's length along its direction and its half-width, in pixels.
inline constexpr double kBeyondArrowLength = 11.0;
inline constexpr double kBeyondArrowHalfWidth = 5.0;

struct ChartMark {
    // The state itself; absent where the results give no h and s (saturated
    // steam given by P or T alone, which fix only the saturation line).
    std::optional<MarkPoint> state;
    // Saturated water and saturated vapour at the state's pressure.
    std::optional<MarkPoint> liquidEnd;
    std::optional<MarkPoint> vapourEnd;
    // What is marked, in words, for the picture's tooltip and screen readers:
    // "Отмечено состояние: P = 1 МПа, T = 200 °C, h = 2827.9 кДж/кг,
    // s = 6.694 кДж/(кг*К)", the numbers as shown; a state beyond the axes
    // is said to be «вне диаграммы»; a stale mark is said to be one first.
    std::string description;
    // The results belong to inputs that have changed since (see
    // Form1Model::resultsStale): the view draws the mark as the previous
    // calculation's.
    bool stale = false;

    bool empty() const { return !state && !liquidEnd; }
};

// The mark for the results now in the output fields, on a chart of that
// scale; empty when there are none (at start, after a refused calculation)
// and while another medium or combination than theirs is selected.
ChartMark chartMark(const Form1Model& model, const HsChartScale& scale);

}  // namespace steamcalc
