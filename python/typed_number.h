#pragma once
// How the Python module types a number into a field: as the shortest decimal
// text that reads back as exactly the same number (the digits of Python's
// repr), with the locale's decimal separator. Fixed notation from 0.0001 up to
// 1e16, the exponent form outside ("1e-05", "1.5e+20"); no ".0" after a whole
// number ("200"). A 32-bit float is written with the shortest digits of the
// 32-bit value (numpy.float32(0.1) is "0.1"). Infinities are "inf" and "-inf",
// which a field does not take. So 0.1 is typed as "0.1", and the field rounds
// that text to its 32-bit value once, as it rounds what a person types, instead
// of rounding the double nearest to 0.1 a second time.

#include <cstdint>
#include <string>

namespace steamcalc::python {

void appendTypedNumber(std::string& out, double value, char decimal);
void appendTypedNumber(std::string& out, float value, char decimal);
void appendTypedInteger(std::string& out, std::int64_t value);
void appendTypedInteger(std::string& out, std::uint64_t value);

}  // namespace steamcalc::python
