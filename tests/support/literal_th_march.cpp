#include "tests/support/literal_th_march.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <variant>

#include "correlations/calc_error.h"
#include "correlations/steam.h"

namespace steamcalc::testing_support {

namespace {

constexpr double kFirstPressureStep = 100;
constexpr double kSearchPressureLimitKgf = 1000;
constexpr int kMaxPressureTrials = 500;
constexpr double kTemperatureTolerance = 0.001;  // °C
constexpr double kLowestTemperatureC = 0.01;     // the triple point

// Its own copy of the slot copy, so that the reference shares nothing with the
// march under test but the correlations.
void copyEverySearch(CalcState& s, const TempFromPIResult& r) {
    s.SatT = r.SatT;
    s.WorkT = r.ResT;
    s.ResT = r.ResT;
    if (r.steam_evaluated) {
        s.ResS = r.steam.s_kcal_kgK;
        s.SteamI = r.steam.h_kcal;
        s.ResV = r.steam.v_m3kg;
    }
}

}  // namespace

ThSearchEnd literalSuperheatedThMarch(FormValues& form, CalcState& state, ThSearchCounts& counts,
                                      const SearchObserver& observe) {
    const auto search = [&](float p) {
        ++counts.temperature_searches;
        const TempFromPIResult r = TempFromPI(form.I, p);
        counts.steam_evaluations += r.evaluations;
        if (observe) observe(p, r);
        return r;
    };
    // Decimal search over the pressure: climb by the step while the
    // temperature of the given enthalpy stays below T, step back and
    // divide the step by ten at each overshoot.
    double step = kFirstPressureStep;
    form.P = 0;
    TempFromPIResult r;
    float evaluated_at = -1;
    for (int trial = 0;; ++trial) {
        const float next = toFloat32(double{form.P} + step, "pressure");
        if (next == form.P) {
            // The step no longer changes the 32-bit pressure: the pressure is
            // found as closely as it can be held.
            if (evaluated_at != form.P) {
                r = search(form.P);
                copyEverySearch(state, r);
            }
            break;
        }
        form.P = next;
        if (trial >= kMaxPressureTrials || form.P > kSearchPressureLimitKgf) {
            return ThSearchEnd::NoMedium;
        }
        r = search(form.P);
        evaluated_at = form.P;
        copyEverySearch(state, r);
        if (r.ResT < kLowestTemperatureC) return ThSearchEnd::NoMedium;
        const double miss = std::fabs(r.ResT - double{form.T});
        if (miss < kTemperatureTolerance) break;
        if (r.ResT > double{form.T}) {
            form.P = toFloat32(double{form.P} - step, "pressure");
            step = step / 10;
        }
        if (!(miss > kTemperatureTolerance)) break;
    }
    return r.saturated ? ThSearchEnd::Saturated : ThSearchEnd::Found;
}

namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameSlot(const TempSlot& a, const TempSlot& b) {
    if (a.value().index() != b.value().index()) return false;
    if (const auto* d = std::get_if<double>(&a.value())) {
        return sameBits(*d, std::get<double>(b.value()));
    }
    if (const auto* f = std::get_if<float>(&a.value())) {
        return sameBits(*f, std::get<float>(b.value()));
    }
    return a.value() == b.value();
}

}  // namespace

MarchRun runMarch(const March& march, float t_c, float h_kcal) {
    MarchRun run;
    run.form.P = 3.5f;
    run.form.X = 0.25f;
    run.form.TPO = 99.5f;
    run.form.T = t_c;
    run.form.I = h_kcal;
    CalcState& s = run.state;
    double v = -7777.125;
    for (double* slot : {&s.SteamI, &s.WaterI, &s.SatVapI, &s.SatLiqI, &s.SatVapS, &s.SatT, &s.SatP,
                         &s.ResS, &s.ResV, &s.SatLiqS, &s.OutI1, &s.OutI2, &s.OutS1, &s.OutS2,
                         &s.SatLiqV, &s.SatVapV, &s.OutV1, &s.OutV2}) {
        *slot = v;
        v += 1.5;
    }
    s.WorkT = std::string("12,5");
    s.ResT = 12.5f;
    try {
        run.end = march(run.form, run.state, run.counts);
    } catch (const CalcError& e) {
        run.thrown = true;
        run.what = e.what();
    }
    return run;
}

std::string marchDifference(const MarchRun& a, const MarchRun& b) {
    if (a.thrown != b.thrown) return "one threw, the other did not";
    if (a.thrown && a.what != b.what) return "different failures: " + a.what + " / " + b.what;
    if (!a.thrown && a.end != b.end) return "different ends";
    const struct {
        const char* name;
        float x, y;
    } forms[] = {{"P", a.form.P, b.form.P},
                 {"T", a.form.T, b.form.T},
                 {"I", a.form.I, b.form.I},
                 {"X", a.form.X, b.form.X},
                 {"TPO", a.form.TPO, b.form.TPO}};
    for (const auto& f : forms) {
        if (!sameBits(f.x, f.y)) {
            char text[128];
            std::snprintf(text, sizeof text, "form %s: %.9g / %.9g", f.name, f.x, f.y);
            return text;
        }
    }
    const CalcState& x = a.state;
    const CalcState& y = b.state;
    const struct {
        const char* name;
        double x, y;
    } slots[] = {
        {"SteamI", x.SteamI, y.SteamI},    {"WaterI", x.WaterI, y.WaterI},
        {"SatVapI", x.SatVapI, y.SatVapI}, {"SatLiqI", x.SatLiqI, y.SatLiqI},
        {"SatVapS", x.SatVapS, y.SatVapS}, {"SatT", x.SatT, y.SatT},
        {"SatP", x.SatP, y.SatP},          {"ResS", x.ResS, y.ResS},
        {"ResV", x.ResV, y.ResV},          {"SatLiqS", x.SatLiqS, y.SatLiqS},
        {"OutI1", x.OutI1, y.OutI1},       {"OutI2", x.OutI2, y.OutI2},
        {"OutS1", x.OutS1, y.OutS1},       {"OutS2", x.OutS2, y.OutS2},
        {"SatLiqV", x.SatLiqV, y.SatLiqV}, {"SatVapV", x.SatVapV, y.SatVapV},
        {"OutV1", x.OutV1, y.OutV1},       {"OutV2", x.OutV2, y.OutV2},
    };
    for (const auto& slot : slots) {
        if (!sameBits(slot.x, slot.y)) {
            char text[128];
            std::snprintf(text, sizeof text, "slot %s: %.17g / %.17g", slot.name, slot.x, slot.y);
            return text;
        }
    }
    if (!sameSlot(x.WorkT, y.WorkT)) return "slot WorkT";
    if (!sameSlot(x.ResT, y.ResT)) return "slot ResT";
    return {};
}

}  // namespace steamcalc::testing_support
