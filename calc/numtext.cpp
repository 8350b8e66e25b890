#include "calc/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#include "calc/decimal_binary.h"
#include "correlations/calc_error.h"

namespace steamcalc {

namespace {

// ---------------------------------------------------------------------------
// Parsing

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

struct Scanned {
    bool valid = false;
    bool negative = false;
    bool zero = true;         // every mantissa digit is 0
    bool magnitudeUp = true;  // decimal exponent of the leading digit >= 0
    std::string_view body;    // trimmed text: sign, mantissa, exponent
    bool plusSign = false;    // body starts with '+'
};

// Checks the grammar and notes what the conversion needs. One pass, no copies.
Scanned scan(std::string_view s, char decimal) {
    Scanned r;
    std::size_t i = 0, end = s.size();
    while (i < end && isBlank(s[i])) ++i;
    while (end > i && isBlank(s[end - 1])) --end;
    const std::size_t begin = i;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        r.negative = s[i] == '-';
        r.plusSign = s[i] == '+';
        ++i;
    }

    // Mantissa. Position of the first non-zero digit relative to the separator
    // gives the decimal exponent of the leading digit (before the E part).
    std::int64_t intDigits = 0, leadingZeros = 0, digits = 0;
    while (i < end && isDigit(s[i])) {
        if (r.zero) {
            if (s[i] == '0') {
                ++leadingZeros;
            } else {
                r.zero = false;
            }
        }
        ++intDigits;
        ++i;
    }
    digits = intDigits;
    if (i < end && s[i] == decimal) {
        ++i;
        while (i < end && isDigit(s[i])) {
            if (r.zero) {
                if (s[i] == '0') {
                    ++leadingZeros;
                } else {
                    r.zero = false;
                }
            }
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return r;

    // Exponent, saturated: beyond a billion the result is 0 or overflow anyway,
    // and the saturation keeps the arithmetic below from overflowing.
    std::int64_t exponent = 0;
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        if (i == end || !isDigit(s[i])) return r;
        constexpr std::int64_t kExpCap = 1'000'000'000'000;
        while (i < end && isDigit(s[i])) {
            if (exponent < kExpCap) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    if (i != end) return r;

    r.valid = true;
    r.magnitudeUp = (intDigits - 1 - leadingZeros + exponent) >= 0;
    r.body = s.substr(begin, end - begin);
    return r;
}

template <class T, class Result>
Result parseImpl(std::string_view text, const NumberLocale& loc) {
    const Scanned sc = scan(text, loc.decimal);
    if (!sc.valid) return {ParseStatus::NotANumber, T(0)};

    // std::from_chars wants '.' as separator and no leading '+'. It rounds
    // correctly straight to T, which a detour through double would not do for
    // floats (two roundings in a row can land on the wrong neighbour).
    std::string_view body = sc.body;
    if (sc.plusSign) body.remove_prefix(1);
    char small[128];
    std::string large;
    const char* first = body.data();
    if (loc.decimal != '.') {
        char* out = small;
        if (body.size() > sizeof small) {
            large.assign(body);
            out = large.data();
        } else {
            std::memcpy(small, body.data(), body.size());
        }
        if (char* sep = static_cast<char*>(std::memchr(out, loc.decimal, body.size()))) *sep = '.';
        first = out;
    }
    const char* last = first + body.size();

#ifdef STEAMCALC_NO_FLOAT_CHARCONV
    // This standard library has no locale-free conversion of text to floating
    // point; the exact conversion of decimal_binary gives the same results.
    const std::string_view digits(first, static_cast<std::size_t>(last - first));
    detail::DecimalResult<T> res{detail::DecimalStatus::Invalid, T(0)};
    if constexpr (std::is_same_v<T, float>) {
        res = detail::decimalToFloat(digits);
    } else {
        res = detail::decimalToDouble(digits);
    }
    switch (res.status) {
        case detail::DecimalStatus::Ok:
        case detail::DecimalStatus::Underflow:
            return {ParseStatus::Ok, res.value};
        case detail::DecimalStatus::Overflow:
            return {ParseStatus::Overflow, T(0)};
        case detail::DecimalStatus::Invalid:
            break;
    }
#else
    T value = T(0);
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec == std::errc() && res.ptr == last) return {ParseStatus::Ok, value};
    if (res.ec == std::errc::result_out_of_range && !sc.zero) {
        // Too large: overflow. Too small (below half the smallest subnormal):
        // the correctly rounded result is a zero of the text's sign.
        if (sc.magnitudeUp) return {ParseStatus::Overflow, T(0)};
        return {ParseStatus::Ok, sc.negative ? -T(0) : T(0)};
    }
#endif
    // The grammar was checked above, so this is not expected.
    return {ParseStatus::NotANumber, T(0)};
}

// ---------------------------------------------------------------------------
// Formatting

// Writes v with `sig` significant digits. T is float or double; the digits come
// from std::to_chars, which rounds the exact binary value like printf("%.*e")
// in the C locale (ties to even) without consulting any locale.
template <class T>
std::string formatImpl(T v, int sig, char decimal) {
    if (!std::isfinite(v)) throw CalcError("a non-finite value cannot be written as a number");
    if (v == 0) return "0";

#ifdef STEAMCALC_NO_FLOAT_CHARCONV
    const std::string text = detail::toScientific(v, sig - 1);
    const char* const sci = text.c_str();
    struct {
        const char* ptr;
    } const res{sci + text.size()};
#else
    char sci[48];
    const auto res =
        std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, sig - 1);
    if (res.ec != std::errc()) throw CalcError("number formatting failed");
#endif
    // sci holds "[-]d.ddd...e±XX" (the '.' is missing when sig == 1).
    const char* p = sci;
    const char* const end = res.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (isDigit(*p)) digits[count++] = *p;
    }
    ++p;  // 'e'
    const char expSign = *p++;
    const char* const expDigits = p;
    const int expLen = static_cast<int>(end - p);
    int exponent = 0;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (expSign == '-') exponent = -exponent;

