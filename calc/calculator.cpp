#include "calc/calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "calc/th_pressure_search.h"
#include "calc/water_temperature_search.h"
#include "correlations/calc_error.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace steamcalc {

namespace {

// A refused input: the calculation ends, and the calculate command shows the
// handler's message.
struct Refused {
    const char* text;
};

// The conversion factors widened exactly: 10.197199821472168 and 4.186800003051758.
constexpr double kKgf = kKgfPerMpa;
constexpr double kKj = kKjPerKcal;

constexpr double kEnthalpyTolerance = 0.001;  // kcal/kg
constexpr double kLowestTemperatureC = 0.01;  // the triple point

// A result's text, copied into its output field while the buffer lives.
NumberText text(double v, const NumberLocale& loc) {
    return doubleText(v, loc);
}

}  // namespace

Calculator::Calculator(FormValues& form, CalcState& state, WindowPort& window, NumberLocale locale)
    : form_(form), state_(state), window_(window), locale_(locale) {}

void Calculator::Res() {
    window_.clearOutputs();
}

CalcOutcome Calculator::Cmd1_Click() {
    evaluations_ = 0;
    displayed_ = false;
    Res();
    bool i_converted = false;
    bool p_converted = false;
    try {
        // kJ/kg to kcal/kg and MPa to kgf/cm2, each quotient or product of two
        // 32-bit values formed in 64 bits and stored as a 32-bit value.
        form_.I = toFloat32(double{form_.I} / kKj, "enthalpy");
        i_converted = true;
        form_.P = toFloat32(double{form_.P} * kKgf, "pressure");
        p_converted = true;
        if (window_.isSelected(Option::OptVs1)) PPar();
        if (window_.isSelected(Option::OptVs2)) NPar();
        if (window_.isSelected(Option::OptVs3)) Voda();
        outcome_ = displayed_ ? CalcOutcome::results() : CalcOutcome::nothingSelected();
    } catch (const Refused& r) {
        // Refusals come before any display: the outputs are still empty.
        outcome_ = CalcOutcome::refused({r.text, msg::kInputErrorTitle, MessageIcon::Stop});
        window_.showMessage(*outcome_.box);
    } catch (const TextConversionError&) {
        // The saturated handler met a temperature text it cannot read: the
        // same box as a field that cannot be converted, for either kind. Only
        // the temperature field's text is read by a calculation.
        Res();
        outcome_ = CalcOutcome::textNotAccepted(InputField::TxtTin, conversionFailureBox());
        window_.showMessage(*outcome_.box);
    } catch (const CalcError&) {
        Res();
        outcome_ = CalcOutcome::refused({msg::kNoMedium, msg::kInputErrorTitle, MessageIcon::Stop});
        window_.showMessage(*outcome_.box);
    }
    // Back to kJ/kg and MPa, whatever the handler left. The pressure only
    // shrinks. The enthalpy may not fit: h' + r*X of an absurd dryness (0.1 MPa
    // with X = 4.5e35) is a 32-bit value in kcal/kg but not in kJ/kg. Such a
    // calculation has been refused already; the value is held at the largest
    // float instead of becoming infinite.
    if (i_converted) {
        constexpr double kMaxFloat = std::numeric_limits<float>::max();
        const double i = double{form_.I} * kKj;
        form_.I = static_cast<float>(std::fabs(i) > kMaxFloat ? std::copysign(kMaxFloat, i) : i);
    }
    if (p_converted) form_.P = static_cast<float>(double{form_.P} / kKgf);
    return outcome_;
}

namespace {

[[noreturn]] void refuse(const char* text) {
    throw Refused{text};
}

}  // namespace

// ---------------------------------------------------------------- display

void Calculator::OutParam() {
    window_.setOutputText(OutputField::TxtPout,
                          text(truncDecimals(double{form_.P} / kKgf, 6), locale_));
    window_.setOutputText(OutputField::TxtTout,
                          text(truncDecimals(state_.ResT.toDouble(locale_), 4), locale_));
    window_.setOutputText(OutputField::TxtHout,
                          text(truncDecimals(state_.SteamI * kKj, 3), locale_));
    window_.setOutputText(OutputField::TxtVout, text(truncDecimals(state_.ResV, 6), locale_));
    window_.setOutputText(OutputField::TxtSout, text(truncDecimals(state_.ResS * kKj, 6), locale_));
    displayed_ = true;
}

