// The comparison of the window's shown values with IAPWS-IF97: which state it
// takes, which values it compares, and how the deviations are formed.

#include "comparison/compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reference/if97.h"
#include "tools/accuracy/survey.h"

namespace steamcalc::comparison {
namespace {

using accuracy::runInWindow;
using accuracy::WindowRun;

using OF = OutputField;
using IF = InputField;
const NumberLocale kPoint{'.'};

double shown(const OutputTexts& out, OF f) {
    return parseFloat64(out[static_cast<int>(f)], kPoint).value;
}

// The IF97 values that a case expects, computed from the shown state.
using Expected = std::function<std::vector<std::pair<OF, double>>(const OutputTexts&)>;

std::vector<std::pair<OF, double>> single(const if97::State& s) {
    return {{OF::TxtHout, s.h_kjkg}, {OF::TxtSout, s.s_kjkgK}, {OF::TxtVout, s.v_m3kg}};
}

std::vector<std::pair<OF, double>> saturated(const if97::SatState& s, OF other, double otherValue) {
    return {{other, otherValue},     {OF::TxtH1out, s.h_liq},         {OF::TxtH2out, s.h_vap},
            {OF::TxtS1out, s.s_liq}, {OF::TxtS2out, s.s_vap},         {OF::TxtV1out, s.v_liq},
            {OF::TxtV2out, s.v_vap}, {OF::TxtRout, s.h_vap - s.h_liq}};
}

std::vector<std::pair<OF, double>> wet(const if97::SatState& s, double x, OF other,
                                       double otherValue) {
    std::vector<std::pair<OF, double>> v = {
        {other, otherValue},
        {OF::TxtHout, s.h_liq + x * (s.h_vap - s.h_liq)},
        {OF::TxtSout, s.s_liq + x * (s.s_vap - s.s_liq)},
        {OF::TxtVout, s.v_liq + x * (s.v_vap - s.v_liq)},
    };
    const auto sat = saturated(s, other, otherValue);
    v.insert(v.end(), sat.begin() + 1, sat.end());
    return v;
}

struct Case {
    const char* name;
    Option medium, combination;
    std::vector<std::pair<IF, std::string>> typed;
    int region;
    Expected expected;  // in the order compare() lists them
    double maxRel;      // ordinary states: every relative deviation below this
};

// The liquid volumes come from the v' fit, which alone is off by a few per
// cent; a wrong unit or field would be off by far more.
constexpr double kLiquidVolumeRel = 0.05;

bool liquidVolume(const Case& c, OF f) {
    return f == OF::TxtV1out || (c.medium == Option::OptVs3 && f == OF::TxtVout);
}

// The single-phase state at the shown P and T.
std::pair<double, double> shownPT(const OutputTexts& o) {
    return {shown(o, OF::TxtPout), shown(o, OF::TxtTout)};
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CompareTest : public ::testing::TestWithParam<Case> {};

// Every combination of the window: the state is the one shown, every other
// shown value is compared with IF97's at that state, the deviation is the
// shown value minus IF97's, and at ordinary states it is small (a wrong unit
// or a swapped field would be off by far more).
TEST_P(CompareTest, ComparesEveryShownValueAtTheShownState) {
    const Case& c = GetParam();
    const WindowRun run = runInWindow(c.medium, c.combination, c.typed, kPoint);
    ASSERT_FALSE(run.refused);
    const Comparison cmp = compare(c.medium, c.combination, run.outputs, kPoint);
    ASSERT_TRUE(cmp.available) << cmp.note;
    EXPECT_EQ(cmp.state.region, c.region);
    EXPECT_FALSE(cmp.state.otherPhase);

    const auto expected = c.expected(run.outputs);
    ASSERT_EQ(cmp.fields.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FieldDeviation& d = cmp.fields[i];
        SCOPED_TRACE(static_cast<int>(expected[i].first));
        EXPECT_EQ(d.field, expected[i].first);
        EXPECT_EQ(d.shown, shown(run.outputs, d.field));
        EXPECT_DOUBLE_EQ(d.if97, expected[i].second);
        EXPECT_EQ(d.abs, d.shown - d.if97);
        ASSERT_FALSE(std::isnan(d.rel));
        EXPECT_LT(std::fabs(d.rel), liquidVolume(c, d.field) ? kLiquidVolumeRel : c.maxRel)
            << "shown " << d.shown << ", IF97 " << d.if97;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCombination, CompareTest,
    ::testing::Values(
        Case{"SuperheatedPT",
             Option::OptVs1,
             Option::OptPT,
             {{IF::TxtPin, "1"}, {IF::TxtTin, "200"}},
             2,
             [](const OutputTexts& o) {
                 const auto [p, t] = shownPT(o);
                 return single(if97::vapour(p, t));
             },
             1e-3},
        Case{"SuperheatedPh",
             Option::OptVs1,
             Option::OptPh,
             {{IF::TxtPin, "5"}, {IF::TxtHin, "3200"}},
             2,
             [](const OutputTexts& o) {
                 return single(if97::vapour(shown(o, OF::TxtPout), shown(o, OF::TxtTout)));
             },
             2e-3},
        Case{"SuperheatedTh",
             Option::OptVs1,
             Option::OptTh,
             {{IF::TxtTin, "400"}, {IF::TxtHin, "3200"}},
             2,
             [](const OutputTexts& o) {
                 return single(if97::pt(shown(o, OF::TxtPout), shown(o, OF::TxtTout)));
             },
             2e-3},
        // Near the critical point IF97 describes the vapour by region 3.
        Case{"SuperheatedRegion3",
             Option::OptVs1,
             Option::OptPT,
             {{IF::TxtPin, "25"}, {IF::TxtTin, "400"}},
             3,
             [](const OutputTexts& o) {
                 const auto [p, t] = shownPT(o);
                 return single(if97::region3(p, t));
             },
             0.2},
        Case{"WaterPT",
             Option::OptVs3,
             Option::OptPT,
             {{IF::TxtPin, "1"}, {IF::TxtTin, "100"}},
             1,
             [](const OutputTexts& o) {
                 const auto [p, t] = shownPT(o);
                 return single(if97::liquid(p, t));
             },
             2e-3},
        Case{"WaterPh",
             Option::OptVs3,
             Option::OptPh,
             {{IF::TxtPin, "10"}, {IF::TxtHin, "800"}},
             1,
             [](const OutputTexts& o) {
                 return single(if97::liquid(shown(o, OF::TxtPout), shown(o, OF::TxtTout)));
             },
             1e-2},
        Case{"WaterTh",
             Option::OptVs3,
             Option::OptTh,
             {{IF::TxtTin, "300"}, {IF::TxtHin, "1335"}},
             1,
             [](const OutputTexts& o) {
                 return single(if97::liquid(shown(o, OF::TxtPout), shown(o, OF::TxtTout)));
             },
             2e-2},
        // Saturated steam given by pressure: compared at the saturation point
        // of P, so the shown T is compared too.
        Case{"SaturatedP",
             Option::OptVs2,
             Option::OptP,
             {{IF::TxtPin, "1"}},
             4,
             [](const OutputTexts& o) {
                 const auto s = if97::saturation_p(shown(o, OF::TxtPout));
                 return saturated(s, OF::TxtTout, s.t_c);
             },
             2e-3},
        // ... given by temperature: at the saturation point of T, P compared.
        Case{"SaturatedT",
             Option::OptVs2,
             Option::OptT,
             {{IF::TxtTin, "150"}},
             4,
             [](const OutputTexts&) {
                 const auto s = if97::saturation_T(150);
                 return saturated(s, OF::TxtPout, s.p_mpa);
             },
             2e-3},
        Case{"WetPX",
             Option::OptVs2,
             Option::OptPX,
             {{IF::TxtPin, "1"}, {IF::TxtXin, "0.3"}},
             4,
             [](const OutputTexts& o) {
                 const auto s = if97::saturation_p(shown(o, OF::TxtPout));
                 return wet(s, shown(o, OF::TxtXout), OF::TxtTout, s.t_c);
             },
             2e-3},
        Case{"WetPh",
             Option::OptVs2,
             Option::OptPh,
             {{IF::TxtPin, "2"}, {IF::TxtHin, "2000"}},
             4,
             [](const OutputTexts& o) {
                 const auto s = if97::saturation_p(shown(o, OF::TxtPout));
                 return wet(s, shown(o, OF::TxtXout), OF::TxtTout, s.t_c);
             },
             2e-3},
        Case{"WetTh",
             Option::OptVs2,
             Option::OptTh,
             {{IF::TxtTin, "120"}, {IF::TxtHin, "1500"}},
             4,
             [](const OutputTexts& o) {
                 const auto s = if97::saturation_T(120);
                 return wet(s, shown(o, OF::TxtXout), OF::TxtPout, s.p_mpa);
             },
             2e-3},
        Case{"WetTX",
             Option::OptVs2,
             Option::OptTX,
             {{IF::TxtTin, "200"}, {IF::TxtXin, "0.75"}},
             4,
             [](const OutputTexts& o) {
                 const auto s = if97::saturation_T(200);
                 return wet(s, shown(o, OF::TxtXout), OF::TxtPout, s.p_mpa);
             },
             2e-3}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Outputs as the window would show them, for the formation rules.
OutputTexts texts(std::initializer_list<std::pair<OF, const char*>> values) {
    OutputTexts out;
    for (const auto& [f, t] : values) out[static_cast<int>(f)] = t;
    return out;
}

TEST(CompareRules, DeviationIsShownMinusIf97InTheFieldsUnit) {
    const OutputTexts out = texts({{OF::TxtPout, "1"},
                                   {OF::TxtTout, "200"},
                                   {OF::TxtHout, "2830"},
                                   {OF::TxtSout, "6,7"},  // a comma locale
                                   {OF::TxtVout, "0,2"}});
    const Comparison c = compare(Option::OptVs1, Option::OptPT, out, NumberLocale{','});
    ASSERT_TRUE(c.available) << c.note;
    const if97::State ref = if97::vapour(1, 200);
    const FieldDeviation* h = c.find(OF::TxtHout);
    ASSERT_NE(h, nullptr);
    EXPECT_DOUBLE_EQ(h->abs, 2830 - ref.h_kjkg);
    EXPECT_DOUBLE_EQ(h->rel, (2830 - ref.h_kjkg) / ref.h_kjkg);
    EXPECT_DOUBLE_EQ(c.find(OF::TxtSout)->abs, 6.7 - ref.s_kjkgK);
    EXPECT_DOUBLE_EQ(c.find(OF::TxtVout)->rel, (0.2 - ref.v_m3kg) / ref.v_m3kg);
    EXPECT_EQ(c.find(OF::TxtPout), nullptr);  // P and T fix the state
    EXPECT_EQ(c.find(OF::TxtTout), nullptr);
}

TEST(CompareRules, TemperatureRelativeToTheAbsoluteTemperature) {
    const double tsat = if97::saturationTemperature(0.1);
    EXPECT_DOUBLE_EQ(relativeDeviation(OF::TxtTout, 0.5, tsat), 0.5 / (tsat + 273.15));
    // At 0.01 °C a ratio to the Celsius value would be fifty times the deviation.
    EXPECT_NEAR(relativeDeviation(OF::TxtTout, 0.43, 0.01), 0.43 / 273.16, 1e-15);
}

TEST(CompareRules, NoRelativeDeviationNearTheConventionalZero) {
    // Enthalpy and entropy below the floors: the ratio says nothing.
    EXPECT_TRUE(std::isnan(relativeDeviation(OF::TxtH1out, 2.3, 0.0006)));
    EXPECT_TRUE(std::isnan(relativeDeviation(OF::TxtHout, 1.0, -9.99)));
    EXPECT_TRUE(std::isnan(relativeDeviation(OF::TxtS1out, 0.004, -6e-8)));
    EXPECT_DOUBLE_EQ(relativeDeviation(OF::TxtHout, 1.0, 10.0), 0.1);
    EXPECT_DOUBLE_EQ(relativeDeviation(OF::TxtSout, 0.01, -0.05), 0.2);
    // Volumes and the latent heat have no floor, only zero itself.
    EXPECT_DOUBLE_EQ(relativeDeviation(OF::TxtVout, 1e-5, 1e-3), 1e-2);
    EXPECT_DOUBLE_EQ(relativeDeviation(OF::TxtRout, 1.0, 2.0), 0.5);
    EXPECT_TRUE(std::isnan(relativeDeviation(OF::TxtRout, 1.0, 0.0)));

    // Water at 1 °C: h and s of a few units, no relative deviation; v has one.
    const WindowRun run =
        runInWindow(Option::OptVs3, Option::OptPT, {{IF::TxtPin, "1"}, {IF::TxtTin, "1"}}, kPoint);
    const Comparison c = compare(Option::OptVs3, Option::OptPT, run.outputs, kPoint);
    ASSERT_TRUE(c.available) << c.note;
    EXPECT_TRUE(std::isnan(c.find(OF::TxtHout)->rel));
    EXPECT_TRUE(std::isnan(c.find(OF::TxtSout)->rel));
    EXPECT_FALSE(std::isnan(c.find(OF::TxtHout)->abs));
    EXPECT_FALSE(std::isnan(c.find(OF::TxtVout)->rel));
}

// The calculator's phase is kept across the small gap between the two
// saturation lines, and the gap is reported.
TEST(CompareRules, StateBetweenTheTwoSaturationLines) {
    // Water at 179.887 °C and 1 MPa: above IF97's saturation temperature
    // (179.886 °C), below the calculator's, which shows it as water.
    const WindowRun run = runInWindow(Option::OptVs3, Option::OptPT,
                                      {{IF::TxtPin, "1"}, {IF::TxtTin, "179.887"}}, kPoint);
    ASSERT_FALSE(run.refused);
    const Comparison c = compare(Option::OptVs3, Option::OptPT, run.outputs, kPoint);
    ASSERT_TRUE(c.available) << c.note;
    const auto [p, t] = shownPT(run.outputs);
    ASSERT_GT(t, if97::saturationTemperature(p));
    EXPECT_TRUE(c.state.otherPhase);
    EXPECT_EQ(c.state.region, 1);
    EXPECT_DOUBLE_EQ(c.find(OF::TxtHout)->if97, if97::liquid(p, t).h_kjkg);

    const WindowRun steam = runInWindow(Option::OptVs1, Option::OptPT,
                                        {{IF::TxtPin, "1"}, {IF::TxtTin, "180"}}, kPoint);
    EXPECT_FALSE(compare(Option::OptVs1, Option::OptPT, steam.outputs, kPoint).state.otherPhase);
}

struct Unavailable {
    const char* name;
    Option medium, combination;
    std::vector<std::pair<IF, std::string>> typed;
    const char* note;  // a part of the reason
};

void PrintTo(const Unavailable& c, std::ostream* os) {
    *os << c.name;
}

class UnavailableTest : public ::testing::TestWithParam<Unavailable> {};

TEST_P(UnavailableTest, SaysWhyThereIsNoComparison) {
    const Unavailable& c = GetParam();
    const WindowRun run = runInWindow(c.medium, c.combination, c.typed, kPoint);
    const Comparison cmp = compare(c.medium, c.combination, run.outputs, kPoint);
    EXPECT_FALSE(cmp.available);
    EXPECT_TRUE(cmp.fields.empty());
    EXPECT_NE(cmp.note.find(c.note), std::string::npos) << cmp.note;
}

INSTANTIATE_TEST_SUITE_P(Cases, UnavailableTest,
                         ::testing::Values(
                             // Refused: steam below its saturation temperature.
                             Unavailable{"Refused",
                                         Option::OptVs1,
                                         Option::OptPT,
                                         {{IF::TxtPin, "1"}, {IF::TxtTin, "100"}},
                                         "no results"},
                             // Between IF97's critical pressure 22.064 MPa and the calculator's
                             // 22.129 MPa the calculator shows a saturated state, IF97 has none.
                             Unavailable{"AboveIf97CriticalPressure",
                                         Option::OptVs2,
                                         Option::OptP,
                                         {{IF::TxtPin, "22.1"}},
                                         "IF97 has no such state"},
                             Unavailable{"AboveIf97CriticalTemperature",
                                         Option::OptVs2,
                                         Option::OptTX,
                                         {{IF::TxtTin, "374.1"}, {IF::TxtXin, "0.5"}},
                                         "IF97 has no such state"},
                             // The lowest pressure of the field lies below the triple point.
                             Unavailable{"BelowTriplePoint",
                                         Option::OptVs2,
                                         Option::OptP,
                                         {{IF::TxtPin, "0.000611"}},
                                         "IF97 has no such state"}),
                         [](const ::testing::TestParamInfo<Unavailable>& info) {
                             return std::string(info.param.name);
                         });

TEST(CompareRules, TextsWithoutAStateOrAValue) {
    OutputTexts out = texts({{OF::TxtPout, "1"}, {OF::TxtTout, "abc"}, {OF::TxtHout, "2800"}});
    Comparison c = compare(Option::OptVs1, Option::OptPT, out, kPoint);
    EXPECT_FALSE(c.available);
    EXPECT_NE(c.note.find("no pressure or temperature"), std::string::npos) << c.note;

    // A state with one of its values missing is no comparison either.
    out = texts(
        {{OF::TxtPout, "1"}, {OF::TxtTout, "200"}, {OF::TxtHout, "2827"}, {OF::TxtSout, "6.69"}});
    c = compare(Option::OptVs1, Option::OptPT, out, kPoint);
    EXPECT_FALSE(c.available);
    EXPECT_NE(c.note.find("lack a value"), std::string::npos) << c.note;
}

}  // namespace
}  // namespace steamcalc::comparison
