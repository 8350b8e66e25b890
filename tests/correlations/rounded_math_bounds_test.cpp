// The exactness of exp, log and pow rests on each evaluation staying within
// the error bound its rounding test assumes: a first evaluation worse than
// its bound, or a triple-double one that is only as good as a double-double,
// still rounds the random samples and most hard cases right. Here each
// evaluation is measured against MPFR at 400 bits on random arguments.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "correlations/rounded_math_internal.h"

namespace steamcalc {
namespace {

namespace rd = rounded::detail;

// The largest relative error seen, against the bound it must stay below.
class Worst {
  public:
    Worst() { mpfr_inits2(400, exact_, approx_, error_, static_cast<mpfr_ptr>(nullptr)); }
    ~Worst() {
        mpfr_clears(exact_, approx_, error_, static_cast<mpfr_ptr>(nullptr));
        mpfr_free_cache();
    }
    Worst(const Worst&) = delete;
    Worst& operator=(const Worst&) = delete;

    mpfr_ptr exact() { return exact_; }

    // parts[0] + parts[1] + ... times 2^scale, against exact(): records the
    // error as a fraction of bound.
    void check(std::initializer_list<double> parts, long scale, double bound, double x, double y) {
        mpfr_set_zero(approx_, 1);
        for (const double p : parts) mpfr_add_d(approx_, approx_, p, MPFR_RNDN);  // exact
        mpfr_mul_2si(approx_, approx_, scale, MPFR_RNDN);
        mpfr_sub(error_, approx_, exact_, MPFR_RNDN);
        mpfr_div(error_, error_, exact_, MPFR_RNDN);
        mpfr_div_d(error_, error_, bound, MPFR_RNDN);
        const double ratio = std::fabs(mpfr_get_d(error_, MPFR_RNDN));
        if (ratio > worst_) {
            worst_ = ratio;
            std::snprintf(where_, sizeof where_, "%a, %a", x, y);
        }
    }
    double ratio() const { return worst_; }
    std::string where() const { return where_; }

