// The calculated state on the h-s chart, in the chart's own coordinates: the
// point lies in the region of its medium, a wet state on its tie line between
// the two ends on the saturation curve, and a refused calculation leaves no
// mark.

#include "ui/chart_marker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/chart_geometry.h"

namespace steamcalc {
namespace {

using F = InputField;

class RecordingSink : public MessageSink {
  public:
    void showMessage(const Message& message) override { shown.push_back(message); }
    std::vector<Message> shown;
};

using testing_support::findRegion;
using testing_support::inside;

// Distance in pixels from a point to the drawn saturation curve.
double distanceToSaturationCurve(const ChartPoint& p) {
    double best = 1e9;
    for (const ChartCurve& c : hsChart().curves) {
        if (c.kind != ChartCurveKind::Saturation) continue;
        for (const auto& run : c.runs) {
            for (std::size_t i = 1; i < run.size(); ++i) {
                const ChartPoint& a = run[i - 1];
                const ChartPoint& b = run[i];
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double len2 = dx * dx + dy * dy;
                double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
            }
        }
    }
    return best;
}

struct Case {
    const char* name;
    Option medium, combination;
    std::vector<std::pair<F, std::string>> typed;
    bool inSuperheated, inWet, tieLine;
};

TEST(ChartMark, StateSitsInTheRegionOfItsMediumInChartCoordinates) {
    const Case cases[] = {
        {"superheated 1 MPa 200 °C",
         Option::OptVs1,
         Option::OptPT,
         {{F::TxtPin, "1"}, {F::TxtTin, "200"}},
         true,
         false,
         false},
        {"wet steam 1 MPa X 0.4",
         Option::OptVs2,
         Option::OptPX,
         {{F::TxtPin, "1"}, {F::TxtXin, "0.4"}},
         false,
         true,
         true},
        {"water 5 MPa 100 °C",
         Option::OptVs3,
         Option::OptPT,
         {{F::TxtPin, "5"}, {F::TxtTin, "100"}},
         false,
         false,
         false},
    };
    const HsChartScale& scale = hsChart().scale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        Form1Model model(sink, NumberLocale{'.'});
        model.load();
        model.clickOption(c.medium);
        model.clickOption(c.combination);
        for (const auto& [field, text] : c.typed) {
            model.setInputText(field, text);
            model.lostFocus(field);
        }
        model.clickCalculate();
        ASSERT_TRUE(sink.shown.empty());

        const ChartMark mark = chartMark(model, scale);
        ASSERT_TRUE(mark.state.has_value());
        const ChartPoint p = mark.state->onChart;
        EXPECT_TRUE(scale.inPlot(p));
        const ChartRegion* superheated = findRegion(hsChart(), ChartRegionKind::Superheated);
        const ChartRegion* wet = findRegion(hsChart(), ChartRegionKind::Wet);
        ASSERT_TRUE(superheated && wet);
        EXPECT_EQ(inside(superheated->outline, p), c.inSuperheated);
        EXPECT_EQ(inside(wet->outline, p), c.inWet);
        EXPECT_EQ(mark.liquidEnd.has_value(), c.tieLine);
        EXPECT_EQ(mark.vapourEnd.has_value(), c.tieLine);
        EXPECT_NE(mark.description.find("P = " + model.output(OutputField::TxtPout) + " МПа"),
                  std::string::npos)
            << mark.description;
        EXPECT_NE(mark.description.find("s = " + model.output(OutputField::TxtSout)),
                  std::string::npos)
            << mark.description;
        if (!c.tieLine) continue;
        // The ends lie on the drawn saturation curve, the state between them
        // at the share X of the way from the water end.
        const ChartPoint a = mark.liquidEnd->onChart;
        const ChartPoint b = mark.vapourEnd->onChart;
        EXPECT_LT(distanceToSaturationCurve(a), 1.0);
        EXPECT_LT(distanceToSaturationCurve(b), 1.0);
        EXPECT_NEAR(p.x, a.x + 0.4 * (b.x - a.x), 0.05);
        EXPECT_NEAR(p.y, a.y + 0.4 * (b.y - a.y), 0.05);
    }
}

// 1 MPa, 200 °C shows s = 6.699538 and h = 2827.786: on a 252 x 245 picture
// whose plot spans s 0..10 over x 14..246 and h 0..4200 over y 231..6.
TEST(ChartMark, PixelsOfAKnownState) {
    RecordingSink sink;
    Form1Model model(sink, NumberLocale{'.'});
    model.load();
    model.setInputText(F::TxtPin, "1");
    model.lostFocus(F::TxtPin);
    model.setInputText(F::TxtTin, "200");
    model.lostFocus(F::TxtTin);
    model.clickCalculate();
    const ChartMark mark = chartMark(model, hsChart().scale);
    ASSERT_TRUE(mark.state);
    EXPECT_NEAR(mark.state->onChart.x, 14 + 6.699538 / 10 * 232, 1e-9);
    EXPECT_NEAR(mark.state->onChart.y, 231 - 2827.786 / 4200 * 225, 1e-9);
}

// Once an input changes after the calculation, the mark stays where the
// results put it but is the previous calculation's, and says so.
TEST(ChartMark, AChangedInputMakesTheMarkStale) {
    RecordingSink sink;
    Form1Model model(sink, NumberLocale{'.'});
    model.load();
    const auto enter = [&](F field, const char* text) {
        model.setInputText(field, text);
        model.lostFocus(field);
    };
    enter(F::TxtPin, "1");
    enter(F::TxtTin, "200");
    model.clickCalculate();
    const ChartMark fresh = chartMark(model, hsChart().scale);
    ASSERT_TRUE(fresh.state);
    EXPECT_FALSE(fresh.stale);
    EXPECT_EQ(fresh.description.rfind("Отмечено состояние: P = 1 МПа", 0), 0u);

    model.setInputText(F::TxtPin, "2");  // still in the field
    const ChartMark stale = chartMark(model, hsChart().scale);
    ASSERT_TRUE(stale.state);
    EXPECT_EQ(stale.state->onChart, fresh.state->onChart);
    EXPECT_TRUE(stale.stale);
    EXPECT_EQ(stale.description,
              std::string(Form1Model::staleResultDescription()) + ". " + fresh.description);

    enter(F::TxtPin, "1");  // as it was: the mark is current again
    EXPECT_FALSE(chartMark(model, hsChart().scale).stale);
    enter(F::TxtPin, "2");
    model.clickCalculate();
    EXPECT_FALSE(chartMark(model, hsChart().scale).stale);
}

// Superheated steam at the lowest pressure reaches beyond the s axis (it ends
// at 10): such a state is an arrow inside the plot whose tip touches the
// right edge beside the state's h, pointing right, and the words say so. A state
// just inside the axis is an ordinary mark.
TEST(ChartMark, StateBeyondTheAxesIsAnArrowAtTheEdge) {
    struct Beyond {
        const char* t;
        bool beyond;
    };
    const HsChartScale& scale = hsChart().scale;
    for (const Beyond& c : {Beyond{"150", false}, Beyond{"800", true}}) {
        SCOPED_TRACE(c.t);
        RecordingSink sink;
        Form1Model model(sink, NumberLocale{'.'});
        model.load();
        model.setInputText(F::TxtPin, "0.000611");
        model.lostFocus(F::TxtPin);
        model.setInputText(F::TxtTin, c.t);
        model.lostFocus(F::TxtTin);
        model.clickCalculate();
        ASSERT_TRUE(sink.shown.empty());
        const ChartMark mark = chartMark(model, scale);
        ASSERT_TRUE(mark.state);
        EXPECT_EQ(mark.state->beyond, c.beyond);
        EXPECT_EQ(scale.inPlot(mark.state->onChart), !c.beyond);
        EXPECT_EQ(mark.description.find("вне диаграммы") != std::string::npos, c.beyond)
            << mark.description;
        EXPECT_NE(mark.description.find("s = " + model.output(OutputField::TxtSout)),
                  std::string::npos);
        if (!c.beyond) continue;
        const auto& [tip, left, right] = mark.state->arrow;
        EXPECT_DOUBLE_EQ(tip.x, scale.plotBottomRight().x);
        EXPECT_NEAR(tip.y, mark.state->onChart.y, kBeyondArrowHalfWidth);
        for (const ChartPoint& p : {left, right}) {
            EXPECT_NEAR(p.x, tip.x - kBeyondArrowLength, 1e-9);
            EXPECT_NEAR(std::abs(p.y - tip.y), kBeyondArrowHalfWidth, 1e-9);
            EXPECT_TRUE(scale.inPlot(p));
        }
    }
}

// Nothing is marked before a calculation, after a refused one, or while
// another combination is selected; saturated steam given by its pressure
// alone marks only the saturation line.
TEST(ChartMark, RefusalRemovesTheMark) {
    RecordingSink sink;
    Form1Model model(sink, NumberLocale{'.'});
    model.load();
    EXPECT_TRUE(chartMark(model, hsChart().scale).empty());
    model.clickOption(Option::OptVs2);
    model.clickOption(Option::OptP);
    model.setInputText(F::TxtPin, "1");
    model.lostFocus(F::TxtPin);
    model.clickCalculate();
    ChartMark mark = chartMark(model, hsChart().scale);
    EXPECT_FALSE(mark.state);
    ASSERT_TRUE(mark.liquidEnd && mark.vapourEnd);
    EXPECT_EQ(mark.description.rfind("Отмечена линия насыщения: P = 1 МПа", 0), 0u)
        << mark.description;

    // Another combination: the results stay, the mark goes; back to P, it
    // returns with them.
    model.clickOption(Option::OptT);
    EXPECT_FALSE(model.output(OutputField::TxtH1out).empty());
    EXPECT_TRUE(chartMark(model, hsChart().scale).empty());
    model.clickOption(Option::OptP);
    EXPECT_FALSE(chartMark(model, hsChart().scale).empty());

    model.setInputText(F::TxtPin, "25");  // above the critical pressure: refused
    model.lostFocus(F::TxtPin);
    model.clickCalculate();
    ASSERT_EQ(sink.shown.size(), 1u);
    mark = chartMark(model, hsChart().scale);
    EXPECT_TRUE(mark.empty());
    EXPECT_EQ(mark.description, "");
}

}  // namespace
}  // namespace steamcalc
