// The correlations compiled to WebAssembly, as the page runs them, timed
// under Node: bench/correlations_wasm_before_after.sh builds this program
// once from each commit's correlations and runs them one after another.
// Prints the best of 30 rounds, ns per call, over the superheated states of
// correlations_before_after_bench (SatTemp at their pressures, WaterEnth at a
// third of their temperatures).
#include <chrono>
#include <cstdio>
#include <vector>
#include "correlations/saturation.h"
#include "correlations/steam.h"
using namespace steamcalc;
int main() {
    struct S {
        double t;
        float p;
    };
    std::vector<S> st;
    std::vector<float> hs;
    const float mpa[] = {0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f,
                         1,      2,      5,      10,    15,    20,    25,   30};
    for (float p : mpa) {
        float pk = p * 10.1972f;
        double ts = SatTemp(pk);
        for (double t = 50; t <= 700; t += 25)
            if (t > ts + 1) {
                st.push_back({t, pk});
                hs.push_back((float)SteamEntr(t, pk).h_kcal);
            }
    }
    volatile double sink = 0;
    double best[4] = {1e30, 1e30, 1e30, 1e30};
    for (int round = 0; round < 30; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < 200; ++r)
            for (auto& s : st) sink = sink + SteamEntr(s.t, s.p).s_kcal_kgK;
        auto t1 = std::chrono::steady_clock::now();
        for (int r = 0; r < 40; ++r)
            for (size_t i = 0; i < st.size(); ++i) sink = sink + TempFromPI(hs[i], st[i].p).ResT;
        auto t2 = std::chrono::steady_clock::now();
        for (int r = 0; r < 200; ++r)
            for (auto& s : st) sink = sink + SatTemp(s.p);
        auto t3 = std::chrono::steady_clock::now();
        for (int r = 0; r < 200; ++r)
            for (auto& s : st) sink = sink + WaterEnth((float)(s.t / 3), s.p);
        auto t4 = std::chrono::steady_clock::now();
        auto ns = [&](auto a, auto b, double n) {
            return std::chrono::duration<double, std::nano>(b - a).count() / n;
        };
        double v[4] = {ns(t0, t1, 200.0 * st.size()), ns(t1, t2, 40.0 * st.size()),
                       ns(t2, t3, 200.0 * st.size()), ns(t3, t4, 200.0 * st.size())};
        for (int i = 0; i < 4; ++i)
            if (v[i] < best[i]) best[i] = v[i];
    }
    printf(
        "best of 30 rounds, ns per call: SteamEntr %.1f  TempFromPI %.1f  SatTemp %.1f  WaterEnth "
        "%.1f\n",
        best[0], best[1], best[2], best[3]);
}
