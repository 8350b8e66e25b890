// The calculator's superheated T,h march, which skips the trials whose outcome
// is known, against the march that evaluates every trial: the same end, the
// same exception, the same form values and the same slots, bit for bit, on
// random requests drawn the way users type them.
//
//   th_march_identity [--requests N] [--seed S] [--threads K] [--first I]
//   th_march_identity --sweep H_LO,H_HI,STRIDE,P_LO,P_HI,COUNT [--threads K]
//
// Request i depends only on the seed and i, so any thread count gives the same
// requests. Also searches the trials right at the bounds of the known trials,
// where their proofs are tightest. Prints what it compared and the cost of both
// marches; exits with 1 when any request differs, a bound is not as proven, or
// the premise of the known trials is broken. --sweep checks that premise alone
// over a grid of enthalpies and pressures.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "calc/calc_state.h"
#include "calc/numtext.h"
#include "calc/th_pressure_search.h"
#include "correlations/calc_error.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"
#include "tests/support/literal_th_march.h"

namespace steamcalc {
namespace {

using testing_support::literalSuperheatedThMarch;
using testing_support::marchDifference;
using testing_support::MarchRun;
using testing_support::runMarch;

constexpr double kKgf = kKgfPerMpa;
constexpr double kKj = kKjPerKcal;

// splitmix64, seeded per request.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t bits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(bits() >> 11) * 0x1.0p-53;
    }
    int below(int n) { return static_cast<int>(bits() % static_cast<std::uint64_t>(n)); }
    double logUniform(double lo, double hi) {
        return std::exp(uniform(std::log(lo), std::log(hi)));
    }
    double signedPower(double lo_exp, double hi_exp) {
        const double v = std::pow(10.0, uniform(lo_exp, hi_exp));
        return below(2) ? v : -v;
    }

  private:
    std::uint64_t state_;
};

// A value as a user types it, read as the input field reads it.
float typed(double v, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    const ParsedFloat32 p = parseFloat32(text, NumberLocale{'.'});
    return p.status == ParseStatus::Ok ? p.value : 0.0f;
}
float typedSignificant(double v, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    const ParsedFloat32 p = parseFloat32(text, NumberLocale{'.'});
    return p.status == ParseStatus::Ok ? p.value : 0.0f;
}
float finiteFloatBits(Rng& rng) {
    for (;;) {
        const auto b = static_cast<std::uint32_t>(rng.bits());
        float f;
        std::memcpy(&f, &b, sizeof f);
        if (std::isfinite(f)) return f;
    }
}

struct Request {
    float t_c;   // as typed
    float h_kj;  // as typed, kJ/kg
    int family;
};

constexpr const char* kFamilies[] = {
    "states of superheated steam (P,T drawn, h as shown)",
    "T and h typed anywhere in the fields' ranges",
    "h near saturated vapour, T near saturation, 0.0006 to 30 MPa",
    "hot steam with high enthalpies (600-800 °C, 3500-4200 kJ/kg)",
    "outside the region (-100-1200 °C, -1000-8000 kJ/kg)",
    "uniform 32-bit floats (T and h bit patterns)",
    "edges of the known-trial domain (0-1.5 °C, 895-905 °C, 4150-4250 kJ/kg)",
    "round numbers (T in tens, h in fifties)",
    "h within the tolerance of the steam equation's h'', T just below saturation",
    "h next to 2515.19 kJ/kg, where the temperature search's estimate divides by zero",
};
constexpr int kFamilyCount = sizeof kFamilies / sizeof kFamilies[0];

