#include "calc/water_temperature_search.h"

#include <cmath>

namespace steamcalc {

namespace {

// One trial of the bisection: whether the water equation at t lies within
// the tolerance of h and, when it does not, on which side.
//
// The trial needs the exact value E = waterEnth(t) only when the estimate C
// cannot decide. With |C - E| <= b, a computed |C - h| above
// tolerance·(1 + 2^-10) + 2b puts the exact |E - h| above tolerance·(1 +
// 2^-11) (the subtractions round by a relative 2^-53 at most), far enough
// above the tolerance that the computed |E - h| is above it too, and E lies
// on the same side of h as C. The bisection compares only that, so it takes
// the same steps; the value is evaluated for the trial that ends it.
struct Trial {
    bool within;   // |E - h| <= tolerance: E is in value
    bool above;    // E > h, when not within
    double value;  // E, when within
};

class Trials {
  public:
    Trials(const WaterEnthAtPressure& waterEnth, double h, double tolerance,
           WaterSearchCounts* counts)
        : waterEnth_(waterEnth), h_(h), tolerance_(tolerance), counts_(counts) {}

    Trial at(double t) const {
        const WaterEnthAtPressure::Estimate e = waterEnth_.estimate(t);
        const double d = e.value - h_;
        if (std::fabs(d) > tolerance_ * (1 + 0x1p-10) + 2 * e.bound) {
            if (counts_ != nullptr) ++counts_->estimates;
            return {false, d > 0, 0};
        }
        if (counts_ != nullptr) ++counts_->evaluations;
        const double exact = waterEnth_(t);
        if (std::fabs(exact - h_) <= tolerance_) return {true, false, exact};
        return {false, exact > h_, 0};
    }

  private:
    const WaterEnthAtPressure& waterEnth_;
    double h_;
    double tolerance_;
    WaterSearchCounts* counts_;
};

}  // namespace

std::optional<WaterTemperatureFound> findWaterTemperature(const WaterEnthAtPressure& waterEnth,
                                                          double h, double lo, double hi,
                                                          double tolerance,
                                                          WaterSearchCounts* counts) {
    const Trials trials(waterEnth, h, tolerance, counts);
    const Trial atLo = trials.at(lo);
    if (atLo.within) return WaterTemperatureFound{lo, atLo.value};
    const Trial atHi = trials.at(hi);
    if (atHi.within) return WaterTemperatureFound{hi, atHi.value};
    // Neither end meets h: it must lie between their enthalpies.
    if (atLo.above || !atHi.above) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const double t = lo + (hi - lo) / 2;
        if (t <= lo || t >= hi) break;
        const Trial trial = trials.at(t);
        if (trial.within) return WaterTemperatureFound{t, trial.value};
        (trial.above ? hi : lo) = t;
    }
    return std::nullopt;
}

}  // namespace steamcalc
