// The survey: calculations made as in a fresh window, and the statistics of
// the deviations that the document reports.

#include "tools/accuracy/survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "reference/if97.h"
#include "tools/accuracy/plans.h"
#include "tools/accuracy/statistics.h"
#include "tools/accuracy/svg.h"

namespace steamcalc::accuracy {
namespace {

using OF = OutputField;
using IF = InputField;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RunInWindow, RangeWarningsWhileTypingAreNoRefusal) {
    // 35 MPa is outside the field's range: a warning, and the value is used.
    const WindowRun run = runInWindow(Option::OptVs1, Option::OptPT,
                                      {{IF::TxtPin, "35"}, {IF::TxtTin, "600"}}, NumberLocale{'.'});
    EXPECT_FALSE(run.refused);
    EXPECT_NEAR(parseFloat64(run.outputs[static_cast<int>(OF::TxtPout)], NumberLocale{'.'}).value,
                35, 1e-5);
    EXPECT_FALSE(run.outputs[static_cast<int>(OF::TxtHout)].empty());
}

TEST(RunInWindow, AStopBoxIsARefusal) {
    const WindowRun run = runInWindow(Option::OptVs3, Option::OptPT,
                                      {{IF::TxtPin, "1"}, {IF::TxtTin, "300"}}, NumberLocale{'.'});
    EXPECT_TRUE(run.refused);
    for (const std::string& t : run.outputs) EXPECT_EQ(t, "");
}

TEST(Axis, TypedTextsAndExactEnds) {
    const Axis p = Axis::logarithmic(IF::TxtPin, 0.000611, 30, 200);
    ASSERT_EQ(p.size(), 200);
    EXPECT_EQ(p.texts.front(), "0.000611");
    EXPECT_EQ(p.texts.back(), "30");
    // Even steps on the logarithmic scale.
    EXPECT_NEAR(std::log(p.values[100] / p.values[99]), std::log(p.values[1] / p.values[0]), 1e-12);
    const Axis t = Axis::linear(IF::TxtTin, 0.01, 800, 200);
    EXPECT_EQ(t.texts.front(), "0.01");
    EXPECT_EQ(t.texts.back(), "800");
}

// A line of five states with given deviations of h; sample 2 has no IF97 state.
Survey lineWith(const std::vector<double>& abs, const std::vector<double>& rel) {
    Survey s;
    s.plan.medium = Option::OptVs1;
    s.plan.combination = Option::OptPT;
    s.plan.x = Axis::linear(IF::TxtPin, 1, 5, static_cast<int>(abs.size()));
    s.plan.y = Axis{IF::TxtTin, {}, {}};
    for (std::size_t i = 0; i < abs.size(); ++i) {
        Sample x;
        x.shown = true;
        Deviations& d = x.atShown;
        d.referenced = !std::isnan(abs[i]);
        d.abs.fill(kNaN);
        d.rel.fill(kNaN);
        d.abs[static_cast<int>(OF::TxtHout)] = abs[i];
        d.rel[static_cast<int>(OF::TxtHout)] = rel[i];
        s.samples.push_back(x);
    }
    return s;
}

TEST(Stats, MediansAndMaximaOfTheMagnitudes) {
    const Survey s = lineWith({-3, 1, kNaN, 2, 3}, {-0.3, kNaN, kNaN, 0.1, 0.2});
    const Stats st = statsOf(s, OF::TxtHout, Basis::Shown);
    EXPECT_EQ(st.n, 4);
    EXPECT_EQ(st.nRel, 3);
    EXPECT_DOUBLE_EQ(st.medianAbs, 2.5);  // of 1, 2, 3, 3
    EXPECT_DOUBLE_EQ(st.maxAbs, 3);
    EXPECT_EQ(st.argMaxAbs, 0);  // the first of the two
    EXPECT_DOUBLE_EQ(st.medianRel, 0.2);
    EXPECT_DOUBLE_EQ(st.maxRel, 0.3);
    EXPECT_EQ(st.argMaxRel, 0);
    EXPECT_EQ(s.where(st.argMaxAbs), "P 1 MPa");
    EXPECT_EQ(s.where(4), "P 5 MPa");
}

TEST(Stats, OnlyTheStatesKept) {
    const Survey s = lineWith({-3, 1, kNaN, 2, 3}, {-0.3, kNaN, kNaN, 0.1, 0.2});
    const Stats st = statsOf(s, OF::TxtHout, Basis::Shown, [](int i) { return i >= 3; });
    EXPECT_EQ(st.n, 2);
    EXPECT_DOUBLE_EQ(st.maxAbs, 3);
    EXPECT_EQ(st.argMaxAbs, 4);
    EXPECT_DOUBLE_EQ(st.medianRel, 0.15);

    const Stats none = statsOf(s, OF::TxtVout, Basis::Shown);
    EXPECT_EQ(none.n, 0);
    EXPECT_EQ(none.argMaxAbs, -1);
    EXPECT_TRUE(std::isnan(none.medianAbs));
}

TEST(Spread, SignedMedianAndCentralNinetyFivePercent) {
    struct Case {
        const char* name;
        std::vector<double> values;
        int negative;
        double median, low, high;
    } cases[] = {
        // Positions 0.025 (n - 1) and 0.975 (n - 1), interpolated.
        {"odd count", {10, -1, 2, -3, 0}, 2, 0, -2.8, 9.2},
        {"even count", {4, 1, 3, 2}, 0, 2.5, 1.075, 3.925},
        {"one value", {5}, 0, 5, 5, 5},
        {"all equal and below zero", {-1, -1, -1, -1}, 4, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Spread sp = spreadOf(c.values);
        EXPECT_EQ(sp.n, static_cast<int>(c.values.size()));
        EXPECT_EQ(sp.negative, c.negative);
        EXPECT_DOUBLE_EQ(sp.median, c.median);
        EXPECT_DOUBLE_EQ(sp.low, c.low);
        EXPECT_DOUBLE_EQ(sp.high, c.high);
    }
    const Spread none = spreadOf({});
    EXPECT_EQ(none.n, 0);
    EXPECT_TRUE(std::isnan(none.median) && std::isnan(none.low) && std::isnan(none.high));
}

TEST(Spread, OverSeveralPartsKeepsTheSign) {
    const Survey s = lineWith({-3, 1, kNaN, 2, 3}, {-0.3, kNaN, kNaN, 0.1, 0.2});
    const SignedStats st =
        signedStatsOf({{&s, [](int i) { return i < 2; }}, {&s, [](int i) { return i >= 3; }}},
                      OF::TxtHout, Basis::Shown);
    EXPECT_EQ(st.abs.n, 4);
    EXPECT_EQ(st.abs.negative, 1);
    EXPECT_DOUBLE_EQ(st.abs.median, 1.5);  // of -3, 1, 2, 3
    EXPECT_EQ(st.rel.n, 3);
    EXPECT_DOUBLE_EQ(st.rel.median, 0.1);  // of -0.3, 0.1, 0.2
    // Nothing was compared at the typed inputs in this fixture.
    EXPECT_EQ(signedStatsOf({{&s, [](int) { return true; }}}, OF::TxtHout, Basis::Typed).abs.n, 0);
}

TEST(Reach, WhereTheDeviationReachesALimit) {
    Survey s = lineWith({-3, 1, kNaN, 2, 3}, {-0.3, kNaN, kNaN, 0.1, 0.2});
    s.plan.outputs = {OF::TxtHout};
    const auto all = [](int) { return true; };
    struct Case {
        double limit;
        int n;
        double minX;
        double shareWithin;  // of the four states with an IF97 state
    } cases[] = {
        {0.05, 3, 1, 0.25},  // 0.3, 0.1 and 0.2 reach it; only the state without rel is within
        {0.15, 2, 1, 0.5},   // the sign does not matter
        {0.25, 1, 1, 0.75},
        {1, 0, kNaN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const Reach r = reachOf(s, {OF::TxtHout}, Basis::Shown, c.limit, all);
        EXPECT_EQ(r.n, c.n);
        if (c.n > 0) {
            EXPECT_DOUBLE_EQ(r.minX, c.minX);
        } else {
            EXPECT_TRUE(std::isnan(r.minX));
        }
        EXPECT_DOUBLE_EQ(shareWithin(s, Basis::Shown, c.limit, all), c.shareWithin);
    }
    // Only the states kept count.
    EXPECT_DOUBLE_EQ(
        reachOf(s, {OF::TxtHout}, Basis::Shown, 0.15, [](int i) { return i > 0; }).minX, 5);
}

double shownNumber(const comparison::OutputTexts& outputs, OF f) {
    const std::string& t = outputs[static_cast<int>(f)];
    if (t.empty()) return kNaN;
    return parseFloat64(t, NumberLocale{'.'}).value;
}

// The window shows the given values rounded; the typed basis takes IF97 at
// the values typed, the shown basis at the values read back.
TEST(Example, ComparesAtTheTypedAndAtTheShownState) {
    struct Case {
        const char* name;
        Option medium, combination;
        std::vector<std::pair<InputField, std::string>> typed;
        OF field;
        std::function<double(double p, double t, double x)> if97;
        bool rounded;  // the window shows a given value rounded
    } cases[] = {
        {"superheated v at a low pressure",
         Option::OptVs1,
         Option::OptPT,
         {{IF::TxtPin, "0.000654321"}, {IF::TxtTin, "100"}},
         OF::TxtVout,
         [](double p, double t, double) { return if97::vapour(p, t).v_m3kg; },
         true},
        {"saturation temperature of a typed pressure",
         Option::OptVs2,
         Option::OptP,
         {{IF::TxtPin, "0.000654321"}},
         OF::TxtTout,
         [](double p, double, double) { return if97::saturation_p(p).t_c; },
         true},
        {"saturation pressure of a typed temperature",
         Option::OptVs2,
         Option::OptT,
         {{IF::TxtTin, "2.82301"}},
         OF::TxtPout,
         [](double, double t, double) { return if97::saturation_T(t).p_mpa; },
         true},
        // Wet steam shows this P and X as typed: both bases agree.
        {"wet-steam h at a typed pressure and dryness",
         Option::OptVs2,
         Option::OptPX,
         {{IF::TxtPin, "0.000654321"}, {IF::TxtXin, "0.5"}},
         OF::TxtHout,
         [](double p, double, double x) {
             const if97::SatState sat = if97::saturation_p(p);
             return sat.h_liq + x * (sat.h_vap - sat.h_liq);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Example e = runExample(c.medium, c.combination, c.typed);
        ASSERT_TRUE(e.sample.shown);
        ASSERT_TRUE(e.sample.atShown.referenced);
        ASSERT_TRUE(e.sample.atTyped.referenced);
        double p = shownNumber(e.outputs, OF::TxtPout);
        double t = shownNumber(e.outputs, OF::TxtTout);
        double x = shownNumber(e.outputs, OF::TxtXout);
        const double atShown = c.if97(p, t, x);
        for (const auto& [field, text] : c.typed) {
            const double v = parseFloat64(text, NumberLocale{'.'}).value;
            if (field == IF::TxtPin) p = v;
            if (field == IF::TxtTin) t = v;
            if (field == IF::TxtXin) x = v;
        }
        const double atTyped = c.if97(p, t, x);
        SCOPED_TRACE("shown P " + e.outputs[static_cast<int>(OF::TxtPout)] + ", T " +
                     e.outputs[static_cast<int>(OF::TxtTout)] + ", X " +
                     e.outputs[static_cast<int>(OF::TxtXout)]);
        EXPECT_EQ(atShown != atTyped, c.rounded);
        const int f = static_cast<int>(c.field);
        EXPECT_EQ(e.sample.atShown.if97[f], atShown);
        EXPECT_EQ(e.sample.atTyped.if97[f], atTyped);
        EXPECT_EQ(e.sample.atTyped.abs[f], shownNumber(e.outputs, c.field) - atTyped);
    }
}

TEST(Plans, WorkingRangeByPressureOrBySaturationPressure) {
    Survey byP;
    byP.plan.x = Axis::linear(IF::TxtPin, 0, 1, 2);
    byP.plan.x.values = {0.00999, 0.01, 20, 20.01};
    Survey byT;
    byT.plan.x = Axis::linear(IF::TxtTin, 0, 1, 2);
    // p_sat: 0.0096 MPa at 45 °C, 0.101 at 100 °C, 20.2 at 366 °C; none at 374 °C.
    byT.plan.x.values = {45, 100, 366, 374};
    const bool expectedByP[] = {false, true, true, false};
    const bool expectedByT[] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(inWorkingRange(byP, i), expectedByP[i]);
        EXPECT_EQ(inWorkingRange(byT, i), expectedByT[i]);
    }
}

// A renderer that outlines shapes unless told not to drew every cell edge
// and turned whole maps black.
TEST(Maps, CellsHaveNoOutline) {
    Survey s = lineWith({-3, 1, kNaN, 2, 3}, {-0.3, kNaN, kNaN, 0.1, 2e-6});
    s.plan.y = Axis{IF::TxtTin, {100}, {"100"}};
    for (Sample& x : s.samples) x.atTyped = x.atShown;
    s.samples[1].shown = false;
    const std::string svg =
        renderMaps("t", s, {{OF::TxtHout, "h"}}, {"P", false, {1, 5}}, {"T", false, {}}, false);
    int paths = 0;
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1)) {
        ++paths;
        const std::string element = svg.substr(at, svg.find("/>", at) - at);
        EXPECT_NE(element.find("stroke=\"none\""), std::string::npos) << element;
    }
    EXPECT_GE(paths, 3);  // refused, no relative deviation, and the classes
}

}  // namespace
}  // namespace steamcalc::accuracy
