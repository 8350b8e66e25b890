#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "correlations/calc_error.h"
#include "tests/support/separators.h"

namespace steamcalc {
namespace {

using namespace std::string_literals;
using testing_support::swapSeparators;

const NumberLocale kComma{','};
const NumberLocale kPoint{'.'};

constexpr ParseStatus kOk = ParseStatus::Ok;
constexpr ParseStatus kNaN = ParseStatus::NotANumber;
constexpr ParseStatus kOver = ParseStatus::Overflow;

// Bit-exact comparison: distinguishes -0 from +0 and neighbouring floats.
::testing::AssertionResult sameBits(float expected, float actual) {
    if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "expected %.9g, got %.9g", expected, actual);
    return ::testing::AssertionFailure() << buf;
}
::testing::AssertionResult sameBits(double expected, double actual) {
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "expected %.17g, got %.17g", expected, actual);
    return ::testing::AssertionFailure() << buf;
}

// ---------------------------------------------------------------------------
// Parsing

struct ParseCase {
    std::string text;  // written for the comma locale
    ParseStatus status32;
    float value32;
    ParseStatus status64;
    double value64;
};

// The case's text read with ',' and, its separators swapped, with '.': the
// status and, when Ok, the bits of the value, at both widths.
void expectReadInBothLocales(const ParseCase& c) {
    for (const bool comma : {true, false}) {
        const std::string text = comma ? c.text : swapSeparators(c.text);
        const NumberLocale& loc = comma ? kComma : kPoint;
        SCOPED_TRACE(::testing::Message()
                     << "text \"" << text.substr(0, 40) << (text.size() > 40 ? "...\" (" : "\" (")
                     << text.size() << " chars) with '" << loc.decimal << "'");
        const ParsedFloat32 f = parseFloat32(text, loc);
        EXPECT_EQ(f.status, c.status32);
        if (c.status32 == kOk) {
            EXPECT_TRUE(sameBits(c.value32, f.value));
        }
        const ParsedFloat64 d = parseFloat64(text, loc);
        EXPECT_EQ(d.status, c.status64);
        if (c.status64 == kOk) {
            EXPECT_TRUE(sameBits(c.value64, d.value));
        }
    }
}

const float kFloatMax = std::numeric_limits<float>::max();
const float kFloatDenormMin = std::numeric_limits<float>::denorm_min();
const float kFloatAfterOne = std::nextafter(1.0f, 2.0f);

