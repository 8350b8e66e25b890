#include "tools/accuracy/plans.h"

#include <cstdio>
#include <stdexcept>

#include "reference/if97.h"

namespace steamcalc::accuracy {

namespace {

using OF = OutputField;
using IF = InputField;

Survey runLine(Option medium, Option combination, Axis x, std::vector<OF> outputs) {
    Plan plan{medium, combination, std::move(x), Axis{IF::TxtTin, {}, {}}, std::move(outputs)};
    return runSurvey(plan);
}

Survey runMap(Option medium, Option combination, Axis x, Axis y, std::vector<OF> outputs) {
    return runSurvey(Plan{medium, combination, std::move(x), std::move(y), std::move(outputs)});
}

}  // namespace

Surveys runSurveys() {
    using O = Option;
    Surveys s;
    std::vector<OF> byP = kSaturationFields, byT = kSaturationFields;
    byP.insert(byP.begin(), OF::TxtTout);
    byT.insert(byT.begin(), OF::TxtPout);
    s.saturationByPressure = runLine(
        O::OptVs2, O::OptP, Axis::logarithmic(IF::TxtPin, kMinP, kSatMaxP, kLineNodes), byP);
    s.saturationByTemperature =
        runLine(O::OptVs2, O::OptT, Axis::linear(IF::TxtTin, kMinT, kSatMaxT, kLineNodes), byT);
    const Axis p = Axis::logarithmic(IF::TxtPin, kMinP, kMaxP, kMapNodes);
    const Axis t = Axis::linear(IF::TxtTin, kMinT, kMaxT, kMapNodes);
    s.superheated = runMap(O::OptVs1, O::OptPT, p, t, kStateFields);
    s.water = runMap(O::OptVs3, O::OptPT, p, t, kStateFields);
    s.waterCloseUp =
        runMap(O::OptVs3, O::OptPT, Axis::linear(IF::TxtPin, kCloseUpMinP, kMaxP, kCloseUpNodes), t,
               kStateFields);
    s.wet = runMap(O::OptVs2, O::OptPX, Axis::logarithmic(IF::TxtPin, kMinP, kSatMaxP, kMapNodes),
                   Axis::linear(IF::TxtXin, kMinX, kMaxX, kDrynessNodes), kStateFields);
    return s;
}

Retyped retypeWaterByEnthalpy(const Survey& water, double tBelow) {
    Retyped r;
    for (int i = 0; i < static_cast<int>(water.samples.size()); ++i) {
        const Deviations& d = water.samples[i].atTyped;
        if (!d.referenced || !(water.yAt(i) < tBelow)) continue;
        // The enthalpy typed with six significant digits, as every grid value.
        char h[32];
        std::snprintf(h, sizeof h, "%.6g", d.if97[static_cast<int>(OF::TxtHout)]);
        const Example e =
            runExample(Option::OptVs3, Option::OptTh,
                       {{IF::TxtTin, water.plan.y.texts[i / water.nx()]}, {IF::TxtHin, h}});
        ++r.tried;
        if (!e.sample.shown) ++r.refused;
    }
    return r;
}

bool inWorkingRange(const Survey& survey, int index) {
    double p = 0;
    if (survey.plan.x.field == IF::TxtPin) {
        p = survey.xAt(index);
    } else {
        const double t = survey.xAt(index);
        if (!(t < if97::kCriticalTemperatureC)) return false;
        p = if97::saturationPressure(t);
    }
    return p >= kWorkMinP && p <= kWorkMaxP;
}

}  // namespace steamcalc::accuracy
