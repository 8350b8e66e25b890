// The correlations now and as they were before the exactly rounded exp, log
// and pow (built from that commit's sources in the namespace steamcalc_before,
// which called the C library's functions), timed over the same states in one
// process. The current ones run twice: with exact products from fused
// multiply-add where the processor has it (what the program uses) and from
// Dekker's split (what the web page and older processors use).
//
// Run by bench/correlations_before_after.sh, which interleaves the
// repetitions and prints the medians and their ratios.
#include <benchmark/benchmark.h>

#include <vector>

// The previous correlations' declarations, in their own namespace.
#define steamcalc steamcalc_before
#include "before/correlations/saturation.h"
#include "before/correlations/steam.h"
#undef steamcalc

#include "correlations/rounded_math.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace {

constexpr float kMpaToKgf = 10.1972f;  // the window's 32-bit factor

struct SteamState {
    double t_c;
    float p_kgf;
};
struct EnthalpyState {
    float h_kcal;
    float p_kgf;
};
struct WaterState {
    float t_c;
    float p_kgf;
};

// Superheated states from 0.001 to 30 MPa and from 50 to 700 °C, at least a
// degree above saturation; the same states by pressure and enthalpy; water
// below saturation from 1 to 350 °C; saturation pressures from the triple
// point to the critical point.
struct States {
    std::vector<SteamState> steam;
    std::vector<EnthalpyState> enthalpy;
    std::vector<WaterState> water;
    std::vector<double> pressures;

    States() {
        const float mpa[] = {0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f,  0.2f, 0.5f,
                             1.0f,   2.0f,   5.0f,   10.0f, 15.0f, 20.0f, 25.0f, 30.0f};
        for (const float p : mpa) {
            const float p_kgf = p * kMpaToKgf;
            const double t_sat = steamcalc::SatTemp(p_kgf);
            for (double t = 50; t <= 700; t += 25) {
                if (t > t_sat + 1) {
                    steam.push_back({t, p_kgf});
                    enthalpy.push_back(
                        {static_cast<float>(steamcalc::SteamEntr(t, p_kgf).h_kcal), p_kgf});
                }
            }
            for (float t = 1; t <= 350; t += 10) {
                if (t < t_sat - 1) water.push_back({t, p_kgf});
            }
        }
        for (double p = 0.0063; p < 225; p *= 1.05) pressures.push_back(p);
    }
};

const States& states() {
    static const States s;
    return s;
}

// Runs body over every state per iteration; the time per state is the
// iteration's time over items_per_second's count.
template <typename Body>
void overStates(benchmark::State& state, std::size_t count, bool fused, Body body) {
    const bool initial = steamcalc::rounded::fusedProducts();
    if (steamcalc::rounded::setFusedProducts(fused) != fused) {
        state.SkipWithError("this processor has no fused multiply-add");
        return;
    }
    for (auto _ : state) body();
    steamcalc::rounded::setFusedProducts(initial);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

template <typename Fn>
void steamEntr(benchmark::State& state, Fn fn, bool fused) {
    const auto& s = states().steam;
    overStates(state, s.size(), fused, [&] {
        for (const SteamState& st : s) benchmark::DoNotOptimize(fn(st.t_c, st.p_kgf));
    });
}

template <typename Fn>
void tempFromPI(benchmark::State& state, Fn fn, bool fused) {
    const auto& s = states().enthalpy;
    overStates(state, s.size(), fused, [&] {
        for (const EnthalpyState& st : s) benchmark::DoNotOptimize(fn(st.h_kcal, st.p_kgf));
    });
}

template <typename Fn>
void satTemp(benchmark::State& state, Fn fn, bool fused) {
    const auto& s = states().pressures;
    overStates(state, s.size(), fused, [&] {
        for (const double p : s) benchmark::DoNotOptimize(fn(p));
    });
}

template <typename Fn>
void waterEnth(benchmark::State& state, Fn fn, bool fused) {
    const auto& s = states().water;
    overStates(state, s.size(), fused, [&] {
        for (const WaterState& st : s) benchmark::DoNotOptimize(fn(st.t_c, st.p_kgf));
    });
}

// The previous build had no choice of products: "fused" is only what the
// current functions use.
void BM_SteamEntr_before(benchmark::State& state) {
    steamEntr(
        state, [](double t, float p) { return steamcalc_before::SteamEntr(t, p); },
        steamcalc::rounded::fusedProducts());
}
void BM_SteamEntr_now(benchmark::State& state) {
    steamEntr(
        state, [](double t, float p) { return steamcalc::SteamEntr(t, p); }, true);
}
void BM_SteamEntr_now_dekker(benchmark::State& state) {
    steamEntr(
        state, [](double t, float p) { return steamcalc::SteamEntr(t, p); }, false);
}

void BM_TempFromPI_before(benchmark::State& state) {
    tempFromPI(
        state, [](float h, float p) { return steamcalc_before::TempFromPI(h, p); },
        steamcalc::rounded::fusedProducts());
}
void BM_TempFromPI_now(benchmark::State& state) {
    tempFromPI(
        state, [](float h, float p) { return steamcalc::TempFromPI(h, p); }, true);
}
void BM_TempFromPI_now_dekker(benchmark::State& state) {
    tempFromPI(
        state, [](float h, float p) { return steamcalc::TempFromPI(h, p); }, false);
}

void BM_SatTemp_before(benchmark::State& state) {
    satTemp(
        state, [](double p) { return steamcalc_before::SatTemp(p); },
        steamcalc::rounded::fusedProducts());
}
void BM_SatTemp_now(benchmark::State& state) {
    satTemp(
        state, [](double p) { return steamcalc::SatTemp(p); }, true);
}
void BM_SatTemp_now_dekker(benchmark::State& state) {
    satTemp(
        state, [](double p) { return steamcalc::SatTemp(p); }, false);
}

void BM_WaterEnth_before(benchmark::State& state) {
    waterEnth(
        state, [](float t, float p) { return steamcalc_before::WaterEnth(t, p); },
        steamcalc::rounded::fusedProducts());
}
void BM_WaterEnth_now(benchmark::State& state) {
    waterEnth(
        state, [](float t, float p) { return steamcalc::WaterEnth(t, p); }, true);
}
void BM_WaterEnth_now_dekker(benchmark::State& state) {
    waterEnth(
        state, [](float t, float p) { return steamcalc::WaterEnth(t, p); }, false);
}

}  // namespace

BENCHMARK(BM_SteamEntr_before);
BENCHMARK(BM_SteamEntr_now);
BENCHMARK(BM_SteamEntr_now_dekker);
BENCHMARK(BM_TempFromPI_before);
BENCHMARK(BM_TempFromPI_now);
BENCHMARK(BM_TempFromPI_now_dekker);
BENCHMARK(BM_SatTemp_before);
BENCHMARK(BM_SatTemp_now);
BENCHMARK(BM_SatTemp_now_dekker);
BENCHMARK(BM_WaterEnth_before);
BENCHMARK(BM_WaterEnth_now);
BENCHMARK(BM_WaterEnth_now_dekker);

BENCHMARK_MAIN();
