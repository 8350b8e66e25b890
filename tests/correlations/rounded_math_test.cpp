// exp, log and pow against GNU MPFR, which computes the exactly rounded double
// of each call. Every result must match it bit for bit, subnormal results
// included, with the exact products from fused multiply-add and from Dekker's
// split alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "correlations/rounded_math.h"
#include "tests/correlations/mpfr_oracle.h"

namespace steamcalc {
namespace {

using test::bits;
using test::call;
using test::describe;
using test::Fn;
using test::Oracle;
using test::sameBits;
using test::Tally;

// Runs body once with each variant of the exact products this processor has
// (the fused one only where it has fused multiply-add), naming the variant in
// failure messages, and restores the start-up choice.
template <typename Body>
void forEachProductVariant(Body body) {
    const bool initial = rounded::fusedProducts();
    for (const bool fused : {false, true}) {
        if (rounded::setFusedProducts(fused) != fused) continue;
        SCOPED_TRACE(fused ? "products by fused multiply-add" : "products by Dekker's split");
        body();
    }
    rounded::setFusedProducts(initial);
}

// Random arguments from the raw 64-bit generator, so the samples are the same
// with every standard library (the std distributions are not specified bit
// for bit).
class Draw {
  public:
    explicit Draw(std::uint64_t seed) : rng_(seed) {}