const ParseCase kParseCases[] = {
    // Accepted forms.
    {"2,5", kOk, 2.5f, kOk, 2.5},
    {"  2,5 ", kOk, 2.5f, kOk, 2.5},
    {"\t-2,5\t", kOk, -2.5f, kOk, -2.5},
    {"+7", kOk, 7.0f, kOk, 7.0},
    {"1,", kOk, 1.0f, kOk, 1.0},
    {",5", kOk, 0.5f, kOk, 0.5},
    {"-,5", kOk, -0.5f, kOk, -0.5},
    {"00012,50", kOk, 12.5f, kOk, 12.5},
    {"1,5E-05", kOk, 1.5e-5f, kOk, 1.5e-5},
    {"1,5e+3", kOk, 1500.0f, kOk, 1500.0},
    {"1,e2", kOk, 100.0f, kOk, 100.0},
    {",5E1", kOk, 5.0f, kOk, 5.0},
    {"84,795", kOk, 84.795f, kOk, 84.795},
    {"0,1", kOk, 0.1f, kOk, 0.1},
    {"-0", kOk, -0.0f, kOk, -0.0},
    {"0,000e-99999", kOk, 0.0f, kOk, 0.0},
    {"-0e999999999999999999999", kOk, -0.0f, kOk, -0.0},
    // Rejected forms.
    {"", kNaN, 0, kNaN, 0},
    {"   ", kNaN, 0, kNaN, 0},
    {"\t", kNaN, 0, kNaN, 0},
    {",", kNaN, 0, kNaN, 0},
    {"-", kNaN, 0, kNaN, 0},
    {"abc", kNaN, 0, kNaN, 0},
    {"1.5", kNaN, 0, kNaN, 0},  // the other locale's separator
    {"1 000", kNaN, 0, kNaN, 0},
    {"1 000,5", kNaN, 0, kNaN, 0},
    {"1,2,3", kNaN, 0, kNaN, 0},
    {"1,,5", kNaN, 0, kNaN, 0},
    {"1,5x", kNaN, 0, kNaN, 0},
    {"x1", kNaN, 0, kNaN, 0},
    {"1e", kNaN, 0, kNaN, 0},
    {"1e+", kNaN, 0, kNaN, 0},
    {"1e-", kNaN, 0, kNaN, 0},
    {"e5", kNaN, 0, kNaN, 0},
    {",e5", kNaN, 0, kNaN, 0},
    {"1e5,5", kNaN, 0, kNaN, 0},
    {"1e5 5", kNaN, 0, kNaN, 0},
    {"1ee5", kNaN, 0, kNaN, 0},
    {"--1", kNaN, 0, kNaN, 0},
    {"+-1", kNaN, 0, kNaN, 0},
    {"- 1", kNaN, 0, kNaN, 0},
    {"inf", kNaN, 0, kNaN, 0},
    {"-infinity", kNaN, 0, kNaN, 0},
    {"nan", kNaN, 0, kNaN, 0},
    {"NAN(123)", kNaN, 0, kNaN, 0},
    {"0x1p3", kNaN, 0, kNaN, 0},
    {"0x10", kNaN, 0, kNaN, 0},
    {"1\n", kNaN, 0, kNaN, 0},  // only spaces and tabs are blanks
    {"1\0"s, kNaN, 0, kNaN, 0},
    {"\0"
     "1"s,
     kNaN, 0, kNaN, 0},
    {"1\xC3\xA9", kNaN, 0, kNaN, 0},
    {"\xFF\xFE", kNaN, 0, kNaN, 0},
    {"\xEF\xBC\x91", kNaN, 0, kNaN, 0},  // fullwidth digit one
    {"\xC2\xA0"
     "1",
     kNaN, 0, kNaN, 0},  // no-break space
    // Range: too large is Overflow, too small rounds to a signed zero or a subnormal.
    {"1e39", kOver, 0, kOk, 1e39},
    {"-1e39", kOver, 0, kOk, -1e39},
    {"1e400", kOver, 0, kOver, 0},
    {"1e99999999999999999999", kOver, 0, kOver, 0},
    {"1e-50", kOk, 0.0f, kOk, 1e-50},
    {"-1e-50", kOk, -0.0f, kOk, -1e-50},
    {"1e-400", kOk, 0.0f, kOk, 0.0},
    {"-1e-400", kOk, -0.0f, kOk, -0.0},
    {"1e-99999999999999999999", kOk, 0.0f, kOk, 0.0},
    {"1e-40", kOk, 1e-40f, kOk, 1e-40},
    {"7,1e-46", kOk, kFloatDenormMin, kOk, 7.1e-46},
    {"7e-46", kOk, 0.0f, kOk, 7e-46},  // just below half the smallest subnormal
    {"4,9e-324", kOk, 0.0f, kOk, std::numeric_limits<double>::denorm_min()},
    {"3,4028235e38", kOk, kFloatMax, kOk, 3.4028235e38},
    // The float overflow threshold: the largest float plus half a unit in its
    // last place rounds away (ties to even), one below it does not.
    {"340282356779733661637539395458142568447", kOk, kFloatMax, kOk, 3.4028235677973366e38},
    {"340282356779733661637539395458142568448", kOver, 0, kOk, 3.4028235677973366e38},
    {"1,7976931348623157e308", kOver, 0, kOk, std::numeric_limits<double>::max()},
    // Halfway between 1 and the next float, then a hair above it. Rounding the
    // text to double first would land exactly on the halfway point and then go
    // to even (1.0): the answer needs one rounding straight to float.
    {"1,000000059604644775390625", kOk, 1.0f, kOk, 1.0000000596046448},
    {"1,000000059604644775390625000000001", kOk, kFloatAfterOne, kOk, 1.0000000596046448},
    {"1,0000000596046447753906249999", kOk, 1.0f, kOk, 1.0000000596046448},
};

TEST(ParseTest, TextsInBothLocales) {
    for (const ParseCase& c : kParseCases) expectReadInBothLocales(c);
}

