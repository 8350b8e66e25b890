// The h-s chart as data: regions and curves where the correlations put them,
// in the coordinates in which a view would also place a calculated state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/ui/chart_geometry.h"
#include "ui/hs_chart.h"

namespace steamcalc {
namespace {

using testing_support::findRegion;
using testing_support::inside;

TEST(HsChartData, ScaleMapsTheAxesOntoThePlotArea) {
    const HsChartScale& scale = hsChart().scale;
    EXPECT_EQ(scale.at({0, 0}), (ChartPoint{scale.plotTopLeft().x, scale.plotBottomRight().y}));
    EXPECT_EQ(scale.at({scale.sMax, scale.hMax}),
              (ChartPoint{scale.plotBottomRight().x, scale.plotTopLeft().y}));
    EXPECT_TRUE(scale.inPlot(scale.at({5, 2000})));
    EXPECT_FALSE(scale.inPlot(scale.at({-0.1, 2000})));
    EXPECT_FALSE(scale.inPlot(scale.at({5, scale.hMax + 10})));
    EXPECT_LE(scale.plotBottomRight().x, kChartWidth);
    EXPECT_LE(scale.plotBottomRight().y, kChartHeight);
}

TEST(HsChartData, EachStateFallsInTheRegionOfItsMedium) {
    const HsChart& chart = hsChart();
    const ChartRegion* wet = findRegion(chart, ChartRegionKind::Wet);
    const ChartRegion* superheated = findRegion(chart, ChartRegionKind::Superheated);
    ASSERT_NE(wet, nullptr);
    ASSERT_NE(superheated, nullptr);
    struct Case {
        const char* what;
        HsPoint state;  // kJ/(kg K), kJ/kg
        bool inWet;
        bool inSuperheated;
    };
    const Case cases[] = {
        {"wet steam, 1.5 MPa, x = 0.2", {3.2, 1200}, true, false},
        {"wet steam, 0.01 MPa, x = 0.9", {7.40, 2345}, true, false},
        {"superheated steam, 1 MPa, 500 °C", {7.76, 3479}, false, true},
        {"superheated steam, 0.01 MPa, 300 °C", {9.28, 3077}, false, true},
        {"no state: liquid entropy at steam enthalpy", {0.8, 3000}, false, false},
        {"below the lowest isobar", {9.8, 2500}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartPoint p = chart.scale.at(c.state);
        EXPECT_EQ(inside(wet->outline, p), c.inWet);
        EXPECT_EQ(inside(superheated->outline, p), c.inSuperheated);
    }
}

TEST(HsChartData, CurvesOfEveryKindWithTheirValues) {
    const HsChart& chart = hsChart();
    struct Case {
        ChartCurveKind kind;
        std::vector<double> values;
    };
    const Case cases[] = {
        {ChartCurveKind::DrynessLine, {0.2, 0.4, 0.6, 0.8}},
        {ChartCurveKind::Isobar, {0.001, 0.01, 0.1, 1.0, 5.0, 10.0, 20.0}},
        {ChartCurveKind::Isotherm, {200, 300, 400, 500, 600, 700}},
        {ChartCurveKind::Saturation, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<double> values;
        for (const ChartCurve& curve : chart.curves) {
            if (curve.kind != c.kind) continue;
            values.push_back(curve.value);
            EXPECT_FALSE(curve.runs.empty()) << curve.value;
            for (const auto& run : curve.runs) EXPECT_GE(run.size(), 2u);
        }
        EXPECT_EQ(values, c.values);
    }
    // The saturation curve is painted last, over everything else.
    EXPECT_EQ(chart.curves.back().kind, ChartCurveKind::Saturation);
}

TEST(HsChartData, IsobarsRiseWithPressureAtTheSameEntropy) {
    // On an h-s chart a higher isobar lies above a lower one. Take each
    // isobar's enthalpy where it crosses s = 7 kJ/(kg K) (or the nearest point).
    const HsChart& chart = hsChart();
    const double x = chart.scale.x(7.0);
    std::vector<double> rows;
    for (const ChartCurve& curve : chart.curves) {
        if (curve.kind != ChartCurveKind::Isobar || curve.value < 1.0) continue;
        double best = 1e9;
        double row = 0;
        for (const auto& run : curve.runs) {
            for (const ChartPoint& p : run) {
                if (std::abs(p.x - x) < best) {
                    best = std::abs(p.x - x);
                    row = p.y;
                }
            }
        }
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 4u);
    // Rows grow downwards: a higher pressure has a smaller row.
    EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend()));
}

}  // namespace
}  // namespace steamcalc