void Calculator::OutParam2() {
    window_.setOutputText(OutputField::TxtPout,
                          text(truncDecimals(double{form_.P} / kKgf, 6), locale_));
    window_.setOutputText(OutputField::TxtTout,
                          text(truncDecimals(state_.ResT.toDouble(locale_), 4), locale_));
    window_.setOutputText(OutputField::TxtH1out,
                          text(truncDecimals(state_.OutI1 * kKj, 3), locale_));
    window_.setOutputText(OutputField::TxtH2out,
                          text(truncDecimals(state_.OutI2 * kKj, 3), locale_));
    window_.setOutputText(OutputField::TxtS1out,
                          text(truncDecimals(state_.OutS1 * kKj, 6), locale_));
    window_.setOutputText(OutputField::TxtS2out,
                          text(truncDecimals(state_.OutS2 * kKj, 6), locale_));
    window_.setOutputText(OutputField::TxtV1out, text(truncDecimals(state_.OutV1, 6), locale_));
    window_.setOutputText(OutputField::TxtV2out, text(truncDecimals(state_.OutV2, 6), locale_));
    window_.setOutputText(OutputField::TxtRout,
                          text(truncDecimals(double{form_.TPO} * kKj, 3), locale_));
    displayed_ = true;
}

void Calculator::OutParam3() {
    // The wet-steam display cuts only the volumes; pressure, r, X and h go
    // through 32 bits and show 7 digits.
    window_.setOutputText(OutputField::TxtPout,
                          floatText(toFloat32(double{form_.P} / kKgf, "pressure"), locale_));
    window_.setOutputText(OutputField::TxtTout, state_.ResT.toText(locale_));
    window_.setOutputText(OutputField::TxtH1out, text(state_.OutI1 * kKj, locale_));
    window_.setOutputText(OutputField::TxtH2out, text(state_.OutI2 * kKj, locale_));
    window_.setOutputText(OutputField::TxtS1out, text(state_.OutS1 * kKj, locale_));
    window_.setOutputText(OutputField::TxtS2out, text(state_.OutS2 * kKj, locale_));
    window_.setOutputText(OutputField::TxtV1out, text(truncDecimals(state_.OutV1, 6), locale_));
    window_.setOutputText(OutputField::TxtV2out, text(truncDecimals(state_.OutV2, 6), locale_));
    window_.setOutputText(OutputField::TxtRout,
                          floatText(toFloat32(double{form_.TPO} * kKj, "latent heat"), locale_));
    window_.setOutputText(OutputField::TxtXout, floatText(form_.X, locale_));
    window_.setOutputText(OutputField::TxtHout,
                          floatText(toFloat32(double{form_.I} * kKj, "enthalpy"), locale_));
    window_.setOutputText(OutputField::TxtVout, text(truncDecimals(state_.ResV, 6), locale_));
    window_.setOutputText(OutputField::TxtSout, text(state_.ResS * kKj, locale_));
    displayed_ = true;
}

// ---------------------------------------------------------------- saturated steam