TEST(ParseTest, VeryLongDigitStrings) {
    const std::size_t kLen = 1 << 20;
    const std::string zeros(kLen, '0');
    const ParseCase cases[] = {
        {"3," + std::string(kLen, '3'), kOk, 3.3333333f, kOk, 3.3333333333333335},
        {"1" + zeros, kOver, 0, kOver, 0},
        {"0," + zeros + "1", kOk, 0.0f, kOk, 0.0},
        {"-0," + zeros + "1e" + std::to_string(kLen + 1), kOk, -1.0f, kOk, -1.0},
        {zeros + "2," + zeros, kOk, 2.0f, kOk, 2.0},
        // Whether the text lies above the halfway point is decided by a digit a
        // megabyte away.
        {"1,000000059604644775390625" + zeros + "1", kOk, kFloatAfterOne, kOk, 1.0000000596046448},
        {"1,000000059604644775390625" + zeros, kOk, 1.0f, kOk, 1.0000000596046448},
        {std::string(kLen, '1') + "x", kNaN, 0, kNaN, 0},
        {"1," + zeros + ",", kNaN, 0, kNaN, 0},
    };
    for (const ParseCase& c : cases) expectReadInBothLocales(c);
}

// Exact decimal expansion of v as "d.ddd...e±XX". The precision is far beyond
// what any double or long double midpoint needs; the zero tail proves the
// expansion is complete.
template <class Real>
std::string exactDecimal(Real v) {
    std::vector<char> buf(1400);
    if constexpr (std::is_same_v<Real, long double>) {
        std::snprintf(buf.data(), buf.size(), "%.1200Le", v);
    } else {
        std::snprintf(buf.data(), buf.size(), "%.1200e", v);
    }
    std::string s(buf.data());
    const std::size_t e = s.find('e');
    EXPECT_EQ(s.substr(e - 20, 20), std::string(20, '0')) << "expansion not exact";
    return s;
}

// Texts at, just above and just below the exact midpoint of two neighbours.
struct MidpointTexts {
    std::string at, above, below;
};
MidpointTexts midpointTexts(const std::string& exact) {
    const std::size_t e = exact.find('e');
    MidpointTexts t{exact, exact, exact};
    t.above.insert(e, "1");
    // Below: lower the last non-zero digit by one and turn the zeros after it
    // into nines.
    std::size_t last = e - 1;
    while (t.below[last] == '0') t.below[last--] = '9';
    --t.below[last];
    return t;
}

TEST(ParseTest, RoundsHalfwayCasesCorrectlyForFloat) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::uint32_t> bits(1, 0x7F7FFFFE);  // positive finite, below max
    for (int i = 0; i < 3000; ++i) {
        const float lo = std::bit_cast<float>(bits(rng));
        const float hi = std::nextafter(lo, std::numeric_limits<float>::infinity());
        // The midpoint of two floats needs 25 bits: exact in double.
        const double mid = (static_cast<double>(lo) + static_cast<double>(hi)) / 2;
        const MidpointTexts t = midpointTexts(exactDecimal(mid));
        const float even = (std::bit_cast<std::uint32_t>(lo) & 1) == 0 ? lo : hi;
        SCOPED_TRACE(t.at);
        EXPECT_TRUE(sameBits(even, parseFloat32(t.at, kPoint).value));
        EXPECT_TRUE(sameBits(hi, parseFloat32(t.above, kPoint).value));
        EXPECT_TRUE(sameBits(lo, parseFloat32(t.below, kPoint).value));
        EXPECT_TRUE(sameBits(-hi, parseFloat32("-" + t.above, kPoint).value));
    }
}

TEST(ParseTest, RoundsHalfwayCasesCorrectlyForDouble) {
    if constexpr (std::numeric_limits<long double>::digits < 54) {
        GTEST_SKIP() << "long double cannot hold the midpoint of two doubles";
    } else {
        std::mt19937_64 rng(20240612);
        std::uniform_int_distribution<std::uint64_t> bits(1, 0x7FEFFFFFFFFFFFFEull);
        for (int i = 0; i < 1000; ++i) {
            const double lo = std::bit_cast<double>(bits(rng));
            const double hi = std::nextafter(lo, std::numeric_limits<double>::infinity());
            const long double mid =
                (static_cast<long double>(lo) + static_cast<long double>(hi)) / 2;
            const MidpointTexts t = midpointTexts(exactDecimal(mid));
            const double even = (std::bit_cast<std::uint64_t>(lo) & 1) == 0 ? lo : hi;
            SCOPED_TRACE(t.at.substr(0, 40));
            EXPECT_TRUE(sameBits(even, parseFloat64(t.at, kPoint).value));
            EXPECT_TRUE(sameBits(hi, parseFloat64(t.above, kPoint).value));
            EXPECT_TRUE(sameBits(lo, parseFloat64(t.below, kPoint).value));
        }
    }
}

