#include "correlations/calc_error.h"

#include <cmath>
#include <limits>

namespace steamcalc {

void throwCalcError(const char* what, const char* reason) {
    throw CalcError(std::string(what) + ": " + reason);
}

float toFloat32(double v, const char* what) {
    // Values from the largest float up to half a unit in its last place above
    // still round to it; from there on the rounding overflows. Checked before the
    // conversion, because converting an out-of-range double is undefined in C++.
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kOverflow = kMax + 0x1p103;
    if (!std::isfinite(v) || std::fabs(v) >= kOverflow) {
        throw CalcError(std::string(what) + ": outside the 32-bit range");
    }
    if (std::fabs(v) > kMax) {
        return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return static_cast<float>(v);
}

}  // namespace steamcalc