void Calculator::NPar() {
    const auto pressureCheck = [&] {
        if (form_.P > kCriticalPressureKgf) refuse(msg::kSatPressureLimit);
    };
    // The working temperature as a 64-bit number, read once when it is set:
    // a typed text is not read again for each correlation.
    double workT = 0;
    // The temperature branches read the field's text itself, so every typed
    // digit enters the correlations as a 64-bit value. The text is shown as
    // the temperature result too: a tab, which the number reader skips as a
    // blank, is shown as a blank, so that no control character reaches the
    // output field.
    const auto temperatureSource = [&] {
        std::string typed = window_.temperatureText();
        std::replace(typed.begin(), typed.end(), '\t', ' ');
        state_.WorkT = std::move(typed);
        workT = state_.WorkT.toDouble(locale_);
        if (workT > double{kCriticalTemperatureC}) {
            refuse(msg::kSatTemperatureLimit);
        }
    };
    const auto saturationFromPressure = [&] {
        state_.SatT = SatTemp(form_.P);
        state_.WorkT = state_.SatT;
        workT = state_.SatT;
    };
    const auto saturationFromTemperature = [&] {
        state_.SatP = SatPress(workT);
        form_.P = toFloat32(state_.SatP, "saturation pressure");
    };
    // The four saturated-state fits at the working temperature share its
    // powers; made once the temperature is known.
    std::optional<SaturationFits> fits;
    const auto saturated = [&]() -> SaturationFits& {
        if (!fits) fits.emplace(workT);
        return *fits;
    };
    const auto enthalpies = [&] {
        state_.SatLiqI = saturated().liqEnth();
        state_.OutI1 = state_.SatLiqI;
        state_.SatVapI = saturated().vapEnth();
        state_.OutI2 = state_.SatVapI;
    };
    const auto enthalpyCheck = [&] {
        const double i = form_.I;
        if (i < state_.OutI1 || i > state_.OutI2) refuse(msg::kEnthalpyNotSaturated);
    };
    const auto entropiesAndVolumes = [&] {
        const double t = workT;
        state_.SatVapS = saturated().vapEntr();
        state_.OutS2 = state_.SatVapS;
        state_.SatLiqS = saturated().liqEntr();
        state_.OutS1 = state_.SatLiqS;
        // The volume fits take MPa: P / 10.1972 divided as 32-bit values.
        const float p_mpa = toFloat32(double{form_.P} / kKgf, "pressure");
        const SatVolumesResult v = SatVolumes(p_mpa);
        state_.SatLiqV = v.liq_m3kg;
        state_.SatVapV = v.vap_m3kg;
        state_.OutV1 = state_.SatLiqV;
        state_.OutV2 = state_.SatVapV;
        if (double{p_mpa} < kVapourVolumeFitLowerMpa) {
            // The steam equation's volume. Its entropy and enthalpy, which
            // only the volume is taken from, have a value wherever it has on
            // the saturation line (their powers of the reduced temperature
            // stay far inside the double range at every pressure a 32-bit
            // value holds), so they need not be evaluated.
            ++evaluations_;
            state_.OutV2 = SteamVol(t, form_.P);
        }
    };
    const auto latentHeat = [&] {
        form_.TPO = toFloat32(state_.OutI2 - state_.OutI1, "latent heat");
    };
    const auto mixtureVolume = [&] {
        const float q = toFloat32(1.0f - double{form_.X}, "dryness");
        state_.ResV = double{form_.X} * state_.OutV2 + double{q} * state_.OutV1;
    };
    // r·X, rounded to 32 bits wherever it is used.
    const auto rX = [&] { return double{toFloat32(double{form_.TPO} * double{form_.X}, "r X")}; };
    const auto mixtureEnthalpy = [&] { form_.I = toFloat32(state_.OutI1 + rX(), "enthalpy"); };
    // Over the temperature shown, ResT, which every branch sets to the
    // working temperature just before: its value is workT, already read.
    const auto mixtureEntropy = [&] {
        state_.ResS = requireFinite(state_.OutS1 + rX() / (workT + 273.15), "entropy");
    };

    if (window_.isSelected(Option::OptP)) {
        pressureCheck();
        saturationFromPressure();
        enthalpies();
        entropiesAndVolumes();
        latentHeat();
        state_.ResT = state_.WorkT;
        OutParam2();
    }
    if (window_.isSelected(Option::OptT)) {
        temperatureSource();
        saturationFromTemperature();
        enthalpies();
        entropiesAndVolumes();
        latentHeat();
        state_.ResT = state_.WorkT;
        OutParam2();
    }
    if (window_.isSelected(Option::OptPh)) {
        pressureCheck();
        saturationFromPressure();
        enthalpies();
        enthalpyCheck();
        form_.X =
            toFloat32((double{form_.I} - state_.OutI1) / (state_.OutI2 - state_.OutI1), "dryness");
        entropiesAndVolumes();
        mixtureVolume();
        latentHeat();
        state_.ResT = state_.WorkT;
        mixtureEntropy();
        OutParam3();
    }
    if (window_.isSelected(Option::OptPX)) {
        pressureCheck();
        saturationFromPressure();
        enthalpies();
        entropiesAndVolumes();
        mixtureVolume();
        latentHeat();
        state_.ResT = state_.WorkT;
        mixtureEnthalpy();
        mixtureEntropy();
        OutParam3();
    }
    if (window_.isSelected(Option::OptTh)) {
        temperatureSource();
        saturationFromTemperature();
        enthalpies();
        enthalpyCheck();
        entropiesAndVolumes();
        latentHeat();
        state_.ResT = state_.WorkT;
        // Divided by the 32-bit latent heat here, by the 64-bit difference in P,h.
        form_.X = toFloat32(
            requireFinite((double{form_.I} - state_.OutI1) / double{form_.TPO}, "dryness"),
            "dryness");
        mixtureVolume();
        mixtureEntropy();
        OutParam3();
    }
    if (window_.isSelected(Option::OptTX)) {
        temperatureSource();
        saturationFromTemperature();
        enthalpies();
        entropiesAndVolumes();
        mixtureVolume();
        latentHeat();
        state_.ResT = state_.WorkT;
        mixtureEnthalpy();
        mixtureEntropy();
        OutParam3();
    }
}

