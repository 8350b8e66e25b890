// The industrial-formulation reference: the published check values of each
// region equation to their nine significant digits, the region selection and
// ranges, and the region-3 density searches (the part with real choices).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "reference/if97.h"
#include "reference/if97_check_values.h"

namespace steamcalc::if97 {
namespace {

constexpr double kKelvin = 273.15;

// actual agrees with expected, given to nine significant digits, within 0.6 of
// a unit in the ninth digit (the published digits are rounded).
void expectNineDigits(double actual, double expected, const char* what) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 8);
    EXPECT_NEAR(actual, expected, 0.6 * unit) << what;
}

double gibbs(double h, double s, double t_c) {
    return h - (t_c + kKelvin) * s;
}

TEST(If97Check, SingleRegionEquations) {
    for (const check::RegionPoint& c : check::kRegionPoints) {
        SCOPED_TRACE(testing::Message()
                     << "region " << c.region << ", " << c.t_k << " K, " << c.p_mpa << " MPa");
        const double t_c = c.t_k - kKelvin;
        const State st = c.region == 1 ? liquid(c.p_mpa, t_c) : vapour(c.p_mpa, t_c);
        EXPECT_EQ(st.region, c.region);
        expectNineDigits(st.v_m3kg, c.v, "v");
        expectNineDigits(st.h_kjkg, c.h, "h");
        expectNineDigits(st.s_kjkgK, c.s, "s");
        // pt() must choose the same equation for these points.
        const State chosen = pt(c.p_mpa, t_c);
        EXPECT_EQ(chosen.region, c.region);
        EXPECT_EQ(chosen.h_kjkg, st.h_kjkg);
    }
}

TEST(If97Check, DensityEquation) {
    for (const check::DensityPoint& c : check::kDensityPoints) {
        SCOPED_TRACE(testing::Message() << c.t_k << " K, " << c.rho << " kg/m3");
        const State st = fromDensity(c.rho, c.t_k - kKelvin);
        EXPECT_EQ(st.region, 3);
        expectNineDigits(st.p_mpa, c.p, "p");
        expectNineDigits(st.h_kjkg, c.h, "h");
        expectNineDigits(st.s_kjkgK, c.s, "s");
        EXPECT_DOUBLE_EQ(st.v_m3kg, 1.0 / c.rho);
    }
}

TEST(If97Check, SaturationLine) {
    for (const check::SaturationPoint& c : check::kSaturationPoints) {
        SCOPED_TRACE(testing::Message() << c.t_k << " K, " << c.p_mpa << " MPa");
        if (c.fromT) {
            expectNineDigits(saturationPressure(c.t_k - kKelvin), c.p_mpa, "p_sat");
        } else {
            expectNineDigits(saturationTemperature(c.p_mpa) + kKelvin, c.t_k, "T_sat");
        }
    }
    // The two saturation equations are exact inverses of each other.
    for (double t_c : {0.0, 0.01, 100.0, 250.0, 350.0, 373.9, 373.946}) {
        EXPECT_NEAR(saturationTemperature(saturationPressure(t_c)), t_c, 1e-9) << t_c;
    }
}

TEST(If97Regions, PtPicksTheEquationOfTheRegion) {
    struct Case {
        double p_mpa, t_c;
        int region;
        bool dense;  // denser than the critical density
    } cases[] = {
        {1, 100, 1, true},    {1, 200, 2, false},    {100, 0, 1, true},   {0.0001, 0, 2, false},
        {17, 349, 1, true},   {16, 349, 2, false},   {25, 380, 3, true},  {25, 450, 2, false},
        {40, 450, 3, false},  {100, 580, 3, true},   {100, 600, 2, true}, {0.001, 800, 2, false},
        {18.7, 360, 3, true}, {18.6, 360, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p_mpa << " MPa, " << c.t_c << " °C");
        const State st = pt(c.p_mpa, c.t_c);
        EXPECT_EQ(st.region, c.region);
        EXPECT_EQ(st.p_mpa, c.p_mpa);
        EXPECT_EQ(st.t_c, c.t_c);
        EXPECT_EQ(1.0 / st.v_m3kg > kCriticalDensity, c.dense) << 1.0 / st.v_m3kg;
    }
    // The critical point itself, where the isotherm is flat.
    const State crit = pt(kCriticalPressureMPa, kCriticalTemperatureC);
    EXPECT_EQ(crit.region, 3);
    EXPECT_NEAR(1.0 / crit.v_m3kg, kCriticalDensity, 1.0);
}

