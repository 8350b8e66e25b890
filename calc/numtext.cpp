#include "calc/numtext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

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

// The first `sig` significant decimal digits of a positive finite value,
// rounded to nearest with exact ties to even from its exact binary value: the
// value is about value x 10^(exponent - sig + 1), with sig digits in value.
struct Digits {
    std::uint64_t value;
    int exponent;  // of the first digit
};

__extension__ typedef unsigned __int128 Uint128;

int bitWidth(Uint128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 64 + std::bit_width(high)
                     : static_cast<int>(std::bit_width(static_cast<std::uint64_t>(x)));
}

// 10^0 ... 10^38, the powers that fit in 128 bits.
constexpr std::array<Uint128, 39> kPow10 = [] {
    std::array<Uint128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// The digits by exact integer arithmetic: with v = m * 2^e (m the integer
// significand), the digits are m * 2^e * 10^k rounded to an integer, for the
// k that leaves `sig` of them before the point. A value the calculator shows
// (from 1e-8 to 1e38 for a double, any normal float below 2^127) takes one
// product and a shift or a division of 128-bit integers. False outside that
// range (subnormals, far exponents), where the integers would not fit.
template <class T>
bool exactDigits(T v, int sig, Digits& out) {
    constexpr int kBits = std::numeric_limits<T>::digits;  // 53 or 24, the hidden bit included
    using Bits = std::conditional_t<std::is_same_v<T, double>, std::uint64_t, std::uint32_t>;
    constexpr int kBias = std::numeric_limits<T>::max_exponent - 1;  // 1023 or 127
    constexpr Bits kHidden = Bits{1} << (kBits - 1);
    const auto bits = std::bit_cast<Bits>(v);
    const int biased = static_cast<int>(bits >> (kBits - 1));  // v is positive
    if (biased == 0) return false;                             // subnormal
    const std::uint64_t m = (bits & (kHidden - 1)) | kHidden;
    const int e = biased - kBias - (kBits - 1);
    // The largest k for which m * 10^k fits: 22 for a double, 31 for a float.
    constexpr int kMaxScale = (128 - kBits) * 30103 / 100000;
    // v lies in [2^p, 2^(p+1)), so the decimal exponent of its first digit
    // is floor(p log10 2) or one more; 78913 / 2^18 gives that floor for
    // every |p| up to 1200 (checked against exact logarithms).
    const int p = e + kBits - 1;
    int exponent = (p * 78913) >> 18;
    const int k = sig - 1 - exponent;

    // q = floor(m * 2^e * 10^k); the part cut off compared with one half,
    // and whether it is zero.
    Uint128 q;
    int vsHalf = -1;
    bool sticky = false;
    if (k >= 0) {
        if (k > kMaxScale) return false;
        const Uint128 n = Uint128{m} * kPow10[static_cast<std::size_t>(k)];
        if (e >= 0) {
            if (e > 127 - bitWidth(n)) return false;
            q = n << e;
        } else {
            const int s = -e;
            if (s > 127) return false;
            q = n >> s;
            const Uint128 rest = n & ((Uint128{1} << s) - 1);
            const Uint128 half = Uint128{1} << (s - 1);
            vsHalf = rest < half ? -1 : rest > half ? 1 : 0;
            sticky = rest != 0;
        }
    } else {
        const int t = -k;
        if (t >= static_cast<int>(kPow10.size())) return false;
        Uint128 num = m;
        Uint128 den = kPow10[static_cast<std::size_t>(t)];
        if (e >= 0) {
            if (e > 127 - bitWidth(num)) return false;
            num <<= e;
        } else {
            if (-e > 126 - bitWidth(den)) return false;
            den <<= -e;
        }
        q = num / den;
        const Uint128 rest2 = (num % den) * 2;
        vsHalf = rest2 < den ? -1 : rest2 > den ? 1 : 0;
        sticky = rest2 != 0;
    }
    const std::uint64_t low = static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(sig - 1)]);
    const std::uint64_t high = low * 10;
    if (q >= high) {
        // The first digit's exponent is one more: one digit fewer, the one
        // dropped joining the part cut off.
        const auto dropped = static_cast<int>(q % 10);
        q /= 10;
        ++exponent;
        vsHalf = dropped != 5 ? (dropped < 5 ? -1 : 1) : (sticky ? 1 : 0);
        sticky = sticky || dropped != 0;
    }
    if (q < low || q >= high) return false;  // not expected: the exponent is exact
    auto digits = static_cast<std::uint64_t>(q);
    if (vsHalf > 0 || (vsHalf == 0 && (digits & 1) != 0)) ++digits;
    if (digits == high) {  // 9.99...95 became 10.0
        digits = low;
        ++exponent;
    }
    out.value = digits;
    out.exponent = exponent;
    return true;
}

