#pragma once
// exp, log and the general power function, exactly rounded to the nearest
// double (ties to even), built from +, -, * and / alone (and, where the
// processor has it, fused multiply-add for exact products: the same bits).
//
// The C library's versions are accurate to about half a unit in the last
// place but not always correctly rounded, and which last bit they give depends
// on the library and, on x86-64, on whether the processor has fused
// multiply-add (glibc picks another variant of each function at run time).
// The correlations chain many of these calls, so the 15th digit of a result
// could differ between two machines, or between the desktop program and the
// WebAssembly page.
//
// Each result is evaluated to about 2^-68 and rounded when every value within
// the evaluation's error bound rounds to the same double; otherwise (about one
// call in a thousand) again to about 2^-102 in double-double arithmetic, with
// the same test at 2^-97; otherwise (about one call in 10^13) in triple-double
// arithmetic to about 2^-150, with the test at 2^-140. Subnormal results are
// rounded once, on the subnormal grid. What that guarantees:
//
// - exp and log: the exactly rounded result for every double. The exhaustive
//   searches for the binary64 arguments whose results lie closest to a
//   midpoint between two doubles (published as the lists the tests check)
//   put every result of exp at least 2^-112, of log at least 2^-116
//   (relative), from a midpoint, and every subnormal result of exp at least
//   2^-50 units of the last place; the third evaluation's bound is far inside
//   that, so its test always decides. (log(1 + r) for |r| < 2^-40 has a path
//   of its own, exact by construction; exp(x) for |x| < 2^-40 sums its series
//   directly, with the same tests.)
// - pow: the exactly rounded result whenever the exact x^y lies further than
//   (2^-140 + |y log x| 2^-139) from a midpoint, relative: 2^-138 for results
//   between 1/e and e, 2^-129 at the ends of the double range; and whenever
//   it is a midpoint or a double (integer powers, exact roots, powers of two:
//   found and rounded to even). No complete list of the hardest arguments of
//   pow exists, so whether some x^y lies closer to a midpoint without being
//   one is not known; such a result would be the triple-double's rounding,
//   the same on every machine. The tests check the published list of hard
//   cases of pow (the closest at 2^-123) and random samples.
//
// It is the same on every IEEE-754 machine and compiler, provided the code is
// compiled without contracting a*b+c into a fused multiply-add
// (-ffp-contract=off, as the whole project is).
//
// Special values follow the C standard's pow, exp and log (NaN, infinities,
// zeros, negative bases with integer exponents, overflow to infinity and
// underflow to zero), so the callers' checks for a value without a result see
// what they saw with the standard functions.

#include <cstdint>

namespace steamcalc::rounded {

double exp(double x);
double log(double x);
double pow(double x, double y);

namespace detail {
struct PowersAccess;
}

// One base raised to several exponents, as a formula does (θ^1.82, θ^3.82,
// θ^15, θ^33, log θ): the logarithm of the base and its repeated squares are
// computed once and shared, each power is rounded from there, and an integer
// power asked for again is remembered. Every result is the same double as
// pow(x, y) and log(x) give. It stands for its base in arithmetic, so a
// formula reads as written:
//
//     rounded::Powers tau(t_k / 1000);
//     h = -753.317 + 6959.4093 * tau - 29257 * tau.pow(2) + ...
class Powers {
  public:
    explicit Powers(double x) : x_(x) {}

    double pow(double y) {
        // One IEEE operation or none: already exactly rounded (pow's own rule).
        if (y == 2) return x_ * x_;
        if (y == 1) return x_;
        if (y == 0) return 1.0;
        if (y > 2 && y <= kMaxKept) {
            const int n = static_cast<int>(y);
            if (n == y) return ((kept_ >> n) & 1) != 0 ? keptPowers_[n] : integerPower(n);
        }
        return otherPower(y);
    }
    double log();
    operator double() const { return x_; }

  private:
    friend struct detail::PowersAccess;
    static constexpr int kMaxKept = 63;  // integer powers kept: x^3 .. x^63
    static constexpr int kSquares = 6;   // x^(2^k), k = 0..5

    double integerPower(int n);  // 2 < n <= kMaxKept
    double otherPower(double y);

    double x_;
    std::uint64_t kept_ = 0;  // bit n: x^n is in keptPowers_[n]
    int squares_ = 0;         // x^(2^k) held for k < squares_, as hi + lo
    bool haveLog_ = false;
    double logHi_ = 0, logLo_ = 0;  // log |x| to about 2^-68, once computed
    double keptPowers_[kMaxKept + 1];
    double squareHi_[kSquares], squareLo_[kSquares];
};

// Exact products come from one fused multiply-add where the processor has it
// (checked at start), from Dekker's split elsewhere; the results are the same
// bits either way. For tests and benchmarks: whether the fused path is in use,
// and a switch to choose it (ignored where the processor lacks it); returns
// whether it is in use afterwards.
bool fusedProducts();
bool setFusedProducts(bool on);

}  // namespace steamcalc::rounded
