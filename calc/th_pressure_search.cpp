#include "calc/th_pressure_search.h"

#include "calc/calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "correlations/calc_error.h"
#include "correlations/rounded_math.h"
#include "correlations/saturation.h"

namespace steamcalc {

void copySearch(CalcState& s, const TempFromPIResult& r) {
    s.SatT = r.SatT;
    s.WorkT = r.ResT;
    s.ResT = r.ResT;
    if (r.steam_evaluated) {
        s.ResS = r.steam.s_kcal_kgK;
        s.SteamI = r.steam.h_kcal;
        s.ResV = r.steam.v_m3kg;
    }
}

namespace {

// The march: the first step is 100 kgf/cm2, divided by ten at each overshoot.
// Past 1000 kgf/cm2 (about 98 MPa, far beyond the steam equation's range) or
// after kMaxPressureTrials trials no medium has the parameters.
constexpr double kFirstPressureStep = 100;
constexpr double kSearchPressureLimitKgf = 1000;
constexpr double kTemperatureTolerance = 0.001;  // °C
constexpr double kLowestTemperatureC = 0.01;     // the triple point

// ------------------------------------------------------------ known trials
//
// A trial at pressure P climbs when the temperature search at P returns a
// temperature more than the tolerance below T, and overshoots when it returns
// one more than the tolerance above T; only a trial within the tolerance (or
// below the triple point, or without a value) ends the march. Most trials lie
// far from T, and their outcome follows from the steam equation alone.
//
// H(t, P) is the steam equation's enthalpy (SteamEnthVol: the very value that
// the temperature search compares with h), s(P) the saturation temperature
// (SatTemp: the temperature search's own). At a fixed temperature
//     H = c(θ) + b(τ) ψ + a(τ) ψ²,   ψ = P / 100 held as a 32-bit value, with
//     c = 11.02849 ln θ + 503.43 + 229.2569 θ + 37.93129 θ²,
//     b = 0.758195 − 7.97826 / τ² − (3.078455 τ − 0.21549) / (τ − 0.21)³,
//     a = 0.0644126 − 0.268671 / τ⁸ − 0.00216661 / τ¹⁴,
// θ = (t + 273.15) / 647.3 and τ = (t + 273.15) / 1000. Hence:
//  (1) Above −63.15 °C (τ > 0.21) c, b and a all rise with t (the fraction in
//      b has the derivative −(6.15691 τ + 0.0000056) / (τ − 0.21)⁴), so H
//      rises with t, by more than c'(θ) / 647.3 > 229.2569 / 647.3 = 0.354
//      kcal/(kg K).
//  (2) Up to 916 °C (τ < 1.19) a < 0 and b < 0, so H falls as P rises.
//  (3) s rises with P (the fit's denominator falls with ln P), and it is at
//      least 1 °C from kKnownTrialLowestPressure up.
// At a pressure with s(P) ≥ 1 °C the temperature search returns s(P) when h is
// not above H(s(P), P). Otherwise it returns a temperature t with |H(t, P) − h|
// ≤ 0.001 kcal/kg, found by its secant steps or by bisection between s(P) and
// 5000 °C; it never fails for h up to kKnownTrialEnthalpyMax, as H(5000 °C, P)
// > 4900 kcal/kg. One premise is checked rather than proven: a secant search
// that ends on its own ends above −63.15 °C, where (1) holds. It starts from
// the estimate e2 + e3 / f2 (TempFromPIEstimate), and fails where the pressure
// term e3 / f2 = 14.696 P / (43.7724 − 0.231592 h + 0.00026422 h²) is large:
// the estimate lands far above the temperature, the first correction far below
// 0 °C, and a few searches end beside the pole of the steam equation at
// −63.15 °C (h = 600.743774 kcal/kg at 0.01 kgf/cm2, a term of 1245 °C, ends
// at −73.5 °C; h = 629.931213 at 258.88 kgf/cm2, 1394 °C, at −70 °C). So trials
// count as known only where the term is at most kKnownTrialEstimateTermMax
// (400 °C), or negative (f2 < 0 only between 275.77 and 600.74 kcal/kg, where
// the estimate stays below 7 °C and the search starts within a few degrees of
// s(P)). There th_march_identity
// checks every search of the march that searches every trial, and its sweeps
// over h and P found no search ending below −63.15 °C.
//
// Let t_lo = T − 0.0011 and t_hi = T + 0.0011, far enough from T that the
// rounding of ResT − T cannot bring them within the tolerance.
//  - P climbs when s(P) < t_lo and H(t_lo, P) > h + 0.001. At the saturation
//    temperature the result is s(P), below t_lo. Past it, every temperature
//    from t_lo up has H above h + 0.001, by (1), so the result lies below
//    t_lo; and above 0.01 °C, since H at 0.01 °C is at least 0.35 kcal/kg
//    below H(s(P), P), which is below h.
//  - P overshoots when s(P) > t_hi + 0.003. At the saturation temperature the
//    result is s(P). Past it, h is above H(s(P), P), and a temperature 0.003 °C
//    or more below s(P) has H at least 0.00106 kcal/kg below that, so outside
//    the tolerance: the result lies above s(P) − 0.003 > t_hi.
//  - P overshoots when H(t_hi, P) < h − 0.001. Past the saturation temperature
//    every temperature up to t_hi has H below h − 0.001, so the result lies
//    above t_hi; and at it, H(s(P), P) ≥ h puts s(P) above t_hi.
// By (2) and (3), a pressure proven to climb proves every pressure from
// kKnownTrialLowestPressure up to it, and one proven to overshoot every
// pressure above it, up to where the estimate's term reaches its bound. Margins of 1e-6 kcal/kg and
// 1e-9 °C cover the rounding of H and s, which stays about a hundred times smaller over this
// domain.
//
// So the march searches only the trials between the highest pressure proven to
// climb and the lowest proven to overshoot, around T within a few thousandths
// of a degree, where it ends; and, once it has ended, the trial before the end
// where the slots need it.

constexpr double kBeyondTolerance = 0.0011;  // °C: t_lo and t_hi from T
constexpr double kSearchTolerance = kTempFromPIToleranceKcal;
constexpr double kEnthalpyRounding = 1e-6;    // kcal/kg
constexpr double kSaturationSlack = 0.003;    // °C: 0.001 kcal/kg at 0.354 kcal/(kg K)
constexpr double kSaturationRounding = 1e-9;  // °C

// A pressure whose ψ (the steam equation's P / 100) is about the given one.
float pressureOf(double psi) {
    return static_cast<float>(100 * std::clamp(psi, 0.0, 20.0));
}

// The steam equation's enthalpy at a fixed temperature as c + b ψ + a ψ²,
// fitted through ψ = 0 (nearly), 1 and 3. The fit only guides the choice of the
// pressures that are then proven by evaluating the equation itself.
struct Quadratic {
    double c = 0, b = 0, a = 0;
    double at_100 = 0;  // the enthalpy evaluated at 100 kgf/cm2
    // The ψ ≥ 0 where c + shift + b ψ + a ψ² falls to `level`: 0 when it starts
    // below, nothing when it does not fall or never gets there.
    std::optional<double> fallsTo(double level, double shift) const {
        const double c0 = c + shift - level;
        if (!(c0 > 0)) return 0.0;
        const double disc = b * b - 4 * a * c0;
        if (!(b < 0) || !(disc >= 0)) return std::nullopt;
        const double psi = 2 * c0 / (-b + std::sqrt(disc));
        if (!std::isfinite(psi)) return std::nullopt;
        return psi;
    }
};

class TrialProver {
  public:
    TrialProver(double t_c, double h_kcal, ThSearchCounts& counts)
        : t_lo_(t_c - kBeyondTolerance),
          t_hi_(t_c + kBeyondTolerance),
          climb_h_(h_kcal + kSearchTolerance + kEnthalpyRounding),
          overshoot_h_(h_kcal - kSearchTolerance - kEnthalpyRounding),
          counts_(counts) {}

