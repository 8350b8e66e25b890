#include "correlations/rounded_math.h"

#include <atomic>
#include <cmath>

#include "correlations/rounded_math_internal.h"

namespace steamcalc::rounded {

namespace detail {

namespace {

// The first evaluation of each function; anything it cannot decide goes to
// rounded_math_accurate.cpp. Templates on kFma: the exact products of the
// fused variant come from fused multiply-add (see the dispatch below).

template <bool kFma>
STEAMCALC_INLINE double expImpl(double x) {
    if (std::isnan(x)) return x;
    if (x > 710) return kInf;
    if (x < -746) return 0.0;
    double out = 0;
    if (!(std::fabs(x) < kTinyArgument) && expFastRounded<kFma>({x, 0.0}, 0.0, out)) return out;
    return expAccurate(x);
}

template <bool kFma>
STEAMCALC_INLINE double logImpl(double x) {
    if (std::isnan(x)) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    if (x == 1) return 0.0;
    const LogReduction red = reduceLog<kFma>(x);
    if (!nearOne(red)) {
        const DoubleDouble fast = logFast<kFma>(red);
        double out = 0;
        if (roundsUniquely(fast.hi, fast.lo, kLogFastError * std::fabs(fast.hi), out)) return out;
    }
    return logAccurate(x);
}

// ax^n from the ladder of squares when it rounds unambiguously (a bound of
// twice the error: the sums in roundsUniquely round as well).
template <bool kFma>
STEAMCALC_INLINE bool ladderPower(double ax, int n, double* hi, double* lo, int& held,
                                  double& out) {
    const DoubleDouble v = ladderValue<kFma>(ax, n, hi, lo, held);
    return roundsUniquely(v.hi, v.lo, 2 * ladderError(n) * std::fabs(v.hi), out);
}

// x^y from the first evaluation of log |x| when it decides; the caller has
// handled every special value, integer y and exact roots.
template <bool kFma>
STEAMCALC_INLINE bool powFromLog(double y, DoubleDouble l, double& out) {
    // |log x| >= 2^-54 for x != 1, so beyond |y| = 2^64 the power is far
    // outside the double range; such y go to the accurate path, which says so.
    if (std::fabs(y) > 0x1p64) return false;
    DoubleDouble z = twoProd<kFma>(y, l.hi);
    z = fastTwoSum(z.hi, z.lo + y * l.lo);
    if (z.hi > 711) {
        out = kInf;
        return true;
    }
    if (z.hi < -747) {
        out = 0.0;
        return true;
    }
    if (std::fabs(z.hi) < 2 * kTinyArgument) return false;  // near 1: the accurate path
    return expFastRounded<kFma>(z, kLogFastError, out);
}

template <bool kFma>
STEAMCALC_INLINE double powImpl(double x, double y) {
    if (y == 0 || x == 1) return 1.0;
    // The two commonest exponents: one IEEE operation is already exactly rounded.
    if (y == 1) return x;
    if (y == 2) return x * x;
    if (std::isnan(x) || std::isnan(y)) return kNaN;
    const bool yOdd = isOddInteger(y);
    const double ax = std::fabs(x);
    if (x == 0) {
        if (y < 0) return (yOdd ? std::copysign(kInf, x) : kInf);
        return yOdd ? x : 0.0;
    }
    if (std::isinf(y)) {
        if (ax == 1) return 1.0;  // pow(-1, +-inf)
        return ((ax > 1) == (y > 0)) ? kInf : 0.0;
    }
    if (std::isinf(x)) {
        const double magnitude = (y > 0) ? kInf : 0.0;
        return (x < 0 && yOdd) ? -magnitude : magnitude;
    }
    if (x < 0 && !isInteger(y)) return kNaN;
    const double sign = (x < 0 && yOdd) ? -1.0 : 1.0;

    if (isInteger(y) && std::fabs(y) <= kMaxSquaringExponent) {
        const int n = static_cast<int>(y);
        if (n > 2 && ladderApplies(ax, n)) {
            double hi[6], lo[6];
            int held = 0;
            double out = 0;
            if (ladderPower<kFma>(ax, n, hi, lo, held, out)) return sign * out;
        }
        return sign * powInteger(ax, n);
    }
    if (ax == 1) return sign;           // -1 to a large even power
    if (y == 0.5) return std::sqrt(x);  // exactly rounded by IEEE; x > 0 here
    double out = 0;
    if (isPowerOfTwo(ax) && powerOfTwoPower(ax, y, out)) return sign * out;
    if (mayBeExactRoot(y) && exactRootPower(ax, y, out)) return out;
    const LogReduction red = reduceLog<kFma>(ax);
    if (powFromLog<kFma>(y, logFast<kFma>(red), out)) return sign * out;
    return sign * powAccurate(ax, y);
}

}  // namespace

// The state of a Powers object, for the functions below.
struct PowersAccess {
    template <bool kFma>
    STEAMCALC_INLINE static double log(Powers& p) {
        const double x = p.x_;
        if (!(x > 0) || std::isinf(x) || x == 1) return rounded::log(x);
        if (!p.haveLog_) {
            const LogReduction red = reduceLog<kFma>(x);
            if (nearOne(red)) return logAccurate(x);
            const DoubleDouble l = logFast<kFma>(red);
            p.logHi_ = l.hi;
            p.logLo_ = l.lo;
            p.haveLog_ = true;
        }
        double out = 0;
        if (roundsUniquely(p.logHi_, p.logLo_, kLogFastError * std::fabs(p.logHi_), out))
            return out;
        return logAccurate(x);
    }

