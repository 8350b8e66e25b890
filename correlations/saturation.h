#pragma once
// Saturation line and the properties of saturated water (') and dry saturated
// steam (''), in technical units: pressure kgf/cm2 (MPa for the volumes),
// temperature °C, enthalpy kcal/kg, entropy kcal/(kg K), volume m3/kg.
// All functions are pure and throw CalcError where the result has no value.

#include "correlations/rounded_math.h"

namespace steamcalc {

// Saturation temperature (°C) of a pressure p (kgf/cm2): a rational function of ln p.
double SatTemp(double p_kgf);

// Saturation pressure (kgf/cm2) of a temperature t (°C): exp of a fit in absolute temperature.
double SatPress(double t_c);

// h', h'' (kcal/kg) and s', s'' (kcal/(kg K)) at the saturation temperature t (°C).
double SatLiqEnth(double t_c);
double SatVapEnth(double t_c);
double SatLiqEntr(double t_c);
double SatVapEntr(double t_c);

// The same four fits at one temperature, which share the powers of its
// reduced temperature (τ² … τ⁶ each rounded once): each member gives the same
// double as the function of its name, and checks the temperature as that
// function does when it is called, so the first fit used reports a
// temperature without a value.
class SaturationFits {
  public:
    explicit SaturationFits(double t_c);
    double liqEnth();  // SatLiqEnth
    double vapEnth();  // SatVapEnth
    double liqEntr();  // SatLiqEntr
    double vapEntr();  // SatVapEntr

  private:
    rounded::Powers& tau(const char* what);

    double t_c_;
    rounded::Powers tau_;
};

struct SatVolumesResult {
    double liq_m3kg;  // v'
    double vap_m3kg;  // v''
};

// v' and v'' (m3/kg) at the saturation pressure p (MPa). The caller hands the
// pressure as a 32-bit value, converted from kgf/cm2 in 32 bits.
SatVolumesResult SatVolumes(float p_mpa);

}  // namespace steamcalc
