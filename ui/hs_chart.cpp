#include "ui/hs_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "correlations/calc_error.h"
#include "correlations/rounded_math.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace steamcalc {

namespace {

// The correlations work in technical units; the chart is in kJ. In double
// precision here (the calculation's 32-bit factors are for the shown values).
constexpr double kKjPerKcalD = 4.1868;
constexpr double kKgfPerMpaD = 10.1972;

constexpr double kTripleC = 0.01;
constexpr double kCriticalC = 374.14;
constexpr double kMaxChartC = 800.0;
constexpr double kLowestMpa = 0.001;  // the lowest isobar bounds the superheated region

// Region and curve colours.
constexpr layout::Rgb kWhite{255, 255, 255};
constexpr layout::Rgb kBlack{0, 0, 0};
constexpr layout::Rgb kSuperheatedFill{255, 200, 255};  // magenta shade
constexpr layout::Rgb kWetFill{190, 255, 255};          // cyan shade
constexpr layout::Rgb kIsobar{220, 0, 0};               // red
constexpr layout::Rgb kIsotherm{0, 0, 230};             // blue
constexpr layout::Rgb kWetLine{0, 0, 200};              // blue lines under the dome
constexpr layout::Rgb kSaturation{0, 0, 96};            // dark blue saturation curve
constexpr layout::Rgb kCaptionFill{255, 255, 224};

struct SatPoint {
    double t = 0;
    HsPoint liq;  // saturated water
    HsPoint vap;  // dry saturated steam
};

using MaybePoint = std::optional<HsPoint>;

std::optional<SatPoint> saturationAt(double t) {
    try {
        SatPoint p;
        p.t = t;
        p.liq = {SatLiqEntr(t) * kKjPerKcalD, SatLiqEnth(t) * kKjPerKcalD};
        p.vap = {SatVapEntr(t) * kKjPerKcalD, SatVapEnth(t) * kKjPerKcalD};
        if (!std::isfinite(p.liq.s + p.liq.h + p.vap.s + p.vap.h)) return std::nullopt;
        return p;
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

MaybePoint steamAt(double t, float p_kgf) {
    try {
        const SteamProps st = SteamEntr(t, p_kgf);
        const HsPoint p{st.s_kcal_kgK * kKjPerKcalD, st.h_kcal * kKjPerKcalD};
        if (!std::isfinite(p.s) || !std::isfinite(p.h)) return std::nullopt;
        return p;
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

// Saturation temperatures from the triple point to the critical point, closer
// together near the critical point, where the dome turns.
std::vector<double> saturationTemperatures() {
    constexpr int kSteps = 90;
    std::vector<double> t;
    t.reserve(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
        const double u = 1.0 - static_cast<double>(i) / kSteps;
        t.push_back(kCriticalC - (kCriticalC - kTripleC) * u * u);
    }
    return t;
}

// An isobar of the steam equation from the saturation temperature up, every
// 10 °C to t_end (included or not); empty where the pressure has no
// saturation temperature.
std::vector<MaybePoint> isobar(double p_mpa, double t_end, bool include_end) {
    const float p_kgf = static_cast<float>(p_mpa * kKgfPerMpaD);
    std::vector<MaybePoint> line;
    try {
        const double ts = SatTemp(p_kgf);
        for (double t = ts; include_end ? t <= t_end : t < t_end; t += 10.0) {
            line.push_back(steamAt(t, p_kgf));
        }
    } catch (const CalcError&) {
        line.clear();
    }
    return line;
}

ChartCurve makeCurve(const HsChartScale& scale, ChartCurveKind kind, double value,
                     layout::Rgb color, double width, const std::vector<MaybePoint>& points) {
    ChartCurve c{kind, value, color, width, {}};
    std::vector<ChartPoint> run;
    auto flush = [&] {
        if (run.size() > 1) c.runs.push_back(run);
        run.clear();
    };
    for (const MaybePoint& q : points) {
        if (q) {
            run.push_back(scale.at(*q));
        } else {
            flush();
        }
    }
    flush();
    return c;
}

}  // namespace

double HsChartScale::x(double s_kj) const {
    const double width = kChartWidth - left - right;
    return left + s_kj / sMax * width;
}

double HsChartScale::y(double h_kj) const {
    const double height = kChartHeight - top - bottom;
    return kChartHeight - bottom - h_kj / hMax * height;
}

ChartPoint HsChartScale::plotTopLeft() const {
    return {static_cast<double>(left), static_cast<double>(top)};
}

ChartPoint HsChartScale::plotBottomRight() const {
    return {static_cast<double>(kChartWidth - right), static_cast<double>(kChartHeight - bottom)};
}

bool HsChartScale::inPlot(const ChartPoint& p) const {
    const ChartPoint a = plotTopLeft();
    const ChartPoint b = plotBottomRight();
    return a.x <= p.x && p.x <= b.x && a.y <= p.y && p.y <= b.y;
}

HsChart computeHsChart() {
    HsChart chart{};
    const HsChartScale& sc = chart.scale;
    chart.background = kWhite;
    const ChartPoint topLeft = sc.plotTopLeft();
    const ChartPoint bottomRight = sc.plotBottomRight();

    // The saturation line: h', s' (left branch) and h'', s'' (right branch).
    std::vector<SatPoint> sat;
    for (double t : saturationTemperatures()) {
        if (auto q = saturationAt(t)) sat.push_back(*q);
    }

    if (!sat.empty()) {
        // Superheated region: everything right of the saturated-steam line
        // and above its lowest point (steam at the triple point, the least
        // enthalpy steam has), out to the plot's right and top edges; the
        // clip to the plot area cuts it there. The supercritical states
        // above the critical point count with it.
        std::vector<ChartPoint> superheated;
        superheated.push_back({sc.at(sat.back().vap).x, topLeft.y - 50});
        for (auto it = sat.rbegin(); it != sat.rend(); ++it) superheated.push_back(sc.at(it->vap));
        const double beyond = bottomRight.x + 50;
        superheated.push_back({beyond, superheated.back().y});
        superheated.push_back({beyond, topLeft.y - 50});
        chart.regions.push_back({ChartRegionKind::Superheated, kSuperheatedFill, superheated});

        // Wet-steam region: under the dome, up the water branch and down the
        // steam branch.
        std::vector<ChartPoint> dome;
        for (const SatPoint& q : sat) dome.push_back(sc.at(q.liq));
        for (auto it = sat.rbegin(); it != sat.rend(); ++it) dome.push_back(sc.at(it->vap));
        chart.regions.push_back({ChartRegionKind::Wet, kWetFill, dome});
    }

    // Under the dome: lines of constant dryness, and the isobars, which are
    // straight there (they are isotherms as well).
    for (double x : {0.2, 0.4, 0.6, 0.8}) {
        std::vector<MaybePoint> line;
        for (const SatPoint& q : sat) {
            line.push_back(
                HsPoint{q.liq.s + x * (q.vap.s - q.liq.s), q.liq.h + x * (q.vap.h - q.liq.h)});
        }
        chart.curves.push_back(makeCurve(sc, ChartCurveKind::DrynessLine, x, kWetLine, 0.8, line));
    }
    for (std::size_t i = 0; i < sat.size(); i += 15) {
        chart.curves.push_back(makeCurve(sc, ChartCurveKind::WetIsobar, sat[i].t, kWetLine, 0.8,
                                         {sat[i].liq, sat[i].vap}));
    }

    // Isobars of the steam equation in the superheated region, red.
    for (double p : {0.001, 0.01, 0.1, 1.0, 5.0, 10.0, 20.0}) {
        const std::vector<MaybePoint> line = isobar(p, kMaxChartC + 5.0, false);
        if (line.empty()) continue;
        chart.curves.push_back(makeCurve(sc, ChartCurveKind::Isobar, p, kIsobar, 1.2, line));
    }

    // Isotherms, blue: from the saturation pressure (or a high pressure above
    // the critical temperature) down to the lowest isobar, evenly in log p.
    for (double t : {200.0, 300.0, 400.0, 500.0, 600.0, 700.0}) {
        double pHigh = 250.0;  // kgf/cm2
        if (t < kCriticalC) {
            try {
                pHigh = SatPress(t);
            } catch (const CalcError&) {
                continue;
            }
        }
        const double pLow = kLowestMpa * kKgfPerMpaD;
        constexpr int kSteps = 40;
        std::vector<MaybePoint> line;
        for (int i = 0; i <= kSteps; ++i) {
            const double lp =
                rounded::log(pHigh) + (rounded::log(pLow) - rounded::log(pHigh)) * i / kSteps;
            line.push_back(steamAt(t, static_cast<float>(rounded::exp(lp))));
        }
        chart.curves.push_back(makeCurve(sc, ChartCurveKind::Isotherm, t, kIsotherm, 1.2, line));
    }

    // The saturation curve itself on top.
    if (!sat.empty()) {
        std::vector<MaybePoint> curve;
        for (const SatPoint& q : sat) curve.push_back(q.liq);
        for (auto it = sat.rbegin(); it != sat.rend(); ++it) curve.push_back(it->vap);
        chart.curves.push_back(
            makeCurve(sc, ChartCurveKind::Saturation, 0, kSaturation, 1.6, curve));
    }

    // Axes with arrows, marked h and s.
    chart.axisColor = kBlack;
    const double ox = sc.left;
    const double oy = kChartHeight - sc.bottom;
    chart.axes[0] = {
        {ox, oy}, {ox, 2}, {{ox, 1}, {ox - 3, 8}, {ox + 3, 8}}, "h", {0, 8, sc.left - 2, 14}};
    chart.axes[1] = {{ox, oy},
                     {kChartWidth - 3, oy},
                     {{kChartWidth - 2, oy}, {kChartWidth - 9, oy - 3}, {kChartWidth - 9, oy + 3}},
                     "s",
                     {kChartWidth - 18, kChartHeight - sc.bottom, 14, sc.bottom}};
    chart.axisFont = {{"Liberation Serif"}, 13, true};

    chart.caption = "h,s-диаграмма\nводы и пара";
    chart.captionFont = {{"Liberation Sans"}, 10, false};
    chart.captionCorner = {static_cast<double>(kChartWidth - sc.right - 4),
                           static_cast<double>(kChartHeight - sc.bottom - 6)};
    chart.captionPadX = 5;
    chart.captionPadY = 3;
    chart.captionFill = kCaptionFill;
    return chart;
}

const HsChart& hsChart() {
    static const HsChart chart = computeHsChart();
    return chart;
}

}  // namespace steamcalc
