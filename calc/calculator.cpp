#include "calc/calculator.h"

#include <cmath>
#include <limits>
#include <string>

#include "correlations/calc_error.h"
#include "correlations/saturation.h"
#include "correlations/steam.h"

namespace steamcalc {

namespace {

// A refused input: the handler has shown its message and the calculation ends.
struct Refused {};

// The conversion factors widened exactly: 10.197199821472168 and 4.186800003051758.
constexpr double kKgf = kKgfPerMpa;
constexpr double kKj = kKjPerKcal;

// The T,h pressure searches: the first step is 100 kgf/cm2, divided by ten at
// each overshoot. Past 1000 kgf/cm2 (about 98 MPa, far beyond the steam
// equation's range) or after this many trials no medium has the parameters.
constexpr double kFirstPressureStep = 100;
constexpr double kSearchPressureLimitKgf = 1000;
constexpr int kMaxPressureTrials = 500;
constexpr double kTemperatureTolerance = 0.001;  // °C
constexpr double kEnthalpyTolerance = 0.001;     // kcal/kg
constexpr double kLowestTemperatureC = 0.01;     // the triple point

std::string text(double v, const NumberLocale& loc) {
    return formatDouble(v, loc);
}

}  // namespace

Calculator::Calculator(FormValues& form, CalcState& state, WindowPort& window, NumberLocale locale)
    : f_(form), s_(state), w_(window), loc_(locale) {}

void Calculator::Res() {
    for (int i = 0; i < kOutputFieldCount; ++i) w_.setOutputText(static_cast<OutputField>(i), "");
}

void Calculator::Cmd1_Click() {
    evaluations_ = 0;
    Res();
    bool i_converted = false;
    bool p_converted = false;
    try {
        // kJ/kg to kcal/kg and MPa to kgf/cm2, each quotient or product of two
        // 32-bit values formed in 64 bits and stored as a 32-bit value.
        f_.I = toFloat32(double{f_.I} / kKj, "enthalpy");
        i_converted = true;
        f_.P = toFloat32(double{f_.P} * kKgf, "pressure");
        p_converted = true;
        if (w_.isSelected(Option::OptVs1)) PPar();
        if (w_.isSelected(Option::OptVs2)) NPar();
        if (w_.isSelected(Option::OptVs3)) Voda();
    } catch (const Refused&) {
    } catch (const TextConversionError&) {
        // The saturated handler met a temperature text it cannot read: the
        // same box as a field that cannot be converted, for either kind.
        Res();
        w_.showMessage(conversionFailureBox());
    } catch (const CalcError&) {
        Res();
        w_.showMessage({msg::kNoMedium, msg::kInputErrorTitle, MessageIcon::Stop});
    }
    // Back to kJ/kg and MPa, whatever the handler left. The pressure only
    // shrinks. The enthalpy may not fit: h' + r*X of an absurd dryness (0.1 MPa
    // with X = 4.5e35) is a 32-bit value in kcal/kg but not in kJ/kg. Such a
    // calculation has been refused already; the value is held at the largest
    // float instead of becoming infinite.
    if (i_converted) {
        constexpr double kMaxFloat = std::numeric_limits<float>::max();
        const double i = double{f_.I} * kKj;
        f_.I = static_cast<float>(std::fabs(i) > kMaxFloat ? std::copysign(kMaxFloat, i) : i);
    }
    if (p_converted) f_.P = static_cast<float>(double{f_.P} / kKgf);
}

namespace {

void refuse(WindowPort& w, const char* text) {
    w.showMessage({text, msg::kInputErrorTitle, MessageIcon::Stop});
    throw Refused{};
}

}  // namespace

// ---------------------------------------------------------------- display

void Calculator::OutParam() {
    w_.setOutputText(OutputField::TxtPout, text(truncDecimals(double{f_.P} / kKgf, 6), loc_));
    w_.setOutputText(OutputField::TxtTout, text(truncDecimals(s_.ResT.toDouble(loc_), 4), loc_));
    w_.setOutputText(OutputField::TxtHout, text(truncDecimals(s_.SteamI * kKj, 3), loc_));
    w_.setOutputText(OutputField::TxtVout, text(truncDecimals(s_.ResV, 6), loc_));
    w_.setOutputText(OutputField::TxtSout, text(truncDecimals(s_.ResS * kKj, 6), loc_));
}

void Calculator::OutParam2() {
    w_.setOutputText(OutputField::TxtPout, text(truncDecimals(double{f_.P} / kKgf, 6), loc_));
    w_.setOutputText(OutputField::TxtTout, text(truncDecimals(s_.ResT.toDouble(loc_), 4), loc_));
    w_.setOutputText(OutputField::TxtH1out, text(truncDecimals(s_.OutI1 * kKj, 3), loc_));
    w_.setOutputText(OutputField::TxtH2out, text(truncDecimals(s_.OutI2 * kKj, 3), loc_));
    w_.setOutputText(OutputField::TxtS1out, text(truncDecimals(s_.OutS1 * kKj, 6), loc_));
    w_.setOutputText(OutputField::TxtS2out, text(truncDecimals(s_.OutS2 * kKj, 6), loc_));
    w_.setOutputText(OutputField::TxtV1out, text(truncDecimals(s_.OutV1, 6), loc_));
    w_.setOutputText(OutputField::TxtV2out, text(truncDecimals(s_.OutV2, 6), loc_));
    w_.setOutputText(OutputField::TxtRout, text(truncDecimals(double{f_.TPO} * kKj, 3), loc_));
}

void Calculator::OutParam3() {
    // The wet-steam display cuts only the volumes; pressure, r, X and h go
    // through 32 bits and show 7 digits.
    w_.setOutputText(OutputField::TxtPout,
                     formatFloat(toFloat32(double{f_.P} / kKgf, "pressure"), loc_));
    w_.setOutputText(OutputField::TxtTout, s_.ResT.toText(loc_));
    w_.setOutputText(OutputField::TxtH1out, text(s_.OutI1 * kKj, loc_));
    w_.setOutputText(OutputField::TxtH2out, text(s_.OutI2 * kKj, loc_));
    w_.setOutputText(OutputField::TxtS1out, text(s_.OutS1 * kKj, loc_));
    w_.setOutputText(OutputField::TxtS2out, text(s_.OutS2 * kKj, loc_));
    w_.setOutputText(OutputField::TxtV1out, text(truncDecimals(s_.OutV1, 6), loc_));
    w_.setOutputText(OutputField::TxtV2out, text(truncDecimals(s_.OutV2, 6), loc_));
    w_.setOutputText(OutputField::TxtRout,
                     formatFloat(toFloat32(double{f_.TPO} * kKj, "latent heat"), loc_));
    w_.setOutputText(OutputField::TxtXout, formatFloat(f_.X, loc_));
    w_.setOutputText(OutputField::TxtHout,
                     formatFloat(toFloat32(double{f_.I} * kKj, "enthalpy"), loc_));
    w_.setOutputText(OutputField::TxtVout, text(truncDecimals(s_.ResV, 6), loc_));
    w_.setOutputText(OutputField::TxtSout, text(s_.ResS * kKj, loc_));
}

// ---------------------------------------------------------------- saturated steam

void Calculator::NPar() {
    const auto pressureCheck = [&] {
        if (f_.P > kCriticalPressureKgf) refuse(w_, msg::kSatPressureLimit);
    };
    // The temperature branches read the field's text itself, so every typed
    // digit enters the correlations as a 64-bit value.
    const auto temperatureSource = [&] {
        s_.WorkT = w_.temperatureText();
        if (s_.WorkT.toDouble(loc_) > double{kCriticalTemperatureC}) {
            refuse(w_, msg::kSatTemperatureLimit);
        }
    };
    const auto saturationFromPressure = [&] {
        s_.SatT = SatTemp(f_.P);
        s_.WorkT = s_.SatT;
    };
    const auto saturationFromTemperature = [&] {
        s_.SatP = SatPress(s_.WorkT.toDouble(loc_));
        f_.P = toFloat32(s_.SatP, "saturation pressure");
    };
    const auto enthalpies = [&] {
        const double t = s_.WorkT.toDouble(loc_);
        s_.SatLiqI = SatLiqEnth(t);
        s_.OutI1 = s_.SatLiqI;
        s_.SatVapI = SatVapEnth(t);
        s_.OutI2 = s_.SatVapI;
    };
    const auto enthalpyCheck = [&] {
        const double i = f_.I;
        if (i < s_.OutI1 || i > s_.OutI2) refuse(w_, msg::kEnthalpyNotSaturated);
    };
    const auto entropiesAndVolumes = [&] {
        const double t = s_.WorkT.toDouble(loc_);
        s_.SatVapS = SatVapEntr(t);
        s_.OutS2 = s_.SatVapS;
        s_.SatLiqS = SatLiqEntr(t);
        s_.OutS1 = s_.SatLiqS;
        // The volume fits take MPa: P / 10.1972 divided as 32-bit values.
        const float p_mpa = toFloat32(double{f_.P} / kKgf, "pressure");
        const SatVolumesResult v = SatVolumes(p_mpa);
        s_.SatLiqV = v.liq_m3kg;
        s_.SatVapV = v.vap_m3kg;
        s_.OutV1 = s_.SatLiqV;
        s_.OutV2 = s_.SatVapV;
        if (double{p_mpa} < kVapourVolumeFitLowerMpa) {
            ++evaluations_;
            s_.OutV2 = SteamEntr(t, f_.P).v_m3kg;
        }
    };
    const auto latentHeat = [&] { f_.TPO = toFloat32(s_.OutI2 - s_.OutI1, "latent heat"); };
    const auto mixtureVolume = [&] {
        const float q = toFloat32(1.0f - double{f_.X}, "dryness");
        s_.ResV = double{f_.X} * s_.OutV2 + double{q} * s_.OutV1;
    };
    // r·X, rounded to 32 bits wherever it is used.
    const auto rX = [&] { return double{toFloat32(double{f_.TPO} * double{f_.X}, "r X")}; };
    const auto mixtureEnthalpy = [&] { f_.I = toFloat32(s_.OutI1 + rX(), "enthalpy"); };
    const auto mixtureEntropy = [&] {
        s_.ResS = requireFinite(s_.OutS1 + rX() / (s_.ResT.toDouble(loc_) + 273.15), "entropy");
    };

    if (w_.isSelected(Option::OptP)) {
        pressureCheck();
        saturationFromPressure();
        enthalpies();
        entropiesAndVolumes();
        latentHeat();
        s_.ResT = s_.WorkT;
        OutParam2();
    }
    if (w_.isSelected(Option::OptT)) {
        temperatureSource();
        saturationFromTemperature();
        enthalpies();
        entropiesAndVolumes();
        latentHeat();
        s_.ResT = s_.WorkT;
        OutParam2();
    }
    if (w_.isSelected(Option::OptPh)) {
        pressureCheck();
        saturationFromPressure();
        enthalpies();
        enthalpyCheck();
        f_.X = toFloat32((double{f_.I} - s_.OutI1) / (s_.OutI2 - s_.OutI1), "dryness");
        entropiesAndVolumes();
        mixtureVolume();
        latentHeat();
        s_.ResT = s_.WorkT;
        mixtureEntropy();
        OutParam3();
    }
    if (w_.isSelected(Option::OptPX)) {
        pressureCheck();
        saturationFromPressure();
        enthalpies();
        entropiesAndVolumes();
        mixtureVolume();
        latentHeat();
        s_.ResT = s_.WorkT;
        mixtureEnthalpy();
        mixtureEntropy();
        OutParam3();
    }
    if (w_.isSelected(Option::OptTh)) {
        temperatureSource();
        saturationFromTemperature();
        enthalpies();
        enthalpyCheck();
        entropiesAndVolumes();
        latentHeat();
        s_.ResT = s_.WorkT;
        // Divided by the 32-bit latent heat here, by the 64-bit difference in P,h.
        f_.X = toFloat32(requireFinite((double{f_.I} - s_.OutI1) / double{f_.TPO}, "dryness"),
                         "dryness");
        mixtureVolume();
        mixtureEntropy();
        OutParam3();
    }
    if (w_.isSelected(Option::OptTX)) {
        temperatureSource();
        saturationFromTemperature();
        enthalpies();
        entropiesAndVolumes();
        mixtureVolume();
        latentHeat();
        s_.ResT = s_.WorkT;
        mixtureEnthalpy();
        mixtureEntropy();
        OutParam3();
    }
}

// ---------------------------------------------------------------- superheated steam

namespace {

// Copies what a temperature search leaves into the slots, as the search itself
// would have left them.
void copySearch(CalcState& s, const TempFromPIResult& r) {
    s.SatT = r.SatT;
    s.WorkT = r.ResT;
    s.ResT = r.ResT;
    if (r.steam_evaluated) {
        s.ResS = r.steam.s_kcal_kgK;
        s.SteamI = r.steam.h_kcal;
        s.ResV = r.steam.v_m3kg;
    }
}

}  // namespace

void Calculator::PPar() {
    if (w_.isSelected(Option::OptPT)) {
        s_.WorkT = f_.T;
        s_.SatT = SatTemp(f_.P);
        if (double{f_.T} < s_.SatT) refuse(w_, msg::kTemperatureInSaturated);
        ++evaluations_;
        const SteamProps st = SteamEntr(f_.T, f_.P);
        s_.ResS = st.s_kcal_kgK;
        s_.SteamI = st.h_kcal;
        s_.ResV = st.v_m3kg;
        s_.ResT = f_.T;
        OutParam();
        f_.I = 0;
    }
    if (w_.isSelected(Option::OptPh)) {
        s_.SatT = SatTemp(f_.P);
        s_.WorkT = s_.SatT;
        s_.SatVapI = SatVapEnth(s_.SatT);
        s_.OutI2 = s_.SatVapI;
        if (double{f_.I} < s_.OutI2) refuse(w_, msg::kEnthalpyInWaterOrSaturated);
        const TempFromPIResult r = TempFromPI(f_.I, f_.P);
        evaluations_ += r.evaluations;
        copySearch(s_, r);
        // Below the triple point there is no steam to show.
        if (!r.steam_evaluated) refuse(w_, msg::kNoMedium);
        // Not above the steam equation's saturated vapour: the state would be
        // saturated vapour with another enthalpy than the one given.
        if (r.saturated) refuse(w_, msg::kEnthalpyInWaterOrSaturated);
        OutParam();
        f_.T = 0;
    }
    if (w_.isSelected(Option::OptTh)) {
        // Decimal search over the pressure: climb by the step while the
        // temperature of the given enthalpy stays below T, step back and
        // divide the step by ten at each overshoot.
        double step = kFirstPressureStep;
        f_.P = 0;
        TempFromPIResult r;
        float evaluated_at = -1;
        for (int trial = 0;; ++trial) {
            const float next = toFloat32(double{f_.P} + step, "pressure");
            if (next == f_.P) {
                // The step no longer changes the 32-bit pressure: the pressure is
                // found as closely as it can be held.
                if (evaluated_at != f_.P) {
                    r = TempFromPI(f_.I, f_.P);
                    evaluations_ += r.evaluations;
                    copySearch(s_, r);
                }
                break;
            }
            f_.P = next;
            if (trial >= kMaxPressureTrials || f_.P > kSearchPressureLimitKgf) {
                refuse(w_, msg::kNoMedium);
            }
            r = TempFromPI(f_.I, f_.P);
            evaluated_at = f_.P;
            evaluations_ += r.evaluations;
            copySearch(s_, r);
            if (r.ResT < kLowestTemperatureC) refuse(w_, msg::kNoMedium);
            const double miss = std::fabs(r.ResT - double{f_.T});
            if (miss < kTemperatureTolerance) break;
            if (r.ResT > double{f_.T}) {
                f_.P = toFloat32(double{f_.P} - step, "pressure");
                step = step / 10;
            }
            if (!(miss > kTemperatureTolerance)) break;
        }
        if (r.saturated) refuse(w_, msg::kEnthalpyInWaterOrSaturated);
        OutParam();
        f_.P = 0;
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
            liquidEntropyAndVolume(s_, t_c);
        } else {
            ++evaluations_;
            const SteamProps st = SteamEntr(t_c, f_.P);
            s_.ResS = st.s_kcal_kgK;
            s_.SteamI = st.h_kcal;
            s_.ResV = st.v_m3kg;
        }
    };

