// Reference values of the property correlations, at the digits that the
// published tables of these fits give.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "correlations/calc_error.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace steamcalc {
namespace {

// |actual - expected| within half a unit of the last digit given.
void expectDigits(double actual, double expected, double last_digit) {
    EXPECT_NEAR(actual, expected, last_digit / 2) << "expected " << expected;
}

float kgf(double mpa) {
    return static_cast<float>(static_cast<float>(mpa) * 10.1972f);
}
float kcal(double kj) {
    return static_cast<float>(static_cast<float>(kj) / 4.1868f);
}

// The four saturated-state fits at one temperature share its powers: in any
// order of asking, each gives the bits of its fit evaluated alone.
TEST(SaturatedFits, SharingPowersGivesEachFitsOwnBits) {
    using Member = double (SaturationFits::*)();
    struct Fit {
        Member shared;
        double (*alone)(double);
    } const fits[] = {{&SaturationFits::liqEnth, &SatLiqEnth},
                      {&SaturationFits::vapEnth, &SatVapEnth},
                      {&SaturationFits::liqEntr, &SatLiqEntr},
                      {&SaturationFits::vapEntr, &SatVapEntr}};
    const int orders[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
    for (const double t : {0.01, 4.4336662790301, 99.632, 179.88848, 310.991, 374.14, 1e-300}) {
        for (const auto& order : orders) {
            SaturationFits shared(t);
            for (const int k : order) {
                SCOPED_TRACE(testing::Message() << "t " << t << ", fit " << k);
                EXPECT_EQ(std::bit_cast<std::uint64_t>((shared.*fits[k].shared)()),
                          std::bit_cast<std::uint64_t>(fits[k].alone(t)));
            }
        }
    }
    // A temperature without a value is refused by whichever fit is asked first.
    SaturationFits below(-300);
    EXPECT_THROW(below.vapEntr(), CalcError);
    EXPECT_THROW(below.liqEnth(), CalcError);
}

TEST(SaturationLine, ReferencePoints) {
    struct Case {
        const char* what;
        double actual, expected, digit;
    } cases[] = {
        {"SatPress(100 °C)", SatPress(100), 1.033373, 1e-6},
        {"SatTemp(0.101325 MPa)", SatTemp(1.0332313f), 100.00461, 1e-5},
        {"SatTemp(1 MPa)", SatTemp(10.1972f), 179.8885, 1e-4},
        {"SatTemp(10 MPa)", SatTemp(101.972f), 310.9910, 1e-4},
        {"SatTemp(22.129 MPa)", SatTemp(225.65384f), 375.6879, 1e-4},
        {"SatPress(374.14 °C)", SatPress(374.14), 221.5631, 1e-4},
        {"SatTemp(0.000611 MPa)", SatTemp(kgf(0.000611)), 0.4376, 1e-4},
        {"SatPress(0.01 °C)", SatPress(0.01), 0.0061921, 1e-7},
        // The two fits are not inverses of each other.
        {"round trip 0.01", SatTemp(SatPress(0.01)) - 0.01, 0.3457, 1e-4},
        {"round trip 100", SatTemp(SatPress(100)) - 100, 0.0085, 1e-4},
        {"round trip 300", SatTemp(SatPress(300)) - 300, -0.0020, 1e-4},
        {"round trip 374.14", SatTemp(SatPress(374.14)) - 374.14, -0.0888, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectDigits(c.actual, c.expected, c.digit);
    }
    // 0.101325 MPa typed and converted as the calculate command converts it.
    EXPECT_EQ(kgf(0.101325), 1.0332313f);
}

TEST(SaturatedStates, EnthalpiesAndEntropies) {
    struct Case {
        double t, h_liq, h_vap, s_liq, s_vap;
    } cases[] = {
        {100, 100.1578, 639.4094, 0.312018, 1.756940},
        {0.01, -0.5420, 598.7385, -0.000978, 2.185006},
        {374.14, 442.1064, 582.9343, 0.969593, 1.173357},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectDigits(SatLiqEnth(c.t), c.h_liq, 1e-4);
        expectDigits(SatVapEnth(c.t), c.h_vap, 1e-4);
        expectDigits(SatLiqEntr(c.t), c.s_liq, 1e-6);
        expectDigits(SatVapEntr(c.t), c.s_vap, 1e-6);
    }
    expectDigits(SatVapEnth(374.14) - SatLiqEnth(374.14), 140.8279, 1e-4);
}

TEST(SaturatedStates, LatentHeatStaysPositiveUpToThePressureLimit) {
    double smallest = std::numeric_limits<double>::max();
    for (double t = -270; t <= 375.69; t += 0.01) {
        smallest = std::min(smallest, SatVapEnth(t) - SatLiqEnth(t));
    }
    EXPECT_NEAR(smallest, 135.05, 0.01);
}

TEST(SaturatedStates, Volumes) {
    struct Case {
        float p_mpa;
        double v_liq, v_liq_digit, v_vap, v_vap_digit;
    } cases[] = {
        {1.0f, 0.00109294, 1e-8, 0.1087404, 1e-7},      {10.0f, 0.00145238, 1e-8, 0.0180233, 1e-7},
        {0.1f, 0.0010111424, 1e-10, 0.138821, 1e-6},    {22.129f, 0.0024232, 1e-7, 0.0015166, 1e-7},
        {0.0f, 0.00100053333, 1e-11, 0.14263674, 1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p_mpa);
        const SatVolumesResult v = SatVolumes(c.p_mpa);
        expectDigits(v.liq_m3kg, c.v_liq, c.v_liq_digit);
        expectDigits(v.vap_m3kg, c.v_vap, c.v_vap_digit);
    }
}

TEST(SteamEquation, ReferenceStates) {
    struct Case {
        float t, p;
        double s, h, v, v_digit;
    } cases[] = {
        {200, 1, 1.873036, 686.7697, 2.215590, 1e-6},
        {100, 1.0332f, 1.755505, 639.0119, 1.673498, 1e-6},
        {500, 100, 1.578748, 806.5054, 0.03347219, 1e-8},
        {374, 225, 1.200945, 632.7944, 0.007154111, 1e-9},
        {800, 300, 1.634516, 959.6276, 0.01597397, 1e-8},
        {0.01f, 0.00623f, 2.186473, 597.2543, 206.2179, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " °C, " << c.p << " kgf/cm2");
        const SteamProps r = SteamEntr(c.t, c.p);
        expectDigits(r.s_kcal_kgK, c.s, 1e-6);
        expectDigits(r.h_kcal, c.h, 1e-4);
        expectDigits(r.v_m3kg, c.v, c.v_digit);
        // The 64-bit value of the same temperature gives the same results.
        const SteamProps r64 = SteamEntr(static_cast<double>(c.t), c.p);
        EXPECT_EQ(r64.h_kcal, r.h_kcal);
    }
}

// The volume alone is the volume of the whole equation, bit for bit, on the
// saturation line (where the saturated-steam display takes it) and beyond;
// it refuses the temperatures and pressures the whole equation refuses.
TEST(SteamEquation, VolumeAloneGivesTheWholeEquationsBits) {
    std::mt19937_64 rng(1412);
    std::uniform_real_distribution<double> logPressure(std::log(1e-6), std::log(2000.0));
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 5000; ++i) {
        const auto p = static_cast<float>(std::exp(logPressure(rng)));
        const double satT = SatTemp(p);
        const double t = i % 2 == 0 ? satT : satT + 800 * unit(rng);
        SCOPED_TRACE(testing::Message() << "t " << t << ", p " << p);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(SteamVol(t, p)),
                  std::bit_cast<std::uint64_t>(SteamEntr(t, p).v_m3kg));
    }
    struct Refused {
        double t;
        float p;
    } const refused[] = {{-300, 10},
                         {std::nan(""), 10},
                         {100, 0},
                         {100, -1},
                         {100, std::numeric_limits<float>::infinity()},
                         {100, 1e-45f},
                         {-63.14999999999999, 10}};  // t + 273.15 is 210 K: zero divisor
    for (const Refused& r : refused) {
        SCOPED_TRACE(testing::Message() << "t " << r.t << ", p " << r.p);
        EXPECT_THROW(SteamEntr(r.t, r.p), CalcError);
        EXPECT_THROW(SteamVol(r.t, r.p), CalcError);
    }
}

TEST(SteamEquation, PressureEntersEnthalpyAndVolumeOnlyAs32BitHundreds) {
    // Two neighbouring pressures whose hundredths round to the same float: same
    // h and v, other s.
    float p1 = 230.0f;
    float p2 = std::nextafter(p1, 300.0f);
    while (static_cast<float>(double{p1} / 100) != static_cast<float>(double{p2} / 100)) {
        p1 = p2;
        p2 = std::nextafter(p1, 300.0f);
    }
    const SteamProps a = SteamEntr(300, p1);
    const SteamProps b = SteamEntr(300, p2);
    EXPECT_EQ(a.h_kcal, b.h_kcal);
    EXPECT_EQ(a.v_m3kg, b.v_m3kg);
    EXPECT_NE(a.s_kcal_kgK, b.s_kcal_kgK);
}

TEST(WaterEquation, ReferenceStates) {
    struct Case {
        float t, p;
        double h, digit;
    } cases[] = {
        {100, 1.0332f, 100.0943, 1e-4},     {20, 1.01972f, 20.0483, 1e-4},
        {20, 101.972f, 22.2894, 1e-4},      {300, 101.972f, 320.9487, 1e-4},
        {0.01f, 0.0062305f, 0.02106, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectDigits(WaterEnth(c.t, c.p), c.h, c.digit);
    }
    // A 32-bit temperature keeps t/100 in 32 bits: about 3e-7 kcal/kg apart.
    EXPECT_NEAR(WaterEnth(20.0f, 1.01972f) - WaterEnth(20.0, 1.01972f), 3e-7, 1e-7);
}

// The water equation along one pressure (the temperature searches use it)
// gives WaterEnth's very bits, and refuses what WaterEnth refuses.
TEST(WaterEquation, AlongOnePressureGivesWaterEnthBitForBit) {
    const float pressures[] = {0.0062305f, 1.0332f, 101.972f,
                               225.56f,    305.9f,  static_cast<float>(50 / 0.0980665)};
    const double temperatures[] = {0.01, 1, 20.000001, 99.632, 200, 300.5, 374.14, 800};
    for (const float p : pressures) {
        const WaterEnthAtPressure along(p);
        for (const double t : temperatures) {
            SCOPED_TRACE(testing::Message() << "t " << t << ", p " << p);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(along(t)),
                      std::bit_cast<std::uint64_t>(WaterEnth(t, p)));
        }
        EXPECT_THROW(along(-50), CalcError);
        EXPECT_THROW(along(std::nan("")), CalcError);
    }
}

// The estimate of the water equation (plain products for its powers) lies
// within its bound of the exact value everywhere a search may ask for it, and
// the bound is small enough to decide every trial but those within about a
// millionth of a kcal/kg of the tolerance band. A coefficient or a term that
// differed between the two would be far outside the bound.
TEST(WaterEquation, EstimateLiesWithinItsBound) {
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> logPressure(std::log(0.006), std::log(1500.0));
    std::uniform_real_distribution<double> temperature(0.01, 800);
    const double fixedTemperatures[] = {0.01, 1e-300, 4.0, 99.632, 374.14, 800, 1000, 0.5};
    for (int i = 0; i < 20000; ++i) {
        const auto p = static_cast<float>(std::exp(logPressure(rng)));
        const WaterEnthAtPressure along(p);
        const double t = i < 8 ? fixedTemperatures[i] : temperature(rng);
        SCOPED_TRACE(testing::Message() << "t " << t << ", p " << p);
        const WaterEnthAtPressure::Estimate e = along.estimate(t);
        const double exact = along(t);
        ASSERT_LE(std::fabs(e.value - exact), e.bound);
        ASSERT_LT(e.bound, 1e-6);
    }
    // Where the equation has no value, the estimate says nothing.
    const WaterEnthAtPressure along(10.0f);
    for (const double t : {-50.0, -273.15, -300.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(along.estimate(t).bound, HUGE_VAL);
    }
}

TEST(WaterEquation, AtFiftyMpaOnlyTheTemperaturePartRemains) {
    // p such that 0.0980665 * p rounds to exactly 50 MPa: every pressure term vanishes.
    const float p = static_cast<float>(50 / 0.0980665);
    ASSERT_EQ(static_cast<float>(0.0980665 * p), 50.0f);
    const double u = static_cast<float>(200.0 / 100);
    const double a0 = 49.4 + 402.5 * u + 4.767 * std::pow(u, 2) + 0.0333 * std::pow(u, 6);
    EXPECT_EQ(WaterEnth(200.0f, p), a0 / 4.1868);
}

TEST(TempFromPI, ReferenceCases) {
    // 675.6815 kcal/kg is the steam equation's enthalpy at 200 °C and 10 kgf/cm2;
    // handed as the 32-bit value 675.6815185546875 it gives 199.99991.
    const TempFromPIResult r = TempFromPI(675.6815f, 10.0f);
    EXPECT_FALSE(r.saturated);
    EXPECT_FALSE(r.bracketed);
    expectDigits(r.ResT, 199.99991, 1e-5);
    EXPECT_EQ(r.evaluations, 5);  // saturation point, estimate and three corrections
    EXPECT_LE(std::fabs(r.steam.h_kcal - 675.6815f), 0.001);

    // Below saturated water and inside the wet region: the saturation temperature.
    for (double h_kj : {300.0, 1500.0}) {
        SCOPED_TRACE(h_kj);
        const TempFromPIResult w = TempFromPI(kcal(h_kj), 1.01972f);
        EXPECT_TRUE(w.saturated);
        EXPECT_EQ(w.ResT, w.SatT);
        expectDigits(w.ResT, 99.636, 1e-3);
    }
}

TEST(TempFromPI, RegionTestUsesTheSteamEquationsSaturatedVapour) {
    // At 10 MPa h'' of the saturation fit is 650.6474 kcal/kg but the steam
    // equation gives 661.4649 there: 655 is still taken as saturated.
    EXPECT_TRUE(TempFromPI(655.0f, kgf(10)).saturated);
    // At 0.1 MPa the order is reversed: 639.0 lies above the steam equation's 638.8754.
    const TempFromPIResult r = TempFromPI(639.0f, kgf(0.1));
    EXPECT_FALSE(r.saturated);
    EXPECT_GT(r.ResT, r.SatT);
}

TEST(TempFromPI, BelowTheTriplePointReturnsTheSaturationTemperatureAlone) {
    const TempFromPIResult r = TempFromPI(700.0f, 0.001f);
    EXPECT_LT(r.ResT, 0.01);
    EXPECT_EQ(r.ResT, r.SatT);
    EXPECT_FALSE(r.steam_evaluated);
    EXPECT_EQ(r.evaluations, 0);
}

TEST(TempFromPI, WhereTheSecantFailsABracketFindsTheTemperature) {
    // Near 27 to 30 MPa and 2585 to 2625 kJ/kg the estimate lands far too high
    // and the first correction falls below absolute zero; and just above
    // 2515.188 kJ/kg at the lowest pressures the estimate divides by nearly 0.
    struct Case {
        double p_mpa, h_kj;
    } cases[] = {{30, 2600}, {30, 2590}, {28, 2610}, {27.5, 2620}, {0.000611, 2515.19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p_mpa << " MPa, " << c.h_kj << " kJ/kg");
        const float h = kcal(c.h_kj);
        const float p = kgf(c.p_mpa);
        const TempFromPIResult r = TempFromPI(h, p);
        EXPECT_FALSE(r.saturated);
        EXPECT_GE(r.ResT, r.SatT);
        EXPECT_LE(std::fabs(SteamEntr(r.ResT, p).h_kcal - h), 0.001);
        EXPECT_LE(r.evaluations, kTempFromPIMaxEvaluations);
    }
    EXPECT_TRUE(TempFromPI(kcal(2600), kgf(30)).bracketed);
}

TEST(TempFromPI, EndsOverTheWholeInputRange) {
    // Every state of the input fields' ranges ends with the saturation
    // temperature, a temperature whose enthalpy matches, or a CalcError.
    int matched = 0, saturated = 0, failed = 0;
    for (int i = 0; i <= 120; ++i) {
        const double p_mpa = 0.000611 * std::pow(30 / 0.000611, i / 120.0);
        for (double h_kj = 0; h_kj <= 4000; h_kj += 10) {
            const float p = kgf(p_mpa);
            const float h = kcal(h_kj);
            try {
                const TempFromPIResult r = TempFromPI(h, p);
                ASSERT_LE(r.evaluations, kTempFromPIMaxEvaluations);
                ASSERT_TRUE(std::isfinite(r.ResT));
                if (r.saturated) {
                    ASSERT_EQ(r.ResT, r.SatT);
                    ASSERT_LE(double{h} - SteamEntr(r.SatT, p).h_kcal, 0.0);
                    ++saturated;
                } else {
                    ASSERT_LE(std::fabs(SteamEntr(r.ResT, p).h_kcal - h), 0.001)
                        << p_mpa << " MPa, " << h_kj << " kJ/kg";
                    ++matched;
                }
            } catch (const CalcError&) {
                ++failed;
            }
        }
    }
    EXPECT_GT(matched, 0);
    EXPECT_GT(saturated, 0);
    EXPECT_EQ(failed, 0);
}

TEST(Failures, NoValueIsReportedAsCalcError) {
    struct Case {
        const char* what;
        void (*run)();
    } cases[] = {
        {"SatTemp of zero pressure", [] { SatTemp(0); }},
        {"SatTemp of negative pressure", [] { SatTemp(-1); }},
        {"SatTemp of 1e-12 MPa (below absolute zero)", [] { SatTemp(1e-12 * 10.1972); }},
        {"SatPress at -273.15", [] { SatPress(-273.15); }},
        {"SatPress overflow", [] { SatPress(1e300); }},
        {"h' below absolute zero", [] { SatLiqEnth(-300); }},
        {"steam where t + 273.15 is 210 K (zero divisor)",
         [] { SteamEntr(-63.14999999999999, 10.0f); }},
        {"steam at zero pressure", [] { SteamEntr(100, 0.0f); }},
        {"steam below absolute zero", [] { SteamEntr(-280, 10.0f); }},
        {"water at -50 (zero divisor)", [] { WaterEnth(-50.0f, 10.0f); }},
        {"TempFromPI at zero pressure", [] { TempFromPI(700.0f, 0.0f); }},
        {"32-bit overflow", [] { toFloat32(1e38 * 10.1972, "P"); }},
        {"NaN to 32 bits", [] { toFloat32(std::nan(""), "P"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.run(), CalcError);
    }
    EXPECT_EQ(toFloat32(3.4028235e38, "P"), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace steamcalc
