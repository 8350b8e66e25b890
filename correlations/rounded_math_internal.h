#pragma once
// Internals of the exactly rounded exp, log and pow, shared by
// rounded_math.cpp (the fast evaluations and the public functions) and
// rounded_math_accurate.cpp (the rare second and third evaluations and the
// exact final rounding). Nothing outside those two files uses them.
//
// Double-double arithmetic: a value is held as hi + lo with |lo| <= ulp(hi)/2,
// about 106 significant bits; triple-double as hi + mid + lo, about 159 bits.
// The error-free transformations below need round-to-nearest IEEE doubles and
// no contraction of a*b+c into a fused multiply-add, which the project's
// compile options guarantee; they then give the same bits on every machine.
//
// The exact product of two doubles comes either from Dekker's split (any IEEE
// machine) or from one fused multiply-add: both give the exact error of the
// rounded product, so the same bits. The functions that use it are templates
// on kFma; the fused variant is compiled only where the processor may have
// the instruction and chosen at run time (see rounded_math.cpp).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "correlations/rounded_math_tables.h"

// Inlined into each caller: the fused variants exist only inside the
// functions compiled for processors with fused multiply-add.
#define STEAMCALC_INLINE [[gnu::always_inline]] inline

// Fused multiply-add known at compile time (a build for a newer processor, or
// an architecture where it is always present); otherwise, on x86-64 with GCC
// or clang, a variant with it is compiled beside the portable one and chosen
// at run time. The WebAssembly build has neither and uses Dekker's split.
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA)
#define STEAMCALC_FMA_ALWAYS 1
#define STEAMCALC_FMA_DISPATCH 0
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define STEAMCALC_FMA_ALWAYS 0
#define STEAMCALC_FMA_DISPATCH 1
#else
#define STEAMCALC_FMA_ALWAYS 0
#define STEAMCALC_FMA_DISPATCH 0
#endif

