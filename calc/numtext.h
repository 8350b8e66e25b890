#pragma once
// Number text: reading typed numbers by the rules of the user's locale and
// writing results as text.
//
// Everything here is locale-independent at run time: the only locale-dependent
// piece is the decimal separator, resolved once by the program (from the
// locale's number rules) into a NumberLocale and passed explicitly. The global
// C/C++ locale is never read for numbers nor changed.

#include <cstdint>
#include <string>
#include <string_view>

namespace steamcalc {

struct NumberLocale {
    char decimal = '.';  // the locale's decimal separator: '.' or ','
};

enum class ParseStatus { Ok, NotANumber, Overflow };

struct ParsedFloat32 {
    ParseStatus status;
    float value;
};
struct ParsedFloat64 {
    ParseStatus status;
    double value;
};

// Accepted text: optional blanks (space, tab) around the number, an optional sign,
// digits with at most one decimal separator (the locale's; at least one digit),
// an optional exponent (E or e, optional sign, at least one digit). The value is
// rounded once, straight from the decimal text to the target width. A magnitude
// beyond the type's range gives Overflow (value 0); a magnitude below the
// smallest subnormal gives Ok with a signed zero.
ParsedFloat32 parseFloat32(std::string_view text, const NumberLocale& loc);
ParsedFloat64 parseFloat64(std::string_view text, const NumberLocale& loc);

// trunc(x, N): m = x * 10^N in double, integer part toward zero, divided by 10^N in
// double (10^N is an exact double for N in 0..22). 2.99999998 cut to 6 decimals is
// 2.999999; -0.5 cut to 0 is -0. NaN and infinities pass through unchanged. Throws
// CalcError for N outside 0..22.
double truncDecimals(double x, int decimals);

// Text forms: at most 15 (formatDouble) / 7 (formatFloat; value is a 32-bit float)
// significant digits, rounded to nearest with exact ties to even from the exact
// binary value. Fixed notation for rounded magnitudes in [0.0001, 10^N), otherwise
// mantissa, 'E', exponent sign and at least two exponent digits ("1.5E-05").
// Trailing zeros are dropped, there is no digit grouping, and zero of either sign
// is "0". Throws CalcError for NaN and infinities.
std::string formatDouble(double v, const NumberLocale& loc);
std::string formatFloat(float v, const NumberLocale& loc);

// The same texts in a buffer of their own, for writers that copy them on
// (the calculator's output fields) without building a string each time.
struct NumberText {
    char chars[32];  // the longest text, "-1.2345678901234567E-308" (17 digits), is 24
    std::uint8_t size = 0;
    std::string_view view() const { return {chars, size}; }
    operator std::string_view() const { return view(); }  // NOLINT: a text like any other
    explicit operator std::string() const { return std::string(view()); }
};
NumberText doubleText(double v, const NumberLocale& loc);
NumberText floatText(float v, const NumberLocale& loc);

// The general form of C's "%.NG" in the C locale, with the locale's separator:
// N = `significant` (1 to 17) digits rounded as above, fixed notation when the
// rounded decimal exponent lies in [-4, N), otherwise mantissa, 'E', exponent
// sign and at least two exponent digits ("1.5E-05"); trailing zeros dropped.
// A value with the sign bit set (-0 included) carries '-', any other '+' when
// `plusSign` ("%+.NG"); NaN and infinities are "NAN" and "INF" with that sign.
std::string formatGeneral(double v, int significant, const NumberLocale& loc,
                          bool plusSign = false);

}  // namespace steamcalc
