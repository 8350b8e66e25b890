#include "tools/accuracy/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/form1_layout.h"

namespace steamcalc::accuracy {

using OF = OutputField;

// The window's output labels in English units. The saturation surveys read
// the window's P and T as the saturation pressure and temperature.
std::string label(OF f) {
    if (f == OF::TxtPout) return std::string("p_sat, ") + layout::quantity(f).unitEnglish;
    if (f == OF::TxtTout) return std::string("T_sat, ") + layout::quantity(f).unitEnglish;
    return layout::outputLabelEnglish(f);
}

std::string unit(OF f) {
    const std::string l = label(f);
    const std::size_t comma = l.find(", ");
    return comma == std::string::npos ? "" : l.substr(comma + 2);
}

std::string symbol(OF f) {
    const std::string l = label(f);
    return l.substr(0, l.find(','));
}

std::string sig3(double v) {
    char buf[48];
    if (v == 0) return "0";
    const double a = std::fabs(v);
    if (a >= 1e-4 && a < 1e6) {
        const int mag = static_cast<int>(std::floor(std::log10(a)));
        const int decimals = std::max(0, 2 - mag);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2e", v);
    }
    return buf;
}

std::string sig6(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string signedSig3(double v) {
    if (std::isnan(v)) return "–";
    if (v == 0) return "0";
    const std::string digits = sig3(std::fabs(v));
    return (v < 0 ? "−" : "+") + digits;
}

std::string percent(double fraction) {
    return sig3(fraction * 100) + " %";
}

std::string signedPercent(double fraction) {
    return signedSig3(fraction * 100) + " %";
}

std::string count(int n) {
    return std::to_string(n);
}

std::string plural(int n, const char* noun) {
    return count(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string range(double low, double high, const std::function<std::string(double)>& fmt) {
    if (std::isnan(low)) return "–";
    return fmt(low) + " to " + fmt(high);
}

}  // namespace steamcalc::accuracy
