#pragma once
// Decimal text to binary floating point and back, correctly rounded, for
// standard libraries without floating-point std::from_chars / std::to_chars.
//
// The conversion is exact: the decimal value is held as a big integer
// fraction, the quotient is taken to two bits beyond the target's precision
// and the rest decides the rounding (to nearest, ties to even). It handles
// subnormals and overflow like std::from_chars does, and never depends on the
// locale or on the floating-point environment.

#include <string>
#include <string_view>

namespace steamcalc::detail {

enum class DecimalStatus { Ok, Invalid, Overflow, Underflow };

template <class T>
struct DecimalResult {
    DecimalStatus status;
    T value;  // Overflow and Underflow leave 0 here; Underflow means a zero
              // result from a non-zero text
};

// `text` is [-]digits[.digits][(e|E)[+|-]digits] with at least one mantissa
// digit; anything else is Invalid. No blanks, no leading '+', '.' only.
DecimalResult<float> decimalToFloat(std::string_view text);
DecimalResult<double> decimalToDouble(std::string_view text);

// What std::to_chars(..., v, std::chars_format::scientific, precision) writes
// for a finite v: "[-]d.ddd...e+XX" with `precision` digits after the point
// (no point for 0), rounded from the exact binary value, ties to even.
std::string toScientific(float v, int precision);
std::string toScientific(double v, int precision);

}  // namespace steamcalc::detail