    // ax^n from the ladder of squares kept in p, when it applies and decides.
    template <bool kFma>
    STEAMCALC_INLINE static bool fromLadder(Powers& p, double ax, int n, double& out) {
        return ladderApplies(ax, n) &&
               ladderPower<kFma>(ax, n, p.squareHi_, p.squareLo_, p.squares_, out);
    }

    // ax^n from a ladder of its own: for the smallest exponents, squaring
    // again (one product and its error) costs less than keeping the squares
    // in p. The same operations, so the same value.
    template <bool kFma>
    STEAMCALC_INLINE static bool fromOwnLadder(double ax, int n, double& out) {
        double hi[4], lo[4];
        int held = 0;
        return ladderApplies(ax, n) && ladderPower<kFma>(ax, n, hi, lo, held, out);
    }

    // The smallest exponents (those of the saturation and volume fits) from a
    // ladder of their own, the exponent known to the compiler: no loop over
    // its bits. Larger ones share the squares kept in p.
    template <bool kFma>
    STEAMCALC_INLINE static bool fromLadderSmall(Powers& p, double ax, int n, double& out) {
        switch (n) {
#define STEAMCALC_OWN_LADDER_CASE(k) \
    case k:                          \
        return fromOwnLadder<kFma>(ax, k, out);
            STEAMCALC_OWN_LADDER_CASE(3)
            STEAMCALC_OWN_LADDER_CASE(4)
            STEAMCALC_OWN_LADDER_CASE(5)
            STEAMCALC_OWN_LADDER_CASE(6)
            STEAMCALC_OWN_LADDER_CASE(7)
#undef STEAMCALC_OWN_LADDER_CASE
            default:
                return fromLadder<kFma>(p, ax, n, out);
        }
    }

    // x^n for 2 < n <= Powers::kMaxKept, kept for the next request.
    template <bool kFma>
    STEAMCALC_INLINE static double integerPower(Powers& p, int n) {
        const double x = p.x_;
        const double ax = std::fabs(x);
        double out = 0;
        if (fromLadderSmall<kFma>(p, ax, n, out)) {
            if (x < 0 && (n & 1) != 0) out = -out;
        } else {
            out = powImpl<kFma>(x, n);
        }
        p.keptPowers_[n] = out;
        p.kept_ |= std::uint64_t{1} << n;
        return out;
    }

