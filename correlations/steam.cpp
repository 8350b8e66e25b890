#include "correlations/steam.h"

#include <cmath>
#include <limits>

#include "correlations/calc_error.h"
#include "correlations/rounded_math.h"
#include "correlations/saturation.h"

namespace steamcalc {

namespace {

// Ideal-gas entropy coefficients a1..a5; a1 multiplies ln θ, a_k (k >= 2) θ^(k-2).
constexpr double kA[6] = {0, 0.43167, 2.554752, -0.00594467, 0.04082804, -0.00640892};

void requirePressure(float p_kgf, const char* what) {
    if (!(p_kgf > 0) || !std::isfinite(p_kgf)) {
        throw CalcError(std::string(what) + ": pressure not positive");
    }
}

// The terms of the steam equation's enthalpy and volume at t and p: the
// reduced temperature (thousands of kelvin) and the reduced pressure, each
// power of theirs evaluated once for both.
struct SteamTerms {
    SteamTerms(double t_c, float p_kgf)
        : tau((t_c + 273.15) / 1000),
          // Pressure in hundreds of kgf/cm2, held as a 32-bit value everywhere.
          psi(static_cast<float>(static_cast<double>(p_kgf) / 100)),
          tau21(tau - 0.21) {
        if (psi == 0) throw CalcError("steam equation: pressure too small");
        if (tau - 0.21 == 0) throw CalcError("steam equation: zero divisor at -63.15 °C");
    }

    rounded::Powers tau;
    double psi;
    rounded::Powers tau21;
};

double steamVolume(SteamTerms& s) {
    rounded::Powers& tau = s.tau;
    rounded::Powers& tau21 = s.tau21;
    const double psi = s.psi;
    const double v = 0.047061 * tau / psi + 0.00032371 + 0.00025 * tau - 0.0011354 / tau.pow(2) -
                     0.0004381 / tau21.pow(2) -
                     (2.549e-5 / tau.pow(8) + 1.236e-7 / tau.pow(14) - 5.5e-5) * psi;
    return requireFinite(v, "steam volume");
}

// Enthalpy and volume of the steam equation at the reduced temperature theta
// (its powers shared with the entropy).
SteamEnthVolResult steamEnthVol(double t_c, float p_kgf, rounded::Powers& theta) {
    SteamTerms s(t_c, p_kgf);
    rounded::Powers& tau = s.tau;
    rounded::Powers& tau21 = s.tau21;
    const double psi = s.psi;
    double h =
        (0.0644126 - 0.268671 / tau.pow(8) - 0.00216661 / tau.pow(14)) * rounded::pow(psi, 2);
    h = (0.758195 - 7.97826 / tau.pow(2) - (3.078455 * tau - 0.21549) / tau21.pow(3)) * psi + h;
    h = (((theta.log() * 11.02849 + 503.43) + 229.2569 * theta) + 37.93129 * theta.pow(2)) + h;
    requireFinite(h, "steam enthalpy");
    return {h, steamVolume(s)};
}

// The pressure's terms of the steam equation, the same at every temperature:
// a temperature search evaluates them once.
struct SteamPressure {
    explicit SteamPressure(float p)
        : p_kgf(p),
          beta(p / 225.65),  // reduced by the critical pressure, 225.65 kgf/cm2
          logTerm(rounded::log(beta / 2.7600265e-5)),
          betaCubed(rounded::pow(beta, 3)) {}