Request draw(std::uint64_t seed, std::uint64_t index) {
    Rng rng(seed * 0xD1B54A32D192ED03ull + index);
    const int pick = rng.below(100);
    const int family = pick < 30   ? 0
                       : pick < 47 ? 1
                       : pick < 50 ? 9
                       : pick < 65 ? 2
                       : pick < 70 ? 3
                       : pick < 80 ? 4
                       : pick < 85 ? 5
                       : pick < 90 ? 6
                       : pick < 95 ? 7
                                   : 8;
    // A pressure as typed (MPa, four digits) and in kgf/cm2 as the calculation holds it.
    const auto pressure = [&](float& p_kgf) {
        const float p_mpa = typedSignificant(rng.logUniform(0.0006, 30), 4);
        p_kgf = static_cast<float>(double{p_mpa} * kKgf);
    };
    switch (family) {
        case 0:
            for (;;) {
                float p_kgf = 0;
                pressure(p_kgf);
                const double s = SatTemp(p_kgf);
                if (s > 799) continue;
                const float t = typed(rng.uniform(std::max(s, 0.01), 800), 2);
                if (double{t} < s) continue;
                const double h = SteamEnthVol(t, p_kgf).h_kcal * kKj;
                return {t, typed(h, 3), family};
            }
        case 1:
            return {typed(rng.uniform(0.01, 800), rng.below(4)),
                    typed(rng.uniform(1500, 4000), rng.below(4)), family};
        case 2: {
            float p_kgf = 0;
            pressure(p_kgf);
            const double s = SatTemp(p_kgf);
            // h'' of the steam equation (what the temperature search compares
            // with) or of the saturation fit.
            const double hv = (rng.below(2) ? SteamEnthVol(s, p_kgf).h_kcal : SatVapEnth(s)) * kKj;
            const double h = hv + rng.signedPower(-3, 1.5);
            const double t = rng.below(2) ? s + rng.signedPower(-4, 1) : s + rng.uniform(-1, 3);
            return {typed(t, 2 + rng.below(3)), typed(h, 1 + rng.below(3)), family};
        }
        case 3:
            return {typed(rng.uniform(600, 800), 2), typed(rng.uniform(3500, 4200), 2), family};
        case 4: {
            const double t = rng.below(4) ? rng.uniform(-100, 1200) : rng.uniform(0, 7);
            return {typed(t, 2), typed(rng.uniform(-1000, 8000), 1), family};
        }
        case 5:
            return {finiteFloatBits(rng), finiteFloatBits(rng), family};
        case 6: {
            const double t = rng.below(2) ? rng.uniform(0, 1.5) : rng.uniform(895, 905);
            const double h = rng.below(2) ? rng.uniform(4150, 4250) : rng.uniform(2400, 2700);
            return {typed(t, 3), typed(h, 2), family};
        }
        case 7:
            return {static_cast<float>(10 * (1 + rng.below(80))),
                    static_cast<float>(50 * (30 + rng.below(52))), family};
        case 9:
            return {typed(rng.uniform(1, 30), 2), typed(rng.uniform(2514.9, 2515.7), 3), family};
        default: {
            // Where the temperature search at the saturation pressure of about
            // T may end a little below the saturation temperature.
            float p_kgf = 0;
            pressure(p_kgf);
            const double s = SatTemp(p_kgf);
            const double h = (SteamEnthVol(s, p_kgf).h_kcal + rng.uniform(0, 0.0012)) * kKj;
            return {typed(s - rng.uniform(0.0011, 0.005), 4), typed(h, 3), family};
        }
    }
}

// ---------------------------------------------------------------- the run

// What the skipped trials rest on: a temperature search at a trial pressure
// of the known-trial domain, for an enthalpy of it, that goes past the
// saturation temperature ends above -63.15 °C.
constexpr double kPremiseLowestC = -63.15;

bool premiseApplies(float h_kcal, float p_kgf) {
    return double{h_kcal} <= kKnownTrialEnthalpyMax && knownTrialPressure(h_kcal, p_kgf);
}

struct Tally {
    std::uint64_t requests = 0, different = 0;
    std::uint64_t by_family[kFamilyCount] = {}, different_by_family[kFamilyCount] = {};
    std::uint64_t ends[4] = {};  // found, saturated, no medium, failed
    std::uint64_t searches[2] = {}, evaluations[2] = {};
    int max_searches[2] = {}, max_evaluations[2] = {};
    // The same for the requests inside the domain of known trials.
    std::uint64_t inside = 0, searches_inside[2] = {};
    int max_searches_inside[2] = {};
    std::uint64_t premise_searches = 0, premise_broken = 0;
    std::uint64_t outside_broken = 0;  // searches ending there where the march does not rely on it
    std::uint64_t bounds_searched = 0, bounds_wrong = 0;
    double lowest_above_saturation = std::numeric_limits<double>::infinity();
    float lowest_h = 0, lowest_p = 0;  // where it was found
    std::vector<std::string> reports;

