#pragma once
// The pressure search of superheated steam given T and h: a decimal march over
// trial pressures that calls the temperature search (TempFromPI) at each one.
// Trials whose outcome is known beforehand are not evaluated; the march, the
// pressure it ends on and the slots it leaves are the same as when every trial
// is evaluated (see th_pressure_search.cpp).

#include <limits>

#include "calc/calc_state.h"
#include "correlations/steam.h"

namespace steamcalc {

// Copies what a temperature search leaves into the slots, as the search itself
// would have left them.
void copySearch(CalcState& s, const TempFromPIResult& r);

// How the march ended.
enum class ThSearchEnd {
    // The temperature of the given enthalpy met T: the state can be shown.
    Found,
    // It met T on the steam equation's saturated vapour, whose enthalpy is not
    // the one given.
    Saturated,
    // A trial's temperature fell below the triple point, or the march ran out
    // of trials or past the pressure limit: no medium has the parameters.
    NoMedium,
};

struct ThSearchCounts {
    int temperature_searches = 0;  // TempFromPI calls
    int steam_evaluations = 0;     // steam-equation evaluations, theirs and the march's own
};

// Where a trial's outcome can be known without its temperature search: T
// (°C) and h (kcal/kg) within these bounds, trial pressures from
// kKnownTrialLowestPressure (saturation temperature 1.6 °C) up to where the
// pressure term of the temperature search's first estimate reaches
// kKnownTrialEstimateTermMax (°C). Elsewhere every trial is searched.
inline constexpr float kKnownTrialLowestPressure = 0.0068f;  // kgf/cm2
inline constexpr double kKnownTrialTemperatureMin = 0.01;
inline constexpr double kKnownTrialTemperatureMax = 900;
inline constexpr double kKnownTrialEnthalpyMax = 1000;
inline constexpr double kKnownTrialEstimateTermMax = 400;
bool knownTrialDomain(double t_c, double h_kcal);
// The temperature search at p for h starts near enough to the answer.
bool knownTrialPressure(float h_kcal, float p_kgf);

// The trial pressures whose outcome is known for T (°C) and h (kcal/kg): every
// trial from kKnownTrialLowestPressure up to climb_to climbs (its temperature
// search returns more than the tolerance below T), every trial from
// overshoot_from up to overshoot_to overshoots. The steam-equation evaluations
// that prove them are counted.
struct KnownTrials {
    float climb_to = 0;
    float overshoot_from = std::numeric_limits<float>::infinity();
    float overshoot_to = std::numeric_limits<float>::infinity();

    bool climbs(float p) const { return p >= kKnownTrialLowestPressure && p <= climb_to; }
    bool overshoots(float p) const {
        return p >= kKnownTrialLowestPressure && p >= overshoot_from && p <= overshoot_to;
    }
};
KnownTrials knownTrials(double t_c, double h_kcal, ThSearchCounts& counts);

// The march for form.T (°C) and form.I (kcal/kg). It drives form.P (kgf/cm2)
// and leaves there the pressure it ended on (the last trial, or the one before
// an overshoot); the slots hold what the temperature searches of the trials
// left, the last trial's last. Throws CalcError where a trial's temperature
// search has no value. The counts grow as the march goes, also when it throws.
ThSearchEnd searchSuperheatedThPressure(FormValues& form, CalcState& state, ThSearchCounts& counts);

}  // namespace steamcalc
