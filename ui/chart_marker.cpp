#include "ui/chart_marker.h"

#include <algorithm>
#include <cmath>

namespace steamcalc {

namespace {

std::optional<double> shown(const Form1Model& model, OutputField field) {
    const std::string& text = model.output(field);
    if (text.empty()) return std::nullopt;
    const ParsedFloat64 v = parseFloat64(text, model.locale());
    if (v.status != ParseStatus::Ok) return std::nullopt;
    return v.value;
}

std::optional<MarkPoint> point(const Form1Model& model, const HsChartScale& scale, OutputField s,
                               OutputField h) {
    const std::optional<double> sv = shown(model, s);
    const std::optional<double> hv = shown(model, h);
    if (!sv || !hv) return std::nullopt;
    const HsPoint state{*sv, *hv};
    MarkPoint mark{state, scale.at(state)};
    if (scale.inPlot(mark.onChart)) return mark;

    // Beyond the axes: the arrow points across the edge that the state lies
    // beyond (both edges at a corner), its tip on that edge as near the state
    // as the arrowhead allows while it stays inside the plot area.
    const ChartPoint a = scale.plotTopLeft();
    const ChartPoint b = scale.plotBottomRight();
    const ChartPoint& at = mark.onChart;
    const double sx = at.x > b.x ? 1.0 : (at.x < a.x ? -1.0 : 0.0);
    const double sy = at.y > b.y ? 1.0 : (at.y < a.y ? -1.0 : 0.0);
    const double norm = sx != 0 && sy != 0 ? std::sqrt(2.0) : 1.0;
    const double ux = sx / norm, uy = sy / norm;
    const double hw = kBeyondArrowHalfWidth;
    const ChartPoint tip{sx > 0 ? b.x : (sx < 0 ? a.x : std::clamp(at.x, a.x + hw, b.x - hw)),
                         sy > 0 ? b.y : (sy < 0 ? a.y : std::clamp(at.y, a.y + hw, b.y - hw))};
    const ChartPoint base{tip.x - ux * kBeyondArrowLength, tip.y - uy * kBeyondArrowLength};
    mark.beyond = true;
    mark.arrow = {tip, ChartPoint{base.x - uy * hw, base.y + ux * hw},
                  ChartPoint{base.x + uy * hw, base.y - ux * hw}};
    return mark;
}

}  // namespace

ChartMark chartMark(const Form1Model& model, const HsChartScale& scale) {
    ChartMark mark;
    // The results stay in their fields when the user picks another medium
    // or combination, but the picture then shows the mode being set up, not
    // the state calculated in the one before.
    if (!model.option(model.calculatedMedium()).selected ||
        !model.option(model.calculatedCombination()).selected) {
        return mark;
    }
    mark.state = point(model, scale, OutputField::TxtSout, OutputField::TxtHout);
    const std::optional<MarkPoint> liquid =
        point(model, scale, OutputField::TxtS1out, OutputField::TxtH1out);
    const std::optional<MarkPoint> vapour =
        point(model, scale, OutputField::TxtS2out, OutputField::TxtH2out);
    if (liquid && vapour) {
        mark.liquidEnd = liquid;
        mark.vapourEnd = vapour;
    }
    if (mark.empty()) return mark;

    auto part = [&](const char* name, OutputField f, const char* unit) {
        const std::string& text = model.output(f);
        if (text.empty()) return std::string();
        return std::string(", ") + name + " = " + text + unit;
    };
    std::string parts =
        part("P", OutputField::TxtPout, " МПа") + part("T", OutputField::TxtTout, " °C");
    if (mark.state) {
        parts += part("h", OutputField::TxtHout, " кДж/кг") +
                 part("s", OutputField::TxtSout, " кДж/(кг*К)") +
                 part("X", OutputField::TxtXout, "");
        mark.description = mark.state->beyond
                               ? "Состояние вне диаграммы (стрелка у края): " + parts.substr(2)
                               : "Отмечено состояние: " + parts.substr(2);
    } else {
        mark.description = "Отмечена линия насыщения: " + parts.substr(2);
    }
    mark.stale = model.resultsStale();
    if (mark.stale) {
        mark.description =
            std::string(Form1Model::staleResultDescription()) + ". " + mark.description;
    }
    return mark;
}

}  // namespace steamcalc