  private:
    mpfr_t exact_, approx_, error_;
    double worst_ = 0;
    char where_[80] = "";
};

class Draw {
  public:
    explicit Draw(std::uint64_t seed) : rng_(seed) {}
    double unit() { return static_cast<double>(rng_() >> 11) * 0x1p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int integer(int lo, int hi) {
        return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool coin() { return (rng_() >> 63) != 0; }

  private:
    std::mt19937_64 rng_;
};

#define EXPECT_WITHIN_BOUND(worst)  \
    EXPECT_LT((worst).ratio(), 1.0) \
        << "error " << (worst).ratio() << " times the bound at " << (worst).where()

TEST(RoundedMathBounds, LogEvaluations) {
    Worst fast, dd, td;
    mpfr_t x;
    mpfr_init2(x, 53);
    Draw draw(0x109);
    for (int i = 0; i < 60000; ++i) {
        double v = 0;
        switch (i % 3) {
            case 0:  // any binade
                v = std::ldexp(1 + draw.unit(), draw.integer(-1074, 1023));
                break;
            case 1:  // near 1, where log1p keeps the relative accuracy
                v = 1 + (draw.coin() ? 1 : -1) * std::ldexp(1 + draw.unit(), -draw.integer(1, 52));
                break;
            default:
                v = draw.uniform(0.5, 2);
        }
        if (v == 1) continue;
        mpfr_set_d(x, v, MPFR_RNDN);
        mpfr_log(fast.exact(), x, MPFR_RNDN);
        mpfr_set(dd.exact(), fast.exact(), MPFR_RNDN);
        mpfr_set(td.exact(), fast.exact(), MPFR_RNDN);
        const rd::LogReduction red = rd::reduceLog<false>(v);
        const rd::DoubleDouble f = rd::logFast<false>(red);
        fast.check({f.hi, f.lo}, 0, rd::kLogFastError, v, 0);
        const rd::DoubleDouble d = rd::logDouble(red);
        dd.check({d.hi, d.lo}, 0, rd::kLogDoubleError, v, 0);
        const rd::TripleDouble t = rd::logTriple(red);
        td.check({t.hi, t.mid, t.lo}, 0, rd::kLogTripleError, v, 0);
    }
    mpfr_clear(x);
    EXPECT_WITHIN_BOUND(fast);
    EXPECT_WITHIN_BOUND(dd);
    EXPECT_WITHIN_BOUND(td);
}

TEST(RoundedMathBounds, ExpEvaluations) {
    Worst fast, dd, td;
    mpfr_t x;
    mpfr_init2(x, 53);
    Draw draw(0xe4b);
    for (int i = 0; i < 60000; ++i) {
        const double v = (i % 2 == 0) ? draw.uniform(-745, 709.7) : draw.uniform(-1, 1);
        if (std::fabs(v) < rd::kTinyArgument) continue;  // summed directly
        mpfr_set_d(x, v, MPFR_RNDN);
        mpfr_exp(fast.exact(), x, MPFR_RNDN);
        mpfr_set(dd.exact(), fast.exact(), MPFR_RNDN);
        mpfr_set(td.exact(), fast.exact(), MPFR_RNDN);
        const rd::ExpReduction red = rd::reduceExp<false>({v, 0.0});
        const rd::DoubleDouble f = rd::expFast<false>(red);
        fast.check({f.hi, f.lo}, red.n, rd::kExpFastError, v, 0);
        const rd::DoubleDouble d = rd::expDouble(red);
        dd.check({d.hi, d.lo}, red.n, rd::kExpDoubleError, v, 0);
        int n = 0;
        const rd::TripleDouble t = rd::expTriple({v, 0.0, 0.0}, n);
        td.check({t.hi, t.mid, t.lo}, n, rd::kExpTripleError, v, 0);
    }
    mpfr_clear(x);
    EXPECT_WITHIN_BOUND(fast);
    EXPECT_WITHIN_BOUND(dd);
    EXPECT_WITHIN_BOUND(td);
}

TEST(RoundedMathBounds, IntegerPowers) {
    Worst dd, td;
    mpfr_t x;
    mpfr_init2(x, 53);
    Draw draw(0x1ad);
    for (int i = 0; i < 20000; ++i) {
        const double m = draw.uniform(0.75, 1.5);
        const int count = (i % 2 == 0) ? draw.integer(2, 64) : draw.integer(2, 1024);
        mpfr_set_d(x, m, MPFR_RNDN);
        mpfr_pow_ui(dd.exact(), x, static_cast<unsigned long>(count), MPFR_RNDN);
        mpfr_set(td.exact(), dd.exact(), MPFR_RNDN);
        const rd::DoubleDouble d = rd::integerPowerDouble(m, count);
        dd.check({d.hi, d.lo}, 0, (count - 1) * rd::kProductError, m, count);
        const rd::TripleDouble t = rd::integerPowerTriple(m, count);
        td.check({t.hi, t.mid, t.lo}, 0, count * 0x1p-150, m, count);
    }
    mpfr_clear(x);
    EXPECT_WITHIN_BOUND(dd);
    EXPECT_WITHIN_BOUND(td);
}

// The ladder of squares of moderate bases, unnormalised, with either kind of
// exact product (fused multiply-add computes the same products exactly
// wherever it runs, in hardware or in the C library).
TEST(RoundedMathBounds, LadderOfSquares) {
    Worst portable, fused;
    mpfr_t x;
    mpfr_init2(x, 53);
    Draw draw(0x1add);
    for (int i = 0; i < 40000; ++i) {
        const int n = draw.integer(3, rd::kMaxLadderExponent);
        const double m = (i % 2 == 0) ? draw.uniform(0.5, 2) : draw.uniform(0.99, 1.01);
        const double ax = std::ldexp(m, draw.integer(-2, 2));
        if (!rd::ladderApplies(ax, n)) continue;
        mpfr_set_d(x, ax, MPFR_RNDN);
        mpfr_pow_ui(portable.exact(), x, static_cast<unsigned long>(n), MPFR_RNDN);
        mpfr_set(fused.exact(), portable.exact(), MPFR_RNDN);
        double hi[6], lo[6];
        int held = 0;
        const rd::DoubleDouble v = rd::ladderValue<false>(ax, n, hi, lo, held);
        portable.check({v.hi, v.lo}, 0, rd::ladderError(n), ax, n);
        held = 0;
        const rd::DoubleDouble w = rd::ladderValue<true>(ax, n, hi, lo, held);
        fused.check({w.hi, w.lo}, 0, rd::ladderError(n), ax, n);
    }
    mpfr_clear(x);
    EXPECT_WITHIN_BOUND(portable);
    EXPECT_WITHIN_BOUND(fused);
}

}  // namespace
}  // namespace steamcalc
