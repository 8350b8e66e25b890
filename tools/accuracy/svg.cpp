#include "tools/accuracy/svg.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "reference/if97.h"

namespace steamcalc::accuracy {

namespace {

// Map layout, px: a square plot per panel with room for the axes.
constexpr double kPlot = 300;
constexpr double kLeft = 62, kRight = 22, kTop = 56, kBottom = 46;
constexpr double kPanelWidth = kLeft + kPlot + kRight;
constexpr double kLegendHeight = 70;

// Curve layout, px.
constexpr double kCurveWidth = 420, kCurveHeight = 260;
constexpr double kCurveLeft = 86;
constexpr double kCurvePanelWidth = kCurveLeft + kCurveWidth + kRight;
constexpr double kCurveLegendHeight = 56;
constexpr int kLowestDecade = -7;  // 0.00001 %
constexpr int kHighestDecade = 1;  // 1000 %

const char* const kClassColours[] = {"#1a9850", "#91cf60", "#d9ef8b", "#fee08b",
                                     "#fc8d59", "#d73027", "#67001f"};
const char* const kClassLabels[] = {"< 0.001 %", "0.001 – 0.01 %", "0.01 – 0.1 %", "0.1 – 1 %",
                                    "1 – 10 %",  "10 – 100 %",     "≥ 100 %"};
constexpr int kRelativeClasses = 7;
constexpr int kRefused = 7;  // no result shown
constexpr int kNoRelative = 8;
const char* const kRefusedColour = "#f2f2f2";
const char* const kNoRelativeColour = "#a6a6a6";

const char* const kCurveColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                     "#9467bd", "#8c564b", "#e377c2", "#17becf"};

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    if (s == "-0.00") s = "0.00";
    return s;
}

// Appends "x,y" to an SVG point list.
void addPoint(std::string& points, double x, double y) {
    if (!points.empty()) points += ' ';
    points += num(x);
    points += ',';
    points += num(y);
}

// "0.001 %", "1 %", "100 %": 10^d per cent, without an exponent.
std::string percentDecade(int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f %%", d < 0 ? -d : 0, std::pow(10.0, d));
    return buf;
}

// Appends a rectangle of one row, len cells wide, to an SVG path.
void addRun(std::string& path, int x, int row, int len) {
    path += 'M';
    path += std::to_string(x);
    path += ' ';
    path += std::to_string(row);
    path += 'h';
    path += std::to_string(len);
    path += "v1h-";
    path += std::to_string(len);
    path += 'z';
}

std::string tickText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string textAt(double x, double y, std::string_view s, const char* anchor = "start",
                   const char* extra = "") {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + escape(s) + "</text>\n";
}

std::string rect(double x, double y, double w, double h, const char* fill, const char* extra = "") {
    return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" fill=\"" + fill + "\"" + extra + "/>\n";
}

std::string line(double x1, double y1, double x2, double y2) {
    return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y2) + "\" stroke=\"#000\" stroke-width=\"1\"/>\n";
}

// One font family, not a list: ImageMagick's own SVG renderer cannot read a
// list and then draws nothing after the first text.
std::string header(double width, double height, const std::string& title) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
           num(height) + "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
           "\" font-family=\"DejaVu Sans\" "
           "font-size=\"12\">\n" +
           rect(0, 0, width, height, "#ffffff") +
           textAt(10, 20, title, "start", " font-size=\"15\" font-weight=\"bold\"");
}

// Position of a value along an axis of n equally spaced nodes from lo to hi,
// as a fraction of the span between the first and the last node.
double fraction(double v, double lo, double hi, bool logarithmic) {
    if (logarithmic) return (std::log(v) - std::log(lo)) / (std::log(hi) - std::log(lo));
    return (v - lo) / (hi - lo);
}

int classOf(const Sample& s, OutputField field) {
    if (!s.shown) return kRefused;
    const double r = std::fabs(s.atTyped.rel[static_cast<int>(field)]);
    if (!s.atTyped.referenced || std::isnan(r)) return kNoRelative;
    int k = 0;
    while (k < kRelativeClasses - 1 && r >= kClassLimits[k]) ++k;
    return k;
}

const char* colourOf(int k) {
    if (k == kRefused) return kRefusedColour;
    if (k == kNoRelative) return kNoRelativeColour;
    return kClassColours[k];
}

// Ticks and labels of one axis of a plot; horizontal when x0..x1 varies.
std::string xAxis(const AxisStyle& a, const Axis& data, double left, double width, double nodeW,
                  double bottom) {
    std::string out = line(left, bottom, left + width, bottom);
    const double lo = data.values.front(), hi = data.values.back();
    for (double t : a.ticks) {
        const double x = left + nodeW * 0.5 + fraction(t, lo, hi, a.logarithmic) * (width - nodeW);
        out += line(x, bottom, x, bottom + 5);
        out += textAt(x, bottom + 18, tickText(t), "middle");
    }
    out += textAt(left + width / 2, bottom + 36, a.label, "middle");
    return out;
}