// ---------------------------------------------------------------------------
// Truncation

TEST(TruncDecimalsTest, CutsTowardZeroInDouble) {
    const struct {
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {2.99999998, 6, 2.999999},
        {30.591598510742188 / 10.197199821472168, 6, 2.999999},
        {-2.99999998, 6, -2.999999},
        {1.23456789, 3, 1.234},
        {2.5, 0, 2.0},
        {-2.7, 0, -2.0},
        {-0.5, 0, -0.0},
        {150.6999, 4, 150.6999},
        // The scaling is done in binary: 0.29 * 100 is 28.999999999999996.
        {0.29, 2, 0.28},
        {1e300, 15, 1e300},  // the scaled value overflows; a value this large is whole
        {-1e300, 22, -1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " at " << c.decimals);
        EXPECT_TRUE(sameBits(c.expected, truncDecimals(c.x, c.decimals)));
    }
    EXPECT_EQ(formatDouble(truncDecimals(-0.5, 0), kPoint), "0");
    EXPECT_TRUE(std::isnan(truncDecimals(std::nan(""), 6)));
    EXPECT_THROW(truncDecimals(1.0, -1), CalcError);
    EXPECT_THROW(truncDecimals(1.0, 23), CalcError);
}

// ---------------------------------------------------------------------------
// Formatting

