#include "comparison/compare.h"

#include <algorithm>
#include <stdexcept>

#include "reference/if97.h"

namespace steamcalc::comparison {

namespace {

using OF = OutputField;
constexpr double kKelvin = 273.15;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isEnthalpy(OF f) {
    return f == OF::TxtHout || f == OF::TxtH1out || f == OF::TxtH2out;
}
bool isEntropy(OF f) {
    return f == OF::TxtSout || f == OF::TxtS1out || f == OF::TxtS2out;
}

const std::string& text(const OutputTexts& outputs, OF f) {
    return outputs[static_cast<int>(f)];
}

// A shown value read back, or nothing for an empty field or a text that is
// no number.
std::optional<double> shownValue(const OutputTexts& outputs, OF f, const NumberLocale& loc) {
    const std::string& t = text(outputs, f);
    if (t.empty()) return std::nullopt;
    const ParsedFloat64 parsed = parseFloat64(t, loc);
    if (parsed.status != ParseStatus::Ok) return std::nullopt;
    return parsed.value;
}

// The single-phase state at (p, t) for the medium. Up to 350 °C the region
// equation of the medium's phase is used even a hair across IF97's saturation
// line (both equations hold into the slightly metastable states), so that a
// state the calculator puts on its side of its own saturation line is
// compared with the same phase. Above 350 °C IF97 assigns region 2 or 3.
if97::State singlePhase(bool vapour, double p, double t) {
    if (t <= if97::kRegion3MinTemperatureC) return vapour ? if97::vapour(p, t) : if97::liquid(p, t);
    return if97::pt(p, t);
}

bool acrossSaturationLine(bool vapour, double p, double t) {
    if (!(t < if97::kCriticalTemperatureC)) return false;
    const double psat = if97::saturationPressure(t);
    return vapour ? p > psat : p < psat;
}

bool basedOnPressure(Option combination) {
    return combination == Option::OptP || combination == Option::OptPh ||
           combination == Option::OptPX;
}

class Builder {
  public:
    Builder(const OutputTexts& outputs, const NumberLocale& loc, Comparison& c)
        : outputs_(outputs), loc_(loc), c_(c) {}

    // Adds the field when it shows a value; returns false when it shows none.
    bool add(OF field, double if97) {
        const std::optional<double> shown = shownValue(outputs_, field, loc_);
        if (!shown) {
            missing_ = true;
            return false;
        }
        const double abs = *shown - if97;
        c_.fields.push_back({field, *shown, if97, abs, relativeDeviation(field, abs, if97)});
        return true;
    }
    bool missing() const { return missing_; }

  private:
    const OutputTexts& outputs_;
    const NumberLocale& loc_;
    Comparison& c_;
    bool missing_ = false;
};

Comparison unavailable(std::string why) {
    Comparison c;
    c.note = std::move(why);
    return c;
}

}  // namespace

const FieldDeviation* Comparison::find(OutputField field) const {
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [field](const FieldDeviation& d) { return d.field == field; });
    return it == fields.end() ? nullptr : &*it;
}

double relativeDeviation(OutputField field, double abs, double if97) {
    if (field == OF::TxtTout) return abs / (if97 + kKelvin);
    double floor = 0;
    if (isEnthalpy(field)) floor = kEnthalpyRelativeFloor;
    if (isEntropy(field)) floor = kEntropyRelativeFloor;
    if (!(std::fabs(if97) >= floor) || if97 == 0) return kNaN;
    return abs / std::fabs(if97);
}

Comparison compare(Option medium, Option combination, const OutputTexts& outputs,
                   const NumberLocale& locale) {
    const bool any = std::any_of(outputs.begin(), outputs.end(),
                                 [](const std::string& t) { return !t.empty(); });
    if (!any) return unavailable("the calculation showed no results");

    const std::optional<double> p = shownValue(outputs, OF::TxtPout, locale);
    const std::optional<double> t = shownValue(outputs, OF::TxtTout, locale);
    if (!p || !t) return unavailable("the results show no pressure or temperature");

    Comparison c;
    Builder b(outputs, locale, c);
    try {
        if (medium == Option::OptVs1 || medium == Option::OptVs3) {
            const bool vapour = medium == Option::OptVs1;
            const if97::State s = singlePhase(vapour, *p, *t);
            c.state.p_mpa = *p;
            c.state.t_c = *t;
            c.state.region = s.region;
            c.state.otherPhase = acrossSaturationLine(vapour, *p, *t);
            b.add(OF::TxtHout, s.h_kjkg);
            b.add(OF::TxtSout, s.s_kjkgK);
            b.add(OF::TxtVout, s.v_m3kg);
        } else if (medium == Option::OptVs2) {
            const bool byPressure = basedOnPressure(combination);
            const if97::SatState sat = byPressure ? if97::saturation_p(*p) : if97::saturation_T(*t);
            c.state.p_mpa = sat.p_mpa;
            c.state.t_c = sat.t_c;
            c.state.region = 4;
            if (byPressure) {
                b.add(OF::TxtTout, sat.t_c);
            } else {
                b.add(OF::TxtPout, sat.p_mpa);
            }
            // Wet steam shows the dryness; the mixture is formed with it.
            if (const std::optional<double> x = shownValue(outputs, OF::TxtXout, locale)) {
                c.state.x = *x;
                b.add(OF::TxtHout, sat.h_liq + *x * (sat.h_vap - sat.h_liq));
                b.add(OF::TxtSout, sat.s_liq + *x * (sat.s_vap - sat.s_liq));
                b.add(OF::TxtVout, sat.v_liq + *x * (sat.v_vap - sat.v_liq));
            }
            b.add(OF::TxtH1out, sat.h_liq);
            b.add(OF::TxtH2out, sat.h_vap);
            b.add(OF::TxtS1out, sat.s_liq);
            b.add(OF::TxtS2out, sat.s_vap);
            b.add(OF::TxtV1out, sat.v_liq);
            b.add(OF::TxtV2out, sat.v_vap);
            b.add(OF::TxtRout, sat.h_vap - sat.h_liq);
        } else {
            return unavailable("no medium selected");
        }
    } catch (const std::domain_error& e) {
        return unavailable(std::string("IF97 has no such state (") + e.what() + ")");
    }
    if (b.missing()) return unavailable("the results lack a value that the medium shows");
    c.available = true;
    return c;
}

std::string comparisonValue(double v, const NumberLocale& locale) {
    return formatGeneral(v, 9, locale);
}

std::string comparisonDeviation(double v, const NumberLocale& locale) {
    return formatGeneral(v, 3, locale, true);
}

}  // namespace steamcalc::comparison
