#include "calc/numtext.h"

#include <fast_float/fast_float.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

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

// The number between the blanks when the text has the accepted form, without
// a leading '+' (the conversion takes only '-'); an empty view otherwise.
std::string_view numberBody(std::string_view s, char decimal) {
    std::size_t i = 0, end = s.size();
    while (i < end && isBlank(s[i])) ++i;
    while (end > i && isBlank(s[end - 1])) --end;
    std::size_t begin = i;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '+') ++begin;
        ++i;
    }
    std::size_t digits = 0;
    while (i < end && isDigit(s[i])) {
        ++digits;
        ++i;
    }
    if (i < end && s[i] == decimal) {
        ++i;
        while (i < end && isDigit(s[i])) {
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return {};
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
        if (i == end || !isDigit(s[i])) return {};
        while (i < end && isDigit(s[i])) ++i;
    }
    if (i != end) return {};
    return s.substr(begin, end - begin);
}

template <class T, class Result>
Result parseImpl(std::string_view text, const NumberLocale& loc) {
    const std::string_view body = numberBody(text, loc.decimal);
    if (body.empty()) return {ParseStatus::NotANumber, T(0)};

    // One rounding, straight from the decimal text to T (a detour through
    // double would round floats twice and could land on the wrong
    // neighbour), to nearest with ties to even, whatever the locale and the
    // floating-point environment. The separator is the locale's.
    T value = T(0);
    const char* const last = body.data() + body.size();
    const fast_float::parse_options options(fast_float::chars_format::general, loc.decimal);
    const auto res = fast_float::from_chars_advanced(body.data(), last, value, options);
    if (res.ec != std::errc() || res.ptr != last) {
        // The form was checked above, so this is not expected.
        return {ParseStatus::NotANumber, T(0)};
    }
    // A magnitude beyond the range rounds to infinity: an overflow. One below
    // half the smallest subnormal rounds to a zero of the text's sign.
    if (std::isinf(value)) return {ParseStatus::Overflow, T(0)};
    return {ParseStatus::Ok, value};
}

// ---------------------------------------------------------------------------
// Formatting

// An unsigned integer of at most kLimbs 32-bit limbs, least significant first:
// the exact products and quotients that turn a binary value into decimal
// digits. The widest is a double's 53-bit mantissa times 5^340 (a subnormal
// written with 17 digits), 843 bits.
class WideUint {
  public:
    explicit WideUint(std::uint64_t v) {
        limbs_[0] = static_cast<std::uint32_t>(v);
        limbs_[1] = static_cast<std::uint32_t>(v >> 32);
        size_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
    }

    void mulSmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) push(static_cast<std::uint32_t>(carry));
    }

    void mulPow5(int n) {
        constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of 5 in a limb
        for (; n >= 13; n -= 13) mulSmall(kPow5_13);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 5;
        if (rest != 1) mulSmall(rest);
    }

    void shiftLeft(int bits) {
        if (size_ == 0 || bits == 0) return;
        const int words = bits / 32;
        const int rest = bits % 32;
        if (size_ + words + 1 > kLimbs) throw CalcError("number formatting: value too wide");
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t next = limbs_[i] >> (32 - rest);
                limbs_[i] = (limbs_[i] << rest) | carry;
                carry = next;
            }
            if (carry != 0) limbs_[size_++] = carry;
        }
        if (words != 0) {
            for (int i = size_ - 1; i >= 0; --i) limbs_[i + words] = limbs_[i];
            for (int i = 0; i < words; ++i) limbs_[i] = 0;
            size_ += words;
        }
    }

    void shiftRightOne() {
        for (int i = 0; i < size_; ++i) {
            const std::uint32_t high = i + 1 < size_ ? limbs_[i + 1] << 31 : 0u;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        trim();
    }

    int bitLength() const {
        if (size_ == 0) return 0;
        return 32 * (size_ - 1) + std::bit_width(limbs_[size_ - 1]);
    }

    bool bit(int i) const {
        const int word = i / 32;
        return word < size_ && ((limbs_[word] >> (i % 32)) & 1u) != 0;
    }

    // Whether any of the bits below bit i is set.
    bool anyBelow(int i) const {
        const int word = i / 32;
        for (int k = 0; k < word && k < size_; ++k) {
            if (limbs_[k] != 0) return true;
        }
        if (word >= size_ || i % 32 == 0) return false;
        return (limbs_[word] & ((1u << (i % 32)) - 1)) != 0;
    }

    // The value shifted right by `bits`; the caller knows that it fits.
    std::uint64_t shiftedRight(int bits) const {
        const int word = bits / 32;
        const int rest = bits % 32;
        const auto limb = [&](int i) -> std::uint64_t { return i < size_ ? limbs_[i] : 0; };
        const std::uint64_t low = limb(word) | limb(word + 1) << 32;
        if (rest == 0) return low;
        return low >> rest | limb(word + 2) << (64 - rest);
    }

    friend int compare(const WideUint& a, const WideUint& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // *this -= b, where *this >= b.
    void subtract(const WideUint& b) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t t = std::int64_t{limbs_[i]} - borrow;
            if (i < b.size_) t -= b.limbs_[i];
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        trim();
    }

  private:
    static constexpr int kLimbs = 32;

    void push(std::uint32_t limb) {
        if (size_ == kLimbs) throw CalcError("number formatting: value too wide");
        limbs_[size_++] = limb;
    }
    void trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
    }

    std::uint32_t limbs_[kLimbs] = {};
    int size_ = 0;
};