    // Uniform in [0, 1) on a grid of 2^-53.
    double unit() { return static_cast<double>(rng_() >> 11) * 0x1p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // An integer in [lo, hi].
    int integer(int lo, int hi) {
        return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool coin() { return (rng_() >> 63) != 0; }
    // A mantissa in [1, 2) scaled by 2^e, e uniform in [lo, hi]: spreads the
    // samples evenly over the binades.
    double binades(int lo, int hi) { return std::ldexp(1 + unit(), integer(lo, hi)); }
    // Any positive finite double, subnormals included, by its bit pattern.
    double positiveBits() {
        for (;;) {
            const double v = std::bit_cast<double>(rng_() >> 1);
            if (v > 0 && std::isfinite(v)) return v;
        }
    }
    // A number in [1, 2) with only `n` significant bits.
    double shortMantissa(int n) {
        if (n <= 1) return 1.0;  // no random bits below the leading one
        const std::uint64_t m = (std::uint64_t{1} << (n - 1)) | (rng_() >> (65 - n));
        return std::ldexp(static_cast<double>(m), 1 - n);
    }

  private:
    std::mt19937_64 rng_;
};

struct Args {
    double x, y;
};

struct Group {
    const char* name;
    Fn fn;
    int count;
    std::function<Args(Draw&)> args;
};

void PrintTo(const Group& group, std::ostream* out) {
    *out << group.name;
}

// The correlations' own powers: of reduced temperatures and pressures near 1
// and of small signed differences.
constexpr double kFitExponents[] = {3.82, 1.82, 2, 3, 8, 14, 15, 33};
constexpr double kSignedExponents[] = {2, 3, 4, 5, 6, 12};

const Group kGroups[] = {
    {"LogAnyPositive", Fn::Log, 40000,
     [](Draw& d) {
         return Args{d.positiveBits(), 0};
     }},
    {"LogHalfToTwo", Fn::Log, 20000,
     [](Draw& d) {
         return Args{d.uniform(0.5, 2), 0};
     }},
    {"LogMilliToKilo", Fn::Log, 20000,
     [](Draw& d) {
         return Args{d.binades(-10, 9), 0};
     }},
    // log(1 ± h) = ±h - h²/2 ...: cancellation in the argument reduction.
    {"LogNearOne", Fn::Log, 20000,
     [](Draw& d) {
         const int k = d.integer(1, 53);
         const double h = d.coin() ? std::ldexp(1.0, -k) : d.binades(-k, -k);
         return Args{d.coin() ? 1 + h : 1 - h, 0};
     }},
    {"ExpWholeRange", Fn::Exp, 40000,
     [](Draw& d) {
         return Args{d.uniform(-745, 709.7), 0};
     }},
    {"ExpMinusOneToOne", Fn::Exp, 20000,
     [](Draw& d) {
         return Args{d.uniform(-1, 1), 0};
     }},
    // exp(h) = 1 + h + h²/2 for tiny h sits just beside a midpoint between
    // two doubles near 1: the h² term decides the rounding.
    {"ExpTiny", Fn::Exp, 20000,
     [](Draw& d) {
         const int k = d.integer(20, 1074);
         const double h = d.coin() ? std::ldexp(1.0, -k) : d.binades(-k, -k);
         return Args{d.coin() ? h : -h, 0};
     }},
    // The last finite results, overflow, and the gradual underflow.
    {"ExpRangeEnds", Fn::Exp, 10000,
     [](Draw& d) {
         return Args{d.coin() ? d.uniform(709.7, 709.8) : d.uniform(-745.2, -708), 0};
     }},
    {"PowFractionalExponent", Fn::Pow, 40000,
     [](Draw& d) {
         return Args{d.uniform(0.1, 10), d.uniform(-40, 40)};
     }},
    {"PowIntegerExponent", Fn::Pow, 40000,
     [](Draw& d) {
         return Args{d.uniform(0.05, 20), static_cast<double>(d.integer(-40, 40))};
     }},
    {"PowFitExponents", Fn::Pow, 40000,
     [](Draw& d) {
         return Args{d.uniform(0.3, 2),
                     kFitExponents[d.integer(0, static_cast<int>(std::size(kFitExponents)) - 1)]};
     }},
    {"PowSignedBase", Fn::Pow, 30000,
     [](Draw& d) {
         return Args{
             d.uniform(-10, 10),
             kSignedExponents[d.integer(0, static_cast<int>(std::size(kSignedExponents)) - 1)]};
     }},
    // Bases with few significant bits whose power has 53 or 54: the exact
    // result is a double or lies exactly halfway between two (ties to even).
    // x^n with x of ceil(54/n) bits, and (z²)^(n/2) = z^n.
    {"PowExactAndHalfway", Fn::Pow, 30000,
     [](Draw& d) {
         const int n = d.integer(2, 6);
         const double z = std::ldexp(d.shortMantissa((54 + n - 1) / n), d.integer(-20, 20));
         if (d.coin()) return Args{d.coin() ? z : -z, static_cast<double>(n)};
         return Args{z * z, n / 2.0};
     }},
    // x = s^(2^k) with y = Y/2^k: x^y = s^Y, exactly a double or a midpoint
    // when s has few bits (3^32 to the power 34/32 is 3^34, 54 bits).
    {"PowExactRoots", Fn::Pow, 20000,
     [](Draw& d) {
         const int k = d.integer(1, 5);
         const int y = 2 * d.integer(0, 16) + 1;
         const int bits = std::max(1, std::min(54 / y, 53 >> k));
         // Roots from 2^-30 to 2^30: x itself from 2^-960 to 2^960.
         double x = std::ldexp(d.shortMantissa(bits), d.integer(-30, 30));
         for (int i = 0; i < k; ++i) x *= x;  // exact: few bits
         return Args{x, std::ldexp(static_cast<double>(y), -k)};
     }},
    // Bases a few units from 1 and short dyadic exponents: (1 + 2^-52)^0.5 is
    // 1 + 2^-53 - 2^-107 + ..., 2^-107 below a midpoint.
    {"PowNearOneShortExponent", Fn::Pow, 20000,
     [](Draw& d) {
         const double h =
             std::ldexp(static_cast<double>(d.integer(1, 1000)), -52 - d.integer(0, 1));
         const double y = std::ldexp(static_cast<double>(d.integer(1, 40)), -d.integer(1, 6));
         return Args{d.coin() ? 1 + h : 1 - h, d.coin() ? y : -y};
     }},
    // y·log(x) must be accurate far beyond a double when y is large and x
    // near 1; results across the whole range.
    {"PowNearOneLargeExponent", Fn::Pow, 20000,
     [](Draw& d) {
         const int k = d.integer(10, 52);
         const double h = d.binades(-k, -k);
         const double y = std::ldexp(d.uniform(-740, 740), k);
         return Args{d.coin() ? 1 + h : 1 - h, y};
     }},
    // Any base, moderate exponents: overflow, underflow and subnormal results.
    {"PowAnyBase", Fn::Pow, 30000,
     [](Draw& d) {
         return Args{d.positiveBits(), d.uniform(-2, 2)};
     }},
};

class RoundedMathOracle : public testing::TestWithParam<Group> {};

TEST_P(RoundedMathOracle, MatchesExactRounding) {
    const Group& group = GetParam();
    Oracle oracle;
    // Each group its own fixed seed, from its name (FNV-1a).
    std::uint64_t seed = 0xcbf29ce484222325u;
    for (const char* c = group.name; *c; ++c)
        seed = (seed ^ static_cast<unsigned char>(*c)) * 0x100000001b3u;
    std::vector<Args> args;
    Draw draw(seed);
    for (int i = 0; i < group.count; ++i) args.push_back(group.args(draw));
    std::vector<double> expected;
    for (const Args& a : args) expected.push_back(oracle(group.fn, a.x, a.y));
    forEachProductVariant([&] {
        Tally tally;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Args& a = args[i];
            tally.check(group.fn, a.x, a.y, expected[i], call(group.fn, a.x, a.y));
        }
        EXPECT_EQ(tally.mismatches(), 0) << "of " << tally.calls() << " calls; the first:\n"
                                         << tally.report();
    });
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundedMathOracle, testing::ValuesIn(kGroups),
                         [](const testing::TestParamInfo<Group>& info) {
                             return std::string(info.param.name);
                         });

// A Powers object shares the logarithm and the squares of its base between
// requests; each answer must be the very double pow and log give, whatever
// the order of the requests, for bases the shortcuts take (moderate, and
// with few bits, where the power can be exactly a midpoint) and for every
// base they leave to pow (negative, zero, tiny, huge, special).
TEST(RoundedMath, PowersAsPowAndLog) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double exponents[] = {3.82, 1.82, 0,     1,    2,     3,   4,   5,    6,
                                7,    8,    9,     10,   11,    12,  13,  14,   15,
                                16,   17,   33,    64,   65,    127, -1,  -3,   0.5,
                                1.5,  2.5,  -0.25, 1e10, -1e10, nan, inf, -inf, 0x1p-60};
    std::vector<double> bases = {0.0,         -0.0,       inf,    -inf,
                                 nan,         1,          -1,     0x1p-1074,
                                 DBL_MAX,     0x1p-12,    0x1p12, 0x1.0000000000001p12,
                                 1 - 0x1p-53, 1 + 0x1p-52};
    Draw draw(0x90e5);
    for (int i = 0; i < 3000; ++i) {
        bases.push_back(draw.uniform(0.3, 2));   // reduced temperatures
        bases.push_back(draw.uniform(-10, 10));  // signed differences, logs
        bases.push_back(draw.coin() ? draw.binades(-30, 30) : -draw.binades(-30, 30));
        const int n = draw.integer(3, 6);  // x^n can be a midpoint
        bases.push_back(std::ldexp(draw.shortMantissa((54 + n - 1) / n), draw.integer(-8, 8)));
    }
    int mismatches = 0;
    std::string report;
    const auto expect = [&](const char* what, double x, double y, double expected, double got) {
        if (sameBits(expected, got)) return;
        if (++mismatches <= 8) {
            char text[160];
            std::snprintf(text, sizeof text, "  %s of %a, %a: %a, expected %a\n", what, x, y, got,
                          expected);
            report += text;
        }
    };
    forEachProductVariant([&] {
        for (const double x : bases) {
            rounded::Powers powers(x);
            for (int k = 0; k < 12; ++k) {
                const int pick = draw.integer(0, static_cast<int>(std::size(exponents)));
                if (pick == static_cast<int>(std::size(exponents))) {
                    expect("log", x, 0, rounded::log(x), powers.log());
                } else {
                    const double y = exponents[pick];
                    expect("power", x, y, rounded::pow(x, y), powers.pow(y));
                }
            }
        }
    });
    EXPECT_EQ(mismatches, 0) << "the first:\n" << report;
}

// Arguments with an exact or special result, compared with the C library's
// exp, log and pow, whose special values are fixed by the C standard: NaN,
// infinities, the sign of zero.
TEST(RoundedMath, SpecialValuesAsTheCLibrary) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double odd = 0x1.fffffffffffffp52;  // the largest odd double
    const struct Case {
        Fn fn;
        double x, y;
    } cases[] = {
        // Zero bases: the sign survives odd integer powers only.
        {Fn::Pow, 0.0, 3},
        {Fn::Pow, -0.0, 3},
        {Fn::Pow, -0.0, 2},
        {Fn::Pow, -0.0, 0.5},
        {Fn::Pow, 0.0, -3},
        {Fn::Pow, -0.0, -3},
        {Fn::Pow, -0.0, -2},
        {Fn::Pow, -0.0, -0.5},
        {Fn::Pow, 0.0, -inf},
        {Fn::Pow, -0.0, -inf},
        {Fn::Pow, -0.0, inf},
        {Fn::Pow, -0.0, odd},
        {Fn::Pow, -0.0, -odd},
        // One and zero exponents win over NaN.
        {Fn::Pow, 1, nan},
        {Fn::Pow, 1, inf},
        {Fn::Pow, 1, -inf},
        {Fn::Pow, -1, inf},
        {Fn::Pow, -1, -inf},
        {Fn::Pow, nan, 0.0},
        {Fn::Pow, nan, -0.0},
        {Fn::Pow, inf, 0.0},
        {Fn::Pow, -inf, -0.0},
        {Fn::Pow, 0.0, 0.0},
        {Fn::Pow, -7.5, 0.0},
        {Fn::Pow, nan, 1},
        {Fn::Pow, 2, nan},
        // Negative bases: NaN for a fractional exponent, else the sign of the
        // power's parity, huge exponents being even integers.
        {Fn::Pow, -2, 0.5},
        {Fn::Pow, -0.3, 3.82},
        {Fn::Pow, -inf, 0.5},
        {Fn::Pow, -1, odd},
        {Fn::Pow, -1, 1e300},
        {Fn::Pow, -1, -1e300},
        {Fn::Pow, -1.5, 1e300},
        {Fn::Pow, -0.5, 1e300},
        {Fn::Pow, -0x1.0000000000001p0, odd},
        {Fn::Pow, -0x1.fffffffffffffp-1, odd},
        {Fn::Pow, -2, -1075},
        {Fn::Pow, -2, -1076},
        {Fn::Pow, -10, 309},
        {Fn::Pow, -10, 310},
        // Infinite exponents and bases.
        {Fn::Pow, 0.5, inf},
        {Fn::Pow, 0.5, -inf},
        {Fn::Pow, -0.5, inf},
        {Fn::Pow, 2, inf},
        {Fn::Pow, -2, -inf},
        {Fn::Pow, inf, 0.5},
        {Fn::Pow, inf, -0.5},
        {Fn::Pow, -inf, 3},
        {Fn::Pow, -inf, 2},
        {Fn::Pow, -inf, -3},
        {Fn::Pow, -inf, -2},
        {Fn::Pow, -inf, -0.5},
        // Overflow to infinity, underflow to zero.
        {Fn::Pow, 10, 400},
        {Fn::Pow, 10, -400},
        {Fn::Pow, 0.1, 400},
        {Fn::Pow, 0x1p-1074, 2},
        {Fn::Pow, DBL_MAX, 1.5},
        {Fn::Log, 0.0, 0},
        {Fn::Log, -0.0, 0},
        {Fn::Log, -1, 0},
        {Fn::Log, -0x1p-1074, 0},
        {Fn::Log, -inf, 0},
        {Fn::Log, inf, 0},
        {Fn::Log, nan, 0},
        {Fn::Log, 1, 0},
        {Fn::Exp, inf, 0},
        {Fn::Exp, -inf, 0},
        {Fn::Exp, nan, 0},
        {Fn::Exp, 0.0, 0},
        {Fn::Exp, -0.0, 0},
        {Fn::Exp, 1000, 0},
        {Fn::Exp, 709.79, 0},
        {Fn::Exp, -746, 0},
        {Fn::Exp, -1000, 0},
    };
    for (const Case& c : cases) {
        const double expected = c.fn == Fn::Exp   ? std::exp(c.x)
                                : c.fn == Fn::Log ? std::log(c.x)
                                                  : std::pow(c.x, c.y);
        const double got = call(c.fn, c.x, c.y);
        EXPECT_TRUE(sameBits(expected, got))
            << describe(c.fn, c.x, c.y) << " = " << got << ", expected " << expected;
    }
}

// Results that exact arithmetic fixes without an oracle: squares, the
// identity, reciprocals and square roots (each one correctly rounded IEEE
// operation), and exact powers of two and ten.
TEST(RoundedMath, ExactIdentities) {
    Draw draw(0x1de7);
    int mismatches = 0;
    std::string report;
    const auto expect = [&](double x, double y, double expected) {
        const double got = rounded::pow(x, y);
        if (bits(got) == bits(expected)) return;
        if (++mismatches <= 8) {
            char text[128];
            std::snprintf(text, sizeof text, " = %a, expected %a\n", got, expected);
            report += "  " + describe(Fn::Pow, x, y) + text;
        }
    };
    for (int i = 0; i < 20000; ++i) {
        // Squares stay away from overflow and underflow.
        const double x = (draw.coin() ? 1 : -1) * draw.binades(-500, 500);
        const double p = std::fabs(x);
        expect(x, 2, x * x);
        expect(x, 1, x);
        expect(x, -1, 1 / x);
        expect(p, 0.5, std::sqrt(p));
    }
    for (int k = -1074; k <= 1023; ++k) expect(2, k, std::ldexp(1.0, k));
    // (9^16 2^(16 m))^(17/16) = 9^17 2^(17 m), and 9^17 = 16677181699666569 has
    // 54 bits: exactly halfway, to even 8338590849833284 2^(17 m + 1), also
    // far from 1 where the roots must be taken of a scaled base.
    for (const int m : {-60, 0, 55}) {
        expect(std::ldexp(1853020188851841.0, 16 * m), 17.0 / 16,
               std::ldexp(8338590849833284.0, 17 * m + 1));
    }
    double ten = 1;  // 10^k is a double up to k = 22
    for (int k = 0; k <= 22; ++k, ten *= 10) expect(10, k, ten);
    EXPECT_EQ(mismatches, 0) << "the first:\n" << report;

    EXPECT_EQ(bits(rounded::log(1)), bits(0.0));
    EXPECT_EQ(bits(rounded::exp(0.0)), bits(1.0));
    EXPECT_EQ(bits(rounded::exp(-0.0)), bits(1.0));
}

}  // namespace
}  // namespace steamcalc
