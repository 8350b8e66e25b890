// The water temperature search decides most trials of its bisection from the
// water equation's estimate: it must take the very steps of the bisection
// that evaluates every trial, and so end on the same temperature with the same
// enthalpy, or fail where that one fails.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

#include "calc/water_temperature_search.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace steamcalc {
namespace {

constexpr double kTolerance = 0.001;  // kcal/kg, the calculate command's
constexpr double kLowest = 0.01;      // °C, the triple point

// The bisection with every trial evaluated, as the calculate command defines it.
std::optional<WaterTemperatureFound> everyTrial(const WaterEnthAtPressure& waterEnth, double h,
                                                double lo, double hi, int* evaluations) {
    const double h_lo = waterEnth(lo);
    const double h_hi = waterEnth(hi);
    *evaluations += 2;
    if (std::fabs(h_lo - h) <= kTolerance) return WaterTemperatureFound{lo, h_lo};
    if (std::fabs(h - h_hi) <= kTolerance) return WaterTemperatureFound{hi, h_hi};
    if (h < h_lo || h > h_hi) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        const double t = lo + (hi - lo) / 2;
        if (t <= lo || t >= hi) break;
        const double ht = waterEnth(t);
        ++*evaluations;
        if (std::fabs(ht - h) <= kTolerance) return WaterTemperatureFound{t, ht};
        (ht < h ? lo : hi) = t;
    }
    return std::nullopt;
}

// The upper end of the search at P: the saturation temperature, 800 °C
// above the critical pressure.
double upperEnd(float p_kgf) {
    return p_kgf > 225.65384f ? 800.0 : SatTemp(p_kgf);
}

struct Totals {
    int requests = 0;
    int found = 0;
    int everyTrialEvaluations = 0;
    WaterSearchCounts counts;
};

void expectSameEnd(float p, double h, Totals& totals) {
    const WaterEnthAtPressure waterEnth(p);
    const double hi = upperEnd(p);
    const std::optional<WaterTemperatureFound> expected =
        everyTrial(waterEnth, h, kLowest, hi, &totals.everyTrialEvaluations);
    const std::optional<WaterTemperatureFound> actual =
        findWaterTemperature(waterEnth, h, kLowest, hi, kTolerance, &totals.counts);
    ++totals.requests;
    ASSERT_EQ(actual.has_value(), expected.has_value())
        << "p " << p << " kgf/cm2, h " << std::hexfloat << h;
    if (!expected) return;
    ++totals.found;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(actual->t_c),
              std::bit_cast<std::uint64_t>(expected->t_c))
        << "p " << p << ", h " << std::hexfloat << h;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(actual->h_kcal),
              std::bit_cast<std::uint64_t>(expected->h_kcal))
        << "p " << p << ", h " << std::hexfloat << h;
}

TEST(WaterTemperatureSearch, EndsAsTheBisectionOfEveryTrial) {
    std::mt19937_64 rng(14122026);
    std::uniform_real_distribution<double> logPressure(std::log(0.0062), std::log(1500.0));
    std::uniform_real_distribution<double> unit(0, 1);
    Totals totals;
    for (int i = 0; i < 40000; ++i) {
        const auto p = static_cast<float>(std::exp(logPressure(rng)));
        const WaterEnthAtPressure waterEnth(p);
        const double h_lo = waterEnth(kLowest);
        const double h_hi = waterEnth(upperEnd(p));
        // Enthalpies across the range and a little beyond it (refused),
        // handed as the 32-bit values the form holds.
        const double span = h_hi - h_lo;
        const double h = static_cast<float>(h_lo - 0.02 * span + 1.04 * span * unit(rng));
        expectSameEnd(p, h, totals);
        if (HasFatalFailure()) return;

        // An enthalpy the tolerance away from a trial's, give or take a few
        // units of the last place: the decisions the estimate must leave to
        // the exact value. The trial is one the bisection of h makes.
        double lo = kLowest, hi = upperEnd(p);
        const int steps = static_cast<int>(unit(rng) * 20);
        for (int k = 0; k < steps; ++k)
            (waterEnth(lo + (hi - lo) / 2) < h ? lo : hi) = lo + (hi - lo) / 2;
        const double trial = waterEnth(lo + (hi - lo) / 2);
        const double side = unit(rng) < 0.5 ? -1.0 : 1.0;
        double edge = trial + side * kTolerance;
        for (int ulps = static_cast<int>(unit(rng) * 7) - 3; ulps != 0; ulps += ulps > 0 ? -1 : 1) {
            edge = std::nextafter(edge, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
        }
        expectSameEnd(p, edge, totals);
        if (HasFatalFailure()) return;
    }
    // The ends themselves and the tolerance around them.
    for (const float p : {0.0062f, 1.0332f, 101.972f, 225.65384f, 225.66f, 1000.0f}) {
        const WaterEnthAtPressure waterEnth(p);
        for (const double end : {waterEnth(kLowest), waterEnth(upperEnd(p))}) {
            for (const double d : {-kTolerance, 0.0, kTolerance}) {
                for (const double h : {std::nextafter(end + d, -HUGE_VAL), end + d,
                                       std::nextafter(end + d, HUGE_VAL)}) {
                    expectSameEnd(p, h, totals);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
    // Most requests are found (the rest lie beyond the range), and most
    // trials are decided without the exact value.
    EXPECT_GT(totals.found, totals.requests / 2);
    EXPECT_GT(totals.counts.estimates, 2 * totals.counts.evaluations);
    EXPECT_LT(totals.counts.evaluations, totals.everyTrialEvaluations / 4);
    std::printf(
        "%d requests, %d found: exact evaluations %d (every trial: %d), %d by the estimate\n",
        totals.requests, totals.found, totals.counts.evaluations, totals.everyTrialEvaluations,
        totals.counts.estimates);
}

}  // namespace
}  // namespace steamcalc