// floor(x) of a non-negative exact value x, and whether rounding x to the
// nearest integer (ties to even) goes up.
struct Floored {
    std::uint64_t floor;
    bool roundUp;
};

// m * 2^e * 10^s, for the m, e of a positive finite value.
Floored scaleByPowerOfTen(std::uint64_t m, int e, int s) {
    if (s >= 0) {
        // m * 5^s * 2^(e + s): a shift of an exact product.
        WideUint n(m);
        n.mulPow5(s);
        const int shift = e + s;
        if (shift >= 0) {
            n.shiftLeft(shift);
            return {n.shiftedRight(0), false};
        }
        const int drop = -shift;
        const std::uint64_t floor = n.shiftedRight(drop);
        const bool half = n.bit(drop - 1);
        const bool rest = n.anyBelow(drop - 1);
        return {floor, half && (rest || (floor & 1) != 0)};
    }
    // m * 2^(e - t) / 5^t with t = -s: an exact quotient and remainder.
    const int t = -s;
    WideUint num(m);
    WideUint den(1);
    den.mulPow5(t);
    if (e - t >= 0) {
        num.shiftLeft(e - t);
    } else {
        den.shiftLeft(t - e);
    }
    std::uint64_t q = 0;
    int bits = num.bitLength() - den.bitLength();
    if (bits >= 0) {
        WideUint d = den;
        d.shiftLeft(bits);
        for (; bits >= 0; --bits) {
            if (compare(num, d) >= 0) {
                num.subtract(d);
                q |= std::uint64_t{1} << bits;
            }
            d.shiftRightOne();
        }
    }
    // num is now the remainder r; rounding goes up when 2r > den, or 2r == den
    // and q is odd.
    num.shiftLeft(1);
    const int c = compare(num, den);
    return {q, c > 0 || (c == 0 && (q & 1) != 0)};
}

// 10^n for n in 0..19, the powers that fit in 64 bits: looked up, since the
// number of digits is known only at run time.
constexpr std::array<std::uint64_t, 20> kPow10u = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

constexpr std::uint64_t pow10u(int n) {
    return kPow10u[static_cast<std::size_t>(n)];
}

