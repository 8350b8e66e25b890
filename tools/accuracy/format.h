#pragma once
// How the accuracy document writes outputs and numbers.

#include <functional>
#include <string>

#include "calc/window_port.h"

namespace steamcalc::accuracy {

// The label of an output as the window shows it, in English units ("h', kJ/kg";
// "p_sat, MPa" and "T_sat, °C" for P and T), its unit "kJ/kg" and its
// symbol "h'".
std::string label(OutputField f);
std::string unit(OutputField f);
std::string symbol(OutputField f);

// Three significant digits, fixed notation from 0.0001 up, else 1.23e-05.
std::string sig3(double v);
// Six significant digits, for values quoted next to shown texts.
std::string sig6(double v);
// With its sign written out, so that a bias reads as one: "+0.0285", "−0.950";
// "–" for NaN.
std::string signedSig3(double v);
// A fraction as per cent: "1.23 %", "+1.23 %".
std::string percent(double fraction);
std::string signedPercent(double fraction);
std::string count(int n);
// "1 pressure", "2 pressures".
std::string plural(int n, const char* noun);
// "−0.0100 to +0.0200"; "–" when low is NaN.
std::string range(double low, double high, const std::function<std::string(double)>& fmt);

}  // namespace steamcalc::accuracy
