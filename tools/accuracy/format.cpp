#include "tools/accuracy/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace steamcalc::accuracy {

using OF = OutputField;

std::string label(OF f) {
    switch (f) {
        case OF::TxtH1out:
            return "h', kJ/kg";
        case OF::TxtH2out:
            return "h'', kJ/kg";
        case OF::TxtS1out:
            return "s', kJ/(kg K)";
        case OF::TxtS2out:
            return "s'', kJ/(kg K)";
        case OF::TxtV1out:
            return "v', m3/kg";
        case OF::TxtV2out:
            return "v'', m3/kg";
        case OF::TxtRout:
            return "r, kJ/kg";
        case OF::TxtXout:
            return "X";
        case OF::TxtPout:
            return "p_sat, MPa";
        case OF::TxtTout:
            return "T_sat, °C";
        case OF::TxtHout:
            return "h, kJ/kg";
        case OF::TxtVout:
            return "v, m3/kg";
        case OF::TxtSout:
            return "s, kJ/(kg K)";
    }
    return "";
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
