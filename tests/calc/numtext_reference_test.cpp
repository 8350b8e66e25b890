// The number text against independent references of the native build: reading
// against the standard library's std::from_chars and the C library's
// strtod/strtof (this program never leaves the C locale), with '.' and with
// ','; writing against std::to_chars and snprintf.

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "calc/numtext.h"
#include "tests/support/separators.h"

namespace steamcalc {
namespace {

using testing_support::swapSeparators;

const NumberLocale kPoint{'.'};
const NumberLocale kComma{','};

template <class T>
using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, std::uint64_t>;

struct Reading {
    ParseStatus status;
    std::uint64_t bits;  // of the value, when Ok
};

template <class T>
Reading ours(const std::string& text, const NumberLocale& loc) {
    if constexpr (std::is_same_v<T, float>) {
        const ParsedFloat32 r = parseFloat32(text, loc);
        return {r.status, std::bit_cast<std::uint32_t>(r.value)};
    } else {
        const ParsedFloat64 r = parseFloat64(text, loc);
        return {r.status, std::bit_cast<std::uint64_t>(r.value)};
    }
}

// std::from_chars on a text with '.': the value, or overflow, or a zero of the
// text's sign for a magnitude below the smallest subnormal (from_chars reports
// both ends of the range alike; the exponent's sign tells them apart).
template <class T>
Reading fromChars(const std::string& s) {
    T value = T(0);
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
        return {ParseStatus::Ok, std::bit_cast<Bits<T>>(value)};
    }
    if (res.ec == std::errc::result_out_of_range) {
        if (s.find("e-") == std::string::npos && s.find("E-") == std::string::npos) {
            return {ParseStatus::Overflow, 0};
        }
        const T zero = s[0] == '-' ? -T(0) : T(0);
        return {ParseStatus::Ok, std::bit_cast<Bits<T>>(zero)};
    }
    return {ParseStatus::NotANumber, 0};
}

// strtof/strtod of the C library: correctly rounded straight to the type,
// infinity for an overflow.
template <class T>
Reading strtoReference(const std::string& s) {
    char* end = nullptr;
    T value;
    if constexpr (std::is_same_v<T, float>) {
        value = std::strtof(s.c_str(), &end);
    } else {
        value = std::strtod(s.c_str(), &end);
    }
    if (s.empty() || end != s.c_str() + s.size()) return {ParseStatus::NotANumber, 0};
    if (std::isinf(value)) return {ParseStatus::Overflow, 0};
    return {ParseStatus::Ok, std::bit_cast<Bits<T>>(value)};
}

::testing::AssertionResult same(const Reading& want, const Reading& got, const char* reference) {
    if (want.status == got.status && (want.status != ParseStatus::Ok || want.bits == got.bits)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << reference << " gives status " << static_cast<int>(want.status) << " bits " << std::hex
           << want.bits << ", the reader status " << static_cast<int>(got.status) << " bits "
           << got.bits;
}

// The text (written with '.') read with '.', and with ',' after the
// separators are swapped, against both references.
template <class T>
void expectAsReferences(const std::string& pointText) {
    SCOPED_TRACE(::testing::Message() << (std::is_same_v<T, float> ? "float" : "double") << " \""
                                      << pointText.substr(0, 60) << "\"");
    const Reading viaFromChars = fromChars<T>(pointText);
    const Reading viaStrto = strtoReference<T>(pointText);
    const Reading point = ours<T>(pointText, kPoint);
    const Reading comma = ours<T>(swapSeparators(pointText), kComma);
    EXPECT_TRUE(same(viaFromChars, point, "std::from_chars"));
    EXPECT_TRUE(same(viaStrto, point, "strtod/strtof"));
    EXPECT_TRUE(same(viaFromChars, comma, "std::from_chars (comma text)"));
}

void expectBothWidths(const std::string& pointText) {
    expectAsReferences<float>(pointText);
    expectAsReferences<double>(pointText);
}

// Exact decimal expansion of the point halfway between x and its upper
// neighbour (exact in the wider type), and texts at it, just below and just
// above it.
template <class T, class Wide>
std::vector<std::string> aroundHalfway(T x) {
    const T next = std::nextafter(x, std::numeric_limits<T>::infinity());
    const Wide mid = (static_cast<Wide>(x) + static_cast<Wide>(next)) / 2;
    char buf[1200];
    const auto res = std::to_chars(buf, buf + sizeof buf, mid, std::chars_format::scientific, 1100);
    const std::string exact(buf, res.ptr);
    const std::size_t e = exact.find('e');
    std::string mant = exact.substr(0, e);
    const std::string exp = exact.substr(e);
    while (mant.back() == '0') mant.pop_back();
    std::string below = mant;
    // The last digit is 5 (the expansion of an odd multiple of a power of two).
    below.back() = static_cast<char>(below.back() - 1);
    return {mant + exp, below + "9999" + exp, mant + "0000000000000000000001" + exp};
}

TEST(NumtextReference, FixedTextsReadAsTheReferencesDo) {
    const char* texts[] = {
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
        "-1e-400",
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
        "5.e3",
        // Not numbers for any of them.
        "",
        "-",
        ".",
        "e5",
        "1e",
        "1e+",
        "1..2",
        "1.2.3",
        "1x",
        "--1",
    };
    for (const char* t : texts) expectBothWidths(t);
}

TEST(NumtextReference, RandomValuesAndHalfwayPointsReadAsTheReferencesDo) {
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
            expectAsReferences<double>(std::string(buf, r.ptr));
            r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific, precision);
            expectAsReferences<float>(std::string(buf, r.ptr));
        }
        for (const std::string& s : aroundHalfway<double, long double>(d)) {
            expectAsReferences<double>(s);
        }
        for (const std::string& s : aroundHalfway<float, double>(f)) expectAsReferences<float>(s);
        // Values of the calculator's order of magnitude in fixed notation.
        const double v = std::ldexp(static_cast<double>(rng() >> 11), -40);
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 12);
        const std::string text(buf, r.ptr);
        expectBothWidths(text);
        expectBothWidths("-" + text);
        if (HasFailure()) return;
    }
}