    if (w_.isSelected(Option::OptPT)) {
        s_.WorkT = f_.T;
        if (!(f_.P > kCriticalPressureKgf)) {
            s_.SatT = SatTemp(f_.P);
            if (double{f_.T} == s_.SatT) refuse(w_, msg::kTemperatureInSaturated);
            if (double{f_.T} > s_.SatT) refuse(w_, msg::kEnthalpyInSuperheated);
        }
        entropyAndVolume(f_.T);
        s_.ResT = f_.T;
        s_.WaterI = WaterEnth(f_.T, f_.P);
        s_.SteamI = s_.WaterI;
        OutParam();
        f_.I = 0;
    }
    if (w_.isSelected(Option::OptPh)) {
        // The temperature at which the water equation at P gives the enthalpy:
        // between the triple point and the saturation temperature of P (800 °C
        // above the critical pressure), by bisection.
        double upper = 800;
        if (!(f_.P > kCriticalPressureKgf)) {
            s_.SatT = SatTemp(f_.P);
            s_.SatLiqI = SatLiqEnth(s_.SatT);
            if (double{f_.I} >= s_.SatLiqI) refuse(w_, msg::kEnthalpyInSaturatedOrSuperheated);
            upper = s_.SatT;
        }
        const double h = f_.I;
        double lo = kLowestTemperatureC;
        double hi = upper;
        if (!(hi > lo)) refuse(w_, msg::kNoMedium);
        const double h_lo = WaterEnth(lo, f_.P);
        const double h_hi = WaterEnth(hi, f_.P);
        double t = std::fabs(h_lo - h) <= kEnthalpyTolerance ? lo : hi;
        if (!(std::fabs(h - WaterEnth(t, f_.P)) <= kEnthalpyTolerance)) {
            if (h < h_lo || h > h_hi) refuse(w_, msg::kNoMedium);
            bool found = false;
            for (int i = 0; i < 200 && !found; ++i) {
                t = lo + (hi - lo) / 2;
                if (t <= lo || t >= hi) break;
                const double ht = WaterEnth(t, f_.P);
                if (std::fabs(ht - h) <= kEnthalpyTolerance)
                    found = true;
                else
                    (ht < h ? lo : hi) = t;
            }
            if (!found) refuse(w_, msg::kNoMedium);
        }
        s_.WorkT = t;
        s_.ResT = t;
        entropyAndVolume(t);
        s_.WaterI = WaterEnth(t, f_.P);
        s_.SteamI = s_.WaterI;
        OutParam();
        f_.T = 0;
    }
    if (w_.isSelected(Option::OptTh)) {
        s_.WorkT = f_.T;
        float p_lo = kCriticalPressureKgf;
        bool beyond_saturated_water = false;
        if (f_.T < kCriticalTemperatureC) {
            s_.SatP = SatPress(f_.T);
            f_.P = toFloat32(s_.SatP, "saturation pressure");
            s_.SatLiqI = SatLiqEnth(f_.T);
            beyond_saturated_water = double{f_.I} >= s_.SatLiqI;
            p_lo = f_.P;
        }
        // Compressed water at low temperatures has a higher enthalpy than h'
        // of the saturation fit (20 °C and 1 MPa: 84.795 against 83.968
        // kJ/kg), so the comparison with h' decides only when no water state
        // at T has the enthalpy.
        float p = 0;
        if (!findWaterPressure(f_.T, p_lo, toFloat32(30.0f * kKgf, "pressure"), f_.I, p)) {
            refuse(w_, beyond_saturated_water ? msg::kEnthalpyInSaturatedOrSuperheated
                                              : msg::kNoMedium);
        }
        f_.P = p;
        entropyAndVolume(f_.T);
        s_.ResT = f_.T;
        s_.WaterI = WaterEnth(f_.T, f_.P);
        s_.SteamI = s_.WaterI;
        OutParam();
        f_.P = 0;
    }
}

}  // namespace steamcalc