    void add(const Tally& o) {
        requests += o.requests;
        different += o.different;
        for (int i = 0; i < kFamilyCount; ++i) {
            by_family[i] += o.by_family[i];
            different_by_family[i] += o.different_by_family[i];
        }
        for (int i = 0; i < 4; ++i) ends[i] += o.ends[i];
        for (int i = 0; i < 2; ++i) {
            searches[i] += o.searches[i];
            evaluations[i] += o.evaluations[i];
            max_searches[i] = std::max(max_searches[i], o.max_searches[i]);
            max_evaluations[i] = std::max(max_evaluations[i], o.max_evaluations[i]);
            searches_inside[i] += o.searches_inside[i];
            max_searches_inside[i] = std::max(max_searches_inside[i], o.max_searches_inside[i]);
        }
        inside += o.inside;
        premise_searches += o.premise_searches;
        premise_broken += o.premise_broken;
        outside_broken += o.outside_broken;
        bounds_searched += o.bounds_searched;
        bounds_wrong += o.bounds_wrong;
        if (o.lowest_above_saturation < lowest_above_saturation) {
            lowest_above_saturation = o.lowest_above_saturation;
            lowest_h = o.lowest_h;
            lowest_p = o.lowest_p;
        }
        for (const std::string& r : o.reports) {
            if (reports.size() < 20) reports.push_back(r);
        }
    }
};

// How the march takes a trial's search at pressure p: 'U' climbs, 'O'
// overshoots, 'S' ends the march.
char trialOutcome(float t_c, float h_kcal, float p) {
    TempFromPIResult r;
    try {
        r = TempFromPI(h_kcal, p);
    } catch (const CalcError&) {
        return 'S';
    }
    if (r.ResT < 0.01) return 'S';
    const double miss = std::fabs(r.ResT - double{t_c});
    if (!(miss > 0.001)) return 'S';
    return r.ResT > double{t_c} ? 'O' : 'U';
}

// The known-trial bounds are where the proofs are tightest: a trial right at
// either bound must come out as proven, whether or not a march reaches it.
void checkBounds(const Request& q, float h_kcal, Tally& tally) {
    ThSearchCounts counts;
    const KnownTrials known = knownTrials(q.t_c, h_kcal, counts);
    const struct {
        bool known;
        float p;
        char outcome;
    } bounds[] = {{known.climbs(known.climb_to), known.climb_to, 'U'},
                  {known.overshoots(known.overshoot_from) && known.overshoot_from <= 1000,
                   known.overshoot_from, 'O'}};
    for (const auto& b : bounds) {
        if (!b.known) continue;
        ++tally.bounds_searched;
        const char found = trialOutcome(q.t_c, h_kcal, b.p);
        if (found != b.outcome) {
            ++tally.bounds_wrong;
            char text[200];
            std::snprintf(text, sizeof text,
                          "bound: T %a °C, h %a kcal/kg at %a kgf/cm2: %c, not %c", q.t_c, h_kcal,
                          b.p, found, b.outcome);
            if (tally.reports.size() < 20) tally.reports.push_back(text);
        }
    }
}

void check(std::uint64_t seed, std::uint64_t index, Tally& tally) {
    const Request q = draw(seed, index);
    double h_kcal = 0;
    const testing_support::SearchObserver observe = [&](float p, const TempFromPIResult& r) {
        if (!r.steam_evaluated || r.saturated) return;
        if (!premiseApplies(static_cast<float>(h_kcal), p)) {
            tally.outside_broken += !(r.ResT > kPremiseLowestC);
            return;
        }
        ++tally.premise_searches;
        if (r.ResT - r.SatT < tally.lowest_above_saturation) {
            tally.lowest_above_saturation = r.ResT - r.SatT;
            tally.lowest_h = static_cast<float>(h_kcal);
            tally.lowest_p = p;
        }
        if (!(r.ResT > kPremiseLowestC)) {
            ++tally.premise_broken;
            char text[160];
            std::snprintf(text, sizeof text,
                          "premise: h %.9g kcal/kg at %.9g kgf/cm2 ended at %.17g", h_kcal, p,
                          r.ResT);
            if (tally.reports.size() < 20) tally.reports.push_back(text);
        }
    };
    // The calculate command's conversion of the enthalpy to kcal/kg.
    const float h = toFloat32(double{q.h_kj} / kKj, "enthalpy");
    h_kcal = h;
    const MarchRun every =
        runMarch([&](FormValues& f, CalcState& s,
                     ThSearchCounts& c) { return literalSuperheatedThMarch(f, s, c, observe); },
                 q.t_c, h);
    const MarchRun skipping = runMarch(searchSuperheatedThPressure, q.t_c, h);

    ++tally.requests;
    ++tally.by_family[q.family];
    ++tally.ends[every.thrown ? 3 : static_cast<int>(every.end)];
    const MarchRun* both[2] = {&every, &skipping};
    const bool in_domain = knownTrialDomain(q.t_c, h);
    tally.inside += in_domain;
    if (in_domain) checkBounds(q, h, tally);
    for (int i = 0; i < 2; ++i) {
        if (in_domain) {
            tally.searches_inside[i] += both[i]->counts.temperature_searches;
            tally.max_searches_inside[i] =
                std::max(tally.max_searches_inside[i], both[i]->counts.temperature_searches);
        }
        tally.searches[i] += both[i]->counts.temperature_searches;
        tally.evaluations[i] += both[i]->counts.steam_evaluations;
        tally.max_searches[i] =
            std::max(tally.max_searches[i], both[i]->counts.temperature_searches);
        tally.max_evaluations[i] =
            std::max(tally.max_evaluations[i], both[i]->counts.steam_evaluations);
    }
    const std::string why = marchDifference(every, skipping);
    if (!why.empty()) {
        ++tally.different;
        ++tally.different_by_family[q.family];
        char text[400];
        std::snprintf(text, sizeof text, "request %" PRIu64 ": T %.9g °C, h %.9g kJ/kg: %s", index,
                      q.t_c, q.h_kj, why.c_str());
        if (tally.reports.size() < 20) tally.reports.push_back(text);
    }
}