TEST(FormatTest, DoubleTexts) {
    const struct {
        double v;
        const char* point;
        const char* comma;
    } cases[] = {
        {2.999999, "2.999999", "2,999999"},
        {1.0, "1", "1"},
        {100.0, "100", "100"},
        {150.6999, "150.6999", "150,6999"},
        {84.795, "84.795", "84,795"},
        {0.1, "0.1", "0,1"},
        {0.30000000000000004, "0.3", "0,3"},
        {-123.456, "-123.456", "-123,456"},
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {0.0001, "0.0001", "0,0001"},
        // Just below 0.0001, but 1E-04 after rounding to 15 digits.
        {std::nextafter(0.0001, 0.0), "0.0001", "0,0001"},
        {0.00012345678901234567, "0.000123456789012346", "0,000123456789012346"},
        {0.00009999, "9.999E-05", "9,999E-05"},
        {0.000015, "1.5E-05", "1,5E-05"},
        {-0.000015, "-1.5E-05", "-1,5E-05"},
        {1e-5, "1E-05", "1E-05"},
        {1e14, "100000000000000", "100000000000000"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {123456789012345.6, "123456789012346", "123456789012346"},
        {1e15, "1E+15", "1E+15"},
        {999999999999999.875, "1E+15", "1E+15"},  // rounds up across the power of ten
        {1000000000000005.0, "1E+15", "1E+15"},   // exact tie, kept digit even
        {1000000000000015.0, "1.00000000000002E+15", "1,00000000000002E+15"},  // tie, odd
        // Exact ties at the sixteenth digit below the first power of ten
        // above, and a value one unit above a tie.
        {1234567890123.125, "1234567890123.12", "1234567890123,12"},
        {1234567890123.375, "1234567890123.38", "1234567890123,38"},
        {std::nextafter(1234567890123.125, 1e300), "1234567890123.13", "1234567890123,13"},
        {0.0000152587890625, "1.52587890625E-05", "1,52587890625E-05"},  // 2^-16, exact
        {1.5e-9, "1.5E-09", "1,5E-09"},
        {3.0e38, "3E+38", "3E+38"},
        {1e20, "1E+20", "1E+20"},
        {-2.5e100, "-2.5E+100", "-2,5E+100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308", "1,79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324",
         "4,94065645841247E-324"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(formatDouble(c.v, kPoint), c.point);
        EXPECT_EQ(formatDouble(c.v, kComma), c.comma);
    }
}

TEST(FormatTest, FloatTexts) {
    const struct {
        float v;
        const char* point;
        const char* comma;
    } cases[] = {
        {0.099999994f, "0.09999999", "0,09999999"},
        {3.0f, "3", "3"},
        {0.1f, "0.1", "0,1"},
        {-2.5f, "-2.5", "-2,5"},
        {800.5f, "800.5", "800,5"},
        {0.000611f, "0.000611", "0,000611"},
        {0.01f, "0.01", "0,01"},
        {-0.0f, "0", "0"},
        {1e-4f, "0.0001", "0,0001"},  // the float is 9.99999975E-05
        {1.5e-5f, "1.5E-05", "1,5E-05"},
        {9999999.0f, "9999999", "9999999"},
        {1e7f, "1E+07", "1E+07"},
        {123456789.0f, "1.234568E+08", "1,234568E+08"},
        {16777215.0f, "1.677722E+07", "1,677722E+07"},  // exact tie, kept digit odd: up
        {12345685.0f, "1.234568E+07", "1,234568E+07"},  // exact tie, kept digit even: down
        {1234.5625f, "1234.562", "1234,562"},           // exact tie below 10^4
        {std::nextafter(1234.5625f, 2e3f), "1234.563", "1234,563"},  // one unit above it
        {2.0e38f, "2E+38", "2E+38"},
        {kFloatMax, "3.402823E+38", "3,402823E+38"},
        {kFloatDenormMin, "1.401298E-45", "1,401298E-45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        EXPECT_EQ(formatFloat(c.v, kPoint), c.point);
        EXPECT_EQ(formatFloat(c.v, kComma), c.comma);
    }
}

TEST(FormatTest, NonFiniteValuesThrow) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const double v : {std::nan(""), inf, -inf}) {
        EXPECT_THROW(formatDouble(v, kPoint), CalcError);
        EXPECT_THROW(formatFloat(static_cast<float>(v), kComma), CalcError);
    }
}

// Checks one text against printf's rounding of the same value: the text must
// stand for exactly the digits "%.*e" gives (read back, it prints the same),
// use the exponent form exactly outside [1e-4, 10^sig), carry no trailing zeros
// and differ between the locales only in the separator.
void checkAgainstPrintf(double v, const std::string& point, const std::string& comma, int sig) {
    SCOPED_TRACE(::testing::Message() << "value " << std::hexfloat << v << " text " << point);
    char ref[64], back[64];
    std::snprintf(ref, sizeof ref, "%.*e", sig - 1, v);
    std::snprintf(back, sizeof back, "%.*e", sig - 1, std::strtod(point.c_str(), nullptr));
    EXPECT_STREQ(back, ref);
    const int exponent = std::atoi(std::strchr(ref, 'e') + 1);
    const std::size_t epos = point.find('E');
    EXPECT_EQ(epos != std::string::npos, exponent < -4 || exponent >= sig);
    const std::string mantissa = point.substr(0, epos);
    if (mantissa.find('.') != std::string::npos) {
        EXPECT_NE(mantissa.back(), '0');
    }
    EXPECT_EQ(mantissa.back() == '.', false);
    EXPECT_EQ(comma, swapSeparators(point));
}

TEST(FormatTest, AgreesWithPrintfRounding) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-8, 18);
    std::uniform_int_distribution<std::uint64_t> anyBits(0, 0x7FEFFFFFFFFFFFFFull);
    for (int i = 0; i < 20000; ++i) {
        // Half spread over the whole range, half near the fixed/exponent borders.
        const double d =
            (i % 2) ? std::bit_cast<double>(anyBits(rng)) : unit(rng) * std::pow(10.0, decade(rng));
        const double v = (i % 3 == 0) ? -d : d;
        if (v == 0) continue;
        checkAgainstPrintf(v, formatDouble(v, kPoint), formatDouble(v, kComma), 15);
        const float f = static_cast<float>(v);
        if (f != 0 && std::isfinite(f)) {
            checkAgainstPrintf(f, formatFloat(f, kPoint), formatFloat(f, kComma), 7);
        }
    }
}