// ---------------------------------------------------------------- superheated steam

void Calculator::PPar() {
    if (window_.isSelected(Option::OptPT)) {
        state_.WorkT = form_.T;
        state_.SatT = SatTemp(form_.P);
        if (double{form_.T} < state_.SatT) refuse(msg::kTemperatureInSaturated);
        ++evaluations_;
        const SteamProps st = SteamEntr(form_.T, form_.P);
        state_.ResS = st.s_kcal_kgK;
        state_.SteamI = st.h_kcal;
        state_.ResV = st.v_m3kg;
        state_.ResT = form_.T;
        OutParam();
        form_.I = 0;
    }
    if (window_.isSelected(Option::OptPh)) {
        state_.SatT = SatTemp(form_.P);
        state_.WorkT = state_.SatT;
        state_.SatVapI = SatVapEnth(state_.SatT);
        state_.OutI2 = state_.SatVapI;
        if (double{form_.I} < state_.OutI2) refuse(msg::kEnthalpyInWaterOrSaturated);
        const TempFromPIResult r = TempFromPI(form_.I, form_.P);
        evaluations_ += r.evaluations;
        copySearch(state_, r);
        // Below the triple point there is no steam to show.
        if (!r.steam_evaluated) refuse(msg::kNoMedium);
        // Not above the steam equation's saturated vapour: the state would be
        // saturated vapour with another enthalpy than the one given.
        if (r.saturated) refuse(msg::kEnthalpyInWaterOrSaturated);
        OutParam();
        form_.T = 0;
    }
    if (window_.isSelected(Option::OptTh)) {
        // The pressure at which the temperature of the given enthalpy is T.
        ThSearchCounts counts;
        ThSearchEnd end = ThSearchEnd::NoMedium;
        try {
            end = searchSuperheatedThPressure(form_, state_, counts);
        } catch (const CalcError&) {
            evaluations_ += counts.steam_evaluations;
            throw;
        }
        evaluations_ += counts.steam_evaluations;
        if (end == ThSearchEnd::NoMedium) refuse(msg::kNoMedium);
        if (end == ThSearchEnd::Saturated) refuse(msg::kEnthalpyInWaterOrSaturated);
        OutParam();
        form_.P = 0;
    }
}

// ---------------------------------------------------------------- water

namespace {

// The pressure between p_lo and p_hi (kgf/cm2) at which the water equation at
// t gives the enthalpy h (kcal/kg) within the tolerance; the lowest one, since
// the equation need not be monotonic in the pressure. A coarse scan finds the
// first interval that holds a match, bisection on 32-bit pressures narrows it.
bool findWaterPressure(float t, float p_lo, float p_hi, double h, float& p) {
    if (!(p_lo > 0) || p_lo > p_hi) return false;
    const auto miss = [&](float q) { return WaterEnth(t, q) - h; };
    constexpr int kScanSteps = 64;
    float a = p_lo;
    double ma = miss(a);
    if (std::fabs(ma) <= kEnthalpyTolerance) {
        p = a;
        return true;
    }
    for (int k = 1; k <= kScanSteps; ++k) {
        const float b =
            k == kScanSteps ? p_hi : toFloat32(p_lo + (double{p_hi} - p_lo) * k / kScanSteps, "P");
        const double mb = miss(b);
        if (std::fabs(mb) <= kEnthalpyTolerance) {
            p = b;
            return true;
        }
        if ((ma < 0) != (mb < 0)) {
            const bool rising = ma < 0;
            float lo = a, hi = b;
            for (int i = 0; i < 200; ++i) {
                const float mid = toFloat32((double{lo} + hi) / 2, "P");
                if (mid <= lo || mid >= hi) return false;
                const double mm = miss(mid);
                if (std::fabs(mm) <= kEnthalpyTolerance) {
                    p = mid;
                    return true;
                }
                ((mm < 0) == rising ? lo : hi) = mid;
            }
            return false;
        }
        a = b;
        ma = mb;
    }
    return false;
}

// Where the steam equation would show negative volumes for liquid water, the
// saturated-water values at the state's temperature take its place: s' at t,
// and v' at the saturation pressure of t (kgf/cm2 and MPa in 32 bits, as the
// saturated-steam calculation converts them).
void liquidEntropyAndVolume(CalcState& s, double t_c) {
    s.ResS = SatLiqEntr(t_c);
    const float p_kgf = toFloat32(SatPress(t_c), "saturation pressure");
    const float p_mpa = toFloat32(double{p_kgf} / kKgf, "saturation pressure");
    s.ResV = SatVolumes(p_mpa).liq_m3kg;
}

}  // namespace

