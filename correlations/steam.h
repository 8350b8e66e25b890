#pragma once
// Equation of state of water vapour in technical units, the enthalpy of liquid
// water, and the temperature of a state given by pressure and enthalpy.

namespace steamcalc {

struct SteamProps {
    double s_kcal_kgK = 0;  // specific entropy, kcal/(kg K)
    double h_kcal = 0;      // specific enthalpy, kcal/kg
    double v_m3kg = 0;      // specific volume, m3/kg
};

struct SteamEnthVolResult {
    double h_kcal;
    double v_m3kg;
};

// Steam equation at t (°C) and p (kgf/cm2, a 32-bit value): entropy, then
// enthalpy and volume through SteamEnthVol. No notion of phase.
SteamProps SteamEntr(double t_c, float p_kgf);
SteamEnthVolResult SteamEnthVol(double t_c, float p_kgf);
// The volume alone: the bits of SteamEntr(t_c, p_kgf).v_m3kg wherever
// SteamEntr has a value, with its checks of t and p and of the volume; the
// entropy and the enthalpy are not evaluated.
double SteamVol(double t_c, float p_kgf);

// Enthalpy of liquid water (kcal/kg) at t (°C) and p (kgf/cm2). A temperature
// handed as a 32-bit value keeps its reduced form t/100 in 32 bits, so the two
// overloads can differ in the last digits for the same temperature.
double WaterEnth(float t_c, float p_kgf);
double WaterEnth(double t_c, float p_kgf);

// WaterEnth(t_c, p_kgf) of the double overload, bit for bit, along one
// pressure: the pressure's terms are evaluated once, for a search over the
// temperature at that pressure.
class WaterEnthAtPressure {
  public:
    explicit WaterEnthAtPressure(float p_kgf);
    double operator()(double t_c) const;

    // The same formula with its powers as plain products (a few units of the
    // last place from the exactly rounded ones), and a bound on how far the
    // value can lie from operator()(t_c). For a search that needs to know
    // only on which side of an enthalpy the water equation lies, and its
    // exact value only close to it. The bound is infinite where the estimate
    // says nothing (a temperature without a value, terms beyond 1e300).
    struct Estimate {
        double value;  // kcal/kg
        double bound;  // |value - operator()(t_c)| <= bound
    };
    Estimate estimate(double t_c) const;

  private:
    double x1_;  // the reduced pressure term in 32 bits
    double x2_;  // its square and fourth power, in 64 bits
    double x4_;
};

struct TempFromPIResult {
    double ResT = 0;  // temperature found, °C (WorkT equals it on return)
    double SatT = 0;  // saturation temperature of the pressure, °C
    // The steam equation at ResT; valid only when steam_evaluated.
    SteamProps steam;
    bool steam_evaluated = false;
    // The enthalpy is not above the steam equation's saturated-vapour enthalpy:
    // ResT is the saturation temperature.
    bool saturated = false;
    // The secant search did not end on its own and a bracketing search found ResT.
    bool bracketed = false;
    int evaluations = 0;  // steam-equation evaluations made
};

// Temperature of the state with enthalpy h (kcal/kg) at pressure p (kgf/cm2).
// Throws CalcError when no temperature of the steam equation matches.
TempFromPIResult TempFromPI(float h_kcal, float p_kgf);

// The terms of the temperature search's first estimate for h (kcal/kg) and p
// (kgf/cm2): the estimate is e2 + e3 / f2 (°C), before it is held at the
// saturation temperature. f2 depends on h alone and vanishes near 275.77 and
// 600.74 kcal/kg; where it is small against e3, the estimate lands far above
// the temperature sought.
struct TempFromPIEstimateTerms {
    double e2 = 0;  // °C, the estimate at zero pressure
    double e3 = 0;  // 14.696 p
    double f2 = 0;
};
TempFromPIEstimateTerms TempFromPIEstimate(float h_kcal, float p_kgf);

// The temperature search's tolerance: the steam equation's enthalpy at the
// temperature found lies within it of h (kcal/kg).
inline constexpr double kTempFromPIToleranceKcal = 0.001;

// Upper bound of the steam-equation evaluations that one TempFromPI call makes.
inline constexpr int kTempFromPIMaxEvaluations = 400;

}  // namespace steamcalc
