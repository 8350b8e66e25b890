#pragma once
// The figures of the document: medians, percentiles and maxima of the
// deviations over a survey, a part of it or several parts together.

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tools/accuracy/plans.h"

namespace steamcalc::accuracy {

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
Stats statsOf(const Survey& survey, OutputField field, Basis basis);
template <class Keep>
Stats statsOf(const Survey& survey, OutputField field, Basis basis, Keep keep);

double median(std::vector<double> v);
// The q-quantile (0 <= q <= 1) of v, interpolated linearly between the two
// nearest order statistics (so that q = 0.5 is the median); NaN for no values.
double quantile(std::vector<double> v, double q);

// Signed deviations, so that a bias shows: the median and the range that
// holds the central 95 % of the states (2.5th to 97.5th percentile).
struct Spread {
    int n = 0;
    int negative = 0;  // deviations below zero
    double median = std::numeric_limits<double>::quiet_NaN();
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = std::numeric_limits<double>::quiet_NaN();
};
Spread spreadOf(std::vector<double> values);

// The states of a survey for which keep(index) holds.
struct Part {
    const Survey* survey;
    std::function<bool(int)> keep;
};
struct SignedStats {
    Spread abs;  // in the unit of the output
    Spread rel;  // fraction of the IF97 value
};
SignedStats signedStatsOf(const std::vector<Part>& parts, OutputField field, Basis basis);

// The states where the relative deviation of any of the fields reaches limit
// (in magnitude), among those kept: how many, and the corner of the grid they
// span (the lowest x, the lowest and the highest y). NaN where there are none.
struct Reach {
    int n = 0;
    double minX = std::numeric_limits<double>::quiet_NaN();
    double minY = std::numeric_limits<double>::quiet_NaN();
    double maxY = std::numeric_limits<double>::quiet_NaN();
};
Reach reachOf(const Survey& survey, const std::vector<OutputField>& fields, Basis basis,
              double limit, const std::function<bool(int)>& keep);

// The share of the states kept (with an IF97 state) whose every surveyed
// output lies within limit.
double shareWithin(const Survey& survey, Basis basis, double limit,
                   const std::function<bool(int)>& keep);

// The smallest IF97 value of a field over the survey.
double smallestReference(const Survey& survey, OutputField field, Basis basis);

// The largest relative deviations, one per medium and output, largest first.
struct Largest {
    std::string medium;  // "superheated steam", ...
    const Survey* survey;
    OutputField field;
    Stats stats;
};
std::vector<Largest> largestDeviations(const Surveys& surveys, Basis basis, std::size_t count);

// How closely the reference module reproduces the verification values
// published with IAPWS-IF97: the values checked and the largest difference,
// in units of the ninth significant digit (the published values are rounded
// to nine digits, so up to 0.5 is agreement to all of them).
struct ReferenceCheck {
    int values = 0;
    double largestNinthDigitUnits = 0;
};
ReferenceCheck checkReference();

template <class Keep>
Stats statsOf(const Survey& survey, OutputField field, Basis basis, Keep keep) {
    const int f = static_cast<int>(field);
    Stats st;
    std::vector<double> abs, rel;
    for (int i = 0; i < static_cast<int>(survey.samples.size()); ++i) {
        const Deviations& d = survey.samples[i].at(basis);
        if (!d.referenced || !keep(i)) continue;
        const double a = std::fabs(d.abs[f]);
        if (std::isnan(a)) continue;
        abs.push_back(a);
        if (a > st.maxAbs || st.argMaxAbs < 0) {
            st.maxAbs = a;
            st.argMaxAbs = i;
        }
        const double r = std::fabs(d.rel[f]);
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