// What the user types most: a few digits, with or without the separator, no
// exponent. Every count of digits from 1 to 17 (either side of the widths the
// shortcut for them takes) with the separator at every place, random digits,
// leading and trailing zeros, and a sign.
TEST(NumtextReference, ShortDecimalTextsReadAsTheReferencesDo) {
    std::mt19937_64 rng(1412);
    for (int n = 0; n < 4000; ++n) {
        for (int count = 1; count <= 17; ++count) {
            std::string digits;
            for (int k = 0; k < count; ++k) {
                const auto r = rng() % 12;  // zeros more often than other digits
                digits.push_back(static_cast<char>('0' + (r >= 10 ? 0 : r)));
            }
            const auto at = static_cast<std::size_t>(rng() % (digits.size() + 2));
            std::string text = rng() % 4 == 0 ? "-" : "";
            if (at > digits.size()) {
                text += digits;
            } else {
                text.append(digits, 0, at).append(".").append(digits, at);
            }
            expectBothWidths(text);
        }
        if (HasFailure()) return;
    }
}

// ---------------------------------------------------------------------------
// Writing

// The significant digits (no leading or trailing zeros) and the decimal
// exponent of the first one, of a number text in either form.
struct DecimalForm {
    std::string digits;
    int exponent = 0;
    bool operator==(const DecimalForm&) const = default;
};

DecimalForm decimalForm(const std::string& text) {
    DecimalForm d;
    int pointAt = -1;
    int count = 0;
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.' || text[i] == ',') {
            pointAt = count;
        } else {
            d.digits.push_back(text[i]);
            ++count;
        }
    }
    if (pointAt < 0) pointAt = count;
    const int exp = i < text.size() ? std::atoi(text.c_str() + i + 1) : 0;
    const std::size_t first = d.digits.find_first_not_of('0');
    d.digits.erase(0, first);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    d.exponent = pointAt - 1 - static_cast<int>(first) + exp;
    return d;
}