    float p_kgf;
    double beta;
    double logTerm;
    double betaCubed;
};

// The steam equation at t (°C), the arguments checked.
SteamProps steamEntr(double t_c, const SteamPressure& p) {
    const double beta = p.beta;
    // Reduced by the critical temperature, 647.3 K.
    rounded::Powers theta((t_c + 273.15) / 647.3);

    double s0 = 0;
    for (int k = 2; k <= 5; ++k) s0 = s0 + kA[k] * theta.pow(k - 2);
    s0 = s0 + kA[1] * theta.log();

    const double b1 = 0.013347341999999998 / theta.pow(3.82) +
                      ((beta / 2) * 1.32735 - 1) * 8.06867e-5 +
                      (1.551075 - beta / 2) * theta.pow(1.82) * 3.17362e-5 * 2.82;
    double g = b1 * beta;
    g = g + p.logTerm * 0.01349921;  // log(beta / 2.7600265e-5)

    const double c1 = 0.00013936224 / 3;
    const double c2 = (14.0 / 3) * 0.00293945;
    const double c3 = (14.0 / 5) * 1.26591;
    const double c4 = 11.0 / 4;
    const double b3 = c1 / theta.pow(33) +
                      (c2 + (c3 * beta - c4 * theta.pow(3)) * 0.000670126 * beta) / theta.pow(15);
    g = g + b3 * p.betaCubed;  // beta^3

    SteamProps r;
    r.s_kcal_kgK = requireFinite(s0 - 8.16525 * g, "steam entropy");
    const SteamEnthVolResult hv = steamEnthVol(t_c, p.p_kgf, theta);
    r.h_kcal = hv.h_kcal;
    r.v_m3kg = hv.v_m3kg;
    return r;
}

}  // namespace

SteamProps SteamEntr(double t_c, float p_kgf) {
    requireTemperature(t_c, "steam equation");
    requirePressure(p_kgf, "steam equation");
    return steamEntr(t_c, SteamPressure(p_kgf));
}

double SteamVol(double t_c, float p_kgf) {
    requireTemperature(t_c, "steam equation");
    requirePressure(p_kgf, "steam equation");
    SteamTerms s(t_c, p_kgf);
    return steamVolume(s);
}

SteamEnthVolResult SteamEnthVol(double t_c, float p_kgf) {
    requireTemperature(t_c, "steam equation");
    requirePressure(p_kgf, "steam equation");
    rounded::Powers theta((t_c + 273.15) / 647.3);
    return steamEnthVol(t_c, p_kgf, theta);
}

namespace {

// The pressure's terms of the water enthalpy.
struct WaterPressureTerms {
    double x1;  // x in 32 bits, for the first-order term
    double x2;  // x^2
    double x4;  // x^4
};

WaterPressureTerms waterPressureTerms(float p_kgf) {
    // Pressure back in MPa by 0.0980665, not by 1/10.1972, rounded to 32 bits.
    const float p_mpa = toFloat32(0.0980665 * static_cast<double>(p_kgf), "water enthalpy");
    const double x = (50.0f - static_cast<double>(p_mpa)) / 10.0f;
    const double x1 = static_cast<float>(x);  // the first-order term uses 32 bits
    return {x1, rounded::pow(x, 2.0), rounded::pow(x, 4.0)};
}

// hundreds: temperature in hundreds of °C, already in the precision its
// caller gives.
double waterEnthalpy(double hundreds, const WaterPressureTerms& p) {
    rounded::Powers u(hundreds);
    if (u + 0.5 == 0) throw CalcError("water enthalpy: zero divisor at -50 °C");

    const double a0 = 49.4 + 402.5 * u + 4.767 * u.pow(2) + 0.0333 * u.pow(6);
    const double a1 =
        -9.25 + 1.67 * u + 0.00736 * u.pow(6) - 0.008000001 * rounded::pow(1 / (u + 0.5), 5);
    const double a2 = -0.073 + 0.07900001 * u + 0.00068 * u.pow(6);
    const double a4 = 3.39e-08 * u.pow(12);
    const double h_kj = ((a0 + p.x1 * a1) + p.x2 * a2) + p.x4 * a4;
    return requireFinite(h_kj / 4.1868, "water enthalpy");
}

double waterEnthalpy(double hundreds, float p_kgf) {
    return waterEnthalpy(hundreds, waterPressureTerms(p_kgf));
}

}  // namespace

double WaterEnth(float t_c, float p_kgf) {
    requireTemperature(t_c, "water enthalpy");
    const double u = static_cast<float>(static_cast<double>(t_c) / 100);
    return waterEnthalpy(u, p_kgf);
}

double WaterEnth(double t_c, float p_kgf) {
    requireTemperature(t_c, "water enthalpy");
    return waterEnthalpy(t_c / 100, p_kgf);
}

WaterEnthAtPressure::WaterEnthAtPressure(float p_kgf) {
    const WaterPressureTerms p = waterPressureTerms(p_kgf);
    x1_ = p.x1;
    x2_ = p.x2;
    x4_ = p.x4;
}

double WaterEnthAtPressure::operator()(double t_c) const {
    requireTemperature(t_c, "water enthalpy");
    return waterEnthalpy(t_c / 100, WaterPressureTerms{x1_, x2_, x4_});
}

// Both this and operator() evaluate the same sum of terms from the same u =
// t/100, w = 1/(u + 0.5) and pressure terms; they differ in how u^6, u^12 and
// w^5 are rounded (exactly once there; here by two to four products, within
// 11 units of 2^-53 of the exact power) and in how that spreads through the
// sums. Each of the two lies within (k + 1)·2^-53 of the exact real value
// of the formula relative to S, the sum of the magnitudes of every term, for
// k the roundings on the longest path of a term (a power's own error
// counted as its units, the products with coefficients and pressure terms,
// the three sums of a coefficient, the three of the total and the last
// division): k <= 20 here. So they differ by at most about 42·2^-53·S (the
// division by 4.1868 only shrinks it); S itself is summed in floating point
// (a relative error far below 1). The bound taken, S·2^-44 (512 units of
// 2^-53 relative to S), holds with a wide margin.
WaterEnthAtPressure::Estimate WaterEnthAtPressure::estimate(double t_c) const {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    if (!std::isfinite(t_c) || !(t_c + 273.15 > 0)) return {0, kNone};
    const double u = t_c / 100;
    if (u + 0.5 == 0) return {0, kNone};
    const double u2 = u * u;
    const double u6 = (u2 * u2) * u2;
    const double u12 = u6 * u6;
    const double w = 1 / (u + 0.5);
    const double w2 = w * w;
    const double w5 = (w2 * w2) * w;

    const double a0 = 49.4 + 402.5 * u + 4.767 * u2 + 0.0333 * u6;
    const double a1 = -9.25 + 1.67 * u + 0.00736 * u6 - 0.008000001 * w5;
    const double a2 = -0.073 + 0.07900001 * u + 0.00068 * u6;
    const double a4 = 3.39e-08 * u12;
    const double h_kj = ((a0 + x1_ * a1) + x2_ * a2) + x4_ * a4;

    const double au = std::fabs(u);
    const double s =
        (49.4 + 402.5 * au + 4.767 * u2 + 0.0333 * u6) +
        std::fabs(x1_) * (9.25 + 1.67 * au + 0.00736 * u6 + 0.008000001 * std::fabs(w5)) +
        x2_ * (0.073 + 0.07900001 * au + 0.00068 * u6) + x4_ * a4;
    if (!(s < 1e300)) return {0, kNone};
    return {h_kj / 4.1868, s * 0x1p-44};
}

namespace {

constexpr double kTolerance = kTempFromPIToleranceKcal;
constexpr int kMaxSecantSteps = 100;     // the secant converges in a few steps where it can
constexpr double kBracketUpperC = 5000;  // far above the 800 °C that the field admits
constexpr int kMaxBisectionSteps = 200;  // the bracket halves each step

// Secant search that cannot go on: the caller falls back to a bracket.
struct SecantFailed {};

class Search {
  public:
    Search(float h, float p, TempFromPIResult& r) : h_kcal_(h), h_(h), p_(p), pressure_(p), r_(r) {}