// ---------------------------------------------------------------- premise sweep

// Every `stride`-th float h from h_lo to h_hi (kcal/kg) at `count` pressures
// spaced evenly in ln P from p_lo to p_hi (kgf/cm2), where the march relies on
// the premise: a temperature search that goes past the saturation temperature
// must end above -63.15 °C, and every search must have a value.
struct Sweep {
    float h_lo = 0, h_hi = 0;
    int stride = 1;
    float p_lo = 0, p_hi = 0;
    int count = 0;
};

int sweepPremise(const Sweep& sw, unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int> next{0};
    std::atomic<std::uint64_t> searched{0}, broken{0};
    std::vector<double> lowest(threads, std::numeric_limits<double>::infinity());
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (int i; (i = next.fetch_add(1)) < sw.count;) {
                const double f = sw.count > 1 ? static_cast<double>(i) / (sw.count - 1) : 0;
                const float p = static_cast<float>(
                    std::exp(std::log(sw.p_lo) + (std::log(sw.p_hi) - std::log(sw.p_lo)) * f));
                std::uint64_t n = 0;
                for (float h = sw.h_lo; h <= sw.h_hi;) {
                    if (premiseApplies(h, p)) {
                        TempFromPIResult r;
                        try {
                            r = TempFromPI(h, p);
                        } catch (const CalcError&) {
                            ++broken;
                            std::printf("no value: h %a kcal/kg at %a kgf/cm2\n", h, p);
                        }
                        if (r.steam_evaluated && !r.saturated) {
                            ++n;
                            lowest[w] = std::min(lowest[w], r.ResT - r.SatT);
                            if (!(r.ResT > kPremiseLowestC)) {
                                ++broken;
                                std::printf("premise: h %a kcal/kg at %a kgf/cm2 ended at %.17g\n",
                                            h, p, r.ResT);
                            }
                        }
                    }
                    for (int k = 0; k < sw.stride; ++k) h = std::nextafter(h, 2 * sw.h_hi + 1);
                }
                searched += n;
            }
        });
    }
    for (std::thread& t : workers) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "premise sweep: h %.9g to %.9g kcal/kg every %d floats, %d pressures %.9g to "
        "%.9g kgf/cm2: %" PRIu64 " searches past saturation, %" PRIu64
        " broken; lowest ResT - SatT %.6g °C; %.1f s\n",
        sw.h_lo, sw.h_hi, sw.stride, sw.count, sw.p_lo, sw.p_hi, searched.load(), broken.load(),
        *std::min_element(lowest.begin(), lowest.end()), seconds);
    return broken == 0 ? 0 : 1;
}

std::uint64_t argument(int argc, char** argv, const char* name, std::uint64_t fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::strtoull(argv[i + 1], nullptr, 10);
    }
    return fallback;
}

}  // namespace
}  // namespace steamcalc