    KnownTrials prove() {
        KnownTrials known;
        const Quadratic q = fitAt(t_lo_);

        // The highest pressure proven to climb: where H(t_lo) falls to h + 0.001,
        // unless the saturation temperature reaches t_lo first.
        double h_at_climb = 0;
        bool below_saturation = false;
        if (const std::optional<double> psi = q.fallsTo(climb_h_, 0); psi && *psi > 0) {
            float tried = 0;
            for (const double shrink : {2e-7, 1e-5, 1e-3}) {
                const float p = std::min(pressureOf(*psi * (1 - shrink)),
                                         static_cast<float>(kSearchPressureLimitKgf));
                if (p < kKnownTrialLowestPressure || p == tried) break;
                tried = p;
                const double h = enthalpy(t_lo_, p);
                if (h > climb_h_) {
                    known.climb_to = p;
                    h_at_climb = h;
                    break;
                }
            }
        }
        if (known.climb_to > 0) {
            const double s = SatTemp(known.climb_to);
            if (!(s < t_lo_ - kSaturationRounding)) {
                below_saturation = true;
                known.climb_to =
                    std::min(highestBelowSaturation(t_lo_ - kSaturationRounding, known.climb_to, s),
                             known.climb_to);
                if (known.climb_to < kKnownTrialLowestPressure) known.climb_to = 0;
            }
        }

        // The lowest pressure proven to overshoot: where H(t_hi) falls to
        // h - 0.001. H(t_hi) - H(t_lo) is nearly the same at every pressure
        // near the bound; it is taken where the climb bound lies.
        const float p_ref = known.climb_to > 0 ? known.climb_to : 100.0f;
        const double h_lo_ref = known.climb_to == 0 ? q.at_100
                                : !below_saturation ? h_at_climb
                                                    : enthalpy(t_lo_, p_ref);
        const double shift = enthalpy(t_hi_, p_ref) - h_lo_ref;
        if (const std::optional<double> psi = q.fallsTo(overshoot_h_, shift)) {
            float tried = 0;
            for (const double grow : {2e-7, 1e-5, 1e-3}) {
                const float p = std::max(pressureOf(*psi * (1 + grow)), kKnownTrialLowestPressure);
                if (p > kSearchPressureLimitKgf || p == tried) break;
                tried = p;
                if (enthalpy(t_hi_, p) < overshoot_h_) {
                    known.overshoot_from = p;
                    break;
                }
            }
        }
        // Saturated states: the saturation temperature passes t_hi before H
        // falls far enough.
        if (below_saturation || known.overshoot_from > kSearchPressureLimitKgf) {
            const float p = lowestAboveSaturation(t_hi_ + kSaturationSlack + kSaturationRounding);
            if (p >= kKnownTrialLowestPressure)
                known.overshoot_from = std::min(known.overshoot_from, p);
        }
        return known;
    }

