// exp, log and pow against GNU MPFR, which computes the exactly rounded double
// of each call. Every result must match it bit for bit, except results in the
// subnormal range, which may be one unit off (they are rounded twice).
#include <gtest/gtest.h>
#include <mpfr.h>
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

namespace steamcalc {
namespace {

enum class Fn { Exp, Log, Pow };

// MPFR at the precision and exponent range of a double: after
// mpfr_subnormalize its result is what an IEEE double operation with exact
// rounding to nearest gives, subnormals, overflow and underflow included.
class Oracle {
  public:
    Oracle() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        // A double is m·2^e with 0.5 <= m < 1 and -1073 <= e <= 1024 in
        // MPFR's convention (2^-1074 is 0.5·2^-1073).
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_inits2(53, x_, y_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Oracle() {
        mpfr_clears(x_, y_, r_, static_cast<mpfr_ptr>(nullptr));
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
        mpfr_free_cache();
    }
    Oracle(const Oracle&) = delete;
    Oracle& operator=(const Oracle&) = delete;

    double operator()(Fn fn, double x, double y) {
        mpfr_set_d(x_, x, MPFR_RNDN);  // exact: same precision and range
        mpfr_set_d(y_, y, MPFR_RNDN);
        int t = 0;
        switch (fn) {
            case Fn::Exp:
                t = mpfr_exp(r_, x_, MPFR_RNDN);
                break;
            case Fn::Log:
                t = mpfr_log(r_, x_, MPFR_RNDN);
                break;
            case Fn::Pow:
                t = mpfr_pow(r_, x_, y_, MPFR_RNDN);
                break;
        }
        t = mpfr_check_range(r_, t, MPFR_RNDN);
        mpfr_subnormalize(r_, t, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }

  private:
    mpfr_exp_t emin_, emax_;
    mpfr_t x_, y_, r_;
};

double call(Fn fn, double x, double y) {
    switch (fn) {
        case Fn::Exp:
            return rounded::exp(x);
        case Fn::Log:
            return rounded::log(x);
        case Fn::Pow:
            return rounded::pow(x, y);
    }
    return 0;
}

std::string describe(Fn fn, double x, double y) {
    char text[96];
    switch (fn) {
        case Fn::Exp:
            std::snprintf(text, sizeof text, "exp(%a)", x);
            break;
        case Fn::Log:
            std::snprintf(text, sizeof text, "log(%a)", x);
            break;
        case Fn::Pow:
            std::snprintf(text, sizeof text, "pow(%a, %a)", x, y);
            break;
    }
    return text;
}

std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

bool sameBits(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b);
}

// Distance in units in the last place between two finite doubles of the same
// sign (or zeros): adjacent doubles have adjacent bit patterns.
std::uint64_t ulps(double a, double b) {
    if (std::signbit(a) != std::signbit(b)) return std::numeric_limits<std::uint64_t>::max();
    return bits(a) > bits(b) ? bits(a) - bits(b) : bits(b) - bits(a);
}

// Collects the calls whose result differs from the oracle's and prints the
// first few with their arguments in hexadecimal, so they can be replayed.
class Tally {
  public:
    void check(Fn fn, double x, double y, double expected, double got) {
        ++calls_;
        if (sameBits(expected, got)) return;
        // Results at or below the smallest normal are rounded twice.
        const bool subnormal = std::isfinite(expected) && std::isfinite(got) &&
                               std::fabs(expected) <= DBL_MIN && ulps(expected, got) == 1;
        (subnormal ? subnormal_off_ : mismatches_)++;
        if (!subnormal && mismatches_ <= kShown) {
            char text[160];
            std::snprintf(text, sizeof text, " = %a (%.17g), expected %a (%.17g)\n", got, got,
                          expected, expected);
            report_ += "  " + describe(fn, x, y) + text;
        }
    }
    int mismatches() const { return mismatches_; }
    int subnormalOffByOne() const { return subnormal_off_; }
    int calls() const { return calls_; }
    const std::string& report() const { return report_; }

  private:
    static constexpr int kShown = 8;
    int calls_ = 0, mismatches_ = 0, subnormal_off_ = 0;
    std::string report_;
};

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
    Draw draw(seed);
    Tally tally;
    for (int i = 0; i < group.count; ++i) {
        const Args a = group.args(draw);
        tally.check(group.fn, a.x, a.y, oracle(group.fn, a.x, a.y), call(group.fn, a.x, a.y));
    }
    EXPECT_EQ(tally.mismatches(), 0) << "of " << tally.calls() << " calls; the first:\n"
                                     << tally.report();
    if (tally.subnormalOffByOne() > 0) {
        std::printf("%s: %d subnormal results one unit off (allowed)\n", group.name,
                    tally.subnormalOffByOne());
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundedMathOracle, testing::ValuesIn(kGroups),
                         [](const testing::TestParamInfo<Group>& info) {
                             return std::string(info.param.name);
                         });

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