template <class T>
void expectDigitsOfToChars(T v) {
    constexpr int kSig = std::is_same_v<T, float> ? 7 : 15;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kSig - 1);
    const std::string reference(buf, r.ptr);
    const std::string text = std::is_same_v<T, float>
                                 ? formatFloat(static_cast<float>(v), kPoint)
                                 : formatDouble(static_cast<double>(v), kPoint);
    EXPECT_EQ(decimalForm(text), decimalForm(reference))
        << text << " against " << reference << " (bits " << std::hex << std::bit_cast<Bits<T>>(v)
        << ")";
    EXPECT_EQ(text[0] == '-', v < 0) << text;
}

TEST(NumtextReference, WrittenDigitsAreThoseOfToChars) {
    // Ties in the exact binary value, carries through nines, powers of ten,
    // extremes and subnormals, then random bit patterns and values with few
    // significant bits (exact decimal ties at the last kept digit).
    const double fixed[] = {1.0,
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
                            999999999999999.875,
                            1000000000000005.0,
                            1000000000000015.0,
                            9999999.5,
                            16777215.0,
                            12345685.0,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            1e300,
                            123456789012345.5};
    for (const double d : fixed) {
        expectDigitsOfToChars(d);
        const float f = static_cast<float>(d);
        if (std::isfinite(f) && f != 0) expectDigitsOfToChars(f);
    }
    expectDigitsOfToChars(std::numeric_limits<float>::max());
    expectDigitsOfToChars(std::numeric_limits<float>::denorm_min());
    std::mt19937_64 rng(1312);
    for (int n = 0; n < 50000 && !HasFailure(); ++n) {
        const double d = std::bit_cast<double>(rng());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        const double tie =
            std::ldexp(static_cast<double>(rng() % 65536 + 1), static_cast<int>(rng() % 80) - 40);
        if (std::isfinite(d) && d != 0) expectDigitsOfToChars(d);
        if (std::isfinite(f) && f != 0) expectDigitsOfToChars(f);
        expectDigitsOfToChars(tie);
        expectDigitsOfToChars(static_cast<float>(tie));
    }
}

// formatGeneral against snprintf's "%.*G" and "%+.*G" in the C locale, and
// with ',' the same text with the separator swapped.
void expectPrintfGeneral(double v, int sig) {
    for (const bool plus : {false, true}) {
        char want[96];
        std::snprintf(want, sizeof want, plus ? "%+.*G" : "%.*G", sig, v);
        const std::string got = formatGeneral(v, sig, kPoint, plus);
        EXPECT_EQ(got, want) << "significant " << sig << ", bits " << std::hex
                             << std::bit_cast<std::uint64_t>(v);
        EXPECT_EQ(formatGeneral(v, sig, kComma, plus), swapSeparators(want));
    }
}

TEST(NumtextReference, GeneralFormIsPrintfsInTheCLocale) {
    const double fixed[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.0,
                            100.0,
                            1e-4,
                            9.9999e-5,
                            0.00012345,
                            123456789.0,
                            999999999.5,
                            1e9,
                            2.5,
                            0.125,
                            1e100,
                            -2.5e-100,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (const double v : fixed) {
        for (const int sig : {1, 2, 3, 6, 9, 15, 17}) expectPrintfGeneral(v, sig);
    }
    std::mt19937_64 rng(4711);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-9, 12);
    for (int n = 0; n < 20000 && !HasFailure(); ++n) {
        const double spread = unit(rng) * std::pow(10.0, decade(rng)) * (n % 2 ? 1 : -1);
        const double any = std::bit_cast<double>(rng());
        const double tie =
            std::ldexp(static_cast<double>(rng() % 4096), static_cast<int>(rng() % 40) - 20);
        for (const int sig : {3, 9}) {
            expectPrintfGeneral(spread, sig);
            if (std::isfinite(any)) expectPrintfGeneral(any, sig);
            expectPrintfGeneral(tie, sig % 4);
        }
    }
}

TEST(NumtextReference, GeneralFormTakesOneToSeventeenDigits) {
    EXPECT_THROW(formatGeneral(1.0, 0, kPoint), std::exception);
    EXPECT_THROW(formatGeneral(1.0, 18, kPoint), std::exception);
}

}  // namespace
}  // namespace steamcalc