// A positive finite value rounded to `sig` significant decimal digits, to
// nearest with ties to even, from its exact binary value:
// value ~ digits * 10^(exponent - sig + 1), 10^(sig-1) <= digits < 10^sig.
struct Rounded {
    std::uint64_t digits;
    int exponent;  // decimal exponent of the first digit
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

// The rounding by 128-bit integer arithmetic, the common case: with
// v = m * 2^e (m the integer significand), the digits are m * 2^e * 10^k
// rounded to an integer, for the k that leaves `sig` of them before the
// point. A value the calculator shows (from 1e-8 to 1e38 for a double, any
// normal float below 2^127) takes one product and a shift or a division.
// False outside that range (subnormals, far exponents), where the integers
// would not fit and the wide arithmetic below takes over.
template <class T>
bool roundNarrow(T v, int sig, Rounded& out) {
    constexpr int kBits = std::numeric_limits<T>::digits;  // 53 or 24, the hidden bit included
    using Bits = std::conditional_t<std::is_same_v<T, double>, std::uint64_t, std::uint32_t>;
    constexpr int kBias = std::numeric_limits<T>::max_exponent - 1;  // 1023 or 127
    constexpr Bits kHidden = Bits{1} << (kBits - 1);
    Bits bits;  // std::bit_cast is missing from the page's library
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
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
    if (k >= 0 && k < 20 && e < 0 && e > -64) {
        // The commonest case, a value between about 1e-4 and 1e15: m * 10^k
        // from one 64-bit product, cut at bit s = -e of its lower half.
        const Uint128 n = Uint128{m} * pow10u(k);
        const auto lower = static_cast<std::uint64_t>(n);
        const int s = -e;
        q = n >> s;
        const std::uint64_t rest = lower & ((std::uint64_t{1} << s) - 1);
        const std::uint64_t half = std::uint64_t{1} << (s - 1);
        vsHalf = rest < half ? -1 : rest > half ? 1 : 0;
        sticky = rest != 0;
    } else if (k >= 0) {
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
    const std::uint64_t low = pow10u(sig - 1);
    const std::uint64_t high = low * 10;
    if (q >= high) {
        // The first digit's exponent is one more: one digit fewer, the one
        // dropped joining the part cut off. q < 10 * high fits in 64 bits.
        if (q >= Uint128{high} * 10) return false;  // not expected: the exponent is exact
        const auto q64 = static_cast<std::uint64_t>(q);
        const auto dropped = static_cast<int>(q64 % 10);
        q = q64 / 10;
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
    out.digits = digits;
    out.exponent = exponent;
    return true;
}

template <class T>
Rounded roundToSignificant(T v, int sig) {
    if (Rounded r; roundNarrow(v, sig, r)) return r;
    constexpr int kBits = std::numeric_limits<T>::digits;  // 24 or 53
    int e2 = 0;
    const T fraction = std::frexp(v, &e2);  // v = fraction * 2^e2, fraction in [0.5, 1)
    // Exact: the fraction has at most kBits significant bits.
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, kBits));
    const int e = e2 - kBits;

    const std::uint64_t low = pow10u(sig - 1);
    const std::uint64_t high = pow10u(sig);
    // The guess may be one off near a power of ten; the digits tell.
    int exponent = static_cast<int>(std::floor(std::log10(static_cast<double>(v))));
    for (;;) {
        const Floored f = scaleByPowerOfTen(m, e, sig - 1 - exponent);
        if (f.floor >= high) {
            ++exponent;
            continue;
        }
        if (f.floor < low) {
            --exponent;
            continue;
        }
        const std::uint64_t digits = f.floor + (f.roundUp ? 1 : 0);
        if (digits == high) return {low, exponent + 1};  // 9.99...5 became 10.0
        return {digits, exponent};
    }
}

// The eight decimal digits of v < 10^8 as the byte values 0 to 9, the first
// in the lowest byte (the first at the lowest address once stored), by
// arithmetic on lanes of one 64-bit word: the two halves of four digits, each
// split by 100 into two lanes of two digits, each split by 10 into two of
// one. x * 10486 >> 20 is x / 100 for x < 10,000 and x * 103 >> 10 is x / 10
// for x < 100 (checked for every such x); no lane's product reaches the next.
std::uint64_t eightDigits(std::uint32_t v) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digits laid out for little-endian");
    std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
    x = hundreds | ((x - hundreds * 100) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    return tens | ((x - tens * 10) << 8);
}

// The text of `digits` (sig of them, trailing zeros dropped) with the decimal
// exponent of the first: fixed notation for exponents in [-4, sig), else
// mantissa, the exponent letter, its sign and at least two digits.
NumberText layout(bool negative, bool plus, const Rounded& r, int sig, char decimal,
                  char exponentLetter) {
    // The sig digits, right-aligned in the first block, the second block
    // zeros for an integer part that goes on past them. Each piece below is
    // copied a whole block at a time (fixed sizes, a few moves), and only
    // the count of its bytes is kept.
    constexpr int kBlock = 24;  // more than the 17 digits the widest form has
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
    char block[2 * kBlock];
    std::memset(block + kBlock, '0', kBlock);
    const std::uint64_t value = r.digits;
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(value % 100000000));
    std::uint64_t middle = 0;
    const std::uint64_t lowText = low | kZeros;
    std::memcpy(block + kBlock - 8, &lowText, 8);
    if (sig > 8) {
        middle = eightDigits(static_cast<std::uint32_t>(value / 100000000 % 100000000));
        const std::uint64_t middleText = middle | kZeros;
        std::memcpy(block + kBlock - 16, &middleText, 8);
        block[kBlock - 17] = static_cast<char>('0' + value / 10000000000000000);  // value < 10^17
    }
    // Trailing zeros dropped: the zero digits at the top of the last word,
    // eight at a time. The first digit is not zero, so the count stays >= 1.
    int zeros = 16;
    if (low != 0) {
        zeros = std::countl_zero(low) / 8;
    } else if (middle != 0) {
        zeros = 8 + std::countl_zero(middle) / 8;
    }
    const int count = sig - zeros;
    const char* const digits = block + kBlock - sig;
    const int exponent = r.exponent;

