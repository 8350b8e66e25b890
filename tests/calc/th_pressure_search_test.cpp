// The superheated T,h march skips the trials whose outcome is known: it ends
// where the march that evaluates every trial ends, with the same form values
// and slots, and it skips most trials where it can. The facts about the
// correlations that the skipping rests on are checked over its domain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/th_pressure_search.h"
#include "correlations/calc_error.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"
#include "tests/support/literal_th_march.h"

namespace steamcalc {
namespace {

using testing_support::literalSuperheatedThMarch;
using testing_support::MarchRun;
using testing_support::runMarch;

float kcal(double h_kj) {
    return toFloat32(h_kj / double{kKjPerKcal}, "enthalpy");
}

TEST(ThPressureSearch, EndsAsTheMarchOfEveryTrial) {
    enum class Ends { Found, Saturated, NoMedium, NoValue };
    struct Case {
        const char* what;
        float t_c;
        float h_kcal;
        Ends ends;
        // Temperature searches at most, where trials can be known (0: none
        // known, every trial searched; -1: fewer than every trial).
        int at_most;
    } cases[] = {
        {"300 °C, 3000 kJ/kg: ends near 2.80 MPa", 300, kcal(3000), Ends::Found, 4},
        // At low pressures T hardly depends on P: more trials lie within the
        // few thousandths of a degree around T where no outcome is known.
        {"a state at 0.01 MPa", 120, kcal(2716.5), Ends::Found, 7},
        {"a state at 20 MPa", 500, kcal(3241.2), Ends::Found, 4},
        {"150 °C, 2700 kJ/kg: the march ends on the saturation line", 150, kcal(2700),
         Ends::Saturated, 4},
        // Every trial overshoots down to 0.001 kgf/cm2, below the triple point:
        // the steam slots keep what the search at 0.01 kgf/cm2 left.
        {"100 °C, 3000 kJ/kg", 100, kcal(3000), Ends::NoMedium, 2},
        // Every trial climbs past 1000 kgf/cm2: the slots hold the search at
        // 1000. Above 192 kgf/cm2 the pressure term of the temperature search's
        // estimate passes 400 °C, and those trials are searched.
        {"800 °C, 2800 kJ/kg", 800, kcal(2800), Ends::NoMedium, 9},
        // The step no longer changes the 32-bit pressure: the march ends on a
        // pressure stepped back to, which no trial searched.
        {"step below the pressure's precision", 0x1.26b944p+7f, 0x1.4bcb62p+9f, Ends::Found, -1},
        // Where the temperature search's estimate lands far too high every
        // trial is searched: next to 2515.19 kJ/kg, where it divides by nearly
        // zero, the search at 0.01 kgf/cm2 ends at -73.5 °C, far from the
        // temperature of that enthalpy; above the critical pressure the secant
        // steps fail.
        {"where the search's estimate divides by nearly zero", 7.96369982f, kcal(2515.19409f),
         Ends::NoMedium, 0},
        {"above the critical pressure", 400, kcal(2600), Ends::Found, 0},
        {"T just below saturation at 239 kgf/cm2, h just above h''", 0x1.7d09f6p+8f, 0x1.3be234p+9f,
         Ends::Found, 0},
        // Outside the domain of known trials every trial is searched.
        {"0.005 °C", 0.005f, kcal(2600), Ends::NoMedium, 0},
        {"900.5 °C", 900.5f, kcal(4100), Ends::Found, 0},
        {"no temperature up to 5000 °C has the enthalpy", 300, 1e30f, Ends::NoValue, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarchRun every =
            runMarch([](FormValues& f, CalcState& s,
                        ThSearchCounts& n) { return literalSuperheatedThMarch(f, s, n); },
                     c.t_c, c.h_kcal);
        const MarchRun skipping = runMarch(searchSuperheatedThPressure, c.t_c, c.h_kcal);
        EXPECT_EQ(testing_support::marchDifference(every, skipping), "");

        const Ends ends = every.thrown ? Ends::NoValue : static_cast<Ends>(every.end);
        EXPECT_EQ(ends, c.ends);
        if (c.at_most != 0) {
            if (c.at_most > 0) {
                EXPECT_LE(skipping.counts.temperature_searches, c.at_most)
                    << "every trial: " << every.counts.temperature_searches;
            }
            EXPECT_LT(skipping.counts.temperature_searches, every.counts.temperature_searches);
            EXPECT_LT(skipping.counts.steam_evaluations, every.counts.steam_evaluations);
        } else {
            EXPECT_EQ(skipping.counts.temperature_searches, every.counts.temperature_searches);
        }
    }
}

// The facts that make a trial's outcome known (th_pressure_search.cpp), over
// the domain where the march relies on them.
TEST(ThPressureSearch, PremisesOfTheKnownTrials) {
    const float pressures[] = {
        kKnownTrialLowestPressure, 0.01f, 0.1f, 1, 10, 50, 100, 200, 225.65f, 250, 300, 500, 1000};
    // (1) Above -63.15 °C the steam equation's enthalpy rises with the
    // temperature, by at least 0.354 kcal/(kg K).
    for (const float p : pressures) {
        SCOPED_TRACE(p);
        double prev = SteamEnthVol(-63, p).h_kcal;
        for (double t = -62.5; t <= 1000; t += 0.5) {
            const double h = SteamEnthVol(t, p).h_kcal;
            ASSERT_GE(h - prev, 0.354 * 0.5) << t << " °C";
            prev = h;
        }
    }
    // (2) Up to 900 °C it falls as the pressure rises.
    for (double t = -60; t <= kKnownTrialTemperatureMax + 0.01; t += 2.5) {
        SCOPED_TRACE(t);
        double prev = SteamEnthVol(t, kKnownTrialLowestPressure).h_kcal;
        for (float p = kKnownTrialLowestPressure * 1.1f; p <= 1000; p *= 1.1f) {
            const double h = SteamEnthVol(t, p).h_kcal;
            ASSERT_LT(h, prev) << p << " kgf/cm2";
            prev = h;
        }
    }
    // (3) The saturation temperature rises with the pressure, from 1 °C up.
    EXPECT_GE(SatTemp(kKnownTrialLowestPressure), 1.0);
    double prev = SatTemp(kKnownTrialLowestPressure);
    for (float p = kKnownTrialLowestPressure; p <= 1000; p *= 1.0001f) {
        const double s = SatTemp(std::nextafter(p, 2000.0f));
        ASSERT_GE(s, prev) << p << " kgf/cm2";
        prev = s;
    }
    // The temperature search has a value for every enthalpy up to
    // kKnownTrialEnthalpyMax: its bisection reaches it below 5000 °C.
    for (const float p : pressures) {
        EXPECT_GT(SteamEnthVol(5000, p).h_kcal, kKnownTrialEnthalpyMax + 1) << p;
    }
}

}  // namespace
}  // namespace steamcalc