// The same digits for any finite non-zero value, from std::to_chars, which
// rounds the exact binary value like printf("%.*e") in the C locale (ties to
// even) without consulting any locale.
template <class T>
void scientificDigits(T v, int sig, Digits& out) {
#ifdef STEAMCALC_NO_FLOAT_CHARCONV
    const std::string text = detail::toScientific(v, sig - 1);
    const char* const sci = text.c_str();
    const char* const end = sci + text.size();
#else
    char sci[48];
    const auto res =
        std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, sig - 1);
    if (res.ec != std::errc()) throw CalcError("number formatting failed");
    const char* const end = res.ptr;
#endif
    // sci holds "[-]d.ddd...e±XX" (the '.' is missing when sig == 1).
    const char* p = sci;
    if (*p == '-') ++p;
    out.value = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (isDigit(*p)) out.value = out.value * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    ++p;  // 'e'
    const bool negativeExponent = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    out.exponent = negativeExponent ? -exponent : exponent;
}

// Writes v with `sig` significant digits.
template <class T>
NumberText formatImpl(T v, int sig, char decimal) {
    if (!std::isfinite(v)) throw CalcError("a non-finite value cannot be written as a number");
    NumberText text;
    char* const out = text.chars;
    int n = 0;
    if (v == 0) {
        out[n++] = '0';
        text.size = 1;
        return text;
    }
    Digits d;
    if (!exactDigits(std::fabs(v), sig, d)) scientificDigits(v, sig, d);
    const int exponent = d.exponent;
    // Without trailing zeros (at most sig - 1 <= 15 of them): count digits.
    std::uint64_t value = d.value;
    int count = sig;
    for (const auto& [power, zeros] :
         {std::pair<std::uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
        if (count > zeros && value % power == 0) {
            value /= power;
            count -= zeros;
        }
    }
    // The digits, two at a time from the last.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[24];
    int i = count;
    for (; i >= 2; i -= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        digits[i - 1] = kPairs[pair + 1];
        digits[i - 2] = kPairs[pair];
    }
    if (i == 1) digits[0] = static_cast<char>('0' + value);

    if (std::signbit(v)) out[n++] = '-';
    if (exponent < -4 || exponent >= sig) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = decimal;
            for (int k = 1; k < count; ++k) out[n++] = digits[k];
        }
        out[n++] = 'E';
        out[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) out[n++] = static_cast<char>('0' + magnitude / 100);
        out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
        out[n++] = static_cast<char>('0' + magnitude % 10);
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
    text.size = static_cast<std::uint8_t>(n);
    return text;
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

NumberText doubleText(double v, const NumberLocale& loc) {
    return formatImpl(v, 15, loc.decimal);
}

NumberText floatText(float v, const NumberLocale& loc) {
    return formatImpl(v, 7, loc.decimal);
}

std::string formatDouble(double v, const NumberLocale& loc) {
    return std::string(doubleText(v, loc));
}

std::string formatFloat(float v, const NumberLocale& loc) {
    return std::string(floatText(v, loc));
}

}  // namespace steamcalc