TEST(If97Regions, OutOfRangeThrows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(pt(0, 100), std::domain_error);
    EXPECT_THROW(pt(-1, 100), std::domain_error);
    EXPECT_THROW(pt(100.001, 100), std::domain_error);
    EXPECT_THROW(pt(1, -0.01), std::domain_error);
    EXPECT_THROW(pt(1, 800.01), std::domain_error);
    EXPECT_THROW(pt(nan, 100), std::domain_error);
    EXPECT_THROW(pt(1, nan), std::domain_error);
    EXPECT_THROW(saturationPressure(374.0), std::domain_error);
    EXPECT_THROW(saturationPressure(-1.0), std::domain_error);
    EXPECT_THROW(saturationTemperature(22.07), std::domain_error);
    EXPECT_THROW(saturationTemperature(0.0006), std::domain_error);
    EXPECT_THROW(saturation_T(nan), std::domain_error);
    EXPECT_THROW(saturation_p(0), std::domain_error);
    EXPECT_THROW(fromDensity(0, 400), std::domain_error);
    EXPECT_THROW(region3(20, 349), std::domain_error);
    // Below what the 400 °C isotherm reaches at its lowest density: no root.
    EXPECT_THROW(region3(0.2, 400), std::domain_error);
    EXPECT_NO_THROW(saturationTemperature(saturationPressure(0.0)));
}

TEST(If97Region3, PressureSearchInvertsTheDensityEquation) {
    // Liquid and vapour sides of subcritical isotherms (next to the saturated
    // densities, where the wrong root is closest) and supercritical ones.
    struct Case {
        double rho, t_c;
    } cases[] = {
        {700, 350.5},  {110, 350.5},  {540, 360}, {140, 360}, {400, 373}, {245, 373},
        {500, 376.85}, {200, 376.85}, {322, 450}, {200, 450}, {500, 450}, {250, 589},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rho << " kg/m3, " << c.t_c << " °C");
        const State given = fromDensity(c.rho, c.t_c);
        const State found = region3(given.p_mpa, c.t_c);
        EXPECT_EQ(found.region, 3);
        EXPECT_NEAR(found.v_m3kg * c.rho, 1.0, 1e-10);
        EXPECT_NEAR(found.h_kjkg, given.h_kjkg, 1e-9 * given.h_kjkg);
        EXPECT_NEAR(found.s_kjkgK, given.s_kjkgK, 1e-9 * given.s_kjkgK);
    }
}

