#pragma once
// The properties that the fuzz targets check, as plain functions: the fuzz
// targets abort when one is broken, and the ordinary test suite calls the very
// same functions with the inputs that once broke them.
//
// Each function takes arbitrary bytes and returns an empty text when every
// property holds, else a description of the first one broken.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/invariants.h"

namespace steamcalc::fuzzing {

// Number text. The bytes are one typed text; in both locales:
// - parsing to 32 and 64 bits never crashes, a parsed value is finite, and the
//   two widths agree on what is a number (the 32-bit value is the 64-bit one
//   rounded to 32 bits, give or take the one ulp of a double rounding);
// - a text read with ',' reads the same as the text with '.' and ',' swapped
//   read with '.';
// - a parsed value written with 7 (32-bit) or 15 (64-bit) significant digits
//   reads back as a value that writes the same text, within half a unit of
//   the last written digit (twice that after the second rounding), and the
//   text has no more significant digits than the form keeps;
// - the display's decimal cut of a parsed value is finite, not larger in
//   magnitude, and writes a number, never nan or inf.
std::string checkNumberText(std::string_view text);

// A whole calculation from bytes. Layout:
//   byte 0  medium of the first calculation (mod 3: superheated, saturated, water)
//   byte 1  its combination, among those the medium offers (mod their count)
//   byte 2  bit 0: the locale's separator (0 '.', 1 ',')
//   byte 3  medium of the second calculation
//   byte 4  its combination
//   rest    field texts split at '|': P, T, h, X of the first calculation, then
//           P, T, h, X of the second; the second repeats the first's texts when
//           the input has no more than four fields. Missing bytes count as 0,
//           missing fields as empty texts.
// Both calculations run on one window (the second sees what the first left)
// and each must keep the invariants of tests/support/invariants.h.
std::string checkCalculationBytes(const std::uint8_t* data, std::size_t size);

inline constexpr char kFieldSeparator = '|';
inline constexpr std::size_t kCalculationHeaderSize = 5;

// The decoded form of checkCalculationBytes' input (for messages and tests).
struct CalculationInput {
    NumberLocale locale;
    testing_support::Request first;
    testing_support::Request second;
};
CalculationInput decodeCalculation(const std::uint8_t* data, std::size_t size);

// A readable description of a request: medium, combination and the texts with
// bytes outside printable ASCII escaped.
std::string describe(const testing_support::Request& request);

}  // namespace steamcalc::fuzzing