  private:
    double enthalpy(double t_c, float p_kgf) {
        ++counts_.steam_evaluations;
        return SteamEnthVol(t_c, p_kgf).h_kcal;
    }

    Quadratic fitAt(double t_c) {
        Quadratic q;
        q.c = enthalpy(t_c, 1e-30f);  // ψ = 1e-32: b ψ is far below the rounding of c
        q.at_100 = enthalpy(t_c, 100.0f);
        const double d1 = q.at_100 - q.c;                     // b + a
        const double d3 = (enthalpy(t_c, 300.0f) - q.c) / 3;  // b + 3 a
        q.a = (d3 - d1) / 2;
        q.b = d1 - q.a;
        return q;
    }

    // Pressure whose saturation temperature is about t (secant steps in ln P
    // from the saturation-pressure fit, which is within a few tenths of a
    // degree of its inverse), and the pressures proven on either side.
    struct SaturationSearch {
        float below = 0;  // highest evaluated pressure with s < t
        float above = std::numeric_limits<float>::infinity();  // lowest with s > t
    };
    SaturationSearch saturationNear(double t, double aim, float p_known, double s_known) {
        SaturationSearch found;
        const auto note = [&](float p, double s) {
            if (s < t) found.below = std::max(found.below, p);
            if (s > t) found.above = std::min(found.above, p);
        };
        double x_prev = std::isfinite(s_known) ? rounded::log(p_known) : 0;
        double s_prev = s_known;
        double x = rounded::log(SatPress(aim));
        for (int i = 0; i < 5; ++i) {
            const float p = static_cast<float>(rounded::exp(x));
            if (!(p > 0) || !std::isfinite(p)) break;
            const double s = SatTemp(p);
            note(p, s);
            if (std::fabs(s - aim) < 2e-6) break;
            if (!std::isfinite(s_prev) || s == s_prev) {
                // The slope of ln P in T along the saturation line, about
                // r / (R T²) = 4900 K / T².
                const double kelvin = s + 273.15;
                x_prev = x;
                s_prev = s;
                x = x + (aim - s) * 4900 / (kelvin * kelvin);
                continue;
            }
            const double x_next = x + (aim - s) * (x - x_prev) / (s - s_prev);
            x_prev = x;
            s_prev = s;
            x = x_next;
        }
        return found;
    }
    float highestBelowSaturation(double t, float p_known, double s_known) {
        return saturationNear(t, t - 5e-6, p_known, s_known).below;
    }
    float lowestAboveSaturation(double t) {
        return saturationNear(t, t + 5e-6, 0, std::numeric_limits<double>::quiet_NaN()).above;
    }

