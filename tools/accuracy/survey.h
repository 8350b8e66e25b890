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

#include "calc/window_port.h"
#include "comparison/compare.h"
#include "ui/form1_model.h"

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

struct Sample {
    bool shown = false;       // the calculation showed results
    bool referenced = false;  // ... and IF97 has the same state
    bool otherPhase = false;  // IF97 puts the state across its saturation line
    std::array<double, kOutputFieldCount> abs{};
    std::array<double, kOutputFieldCount> rel{};
    std::array<double, kOutputFieldCount> if97{};
};

struct Survey {
    Plan plan;
    std::vector<Sample> samples;  // index ix + iy * nx
    int nx() const { return plan.x.size(); }
    int ny() const { return plan.y.size() == 0 ? 1 : plan.y.size(); }
    const Sample& at(int ix, int iy) const { return samples[ix + iy * nx()]; }
    // Where sample i lies, as typed: "P 1.23 MPa, T 400 °C".
    std::string where(int index) const;
    int count(bool Sample::*flag) const;
};

// The texts of a calculation made as in a fresh window: the thirteen output
// texts, and whether a stop box refused it.
struct WindowRun {
    OutputTexts outputs;
    bool refused = false;
};
WindowRun runInWindow(Option medium, Option combination,
                      const std::vector<std::pair<InputField, std::string>>& typed,
                      const NumberLocale& locale);

Survey runSurvey(const Plan& plan);

// Median and maximum of one output's absolute and relative deviations (taken
// as magnitudes) over the samples that have them; the maxima with the index of
// the first sample where they lie.
struct Stats {
    int n = 0;     // samples with a deviation
    int nRel = 0;  // ... and a relative deviation
    double medianAbs = 0, maxAbs = 0;
    double medianRel = 0, maxRel = 0;
    int argMaxAbs = -1, argMaxRel = -1;
};
// Over every sample, or over those for which keep(index) holds.
Stats statsOf(const Survey& survey, OutputField field);
template <class Keep>
Stats statsOf(const Survey& survey, OutputField field, Keep keep);

double median(std::vector<double> v);

template <class Keep>
Stats statsOf(const Survey& survey, OutputField field, Keep keep) {
    const int f = static_cast<int>(field);
    Stats st;
    std::vector<double> abs, rel;
    for (int i = 0; i < static_cast<int>(survey.samples.size()); ++i) {
        const Sample& s = survey.samples[i];
        if (!s.referenced || !keep(i)) continue;
        const double a = std::fabs(s.abs[f]);
        if (std::isnan(a)) continue;
        abs.push_back(a);
        if (a > st.maxAbs || st.argMaxAbs < 0) {
            st.maxAbs = a;
            st.argMaxAbs = i;
        }
        const double r = std::fabs(s.rel[f]);
        if (std::isnan(r)) continue;
        rel.push_back(r);
        if (r > st.maxRel || st.argMaxRel < 0) {
            st.maxRel = r;
            st.argMaxRel = i;
        }
    }
    st.n = static_cast<int>(abs.size());
    st.nRel = static_cast<int>(rel.size());
    st.medianAbs = median(std::move(abs));
    st.medianRel = median(std::move(rel));
    return st;
}

}  // namespace steamcalc::accuracy
