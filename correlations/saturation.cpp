#include "correlations/saturation.h"

#include <cmath>

#include "correlations/calc_error.h"
#include "correlations/rounded_math.h"

namespace steamcalc {

double SatTemp(double p_kgf) {
    if (!(p_kgf > 0) || !std::isfinite(p_kgf)) {
        throw CalcError("saturation temperature: pressure not positive");
    }
    rounded::Powers L(rounded::log(p_kgf));
    // Denominator: the absolute temperature in thousands of kelvin is 1 / D.
    // Below 1 kgf/cm2 L is negative and so are the odd powers.
    double D = 2.6864264 - 0.20096551 * L;
    D = D - 0.00216688 * L.pow(2.0);
    D = D - 9.480808e-05 * L.pow(3.0);
    D = D + 6.135062e-06 * L.pow(4.0);
    D = D + 3.6917245e-06 * L.pow(5.0);
    if (D == 0) throw CalcError("saturation temperature: zero divisor");
    const double g = 1 / D;
    return requireTemperature(1000 * g - 273.15, "saturation temperature");
}

double SatPress(double t_c) {
    requireTemperature(t_c, "saturation pressure");
    const double T = t_c + 273.15;  // K
    const double lambda = 11.487758 * rounded::log(T);
    const double tau = T / 1000;
    const double a = -7.821541 / tau;
    const double b = a + 85.187965;
    const double c = b + 10.280025 * tau;
    const double d = c - lambda;
    return requireFinite(rounded::exp(d), "saturation pressure");
}

// Reduced temperature of the saturated-state fits: thousands of kelvin. A
// temperature without a value is refused only when a fit is asked for.
SaturationFits::SaturationFits(double t_c) : t_c_(t_c), tau_((t_c + 273.15) / 1000) {}

rounded::Powers& SaturationFits::tau(const char* what) {
    requireTemperature(t_c_, what);
    return tau_;
}

double SaturationFits::liqEnth() {
    rounded::Powers& tau = this->tau("h'");
    double h = -753.317 + 6959.4093 * tau;
    h = h - 29257 * tau.pow(2);
    h = h + 71285.1689999999 * tau.pow(3);
    h = h - 86752.84 * tau.pow(4);
    h = h + 42641.056 * tau.pow(5);
    return requireFinite(h, "h'");
}

double SaturationFits::vapEnth() {
    rounded::Powers& tau = this->tau("h''");
    double h = 1435.53 - 11343.515 * tau;
    h = h + 57046.336 * tau.pow(2);
    h = h - 136238.8 * tau.pow(3);
    h = h + 161767.09 * tau.pow(4);
    h = h - 77979.8849999999 * tau.pow(5);
    return requireFinite(h, "h''");
}

double SaturationFits::liqEntr() {
    rounded::Powers& tau = this->tau("s'");
    double s = -2.75823 + 22.966857 * tau;
    s = s - 81.647741 * tau.pow(2);
    s = s + 171.91565 * tau.pow(3);
    s = s - 190.45498 * tau.pow(4);
    s = s + 86.952295 * tau.pow(5);
    return requireFinite(s, "s'");
}

double SaturationFits::vapEntr() {
    rounded::Powers& tau = this->tau("s''");
    double s = 7.07179 - 31.707554 * tau;
    s = s + 40.129466 * tau.pow(2);
    s = s + 146.93427 * tau.pow(3);
    s = s - 575.48983 * tau.pow(4);
    s = s + 746.507719999999 * tau.pow(5);
    s = s - 351.27926 * tau.pow(6);
    return requireFinite(s, "s''");
}

double SatLiqEnth(double t_c) {
    return SaturationFits(t_c).liqEnth();
}

double SatVapEnth(double t_c) {
    return SaturationFits(t_c).vapEnth();
}

double SatLiqEntr(double t_c) {
    return SaturationFits(t_c).liqEntr();
}

double SatVapEntr(double t_c) {
    return SaturationFits(t_c).vapEntr();
}

SatVolumesResult SatVolumes(float p_mpa) {
    rounded::Powers p(p_mpa);
    double liq = 10.0053333 + 1.077819 * p;
    liq = liq - 0.170877 * p.pow(2);
    liq = liq + 0.018038 * p.pow(3);
    liq = liq - 0.000898 * p.pow(4);
    liq = liq + 1.77e-05 * p.pow(5);
    double vap = 142.63674 - 38.666835 * p;
    vap = vap + 5.116499 * p.pow(2);
    vap = vap - 0.358505 * p.pow(3);
    vap = vap + 0.012671 * p.pow(4);
    vap = vap - 0.000178 * p.pow(5);
    return {requireFinite(liq / 10000, "v'"), requireFinite(vap / 1000, "v''")};
}

}  // namespace steamcalc