    double t_lo_, t_hi_;
    double climb_h_, overshoot_h_;
    ThSearchCounts& counts_;
};

}  // namespace

bool knownTrialDomain(double t_c, double h_kcal) {
    return t_c >= kKnownTrialTemperatureMin && t_c <= kKnownTrialTemperatureMax &&
           h_kcal <= kKnownTrialEnthalpyMax;
}

bool knownTrialPressure(float h_kcal, float p_kgf) {
    if (!(p_kgf >= kKnownTrialLowestPressure)) return false;
    const TempFromPIEstimateTerms e = TempFromPIEstimate(h_kcal, p_kgf);
    return !(e.f2 > 0) || e.e3 / e.f2 <= kKnownTrialEstimateTermMax;
}

KnownTrials knownTrials(double t_c, double h_kcal, ThSearchCounts& counts) {
    if (!knownTrialDomain(t_c, h_kcal)) return {};
    KnownTrials known;
    try {
        known = TrialProver(t_c, h_kcal, counts).prove();
    } catch (const CalcError&) {
        return {};  // a guess far off the equations' range: nothing is known
    }
    // The pressure term grows with the pressure: the highest trial pressure
    // where it stays within bounds (f2 depends on h alone).
    const float h = static_cast<float>(h_kcal);
    const TempFromPIEstimateTerms e = TempFromPIEstimate(h, 1);
    if (e.f2 > 0) {
        float top = static_cast<float>(
            std::min(kKnownTrialEstimateTermMax * e.f2 / 14.696, kSearchPressureLimitKgf));
        for (int i = 0; i < 4 && top >= kKnownTrialLowestPressure && !knownTrialPressure(h, top);
             ++i) {
            top = std::nextafter(top, 0.0f);
        }
        if (!knownTrialPressure(h, top)) top = 0;
        known.climb_to = std::min(known.climb_to, top);
        known.overshoot_to = top;
    }
    return known;
}

ThSearchEnd searchSuperheatedThPressure(FormValues& form, CalcState& state,
                                        ThSearchCounts& counts) {
    const KnownTrials known = knownTrials(form.T, form.I, counts);

    const auto search = [&](float p) {
        ++counts.temperature_searches;
        const TempFromPIResult found = TempFromPI(form.I, p);
        counts.steam_evaluations += found.evaluations;
        return found;
    };
    // The last trial, and whether its search has reached the slots. A search
    // overwrites every slot that an earlier one wrote, except the steam
    // equation's when it finds no steam (below the triple point, which ends
    // the march); so the slots depend on the last trial alone, or on the last
    // two when the last found no steam or had no value.
    TempFromPIResult r;
    bool any_trial = false;
    float last_p = 0;
    bool last_copied = false;
    const auto settle = [&] {
        if (any_trial && !last_copied) {
            r = search(last_p);
            copySearch(state, r);
            last_copied = true;
        }
    };
    const auto searchTrial = [&](float p) {
        TempFromPIResult found;
        try {
            found = search(p);
        } catch (const CalcError&) {
            settle();
            throw;
        }
        if (!found.steam_evaluated) settle();
        copySearch(state, found);
        r = found;
        any_trial = true;
        last_p = p;
        last_copied = true;
    };
    const auto knownTrial = [&](float p) {
        any_trial = true;
        last_p = p;
        last_copied = false;
    };

    // Decimal search over the pressure: climb by the step while the temperature
    // of the given enthalpy stays below T, step back and divide the step by ten
    // at each overshoot.
    double step = kFirstPressureStep;
    form.P = 0;
    for (int trial = 0;; ++trial) {
        const float next = toFloat32(double{form.P} + step, "pressure");
        if (next == form.P) {
            // The step no longer changes the 32-bit pressure: the pressure is
            // found as closely as it can be held.
            if (!any_trial || last_p != form.P) {
                searchTrial(form.P);
            } else {
                settle();
            }
            break;
        }
        form.P = next;
        if (trial >= kMaxPressureTrials || form.P > kSearchPressureLimitKgf) {
            settle();
            return ThSearchEnd::NoMedium;
        }
        if (known.climbs(form.P)) {
            knownTrial(form.P);
            continue;
        }
        if (known.overshoots(form.P)) {
            knownTrial(form.P);
            form.P = toFloat32(double{form.P} - step, "pressure");
            step = step / 10;
            continue;
        }
        searchTrial(form.P);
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

}  // namespace steamcalc