    // Steam-equation enthalpy at t; the last call's results stay in r_.
    double enthalpyAt(double t) {
        ++r_.evaluations;
        requireTemperature(t, "steam equation");
        requirePressure(p_, "steam equation");
        r_.steam = steamEntr(t, pressure_);
        r_.steam_evaluated = true;
        r_.ResT = t;
        return r_.steam.h_kcal;
    }

    // The search as the correlation defines it: an explicit estimate, one
    // correction with a slope of 2 °C per kcal/kg, then secant steps.
    void secant() {
        const double h = h_;
        const TempFromPIEstimateTerms e = TempFromPIEstimate(h_kcal_, p_);
        if (e.f2 == 0) throw SecantFailed{};
        double t = e.e2 + e.e3 / e.f2;
        if (!std::isfinite(t)) throw SecantFailed{};
        if (t - r_.SatT < 0) t = r_.SatT;

        const double t0 = t;
        const double i0 = trial(t0);
        double prev_t = t0;
        double prev_i = i0;
        double cur_i = i0;
        const double d = h - i0;
        if (std::fabs(d) - kTolerance <= 0) return;

        t = t + 2 * d;
        cur_i = trial(t);
        if (std::fabs(cur_i - h) - kTolerance <= 0) return;

        for (int step = 0; step < kMaxSecantSteps; ++step) {
            const double tk = t;
            const double ik = cur_i;
            const double divisor = cur_i - prev_i;
            if (divisor == 0) throw SecantFailed{};
            t = t + ((t - prev_t) * (h - cur_i)) / divisor;
            cur_i = trial(t);
            prev_t = tk;
            prev_i = ik;
            if (!(std::fabs(cur_i - h) - kTolerance > 0)) return;
        }
        throw SecantFailed{};
    }