std::string yAxis(const AxisStyle& a, const Axis& data, double left, double top, double height,
                  double nodeH) {
    std::string out = line(left, top, left, top + height);
    const double lo = data.values.front(), hi = data.values.back();
    for (double t : a.ticks) {
        const double y =
            top + height - nodeH * 0.5 - fraction(t, lo, hi, a.logarithmic) * (height - nodeH);
        out += line(left - 5, y, left, y);
        out += textAt(left - 8, y + 4, tickText(t), "end");
    }
    // Level above the axis: ImageMagick's own renderer mirrors rotated text.
    out += textAt(left - 8, top - 10, a.label, "end");
    return out;
}

std::string saturationLine(const Survey& survey, bool logarithmic, double left, double top,
                           double cw, double ch) {
    const Axis& xa = survey.plan.x;
    const Axis& ya = survey.plan.y;
    const auto px = [&](double p) {
        return left + cw * 0.5 +
               fraction(p, xa.values.front(), xa.values.back(), logarithmic) * cw * (xa.size() - 1);
    };
    const auto py = [&](double t) {
        return top + kPlot - ch * 0.5 -
               fraction(t, ya.values.front(), ya.values.back(), false) * ch * (ya.size() - 1);
    };
    std::string points;
    constexpr int kSteps = 120;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = i == kSteps ? if97::kCriticalTemperatureC
                                     : 0.01 + (if97::kCriticalTemperatureC - 0.01) * i / kSteps;
        const double p = i == kSteps ? if97::kCriticalPressureMPa : if97::saturationPressure(t);
        if (p < xa.values.front()) continue;
        addPoint(points, px(p), py(t));
    }
    return "<polyline points=\"" + points +
           "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.2\" stroke-dasharray=\"4 2\"/>\n" +
           "<circle cx=\"" + num(px(if97::kCriticalPressureMPa)) + "\" cy=\"" +
           num(py(if97::kCriticalTemperatureC)) + "\" r=\"3\" fill=\"#000\"/>\n";
}

std::string mapLegend(double top, bool saturationLine) {
    std::string out;
    double x = 10;
    for (int k = 0; k < kRelativeClasses; ++k) {
        out += rect(x, top, 18, 12, kClassColours[k], " stroke=\"#666\" stroke-width=\"0.5\"");
        out += textAt(x + 24, top + 10, kClassLabels[k]);
        x += 122;
    }
    const double y2 = top + 24;
    out += textAt(10, top - 6, "Relative deviation from IAPWS-IF97:");
    out += rect(10, y2, 18, 12, kRefusedColour, " stroke=\"#666\" stroke-width=\"0.5\"");
    out += textAt(34, y2 + 10, "no result (the calculator refuses the state)");
    out += rect(330, y2, 18, 12, kNoRelativeColour, " stroke=\"#666\" stroke-width=\"0.5\"");
    out += textAt(354, y2 + 10, "no relative deviation (no IF97 state, or value near zero)");
    if (saturationLine) {
        out += "<line x1=\"730\" y1=\"" + num(y2 + 6) + "\" x2=\"760\" y2=\"" + num(y2 + 6) +
               "\" stroke=\"#000\" stroke-width=\"1.2\" stroke-dasharray=\"4 2\"/>\n";
        out += textAt(766, y2 + 10, "IF97 saturation line, • critical point");
    }
    return out;
}

}  // namespace

