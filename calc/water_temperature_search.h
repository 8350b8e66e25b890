#pragma once
// The temperature of compressed water given P and h: a bisection between two
// temperatures for one at which the water equation along P gives the enthalpy
// within a tolerance. Trials whose outcome the equation's estimate decides
// are not evaluated exactly; the trials, the temperature found and its
// enthalpy are the same as when every trial is (see the .cpp).

#include <optional>

#include "correlations/steam.h"

namespace steamcalc {

struct WaterTemperatureFound {
    double t_c;     // °C
    double h_kcal;  // the water equation at t_c along P, kcal/kg
};

struct WaterSearchCounts {
    int evaluations = 0;  // exact evaluations of the water equation
    int estimates = 0;    // trials decided by the estimate alone
};

// The search: lo first, then hi, then the midpoints of the bracket that
// remains, until a trial's enthalpy lies within tolerance of h (kcal/kg) or
// the bracket can be halved no further (200 halvings at most). None when h
// lies outside the enthalpies at lo and hi or no trial meets it: no water
// state has it.
std::optional<WaterTemperatureFound> findWaterTemperature(const WaterEnthAtPressure& waterEnth,
                                                          double h, double lo, double hi,
                                                          double tolerance,
                                                          WaterSearchCounts* counts = nullptr);

}  // namespace steamcalc
