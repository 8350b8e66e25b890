#pragma once
// Pictures of the survey, written as SVG text: deviation maps over two input
// axes and deviation curves along the saturation line. Everything is derived
// from the survey with fixed formatting, so the same survey gives the same
// bytes on every machine.

#include <string>
#include <vector>

#include "tools/accuracy/survey.h"

namespace steamcalc::accuracy {

struct Panel {
    OutputField field;
    std::string title;  // "h, kJ/kg"
};

// Axis descriptions of a picture.
struct AxisStyle {
    std::string label;  // "P, MPa"
    bool logarithmic;
    std::vector<double> ticks;
};

// Side-by-side maps of the relative deviation (at the typed inputs) of each
// panel's output over survey.plan.x (horizontal) and survey.plan.y
// (vertical), in decade classes.
// drawSaturationLine: the IF97 saturation line over P (x) and T (y).
std::string renderMaps(const std::string& title, const Survey& survey,
                       const std::vector<Panel>& panels, const AxisStyle& x, const AxisStyle& y,
                       bool drawSaturationLine);

// One curve per output: the relative deviation along a line survey, on a
// logarithmic scale; one panel per survey.
struct CurvePanel {
    const Survey* survey;
    std::string title;
    AxisStyle x;
    std::vector<Panel> curves;
};
std::string renderCurves(const std::string& title, const std::vector<CurvePanel>& panels);

// The colour classes of the maps, for the document's text.
inline constexpr double kClassLimits[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1};

}  // namespace steamcalc::accuracy