int main(int argc, char** argv) {
    using namespace steamcalc;
    Sweep sweep;
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        const bool known =
            a == "--requests" || a == "--seed" || a == "--threads" || a == "--first" ||
            (a == "--sweep" && i + 1 < argc &&
             std::sscanf(argv[i + 1], "%f,%f,%d,%f,%f,%d", &sweep.h_lo, &sweep.h_hi, &sweep.stride,
                         &sweep.p_lo, &sweep.p_hi, &sweep.count) == 6 &&
             sweep.stride > 0 && sweep.p_lo > 0 && sweep.p_hi >= sweep.p_lo);
        if (!known || i + 1 >= argc) {
            std::fprintf(stderr,
                         "usage: th_march_identity [--requests N] [--seed S] [--threads K] "
                         "[--first I]\n"
                         "       th_march_identity --sweep H_LO,H_HI,STRIDE,P_LO,P_HI,COUNT "
                         "[--threads K]\n");
            return 2;
        }
    }
    const std::uint64_t requests = argument(argc, argv, "--requests", 100000);
    const std::uint64_t seed = argument(argc, argv, "--seed", 1);
    const std::uint64_t first = argument(argc, argv, "--first", 0);
    const unsigned threads =
        static_cast<unsigned>(std::max<std::uint64_t>(1, argument(argc, argv, "--threads", 1)));
    if (sweep.count > 0) return sweepPremise(sweep, threads);

    const auto start = std::chrono::steady_clock::now();
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    std::atomic<std::uint64_t> next{0};
    constexpr std::uint64_t kBlock = 1000;
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (;;) {
                const std::uint64_t from = next.fetch_add(kBlock);
                if (from >= requests) break;
                const std::uint64_t to = std::min(requests, from + kBlock);
                for (std::uint64_t i = from; i < to; ++i) check(seed, first + i, tallies[w]);
            }
        });
    }
    for (std::thread& t : workers) t.join();
    Tally all;
    for (const Tally& t : tallies) all.add(t);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double n = static_cast<double>(std::max<std::uint64_t>(all.requests, 1));
    std::printf("requests %" PRIu64 " (seed %" PRIu64 ", from %" PRIu64 "), %u thread%s, %.1f s\n",
                all.requests, seed, first, threads, threads == 1 ? "" : "s", seconds);
    std::printf("identical %" PRIu64 ", different %" PRIu64 "\n", all.requests - all.different,
                all.different);
    for (int i = 0; i < kFamilyCount; ++i) {
        std::printf("  %-72s %9" PRIu64 " requests, %" PRIu64 " different\n", kFamilies[i],
                    all.by_family[i], all.different_by_family[i]);
    }
    std::printf("ends: found %" PRIu64 ", saturated vapour %" PRIu64 ", no medium %" PRIu64
                ", no value %" PRIu64 "\n",
                all.ends[0], all.ends[1], all.ends[2], all.ends[3]);
    std::printf(
        "temperature searches a request: every trial %.3f (max %d), known trials skipped "
        "%.3f (max %d)\n",
        static_cast<double>(all.searches[0]) / n, all.max_searches[0],
        static_cast<double>(all.searches[1]) / n, all.max_searches[1]);
    const double m = static_cast<double>(std::max<std::uint64_t>(all.inside, 1));
    std::printf("  of them inside the domain of known trials (%" PRIu64
                " requests): every trial %.3f (max %d), known trials skipped %.3f (max %d)\n",
                all.inside, static_cast<double>(all.searches_inside[0]) / m,
                all.max_searches_inside[0], static_cast<double>(all.searches_inside[1]) / m,
                all.max_searches_inside[1]);
    std::printf(
        "steam-equation evaluations a request: every trial %.2f (max %d), known trials "
        "skipped %.2f (max %d)\n",
        static_cast<double>(all.evaluations[0]) / n, all.max_evaluations[0],
        static_cast<double>(all.evaluations[1]) / n, all.max_evaluations[1]);
    std::printf(
        "premise: %" PRIu64
        " searches past saturation at trial pressures and enthalpies of the known-trial "
        "domain, %" PRIu64
        " ended at or below -63.15 °C; lowest ResT - SatT %.6g °C (h %a kcal/kg at %a kgf/cm2)\n",
        all.premise_searches, all.premise_broken, all.lowest_above_saturation, all.lowest_h,
        all.lowest_p);
    std::printf("outside the domain of known trials %" PRIu64
                " searches ended at or below -63.15 °C (not relied on)\n",
                all.outside_broken);
    std::printf("bounds of the known trials: %" PRIu64 " searched right at a bound, %" PRIu64
                " not as proven\n",
                all.bounds_searched, all.bounds_wrong);
    for (const std::string& r : all.reports) std::printf("%s\n", r.c_str());
    return all.different == 0 && all.premise_broken == 0 && all.bounds_wrong == 0 ? 0 : 1;
}