    // Bisection between the saturation temperature, where the steam equation's
    // enthalpy is below h, and an upper bound far above the field's range.
    void bracket() {
        double lo = r_.SatT;
        double hi = kBracketUpperC;
        double i_hi = enthalpyAt(hi);
        if (std::fabs(i_hi - h_) - kTolerance <= 0) return;
        if (i_hi < h_)
            throw CalcError("temperature search: enthalpy above the steam equation's range");
        for (int step = 0; step < kMaxBisectionSteps; ++step) {
            const double mid = lo + (hi - lo) / 2;
            if (mid <= lo || mid >= hi) break;
            const double i_mid = enthalpyAt(mid);
            if (std::fabs(i_mid - h_) - kTolerance <= 0) return;
            (i_mid < h_ ? lo : hi) = mid;
        }
        throw CalcError("temperature search: no temperature matches the enthalpy");
    }

  private:
    double trial(double t) {
        if (!std::isfinite(t)) throw SecantFailed{};
        try {
            return enthalpyAt(t);
        } catch (const CalcError&) {
            throw SecantFailed{};
        }
    }

    float h_kcal_;
    double h_;
    float p_;
    SteamPressure pressure_;  // the pressure's terms, once for every trial
    TempFromPIResult& r_;
};

}  // namespace

TempFromPIEstimateTerms TempFromPIEstimate(float h_kcal, float p_kgf) {
    const double h = h_kcal;
    const double p = p_kgf;
    TempFromPIEstimateTerms e;
    const double e1 = -1588.72 + 3.0391 * h;
    e.e2 = e1 + (-0.000637434) * rounded::pow(h, 2);
    e.e3 = 14.696 * p;
    const double f1 = 43.7724 + (-0.231592) * h;
    e.f2 = f1 + 0.00026422 * rounded::pow(h, 2);
    return e;
}

TempFromPIResult TempFromPI(float h_kcal, float p_kgf) {
    TempFromPIResult r;
    r.SatT = SatTemp(p_kgf);
    r.ResT = r.SatT;
    // Below the triple point there is no vapour to search: the saturation
    // temperature is the answer and the steam equation is not evaluated.
    if (r.SatT < 0.01) return r;

    Search search(h_kcal, p_kgf, r);
    const double i_sat = search.enthalpyAt(r.SatT);
    if (static_cast<double>(h_kcal) - i_sat <= 0) {
        r.saturated = true;
        return r;
    }
    try {
        search.secant();
    } catch (const SecantFailed&) {
        r.bracketed = true;
        search.bracket();
    }
    return r;
}

}  // namespace steamcalc