void Calculator::Voda() {
    // Entropy and volume of the water state at t (°C) and P; above the
    // critical temperature only the steam equation describes the state.
    const auto entropyAndVolume = [&](double t_c) {
        if (t_c < double{kCriticalTemperatureC}) {
            liquidEntropyAndVolume(state_, t_c);
        } else {
            ++evaluations_;
            const SteamProps st = SteamEntr(t_c, form_.P);
            state_.ResS = st.s_kcal_kgK;
            state_.SteamI = st.h_kcal;
            state_.ResV = st.v_m3kg;
        }
    };

    if (window_.isSelected(Option::OptPT)) {
        state_.WorkT = form_.T;
        if (!(form_.P > kCriticalPressureKgf)) {
            state_.SatT = SatTemp(form_.P);
            if (double{form_.T} == state_.SatT) refuse(msg::kTemperatureInSaturated);
            if (double{form_.T} > state_.SatT) refuse(msg::kEnthalpyInSuperheated);
        }
        entropyAndVolume(form_.T);
        state_.ResT = form_.T;
        state_.WaterI = WaterEnth(form_.T, form_.P);
        state_.SteamI = state_.WaterI;
        OutParam();
        form_.I = 0;
    }
    if (window_.isSelected(Option::OptPh)) {
        // The temperature at which the water equation at P gives the enthalpy:
        // between the triple point and the saturation temperature of P (800 °C
        // above the critical pressure), by bisection.
        double upper = 800;
        if (!(form_.P > kCriticalPressureKgf)) {
            state_.SatT = SatTemp(form_.P);
            state_.SatLiqI = SatLiqEnth(state_.SatT);
            if (double{form_.I} >= state_.SatLiqI) refuse(msg::kEnthalpyInSaturatedOrSuperheated);
            upper = state_.SatT;
        }
        const double lo = kLowestTemperatureC;
        const double hi = upper;
        if (!(hi > lo)) refuse(msg::kNoMedium);
        // The water equation along P, its pressure terms evaluated once; the
        // enthalpy at the temperature found is kept from the search.
        const WaterEnthAtPressure waterEnth(form_.P);
        const std::optional<WaterTemperatureFound> found =
            findWaterTemperature(waterEnth, double{form_.I}, lo, hi, kEnthalpyTolerance);
        if (!found) refuse(msg::kNoMedium);
        const double t = found->t_c;
        const double h_t = found->h_kcal;
        state_.WorkT = t;
        state_.ResT = t;
        entropyAndVolume(t);
        state_.WaterI = h_t;
        state_.SteamI = state_.WaterI;
        OutParam();
        form_.T = 0;
    }
    if (window_.isSelected(Option::OptTh)) {
        state_.WorkT = form_.T;
        float p_lo = kCriticalPressureKgf;
        bool beyond_saturated_water = false;
        if (form_.T < kCriticalTemperatureC) {
            state_.SatP = SatPress(form_.T);
            form_.P = toFloat32(state_.SatP, "saturation pressure");
            state_.SatLiqI = SatLiqEnth(form_.T);
            beyond_saturated_water = double{form_.I} >= state_.SatLiqI;
            p_lo = form_.P;
        }
        // Compressed water at low temperatures has a higher enthalpy than h'
        // of the saturation fit (20 °C and 1 MPa: 84.795 against 83.968
        // kJ/kg), so the comparison with h' decides only when no water state
        // at T has the enthalpy.
        float p = 0;
        if (!findWaterPressure(form_.T, p_lo, toFloat32(30.0f * kKgf, "pressure"), form_.I, p)) {
            refuse(beyond_saturated_water ? msg::kEnthalpyInSaturatedOrSuperheated
                                          : msg::kNoMedium);
        }
        form_.P = p;
        entropyAndVolume(form_.T);
        state_.ResT = form_.T;
        state_.WaterI = WaterEnth(form_.T, form_.P);
        state_.SteamI = state_.WaterI;
        OutParam();
        form_.P = 0;
    }
}

}  // namespace steamcalc