    // x^y for any other y; fractional exponents of positive bases share the
    // logarithm of the base.
    template <bool kFma>
    STEAMCALC_INLINE static double otherPower(Powers& p, double y) {
        const double x = p.x_;
        if (isInteger(y) || !(std::fabs(y) < kInf) || y == 0.5 || mayBeExactRoot(y) ||
            isPowerOfTwo(x)) {
            return powImpl<kFma>(x, y);
        }
        if (!p.haveLog_) {
            if (!(x > 0) || std::isinf(x) || x == 1) return powImpl<kFma>(x, y);
            const LogReduction red = reduceLog<kFma>(x);
            const DoubleDouble l = logFast<kFma>(red);
            p.logHi_ = l.hi;
            p.logLo_ = l.lo;
            p.haveLog_ = true;
        }
        double out = 0;
        if (powFromLog<kFma>(y, {p.logHi_, p.logLo_}, out)) return out;
        return powAccurate(x, y);
    }
};

}  // namespace detail

// ---- Choosing the fused or the portable variant ----
//
// The Debian package is built for the x86-64 baseline, which has no fused
// multiply-add; most processors running it do. The fused variant of each
// function is compiled for them (target "fma") and chosen once at start when
// the processor and the operating system support it. Before that choice
// (static initialisers of other files) and on other processors the portable
// variant runs: the results are the same bits.

namespace {

using detail::PowersAccess;

#if STEAMCALC_FMA_DISPATCH
bool processorHasFma() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx");
}
const bool kProcessorHasFma = processorHasFma();
std::atomic<bool> gFused{kProcessorHasFma};

bool useFused() {
    return gFused.load(std::memory_order_relaxed);
}

[[gnu::target("fma")]] double expFused(double x) {
    return detail::expImpl<true>(x);
}
[[gnu::target("fma")]] double logFused(double x) {
    return detail::logImpl<true>(x);
}
[[gnu::target("fma")]] double powFused(double x, double y) {
    return detail::powImpl<true>(x, y);
}
[[gnu::target("fma")]] double powersLogFused(Powers& p) {
    return PowersAccess::log<true>(p);
}
[[gnu::target("fma")]] double powersIntegerFused(Powers& p, int n) {
    return PowersAccess::integerPower<true>(p, n);
}
[[gnu::target("fma")]] double powersOtherFused(Powers& p, double y) {
    return PowersAccess::otherPower<true>(p, y);
}
#endif

// The variant without dispatch: fused where it always exists, portable elsewhere.
constexpr bool kStaticFma = STEAMCALC_FMA_ALWAYS != 0;

}  // namespace

double exp(double x) {
#if STEAMCALC_FMA_DISPATCH
    if (useFused()) return expFused(x);
#endif
    return detail::expImpl<kStaticFma>(x);
}

double log(double x) {
#if STEAMCALC_FMA_DISPATCH
    if (useFused()) return logFused(x);
#endif
    return detail::logImpl<kStaticFma>(x);
}

double pow(double x, double y) {
#if STEAMCALC_FMA_DISPATCH
    if (useFused()) return powFused(x, y);
#endif
    return detail::powImpl<kStaticFma>(x, y);
}

double Powers::log() {
#if STEAMCALC_FMA_DISPATCH
    if (useFused()) return powersLogFused(*this);
#endif
    return PowersAccess::log<kStaticFma>(*this);
}

double Powers::integerPower(int n) {
#if STEAMCALC_FMA_DISPATCH
    if (useFused()) return powersIntegerFused(*this, n);
#endif
    return PowersAccess::integerPower<kStaticFma>(*this, n);
}

double Powers::otherPower(double y) {
#if STEAMCALC_FMA_DISPATCH
    if (useFused()) return powersOtherFused(*this, y);
#endif
    return PowersAccess::otherPower<kStaticFma>(*this, y);
}

bool fusedProducts() {
#if STEAMCALC_FMA_DISPATCH
    return useFused();
#else
    return kStaticFma;
#endif
}

bool setFusedProducts(bool on) {
#if STEAMCALC_FMA_DISPATCH
    gFused.store(on && kProcessorHasFma, std::memory_order_relaxed);
#else
    (void)on;
#endif
    return fusedProducts();
}

}  // namespace steamcalc::rounded
