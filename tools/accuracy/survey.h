#pragma once
// The accuracy survey: every state of a grid over the input ranges is
// calculated as a user calculates it in a freshly started window (choose the
// medium and the combination, type each value, leave the field, press
// "Расчёт"), and each shown value is compared with IAPWS-IF97.

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_outcome.h"
#include "calc/window_port.h"
#include "comparison/compare.h"
#include "ui/form1_model.h"
#include "ui/session.h"

namespace steamcalc::accuracy {

// One input axis: the values and the texts typed for them.
struct Axis {
    InputField field;
    std::vector<double> values;
    std::vector<std::string> texts;

    static Axis linear(InputField field, double lo, double hi, int n);
    static Axis logarithmic(InputField field, double lo, double hi, int n);
    int size() const { return static_cast<int>(values.size()); }
};

// A family of calculations: one medium and combination over one or two axes
// (a second axis with no values makes a line).
struct Plan {
    Option medium;
    Option combination;
    Axis x;
    Axis y;
    std::vector<OutputField> outputs;  // the shown values surveyed
};

// The deviations of the shown values from IF97 at one state. NaN where a field
// has none.
struct Deviations {
    bool referenced = false;  // IF97 has the state
    std::array<double, kOutputFieldCount> abs{};
    std::array<double, kOutputFieldCount> rel{};
    std::array<double, kOutputFieldCount> if97{};
};

// Which state the shown values are compared at. The window shows the given
// values rounded (a pressure with six decimals: 0.000654321 typed is shown as
// 0.000654), while it calculates with what was typed; comparing at the shown
// state adds that rounding to the correlations' own error.
enum class Basis {
    Shown,  // the state read back from the shown P, T and X
    Typed,  // the state typed: the given P, T and X as entered
};

struct Sample {
    bool shown = false;       // the calculation showed results
    bool otherPhase = false;  // IF97 puts the shown state across its saturation line
    Deviations atShown;
    Deviations atTyped;
    const Deviations& at(Basis basis) const { return basis == Basis::Typed ? atTyped : atShown; }
};

struct Survey {
    Plan plan;
    std::vector<Sample> samples;  // index ix + iy * nx
    int nx() const { return plan.x.size(); }
    int ny() const { return plan.y.size() == 0 ? 1 : plan.y.size(); }
    const Sample& at(int ix, int iy) const { return samples[ix + iy * nx()]; }
    // The grid values of sample i.
    double xAt(int index) const { return plan.x.values[index % nx()]; }
    double yAt(int index) const { return plan.y.values[index / nx()]; }
    // Where sample i lies, as typed: "P 1.23 MPa, T 400 °C".
    std::string where(int index) const;
    int count(bool Sample::*flag) const;
    // States IF97 has, compared on the basis.
    int referenced(Basis basis) const;
};

// The texts of a calculation made as in a fresh window: the thirteen output
// texts, what the calculation came to, and whether it ended with a stop box.
struct WindowRun {
    comparison::OutputTexts outputs;
    CalcOutcome outcome;
    bool refused = false;
};
WindowRun runInWindow(Option medium, Option combination,
                      const std::vector<std::pair<InputField, std::string>>& typed,
                      const NumberLocale& locale);

Survey runSurvey(const Plan& plan);

// One calculation made as in a fresh window and compared with IF97 on both
// bases, with the texts it showed: the example states of the document.
struct Example {
    comparison::OutputTexts outputs;
    Sample sample;
};
Example runExample(Option medium, Option combination,
                   const std::vector<std::pair<InputField, std::string>>& typed);

}  // namespace steamcalc::accuracy