std::string renderMaps(const std::string& title, const Survey& survey,
                       const std::vector<Panel>& panels, const AxisStyle& x, const AxisStyle& y,
                       bool drawSaturationLine) {
    const double width = std::max(10 + kPanelWidth * panels.size(), 1030.0);
    const double height = kTop + kPlot + kBottom + kLegendHeight;
    std::string out = header(width, height, title);
    const int nx = survey.nx(), ny = survey.ny();
    const double cw = kPlot / nx, ch = kPlot / ny;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const double left = 10 + kPanelWidth * k + kLeft;
        const double top = kTop;
        out += "<g>\n";
        out +=
            textAt(left + kPlot / 2, top - 10, panels[k].title, "middle", " font-weight=\"bold\"");
        // One path per class, in grid units (one cell a unit square, rows
        // counted from the top); each row's runs of equal class are one
        // rectangle each.
        std::string runs[kNoRelative + 1];
        for (int iy = 0; iy < ny; ++iy) {
            const int row = ny - 1 - iy;
            int ix = 0;
            while (ix < nx) {
                const int cls = classOf(survey.at(ix, iy), panels[k].field);
                int end = ix + 1;
                while (end < nx && classOf(survey.at(end, iy), panels[k].field) == cls) ++end;
                addRun(runs[cls], ix, row, end - ix);
                ix = end;
            }
        }
        out += "<g transform=\"translate(" + num(left) + " " + num(top) + ") scale(" + num(cw) +
               " " + num(ch) + ")\" shape-rendering=\"crispEdges\">\n";
        for (int cls = 0; cls <= kNoRelative; ++cls) {
            if (runs[cls].empty()) continue;
            // No stroke on the cells: renderers that default to a black
            // outline would otherwise draw every cell edge.
            out += "<path fill=\"" + std::string(colourOf(cls)) + "\" stroke=\"none\" d=\"" +
                   runs[cls] + "\"/>\n";
        }
        out += "</g>\n";
        if (drawSaturationLine) out += saturationLine(survey, x.logarithmic, left, top, cw, ch);
        out += "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(kPlot) +
               "\" height=\"" + num(kPlot) + "\" fill=\"none\" stroke=\"#000\"/>\n";
        out += xAxis(x, survey.plan.x, left, kPlot, cw, top + kPlot);
        out += yAxis(y, survey.plan.y, left, top, kPlot, ch);
        out += "</g>\n";
    }
    out += mapLegend(kTop + kPlot + kBottom + 20, drawSaturationLine);
    out += "</svg>\n";
    return out;
}

std::string renderCurves(const std::string& title, const std::vector<CurvePanel>& panels) {
    const double width = 10 + kCurvePanelWidth * panels.size();
    const double height = kTop + kCurveHeight + kBottom + kCurveLegendHeight;
    std::string out = header(width, height, title);
    const double decades = kHighestDecade - kLowestDecade;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const CurvePanel& panel = panels[k];
        const Survey& survey = *panel.survey;
        const double left = 10 + kCurvePanelWidth * k + kCurveLeft;
        const double top = kTop;
        const int n = survey.nx();
        const double step = kCurveWidth / (n - 1);
        out += "<g>\n";
        out += textAt(left + kCurveWidth / 2, top - 10, panel.title, "middle",
                      " font-weight=\"bold\"");
        // Decade grid and labels of the relative deviation.
        for (int d = kLowestDecade; d <= kHighestDecade; ++d) {
            const double yy = top + kCurveHeight * (kHighestDecade - d) / decades;
            out += "<line x1=\"" + num(left) + "\" y1=\"" + num(yy) + "\" x2=\"" +
                   num(left + kCurveWidth) + "\" y2=\"" + num(yy) +
                   "\" stroke=\"#ddd\" stroke-width=\"1\"/>\n";
            out += textAt(left - 8, yy + 4, percentDecade(d + 2), "end");
        }
        for (std::size_t c = 0; c < panel.curves.size(); ++c) {
            const int f = static_cast<int>(panel.curves[c].field);
            std::string points;
            const auto flush = [&] {
                if (!points.empty()) {
                    out += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
                           kCurveColours[c % 8] + "\" stroke-width=\"1.4\"/>\n";
                }
                points.clear();
            };
            for (int i = 0; i < n; ++i) {
                const Deviations& s = survey.at(i, 0).atTyped;
                const double r = std::fabs(s.rel[f]);
                if (!s.referenced || std::isnan(r)) {
                    flush();
                    continue;
                }
                // Deviations below the lowest decade (exact agreement included)
                // sit on the lowest line.
                const double lg = r > 0 ? std::log10(r) : kLowestDecade;
                const double clamped =
                    std::min<double>(std::max<double>(lg, kLowestDecade), kHighestDecade);
                const double yy = top + kCurveHeight * (kHighestDecade - clamped) / decades;
                addPoint(points, left + step * i, yy);
            }
            flush();
        }
        out += "<rect x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(kCurveWidth) +
               "\" height=\"" + num(kCurveHeight) + "\" fill=\"none\" stroke=\"#000\"/>\n";
        out += xAxis(panel.x, survey.plan.x, left, kCurveWidth, 0, top + kCurveHeight);
        out += textAt(left - kCurveLeft + 4, top - 10, "relative deviation");
        // Legend under the panel, four entries a row.
        for (std::size_t c = 0; c < panel.curves.size(); ++c) {
            const double lx = left + 105 * (c % 4);
            const double ly = top + kCurveHeight + kBottom + 8 + 20 * (c / 4);
            out += "<line x1=\"" + num(lx) + "\" y1=\"" + num(ly) + "\" x2=\"" + num(lx + 22) +
                   "\" y2=\"" + num(ly) + "\" stroke=\"" + kCurveColours[c % 8] +
                   "\" stroke-width=\"2\"/>\n";
            out += textAt(lx + 27, ly + 4, panel.curves[c].title);
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace steamcalc::accuracy