// Where the decimal exponent of the first digit changes (next to the powers of
// ten) and where the binary one does (next to the powers of two), the digits
// must not depend on which side of the border a value lies; the same from the
// smallest normal numbers to the largest.
TEST(FormatTest, AgreesWithPrintfRoundingAtTheBorders) {
    std::vector<double> borders;
    for (int j = -310; j <= 308; ++j) borders.push_back(std::pow(10.0, j));
    for (int j = -1022; j <= 1023; ++j) borders.push_back(std::ldexp(1.0, j));
    for (const double border : borders) {
        double v = border;
        for (int i = 0; i < 3; ++i) v = std::nextafter(v, 0.0);
        for (int i = 0; i < 7; ++i, v = std::nextafter(v, HUGE_VAL)) {
            if (v == 0 || !std::isfinite(v)) continue;
            checkAgainstPrintf(v, formatDouble(v, kPoint), formatDouble(v, kComma), 15);
            float f = static_cast<float>(v);
            for (int k = 0; k < 2 && f != 0 && std::isfinite(f); ++k) {
                checkAgainstPrintf(f, formatFloat(f, kPoint), formatFloat(f, kComma), 7);
                f = std::nextafter(f, k == 0 ? 0.0f : HUGE_VALF);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Round trips

TEST(RoundTripTest, TypedFloatValuesSurviveTextAndBack) {
    const float values[] = {0.000611f, 0.01f,    800.5f,  0.1f,        1e-4f,
                            273.15f,   647.096f, 22.064f, 100.0f,      9999999.0f,
                            1.5e-5f,   1e30f,    -3.5f,   0.0f,        1e-38f,
                            2.99999f,  84.795f,  1e-45f,  3.402823e38f};
    for (const NumberLocale& loc : {kComma, kPoint}) {
        for (const float v : values) {
            const std::string text = formatFloat(v, loc);
            SCOPED_TRACE(text);
            const ParsedFloat32 back = parseFloat32(text, loc);
            ASSERT_EQ(back.status, kOk);
            EXPECT_TRUE(sameBits(v, back.value));
        }
    }
}

TEST(RoundTripTest, LargestFloatIsWrittenWithSevenDigits) {
    // Seven digits cannot tell the largest float from its neighbours: the text
    // reads back as the float nearest 3.402823E+38, which is finite, not Overflow.
    EXPECT_EQ(formatFloat(kFloatMax, kPoint), "3.402823E+38");
    const ParsedFloat32 back = parseFloat32(formatFloat(kFloatMax, kPoint), kPoint);
    EXPECT_EQ(back.status, kOk);
    EXPECT_TRUE(sameBits(3.402823e38f, back.value));
    EXPECT_LT(back.value, kFloatMax);
}

TEST(RoundTripTest, SixDigitInputsSurviveTextAndBack) {
    // Any value typed with up to six significant digits is a float that is
    // written and read back unchanged.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> mantissa(100000, 999999);
    std::uniform_int_distribution<int> exponent(-43, 32);
    for (int i = 0; i < 100000; ++i) {
        const std::string typed =
            std::to_string(mantissa(rng)) + "e" + std::to_string(exponent(rng));
        const ParsedFloat32 f = parseFloat32(typed, kComma);
        ASSERT_EQ(f.status, kOk) << typed;
        const std::string text = formatFloat(f.value, kComma);
        const ParsedFloat32 back = parseFloat32(text, kComma);
        ASSERT_EQ(back.status, kOk) << text;
        EXPECT_TRUE(sameBits(f.value, back.value)) << typed << " -> " << text;
    }
}

TEST(RoundTripTest, DoublesWithFifteenDigitsSurviveTextAndBack) {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<std::int64_t> mantissa(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponent(-320, 290);
    for (int i = 0; i < 50000; ++i) {
        const std::string typed =
            std::to_string(mantissa(rng)) + "e" + std::to_string(exponent(rng));
        const ParsedFloat64 d = parseFloat64(typed, kPoint);
        ASSERT_EQ(d.status, kOk) << typed;
        if (std::fabs(d.value) < DBL_MIN) continue;  // subnormals keep fewer digits
        const std::string text = formatDouble(d.value, kPoint);
        const ParsedFloat64 back = parseFloat64(text, kPoint);
        ASSERT_EQ(back.status, kOk) << text;
        EXPECT_TRUE(sameBits(d.value, back.value)) << typed << " -> " << text;
    }
}

}  // namespace
}  // namespace steamcalc