    while (count > 1 && digits[count - 1] == '0') --count;

    char out[64];
    int n = 0;
    if (negative) out[n++] = '-';
    if (exponent < -4 || exponent >= sig) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = decimal;
            for (int k = 1; k < count; ++k) out[n++] = digits[k];
        }
        out[n++] = 'E';
        out[n++] = expSign;
        for (int k = 0; k < expLen; ++k) out[n++] = expDigits[k];
    } else if (exponent >= 0) {
        // Integer part: exponent + 1 digits, zero-padded past the kept digits.
        for (int k = 0; k <= exponent; ++k) out[n++] = k < count ? digits[k] : '0';
        if (count > exponent + 1) {
            out[n++] = decimal;
            for (int k = exponent + 1; k < count; ++k) out[n++] = digits[k];
        }
    } else {
        out[n++] = '0';
        out[n++] = decimal;
        for (int k = -1; k > exponent; --k) out[n++] = '0';
        for (int k = 0; k < count; ++k) out[n++] = digits[k];
    }
    return std::string(out, static_cast<std::size_t>(n));
}

}  // namespace

ParsedFloat32 parseFloat32(std::string_view text, const NumberLocale& loc) {
    return parseImpl<float, ParsedFloat32>(text, loc);
}

ParsedFloat64 parseFloat64(std::string_view text, const NumberLocale& loc) {
    return parseImpl<double, ParsedFloat64>(text, loc);
}

double truncDecimals(double x, int decimals) {
    // Powers of ten up to 1e22 are exact doubles; beyond that the scale itself
    // would be rounded and the cut would no longer be the one described.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals < 0 || decimals > 22) {
        throw CalcError("number of decimals out of range: " + std::to_string(decimals));
    }
    const double scale = kPow10[decimals];
    const double m = x * scale;
    // Only a value already far beyond 2^53 (thus whole) can overflow the scaling;
    // it has no decimals to cut.
    if (std::isinf(m) && std::isfinite(x)) return x;
    return std::trunc(m) / scale;
}

std::string formatDouble(double v, const NumberLocale& loc) {
    return formatImpl(v, 15, loc.decimal);
}

std::string formatFloat(float v, const NumberLocale& loc) {
    return formatImpl(v, 7, loc.decimal);
}

}  // namespace steamcalc