TEST(If97Region3, ContinuousWithLiquidAndVapourAtTheBoundaries) {
    // The region equations agree on their common boundaries to well within
    // these bounds; a wrong root or a wrong coefficient does not.
    struct Case {
        const char* where;
        double p_mpa, t_c;
        bool vapour;
    } cases[] = {
        {"1/3 at 16.6 MPa", 16.6, 350, false},
        {"1/3 at 30 MPa", 30, 350, false},
        {"1/3 at 100 MPa", 100, 350, false},
        {"2/3 at 400 °C", boundary23Pressure(400), 400, true},
        {"2/3 at 500 °C", boundary23Pressure(500), 500, true},
        {"2/3 at 589 °C", boundary23Pressure(589), 589, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const State outer = c.vapour ? vapour(c.p_mpa, c.t_c) : liquid(c.p_mpa, c.t_c);
        const State inner = region3(c.p_mpa, c.t_c);
        EXPECT_NEAR(inner.v_m3kg / outer.v_m3kg, 1.0, 5e-4);
        EXPECT_NEAR(inner.h_kjkg, outer.h_kjkg, 0.2);
        EXPECT_NEAR(inner.s_kjkgK, outer.s_kjkgK, 3e-4);
    }
    EXPECT_NEAR(boundary23Temperature(boundary23Pressure(500)), 500, 1e-9);
}

TEST(If97Saturation, KnownStateAt100C) {
    const SatState s = saturation_T(100);
    EXPECT_NEAR(s.p_mpa, 0.101418, 1e-6);
    EXPECT_NEAR(s.h_liq, 419.1, 0.05);
    EXPECT_NEAR(s.h_vap, 2675.6, 0.05);
    EXPECT_NEAR(s.v_vap, 1.6718, 1e-4);
    EXPECT_NEAR(s.v_liq, 1.0435e-3, 1e-7);
}

TEST(If97Saturation, PhasesAreInEquilibriumUpToTheCriticalPoint) {
    // Both phases at one saturation point have (to the consistency of the
    // equations) the same Gibbs energy; the liquid is denser and has the lower
    // enthalpy. Above 350 °C both come from the region-3 density searches.
    for (double t_c : {0.01, 100.0, 300.0, 349.9, 350.5, 360.0, 370.0, 373.0, 373.9, 373.94599}) {
        SCOPED_TRACE(t_c);
        const SatState s = saturation_T(t_c);
        EXPECT_EQ(s.t_c, t_c);
        EXPECT_NEAR(gibbs(s.h_liq, s.s_liq, t_c), gibbs(s.h_vap, s.s_vap, t_c), 0.05);
        EXPECT_GT(s.h_vap, s.h_liq);
        EXPECT_GT(s.s_vap, s.s_liq);
        EXPECT_LT(s.v_liq, 1.0 / kCriticalDensity);
        EXPECT_GT(s.v_vap, 1.0 / kCriticalDensity);
    }
    const SatState crit = saturation_T(kCriticalTemperatureC);
    EXPECT_EQ(crit.h_liq, crit.h_vap);
    EXPECT_DOUBLE_EQ(crit.v_liq, 1.0 / kCriticalDensity);
}

TEST(If97Saturation, ByPressureMatchesByTemperature) {
    for (double t_c : {50.0, 200.0, 349.0, 355.0, 372.0}) {
        SCOPED_TRACE(t_c);
        const SatState by_t = saturation_T(t_c);
        const SatState by_p = saturation_p(by_t.p_mpa);
        EXPECT_NEAR(by_p.t_c, t_c, 1e-9);
        EXPECT_NEAR(by_p.h_liq, by_t.h_liq, 1e-6);
        EXPECT_NEAR(by_p.h_vap, by_t.h_vap, 1e-6);
        EXPECT_NEAR(by_p.v_vap / by_t.v_vap, 1.0, 1e-9);
    }
    // The pressure end of the line: both phases there are nearly critical.
    const SatState top = saturation_p(kCriticalPressureMPa);
    EXPECT_NEAR(top.h_liq, top.h_vap, 1.0);
    EXPECT_LE(top.h_liq, top.h_vap);
}

TEST(If97Saturation, ContinuousAcross350C) {
    // At 350 °C the saturated states switch from regions 1 and 2 to region 3.
    const SatState below = saturation_T(350.0);
    const SatState above = saturation_T(350.0001);
    EXPECT_NEAR(above.h_liq, below.h_liq, 0.1);
    EXPECT_NEAR(above.h_vap, below.h_vap, 0.1);
    EXPECT_NEAR(above.v_liq / below.v_liq, 1.0, 5e-4);
    EXPECT_NEAR(above.v_vap / below.v_vap, 1.0, 5e-4);
}

}  // namespace
}  // namespace steamcalc::if97