namespace steamcalc::rounded::detail {

using tables::DoubleDouble;

struct TripleDouble {
    double hi;
    double mid;
    double lo;
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Error-free transformations and double-double arithmetic ----

// s + e == a + b exactly, s = fl(a + b).
STEAMCALC_INLINE DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// The same when |a| >= |b| (or a == 0).
STEAMCALC_INLINE DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split: hi holds the upper 26 bits of a, lo the rest, exactly.
// |a| stays far below 2^996 in every caller.
STEAMCALC_INLINE DoubleDouble split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// p + e == a * b exactly, p = fl(a * b), for products whose error does not
// underflow (every caller keeps them between about 2^-900 and 2^900).
template <bool kFma>
STEAMCALC_INLINE DoubleDouble twoProd(double a, double b) {
    const double p = a * b;
    if constexpr (kFma) {
        return {p, __builtin_fma(a, b, -p)};
    } else {
        const DoubleDouble as = split(a);
        const DoubleDouble bs = split(b);
        const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
        return {p, e};
    }
}

// The exact error of a * a.
template <bool kFma>
STEAMCALC_INLINE double squareError(double a, double p) {
    if constexpr (kFma) {
        return __builtin_fma(a, a, -p);
    } else {
        const DoubleDouble s = split(a);
        return ((s.hi * s.hi - p) + 2.0 * (s.hi * s.lo)) + s.lo * s.lo;
    }
}

STEAMCALC_INLINE DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

// a + b when |a| >= |b|, as in a polynomial's coefficient plus the rest of it;
// cancellation cannot occur beyond a few bits there.
STEAMCALC_INLINE DoubleDouble addDominant(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = fastTwoSum(a.hi, b.hi);
    return fastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

// Products of normalised double-doubles. Each has a relative error below
// 2^-103 (kProductError): the exact a.hi b.hi, the cross terms rounded, a.lo
// b.lo dropped.
template <bool kFma>
STEAMCALC_INLINE DoubleDouble mul(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = twoProd<kFma>(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

template <bool kFma>
STEAMCALC_INLINE DoubleDouble square(DoubleDouble a) {
    const double p = a.hi * a.hi;
    return fastTwoSum(p, squareError<kFma>(a.hi, p) + 2.0 * (a.hi * a.lo));
}

template <bool kFma>
STEAMCALC_INLINE DoubleDouble mul(DoubleDouble a, double b) {
    const DoubleDouble p = twoProd<kFma>(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

inline constexpr double kProductError = 0x1p-103;

// ---- Bits ----

// The bits of a double and back (std::bit_cast is missing from some standard
// libraries the page is built with).
STEAMCALC_INLINE std::uint64_t bitsOf(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

STEAMCALC_INLINE double fromBits(std::uint64_t b) {
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// 2^n as a double, for -1022 <= n <= 1023.
STEAMCALC_INLINE double powerOfTwo(int n) {
    return fromBits(static_cast<std::uint64_t>(n + 1023) << 52);
}

// x = m * 2^e with m in [1, 2); x finite and positive (subnormals included).
STEAMCALC_INLINE double mantissa(double x, int& e) {
    std::uint64_t bits = bitsOf(x);
    e = 0;
    if ((bits >> 52) == 0) {  // subnormal: scale into the normal range first
        bits = bitsOf(x * 0x1p54);
        e = -54;
    }
    e += static_cast<int>(bits >> 52) - 1023;
    return fromBits((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
}

// Without SSE4.1 (the x86-64 baseline) std::trunc and std::floor are library
// calls; converting through a 64-bit integer is exact for |y| < 2^52 and
// inline. Every double of magnitude 2^52 or more is an integer.
STEAMCALC_INLINE bool isInteger(double y) {
    if (!(std::fabs(y) < 0x1p52)) return !std::isnan(y) && !std::isinf(y);
    return static_cast<double>(static_cast<std::int64_t>(y)) == y;
}

// y is an odd integer (every double of magnitude 2^53 or more is even).
STEAMCALC_INLINE bool isOddInteger(double y) {
    if (!isInteger(y) || std::fabs(y) >= 0x1p53) return false;
    return (static_cast<std::int64_t>(y) & 1) != 0;
}

// ---- The first evaluation ----
//
// Each function first evaluates its result to about 2^-68 with mostly plain
// double arithmetic, then checks that every value within a bound several times
// that error rounds to the same double; only when the result lies too close to
// the midpoint between two doubles (about one call in a thousand) is it
// evaluated again, more precisely (rounded_math_accurate.cpp).

// The same double for every value in [hi + lo - err, hi + lo + err], or
// nothing when the interval straddles a rounding boundary. (The two sums are
// rounded once more, by far less than the margin every caller's bound keeps.)
STEAMCALC_INLINE bool roundsUniquely(double hi, double lo, double err, double& out) {
    const double a = hi + (lo - err);
    const double b = hi + (lo + err);
    out = a;
    return a == b;
}

// log x = e ln2 + log(m) with m in [sqrt(1/2), sqrt(2)]; m = c (1 + r) with c
// = k/128 the nearest grid point. invc is a double near 1/c and the table
// holds -log(invc) for that exact double, so log(m) = log1p(m invc - 1) -
// log(invc) holds exactly, and r = m invc - 1 is computed exactly as a
// double-double. Near m = 1 the grid point is 1 itself and log1p keeps its
// full relative accuracy.
struct LogReduction {
    int e;
    int index;       // into tables::kLog
    DoubleDouble r;  // |r| < 2^-7.4, exact
};

template <bool kFma>
STEAMCALC_INLINE LogReduction reduceLog(double x) {
    int e = 0;
    double m = mantissa(x, e);
    if (m > 1.4142135623730951) {  // no cancellation between e ln 2 and log(m)
        m *= 0.5;
        ++e;
    }
    const int k = static_cast<int>(m * 128 + 0.5);
    const int index = k - tables::kLogFirstK;
    const DoubleDouble prod = twoProd<kFma>(m, tables::kLog[index].invc);
    return {e, index, fastTwoSum(prod.hi - 1.0, prod.lo)};  // prod.hi - 1 is exact
}

// log x to about 2^-68 relative, as hi + lo (lo not normalised).
template <bool kFma>
STEAMCALC_INLINE DoubleDouble logFast(const LogReduction& red) {
    const double rh = red.r.hi;
    const double rl = red.r.lo;
    const DoubleDouble& minusLogInvc = tables::kLog[red.index].minusLogInvc;
    // The large parts are added exactly: e hi41 is exact, and e ln2 dominates
    // -log(invc) whenever e is not zero.
    const DoubleDouble t = fastTwoSum(red.e * tables::kLn2Hi41, minusLogInvc.hi);
    const DoubleDouble s = twoSum(t.hi, rh);
    const DoubleDouble sq = twoProd<kFma>(rh, rh);
    const DoubleDouble u = twoSum(s.hi, -0.5 * sq.hi);
    // log1p(r) - r + r^2/2 = r^3/3 - r^4/4 + ... (to r^11: 2^-88 relative)
    // Estrin's scheme: pairs of terms in parallel instead of one long chain
    // of dependent multiply-adds.
    using tables::kInverse;
    const double r2 = sq.hi;
    const double r4 = r2 * r2;
    const double p34 = kInverse[3].hi - kInverse[4].hi * rh;
    const double p56 = kInverse[5].hi - kInverse[6].hi * rh;
    const double p78 = kInverse[7].hi - kInverse[8].hi * rh;
    const double p910 = kInverse[9].hi - kInverse[10].hi * rh;
    double p = (p34 + r2 * p56) + r4 * ((p78 + r2 * p910) + r4 * kInverse[11].hi);
    p = p * (rh * r2);
    const double small =
        (red.e * tables::kLn2Lo41 + minusLogInvc.lo) + ((rl - rh * rl) - 0.5 * sq.lo + p);
    return {u.hi, ((t.lo + s.lo) + u.lo) + small};
}

// Relative error bound of logFast, with a margin of 16.
inline constexpr double kLogFastError = 0x1p-64;

// exp z = 2^n 2^(j/128) exp(r), z = k ln2/128 + r, k = 128 n + j, |r| <=
// ln2/256 (plus rounding). The reduction is exact to about 2^-110.
struct ExpReduction {
    int n;
    int j;
    DoubleDouble r;
};

template <bool kFma>
STEAMCALC_INLINE ExpReduction reduceExp(DoubleDouble z) {
    // The nearest integer to z 128/ln2 (|z| < 746: well inside int; halves
    // away from zero, which is as good as any rule here).
    const double scaled = z.hi * tables::k128ByLn2;
    const double kd = static_cast<double>(static_cast<int>(scaled + (scaled < 0 ? -0.5 : 0.5)));
    const int k = static_cast<int>(kd);
    const int j = k & 127;
    const double t = z.hi - kd * tables::kLn2By128Part1;  // exact: k part1 is exact, t tiny
    const DoubleDouble p2 = twoProd<kFma>(kd, tables::kLn2By128Part2);
    DoubleDouble r = twoSum(t, -p2.hi);
    r = fastTwoSum(r.hi, r.lo + ((z.lo - p2.lo) - kd * tables::kLn2By128Part3));
    return {(k - j) / 128, j, r};
}

// 2^(j/128) exp(r) to about 2^-69 relative, as hi + lo (lo not normalised).
template <bool kFma>
STEAMCALC_INLINE DoubleDouble expFast(const ExpReduction& red) {
    const double rh = red.r.hi;
    // exp(r) = 1 + rh + w, w = rl + rh^2/2 + ... + rh^7/7! (r^8/8! < 2^-83)
    using tables::kInverseFactorial;
    const double r2 = rh * rh;
    const double p23 = kInverseFactorial[2].hi + kInverseFactorial[3].hi * rh;
    const double p45 = kInverseFactorial[4].hi + kInverseFactorial[5].hi * rh;
    const double p67 = kInverseFactorial[6].hi + kInverseFactorial[7].hi * rh;
    const double w = (red.r.lo + rh * red.r.lo) + r2 * ((p23 + r2 * p45) + (r2 * r2) * p67);
    const DoubleDouble& base = tables::kExp2[red.j];
    const DoubleDouble a = twoProd<kFma>(base.hi, rh);
    const DoubleDouble s = fastTwoSum(base.hi, a.hi);
    return {s.hi, s.lo + ((a.lo + base.hi * w) + (base.lo + base.lo * rh))};
}

// Relative error bound of expFast for an exact argument, with a margin of 16.
inline constexpr double kExpFastError = 0x1p-65;

// Below this magnitude of the argument exp(z) = 1 + z + z^2/2 + ... lies so
// close to a midpoint between doubles (exp(2^-53) is 1 + 2^-53 + 2^-107 + ...)
// that the usual evaluations cannot round it; the series is summed directly
// (rounded_math_accurate.cpp).
inline constexpr double kTinyArgument = 0x1p-40;

// x = 1 + r exactly with |r| < kTinyArgument: log1p(r) lies so close to a
// midpoint in the same way that it takes its own evaluation.
STEAMCALC_INLINE bool nearOne(const LogReduction& red) {
    return red.e == 0 && red.index == 128 - tables::kLogFirstK &&
           std::fabs(red.r.hi) < kTinyArgument;
}

// exp(z) rounded, from the first evaluation, when it decides the rounding;
// z is known to within a relative error of zError.
template <bool kFma>
STEAMCALC_INLINE bool expFastRounded(DoubleDouble z, double zError, double& out) {
    const ExpReduction red = reduceExp<kFma>(z);
    if (!(red.n > -1021 && red.n < 1022)) return false;  // scaling by 2^n is exact only here
    const DoubleDouble v = expFast<kFma>(red);
    const double err = (kExpFastError + std::fabs(z.hi) * zError) * v.hi;
    double rounded = 0;
    if (!roundsUniquely(v.hi, v.lo, err, rounded)) return false;
    out = rounded * powerOfTwo(red.n);
    return true;
}

// ---- The second and third evaluations (rounded_math_accurate.cpp) ----
//
// Each evaluation's relative error stays below the bound its rounding test
// assumes (tests/correlations check that against MPFR).

// log x (reduced) to about 2^-102, and 2^(j/128) exp(r) likewise.
DoubleDouble logDouble(const LogReduction& red);
DoubleDouble expDouble(const ExpReduction& red);
inline constexpr double kLogDoubleError = 0x1p-97;
inline constexpr double kExpDoubleError = 0x1p-97;

// The same to about 2^-150; exp z = 2^n (the result).
TripleDouble logTriple(const LogReduction& red);
TripleDouble expTriple(TripleDouble z, int& n);
inline constexpr double kLogTripleError = 0x1p-140;
inline constexpr double kExpTripleError = 0x1p-140;

// m^count for m in [0.75, 1.5) and 1 <= count <= 1024, by repeated squaring:
// within (count - 1) kProductError in double-double, count 2^-150 in
// triple-double.
DoubleDouble integerPowerDouble(double m, int count);
TripleDouble integerPowerTriple(double m, int count);

// ---- Integer powers of moderate bases ----
//
// ax^n for 2 < n <= kMaxLadderExponent from the squares ax^(2^k), computed as
// needed and kept in hi[] and lo[] (held of them so far). Where ladderApplies,
// every partial power stays between 2^-960 and 2^960: the products are exact
// and the result is a normal double.
//
// The squares and products are left unnormalised (lo is not folded into hi),
// which halves the chain of dependent operations: a value h + l with |l| <=
// rho |h| squares to RN(h^2) + RN(e + RN(2 h l)) (e the exact error of h^2)
// with a relative error below (rho + 2u)^2 (u = 2^-53: the dropped l^2 and
// two roundings), and two such values multiply with an error below
// (rho_a + 2u)(rho_b + 2u) (the dropped l_a l_b and four roundings); rho
// grows to at most 2 rho + u for a square and rho_a + rho_b + u for a
// product, about (n - 1) u for ax^n. Summed along the ladder (squaring
// doubles the error of its input), these bounds stay below 0.19 n^2 2^-104
// for every n up to 63; ladderError(n) is n^2 2^-104, and the bounds test
// measures the ladder against it.
inline constexpr int kMaxLadderExponent = 63;

STEAMCALC_INLINE double ladderError(int n) {
    return static_cast<double>(n) * n * 0x1p-104;
}

STEAMCALC_INLINE bool ladderApplies(double ax, int n) {
    const int biased = static_cast<int>(bitsOf(ax) >> 52);  // ax >= 0
    const int e = biased - 1023;                            // ax in [2^e, 2^(e+1))
    return biased > 0 && biased < 2047 && n <= kMaxLadderExponent &&
           (e < 0 ? -e : e + 1) * n <= 960;
}

template <bool kFma>
STEAMCALC_INLINE DoubleDouble ladderValue(double ax, int n, double* hi, double* lo, int& held) {
    if (held == 0) {
        hi[0] = ax;
        lo[0] = 0.0;
        held = 1;
    }
    const int top = 31 - __builtin_clz(static_cast<unsigned>(n));
    for (; held <= top; ++held) {
        const double h = hi[held - 1];
        const double p = h * h;
        hi[held] = p;
        lo[held] = squareError<kFma>(h, p) + (2 * h) * lo[held - 1];
    }
    int k = __builtin_ctz(static_cast<unsigned>(n));
    DoubleDouble v = {hi[k], lo[k]};
    for (int rest = n & (n - 1); rest != 0; rest &= rest - 1) {
        k = __builtin_ctz(static_cast<unsigned>(rest));
        const DoubleDouble p = twoProd<kFma>(v.hi, hi[k]);
        v = {p.hi, p.lo + (v.hi * lo[k] + v.lo * hi[k])};
    }
    return v;
}

// ---- The rare cases (rounded_math_accurate.cpp, portable arithmetic) ----

// log x for x > 0 finite, x != 1, when the first evaluation did not decide.
double logAccurate(double x);
// exp x for -746 < x < 710 when the first evaluation did not decide (or the
// result is subnormal, or |x| < kTinyArgument).
double expAccurate(double x);
// ax^y for finite ax > 0, ax != 1, y finite and not an integer of magnitude
// up to kMaxSquaringExponent, not an exact root (below), when the first
// evaluation did not decide.
double powAccurate(double ax, double y);
// ax^n for finite ax > 0 and an integer n, 2 <= |n| <= kMaxSquaringExponent,
// exactly rounded (every magnitude of ax, subnormal results included).
double powInteger(double ax, int n);
// ax^y when y = Y / 2^k (1 <= k <= 5, odd Y <= 34) and ax is an exact 2^k-th
// power: x^y can then be exactly a midpoint between two doubles.
bool exactRootPower(double ax, double y, double& out);

// ax^y for ax = 2^e: 2^(e y), exact when e y is an integer (2^-1075, halfway
// between 0 and the smallest subnormal, rounds to zero, the even one).
bool powerOfTwoPower(double ax, double y, double& out);

STEAMCALC_INLINE bool isPowerOfTwo(double ax) {
    return (bitsOf(ax) & 0x000FFFFFFFFFFFFFull) == 0 && ax >= 0x1p-1022;
}

// Integral y with |y| <= this goes through repeated squaring (exact enough and
// faster than exp(y log x)).
inline constexpr double kMaxSquaringExponent = 1024;

// Only a y with y * 32 an integer up to 544 can be the exponent of an exact root.
STEAMCALC_INLINE bool mayBeExactRoot(double y) {
    const double y32 = y * 32;  // exact
    return y > 0 && y32 <= 544 && isInteger(y32);
}

}  // namespace steamcalc::rounded::detail