    char out[4 * kBlock];
    int n = 0;
    if (negative) {
        out[n++] = '-';
    } else if (plus) {
        out[n++] = '+';
    }
    if (exponent < -4 || exponent >= sig) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = decimal;
            std::memcpy(out + n, digits + 1, kBlock);
            n += count - 1;
        }
        out[n++] = exponentLetter;
        out[n++] = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) out[n++] = static_cast<char>('0' + magnitude / 100);
        out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
        out[n++] = static_cast<char>('0' + magnitude % 10);
    } else if (exponent >= 0) {
        // Integer part: exponent + 1 digits, zero-padded past the kept digits.
        const int integer = exponent + 1;
        std::memcpy(out + n, digits, kBlock);
        n += integer;
        if (count > integer) {
            out[n++] = decimal;
            std::memcpy(out + n, digits + integer, kBlock);
            n += count - integer;
        }
    } else {
        // "0", the separator, -exponent - 1 <= 3 zeros, the digits.
        out[n++] = '0';
        out[n++] = decimal;
        std::memcpy(out + n, "000", 4);
        n += -exponent - 1;
        std::memcpy(out + n, digits, kBlock);
        n += count;
    }
    NumberText text;
    static_assert(sizeof text.chars <= sizeof out);
    std::memcpy(text.chars, out, sizeof text.chars);
    text.size = static_cast<std::uint8_t>(n);
    return text;
}

template <class T>
NumberText formatImpl(T v, int sig, char decimal) {
    if (!std::isfinite(v)) throw CalcError("a non-finite value cannot be written as a number");
    if (v == 0) {
        NumberText zero;
        zero.chars[0] = '0';
        zero.size = 1;
        return zero;
    }
    return layout(std::signbit(v), false, roundToSignificant(std::fabs(v), sig), sig, decimal, 'E');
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

std::string formatGeneral(double v, int significant, const NumberLocale& loc, bool plusSign) {
    if (significant < 1 || significant > 17) {
        throw CalcError("number of significant digits out of range: " +
                        std::to_string(significant));
    }
    const bool negative = std::signbit(v);
    const char* sign = negative ? "-" : (plusSign ? "+" : "");
    if (std::isnan(v)) return std::string(sign) + "NAN";
    if (std::isinf(v)) return std::string(sign) + "INF";
    if (v == 0) return std::string(sign) + "0";
    return std::string(layout(negative, plusSign, roundToSignificant(std::fabs(v), significant),
                              significant, loc.decimal, 'E'));
}

}  // namespace steamcalc
