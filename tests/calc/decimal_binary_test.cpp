#include "calc/decimal_binary.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace steamcalc::detail {
namespace {

// What the standard library's std::from_chars makes of the text, in the same
// terms: the bits of the value, or overflow / a zero from a non-zero text.
template <class T>
DecimalResult<T> native(const std::string& s) {
    T value = T(0);
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
        return {DecimalStatus::Ok, value};
    }
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports both ends of the range alike; the magnitude tells them apart.
        const bool big = s.find("e-") == std::string::npos && s.find("E-") == std::string::npos;
        return {big ? DecimalStatus::Overflow : DecimalStatus::Underflow, T(0)};
    }
    return {DecimalStatus::Invalid, T(0)};
}

template <class T>
DecimalResult<T> ours(const std::string& s) {
    if constexpr (std::is_same_v<T, float>) {
        return decimalToFloat(s);
    } else {
        return decimalToDouble(s);
    }
}

template <class T>
using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, std::uint64_t>;

template <class T>
void expectSame(const std::string& s) {
    const DecimalResult<T> want = native<T>(s);
    const DecimalResult<T> got = ours<T>(s);
    // A zero from a non-zero text is a signed zero; from_chars leaves no value then.
    if (want.status == DecimalStatus::Underflow && got.status == DecimalStatus::Underflow) {
        EXPECT_EQ(std::signbit(got.value), s[0] == '-') << s;
        return;
    }
    ASSERT_EQ(static_cast<int>(want.status), static_cast<int>(got.status)) << s;
    EXPECT_EQ(std::bit_cast<Bits<T>>(want.value), std::bit_cast<Bits<T>>(got.value))
        << s << ": expected " << want.value << ", got " << got.value;
}

// Exact decimal expansion of the point halfway between x and its upper
// neighbour (exact in the wider type), and texts just below and above it.
template <class T, class Wide>
std::vector<std::string> aroundHalfway(T x) {
    const T next = std::nextafter(x, std::numeric_limits<T>::infinity());
    const Wide mid = (static_cast<Wide>(x) + static_cast<Wide>(next)) / 2;
    char buf[1200];
    const auto res = std::to_chars(buf, buf + sizeof buf, mid, std::chars_format::scientific, 1100);
    std::string exact(buf, res.ptr);
    const std::size_t e = exact.find('e');
    std::string mant = exact.substr(0, e), exp = exact.substr(e);
    while (mant.back() == '0') mant.pop_back();
    std::string below = mant;
    // The last digit is 5 (the expansion of an odd multiple of a power of two).
    below.back() = static_cast<char>(below.back() - 1);
    return {mant + exp, below + "9999" + exp, mant + "0000000000000000000001" + exp};
}

TEST(DecimalBinary, FixedCasesMatchFromChars) {
    const char* cases[] = {
        "0",
        "-0",
        "0.000",
        "0e999999",
        "1",
        "-1",
        "1.5",
        "10.1972",
        "4.1868",
        "0.000611",
        "22.129",
        "374.14",
        "3.4028234663852886e38",
        "3.4028235677973366e38",
        "3.4028235677973367e38",
        "3.5e38",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.797693134862315807e308",
        "1.8e308",
        "1e309",
        "2.2250738585072011e-308",
        "2.2250738585072014e-308",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.47032822920623272e-324",
        "1e-324",
        "1e-400",
        "1.1754942e-38",
        "1.17549435e-38",
        "1.4e-45",
        "7.006492e-46",
        "7.006493e-46",
        "7e-46",
        "1e-46",
        "0.1",
        "0.2",
        "0.3",
        "9007199254740993",
        "9007199254740992.5",
        "9007199254740993.0000000000000000001",
        "16777217",
        "16777217.001",
        "123456789012345678901234567890",
        "00000000000123.4560000000",
        "1e22",
        "1e23",
        "8.589973e9",
        "1.00000005960464477539062500000001",
        "1.000000059604644775390625",
        "3.0000001192092895507812500",
        "0.0000000000000000000000000000000000000001",
        "1234567890123456789012345678901234567890e-30",
        "1e+5",
        "1E-5",
        "5.",
        ".5",
        "-.5",
        // Not numbers.
        "",
        "-",
        ".",
        "e5",
        "1e",
        "1e+",
        "1..2",
        "1.2.3",
        "+1",
        "1x",
        " 1",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        expectSame<float>(c);
        expectSame<double>(c);
    }
}

TEST(DecimalBinary, RandomValuesAndHalfwayPointsMatchFromChars) {
    std::mt19937_64 rng(20261213);
    for (int n = 0; n < 20000; ++n) {
        // Random bit patterns: every exponent, subnormals included.
        const double d = std::bit_cast<double>(rng() & 0x7fff'ffff'ffff'ffffULL);
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()) & 0x7fff'ffffu);
        if (!std::isfinite(d) || !std::isfinite(f)) continue;
        char buf[64];
        for (int precision : {3, 8, 9, 16, 17, 25}) {
            auto r =
                std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, precision);
            expectSame<double>(std::string(buf, r.ptr));
            r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific, precision);
            expectSame<float>(std::string(buf, r.ptr));
        }
        for (const std::string& s : aroundHalfway<double, long double>(d)) expectSame<double>(s);
        for (const std::string& s : aroundHalfway<float, double>(f)) expectSame<float>(s);
        // Values of the calculator's order of magnitude in fixed notation.
        const double v = std::ldexp(static_cast<double>(rng() >> 11), -40);
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 12);
        const std::string text(buf, r.ptr);
        expectSame<float>(text);
        expectSame<double>(text);
        expectSame<double>("-" + text);
        if (HasFailure()) return;
    }
}

template <class T>
void expectSameScientific(T v, int precision) {
    char buf[128];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    EXPECT_EQ(std::string(buf, r.ptr), toScientific(v, precision))
        << "precision " << precision << ", bits " << std::bit_cast<Bits<T>>(v);
}

TEST(DecimalBinary, ScientificTextMatchesToChars) {
    // Ties in the exact binary value (1.25, 0.125, 2.5e-1...), carries through
    // nines, extremes and subnormals, then random bit patterns.
    const double fixed[] = {0.0,
                            -0.0,
                            1.0,
                            1.25,
                            -1.25,
                            2.5,
                            0.125,
                            0.375,
                            9.5,
                            99.5,
                            9.999999999999999e22,
                            1e23,
                            0.1,
                            2827.786,
                            1e-5,
                            1.5e-05,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            1e300,
                            123456789012345.5};
    for (double d : fixed) {
        for (int precision : {0, 1, 2, 6, 14, 16, 30}) {
            expectSameScientific(d, precision);
            const float f = static_cast<float>(d);
            if (std::isfinite(f)) expectSameScientific(f, precision);
        }
    }
    std::mt19937_64 rng(1312);
    for (int n = 0; n < 20000 && !HasFailure(); ++n) {
        const double d = std::bit_cast<double>(rng());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        // Few significant bits make exact ties in the decimal digits likely.
        const double tie =
            std::ldexp(static_cast<double>(rng() % 4096), static_cast<int>(rng() % 40) - 20);
        for (int precision : {6, 14}) {
            if (std::isfinite(d)) expectSameScientific(d, precision);
            if (std::isfinite(f)) expectSameScientific(f, precision);
            expectSameScientific(tie, precision % 3);
            expectSameScientific(static_cast<float>(tie), precision % 4);
        }
    }
}

}  // namespace
}  // namespace steamcalc::detail
