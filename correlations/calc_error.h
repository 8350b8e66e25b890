#pragma once
// The one failure channel of a calculation: a computation that has no value
// (logarithm of a non-positive number, a zero divisor, a non-finite result, a
// temperature at or below absolute zero, a search without a result) throws
// CalcError. The calculate command catches it once and tells the user.

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace steamcalc {

class CalcError : public std::runtime_error {
  public:
    explicit CalcError(const std::string& reason) : std::runtime_error(reason) {}
};

// Absolute zero in degrees Celsius: no temperature at or below it has a state.
inline constexpr double kAbsoluteZeroC = -273.15;

// Throws CalcError("what: reason"); out of line, so that the checks below
// stay small enough to inline into every correlation.
[[noreturn]] void throwCalcError(const char* what, const char* reason);

// Returns v, or throws CalcError naming `what` when v is NaN or infinite.
inline double requireFinite(double v, const char* what) {
    if (!std::isfinite(v)) throwCalcError(what, "no finite value");
    return v;
}

// Returns t (°C), or throws when t is not finite or t + 273.15 is not positive.
inline double requireTemperature(double t_c, const char* what) {
    if (!std::isfinite(t_c) || !(t_c + 273.15 > 0)) {
        throwCalcError(what, "temperature at or below absolute zero");
    }
    return t_c;
}

// Rounds a 64-bit value to the nearest 32-bit float, as every store into a
// form-level value does; throws when the value or the rounded one is not finite
// (1e38 MPa times 10.1972 overflows the 32-bit range).
inline float toFloat32(double v, const char* what) {
    // Values from the largest float up to half a unit in its last place above
    // still round to it; from there on the rounding overflows. Checked before
    // the conversion, because converting an out-of-range double is undefined
    // in C++; NaN fails the comparison too.
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kOverflow = kMax + 0x1p103;
    if (!(std::fabs(v) < kOverflow)) throwCalcError(what, "outside the 32-bit range");
    if (std::fabs(v) > kMax) {
        return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    }
    return static_cast<float>(v);
}

}  // namespace steamcalc
