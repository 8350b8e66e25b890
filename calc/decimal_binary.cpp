#include "calc/decimal_binary.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace steamcalc::detail {

namespace {

// Unsigned big integer, 32-bit limbs, least significant first, no leading
// zero limbs. Only the few operations the conversion needs.
class BigUint {
  public:
    explicit BigUint(std::uint32_t v = 0) {
        if (v != 0) limbs_.push_back(v);
    }

    bool isZero() const { return limbs_.empty(); }

    void mulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void mulPow10(int n) {
        while (n >= 9) {
            mulAdd(1'000'000'000u, 0);
            n -= 9;
        }
        static constexpr std::uint32_t kSmall[] = {1,      10,      100,      1000,     10000,
                                                   100000, 1000000, 10000000, 100000000};
        if (n > 0) mulAdd(kSmall[n], 0);
    }

    int bitLength() const {
        if (limbs_.empty()) return 0;
        return static_cast<int>(32 * (limbs_.size() - 1)) + std::bit_width(limbs_.back());
    }

    void shiftLeft(int bits) {
        if (limbs_.empty() || bits == 0) return;
        const std::size_t words = static_cast<std::size_t>(bits / 32);
        const int rest = bits % 32;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - rest);
                limb = (limb << rest) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), words, 0u);
    }

    void shiftRightOne() {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0u;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        trim();
    }

    friend int compare(const BigUint& a, const BigUint& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // *this -= b; requires *this >= b.
    void subtract(const BigUint& b) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = std::int64_t{limbs_[i]} - borrow;
            if (i < b.limbs_.size()) t -= b.limbs_[i];
            borrow = t < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        trim();
    }

    // *this /= divisor; returns the remainder.
    std::uint32_t divSmall(std::uint32_t divisor) {
        std::uint64_t rem = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint64_t cur = (rem << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(cur / divisor);
            rem = cur % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(rem);
    }

    // Decimal digits, most significant first; "0" for zero.
    std::string toDecimal() const {
        if (isZero()) return "0";
        BigUint rest = *this;
        std::string reversed;
        while (!rest.isZero()) {
            std::uint32_t chunk = rest.divSmall(1'000'000'000u);
            for (int k = 0; k < 9; ++k) {
                reversed.push_back(static_cast<char>('0' + chunk % 10));
                chunk /= 10;
            }
        }
        while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
        return std::string(reversed.rbegin(), reversed.rend());
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

template <class T>
struct Format;
template <>
struct Format<float> {
    static constexpr int kPrecision = 24;
    static constexpr int kMinExponent = -126;  // of the leading bit of a normal number
    static constexpr int kMaxExponent = 127;
    // Decimal exponents of the leading digit beyond which the result is
    // certainly infinite (>= 1e39) or certainly rounds to zero (< 1e-46).
    static constexpr int kOverflowDecimal = 39;
    static constexpr int kZeroDecimal = -47;
    // Digits that decide every rounding: a halfway point between two floats
    // has fewer significant digits than this.
    static constexpr int kMaxDigits = 120;
};
template <>
struct Format<double> {
    static constexpr int kPrecision = 53;
    static constexpr int kMinExponent = -1022;
    static constexpr int kMaxExponent = 1023;
    static constexpr int kOverflowDecimal = 309;
    static constexpr int kZeroDecimal = -325;
    static constexpr int kMaxDigits = 800;
};

template <class T>
DecimalResult<T> convert(std::string_view s) {
    using F = Format<T>;
    const DecimalResult<T> invalid{DecimalStatus::Invalid, T(0)};
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    const T signedZero = negative ? -T(0) : T(0);

    // Significant digits (leading zeros dropped) and the decimal exponent of
    // the last kept digit. Digits past kMaxDigits only matter as "something
    // non-zero follows".
    std::string digits;
    bool sticky = false;
    std::int64_t exponent = 0;  // value = digits * 10^exponent (+ sticky)
    bool anyDigit = false, afterPoint = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (afterPoint) return invalid;
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        anyDigit = true;
        if (digits.empty() && c == '0') {
            if (afterPoint) --exponent;
            continue;
        }
        if (static_cast<int>(digits.size()) < F::kMaxDigits) {
            digits.push_back(c);
            if (afterPoint) --exponent;
        } else {
            if (c != '0') sticky = true;
            if (!afterPoint) ++exponent;
        }
    }
    if (!anyDigit) return invalid;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        if (i == s.size()) return invalid;
        std::int64_t e = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return invalid;
            if (e < 1'000'000'000) e = e * 10 + (s[i] - '0');
        }
        exponent += expNegative ? -e : e;
    }
    if (i != s.size()) return invalid;
    if (digits.empty()) return {DecimalStatus::Ok, signedZero};

    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    const std::int64_t leading = exponent + static_cast<std::int64_t>(digits.size()) - 1;
    if (leading >= F::kOverflowDecimal) return {DecimalStatus::Overflow, T(0)};
    if (leading < F::kZeroDecimal) return {DecimalStatus::Underflow, signedZero};
    const int e10 = static_cast<int>(exponent);

    // value = num / den exactly (apart from the sticky tail).
    BigUint num, den(1);
    for (char c : digits) num.mulAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (e10 >= 0) {
        num.mulPow10(e10);
    } else {
        den.mulPow10(-e10);
    }

    // Scale by 2^shift so that the quotient has kPrecision + 2 or + 3 bits:
    // one rounding bit and at least one more below it.
    const int shift = F::kPrecision + 2 - (num.bitLength() - den.bitLength());
    if (shift > 0) {
        num.shiftLeft(shift);
    } else {
        den.shiftLeft(-shift);
    }
    constexpr int kTopBit = F::kPrecision + 3;
    den.shiftLeft(kTopBit);
    std::uint64_t q = 0;
    for (int bit = kTopBit; bit >= 0; --bit) {
        if (compare(num, den) >= 0) {
            num.subtract(den);
            q |= std::uint64_t{1} << bit;
        }
        den.shiftRightOne();
    }
    sticky = sticky || !num.isZero();
    // value = (q + sticky fraction) * 2^-shift.

    const int qExponent = -shift;
    const int lead = std::bit_width(q) - 1 + qExponent;  // exponent of the leading bit
    int lsbExponent = std::max(lead, F::kMinExponent) - (F::kPrecision - 1);
    const int drop = lsbExponent - qExponent;  // >= 2
    std::uint64_t mantissa = 0, rest = 0, half = 0;
    if (drop < 64) {
        mantissa = q >> drop;
        rest = q & ((std::uint64_t{1} << drop) - 1);
        half = std::uint64_t{1} << (drop - 1);
    } else {
        rest = q;  // q < 2^57 <= half: rounds down to zero
        half = std::uint64_t{1} << 63;
    }
    if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
    if (mantissa == (std::uint64_t{1} << F::kPrecision)) {
        mantissa >>= 1;
        ++lsbExponent;
    }
    if (mantissa == 0) return {DecimalStatus::Underflow, signedZero};
    if (lsbExponent + F::kPrecision - 1 > F::kMaxExponent) return {DecimalStatus::Overflow, T(0)};
    // Exact: the mantissa fits the precision and the exponent is in range.
    const T magnitude = std::ldexp(static_cast<T>(mantissa), lsbExponent);
    return {DecimalStatus::Ok, negative ? -magnitude : magnitude};
}

template <class T>
std::string scientific(T v, int precision) {
    using F = Format<T>;
    std::string out;
    if (std::signbit(v)) out.push_back('-');
    v = std::fabs(v);

    // v = mantissa * 2^e exactly, with an integer mantissa.
    int e = 0;
    const T fraction = std::frexp(v, &e);  // v = fraction * 2^e, fraction in [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, F::kPrecision));  // exact
    e -= F::kPrecision;

    // Every decimal digit of v: v = digits * 10^exp10.
    BigUint n(0);
    n.mulAdd(1, static_cast<std::uint32_t>(mantissa >> 32));
    n.shiftLeft(32);
    n.mulAdd(1, static_cast<std::uint32_t>(mantissa));
    int exp10 = 0;
    if (e >= 0) {
        n.shiftLeft(e);
    } else {
        // m / 2^k = m * 5^k / 10^k
        for (int k = -e; k > 0;) {
            const int step = std::min(k, 13);  // 5^13 is the largest power of 5 in a limb
            std::uint32_t power = 1;
            for (int j = 0; j < step; ++j) power *= 5;
            n.mulAdd(power, 0);
            k -= step;
        }
        exp10 = e;
    }
    std::string digits = n.toDecimal();  // "0" for a zero

    // Round to precision + 1 significant digits, ties to even: the digits are
    // exact, so a tie is a 5 followed by zeros only.
    const std::size_t keep = static_cast<std::size_t>(precision) + 1;
    int decimalExponent = exp10 + static_cast<int>(digits.size()) - 1;
    if (digits.size() > keep) {
        const char first = digits[keep];
        const bool restZero = digits.find_first_not_of('0', keep + 1) == std::string::npos;
        bool up = first > '5' || (first == '5' && (!restZero || (digits[keep - 1] - '0') % 2 != 0));
        digits.resize(keep);
        for (std::size_t k = keep; up && k-- > 0;) {
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                up = false;
            }
        }
        if (up) {  // 9.99... became 10.00...
            digits.assign(keep, '0');
            digits[0] = '1';
            ++decimalExponent;
        }
    }
    if (v == 0) decimalExponent = 0;
    digits.resize(keep, '0');

    out.push_back(digits[0]);
    if (keep > 1) {
        out.push_back('.');
        out.append(digits, 1, std::string::npos);
    }
    out.push_back('e');
    out.push_back(decimalExponent < 0 ? '-' : '+');
    const std::string expDigits =
        std::to_string(decimalExponent < 0 ? -decimalExponent : decimalExponent);
    if (expDigits.size() < 2) out.push_back('0');
    out += expDigits;
    return out;
}

}  // namespace

std::string toScientific(float v, int precision) {
    return scientific(v, precision);
}

std::string toScientific(double v, int precision) {
    return scientific(v, precision);
}

DecimalResult<float> decimalToFloat(std::string_view text) {
    return convert<float>(text);
}

DecimalResult<double> decimalToDouble(std::string_view text) {
    return convert<double>(text);
}

}  // namespace steamcalc::detail
