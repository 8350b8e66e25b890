#include "correlations/rounded_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "correlations/rounded_math_tables.h"

// Double-double arithmetic: a value is held as hi + lo with |lo| <= ulp(hi)/2,
// about 106 significant bits. The error-free transformations below need
// round-to-nearest IEEE doubles and no contraction into fused multiply-add,
// which the project's compile options guarantee; they then give the same bits
// on every machine.

namespace steamcalc::rounded {

namespace {

using tables::DoubleDouble;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// s + e == a + b exactly, s = fl(a + b).
DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// The same when |a| >= |b| (or a == 0).
DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split: hi holds the upper 26 bits of a, lo the rest, exactly.
// |a| stays far below 2^996 in every caller.
DoubleDouble split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// p + e == a * b exactly (Dekker), p = fl(a * b).
DoubleDouble twoProd(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

// a + b when |a| >= |b|, as in a polynomial's coefficient plus the rest of it;
// cancellation cannot occur beyond a few bits there.
DoubleDouble addDominant(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble s = fastTwoSum(a.hi, b.hi);
    return fastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

DoubleDouble mul(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble p = twoProd(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a * a, as mul(a, a) with one split fewer.
DoubleDouble square(DoubleDouble a) {
    const double p = a.hi * a.hi;
    const DoubleDouble s = split(a.hi);
    const double e = ((s.hi * s.hi - p) + 2.0 * (s.hi * s.lo)) + s.lo * s.lo;
    return fastTwoSum(p, e + 2.0 * (a.hi * a.lo));
}

DoubleDouble mul(DoubleDouble a, double b) {
    const DoubleDouble p = twoProd(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

DoubleDouble div(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    DoubleDouble r = add(a, mul(b, -q1));
    const double q2 = r.hi / b.hi;
    r = add(r, mul(b, -q2));
    const double q3 = r.hi / b.hi;
    const DoubleDouble q = fastTwoSum(q1, q2);
    return add(q, DoubleDouble{q3, 0.0});
}

// The bits of a double and back (std::bit_cast is missing from some standard
// libraries the page is built with).
std::uint64_t bitsOf(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

double fromBits(std::uint64_t b) {
    double x = 0;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// 2^n as a double, for -1022 <= n <= 1023.
double powerOfTwo(int n) {
    return fromBits(static_cast<std::uint64_t>(n + 1023) << 52);
}

// x = m * 2^e with m in [1, 2); x finite and positive (subnormals included).
double mantissa(double x, int& e) {
    std::uint64_t bits = bitsOf(x);
    e = 0;
    if ((bits >> 52) == 0) {  // subnormal: scale into the normal range first
        bits = bitsOf(x * 0x1p54);
        e = -54;
    }
    e += static_cast<int>(bits >> 52) - 1023;
    return fromBits((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
}

// v * 2^n for a positive normal v and any n, rounded once to a double: exact
// when the result is normal; overflow gives infinity, underflow rounds into the
// subnormal range or to zero.
double scale(double v, int n) {
    int ev = 0;
    const double m = mantissa(v, ev);
    const long total = static_cast<long>(ev) + n;
    if (total > 1023) return kInf;
    if (total < -1076) return 0.0;
    if (total >= -1022) return m * powerOfTwo(static_cast<int>(total));
    return (m * powerOfTwo(static_cast<int>(total) + 64)) * 0x1p-64;
}

// Each function first evaluates its result to about 2^-68 with mostly plain
// double arithmetic, then checks that every value within a bound several times
// that error rounds to the same double; only when the result lies too close to
// the midpoint between two doubles (about one call in a thousand) is it
// evaluated again to about 2^-100. Either way the returned value is the double
// nearest the exact result (but for the caveat in the header).

// The same double for every value in [hi + lo - err, hi + lo + err], or
// nothing when the interval straddles a rounding boundary.
bool roundsUniquely(double hi, double lo, double err, double& out) {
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
    const tables::LogEntry* entry;
    DoubleDouble r;  // |r| < 2^-7.4
};

LogReduction reduceLog(double x) {
    int e = 0;
    double m = mantissa(x, e);
    if (m > 1.4142135623730951) {  // no cancellation between e ln 2 and log(m)
        m *= 0.5;
        ++e;
    }
    const int k = static_cast<int>(m * 128 + 0.5);
    const tables::LogEntry& entry = tables::kLog[k - tables::kLogFirstK];
    const DoubleDouble prod = twoProd(m, entry.invc);
    return {e, &entry, fastTwoSum(prod.hi - 1.0, prod.lo)};  // prod.hi - 1 is exact
}

// log x to about 2^-68 relative, as hi + lo (lo not normalised).
DoubleDouble logFast(const LogReduction& red) {
    const double rh = red.r.hi;
    const double rl = red.r.lo;
    const DoubleDouble& minusLogInvc = red.entry->minusLogInvc;
    // The large parts are added exactly: e hi41 is exact, and e ln2 dominates
    // -log(invc) whenever e is not zero.
    const DoubleDouble t = fastTwoSum(red.e * tables::kLn2Hi41, minusLogInvc.hi);
    const DoubleDouble s = twoSum(t.hi, rh);
    const DoubleDouble sq = twoProd(rh, rh);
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

// log x to about 2^-100 relative, normalised.
DoubleDouble logAccurate(const LogReduction& red) {
    const DoubleDouble r = red.r;
    // log1p(r) = r - r^2/2 + r^3/3 - ... for |r| < 2^-7.4. Terms from r^8 on
    // are below 2^-52 relative to r and take plain doubles; the others carry
    // double-double coefficients.
    double tail = tables::kInverse[15].hi;
    for (int j = 14; j >= 8; --j) {
        tail = ((j % 2 == 0) ? -tables::kInverse[j].hi : tables::kInverse[j].hi) + r.hi * tail;
    }
    DoubleDouble poly = mul(r, tail);
    for (int j = 7; j >= 1; --j) {
        DoubleDouble c = tables::kInverse[j];
        if (j % 2 == 0) c = {-c.hi, -c.lo};
        poly = mul(r, addDominant(c, poly));
    }
    const DoubleDouble eLn2 = add(twoProd(red.e, tables::kLn2.hi), twoProd(red.e, tables::kLn2.lo));
    return add(add(eLn2, red.entry->minusLogInvc), poly);
}

// Relative error bound of logFast, with a margin of 16.
constexpr double kLogFastError = 0x1p-64;

// exp z = 2^n 2^(j/128) exp(r), z = k ln2/128 + r, k = 128 n + j, |r| <=
// ln2/256 (plus rounding). The reduction is exact to about 2^-100.
struct ExpReduction {
    int n;
    int j;
    DoubleDouble r;
};

ExpReduction reduceExp(DoubleDouble z) {
    // The nearest integer to z 128/ln2 (|z| < 746: well inside int; halves
    // away from zero, which is as good as any rule here).
    const double scaled = z.hi * tables::k128ByLn2;
    const double kd = static_cast<double>(static_cast<int>(scaled + (scaled < 0 ? -0.5 : 0.5)));
    const int k = static_cast<int>(kd);
    const int j = k & 127;
    const double t = z.hi - kd * tables::kLn2By128Part1;  // exact: k part1 is exact, t tiny
    const DoubleDouble p2 = twoProd(kd, tables::kLn2By128Part2);
    DoubleDouble r = twoSum(t, -p2.hi);
    r = fastTwoSum(r.hi, r.lo + ((z.lo - p2.lo) - kd * tables::kLn2By128Part3));
    return {(k - j) / 128, j, r};
}

// 2^(j/128) exp(r) to about 2^-69 relative, as hi + lo (lo not normalised).
DoubleDouble expFast(const ExpReduction& red) {
    const double rh = red.r.hi;
    // exp(r) = 1 + rh + w, w = rl + rh^2/2 + ... + rh^7/7! (r^8/8! < 2^-83)
    using tables::kInverseFactorial;
    const double r2 = rh * rh;
    const double p23 = kInverseFactorial[2].hi + kInverseFactorial[3].hi * rh;
    const double p45 = kInverseFactorial[4].hi + kInverseFactorial[5].hi * rh;
    const double p67 = kInverseFactorial[6].hi + kInverseFactorial[7].hi * rh;
    const double w = (red.r.lo + rh * red.r.lo) + r2 * ((p23 + r2 * p45) + (r2 * r2) * p67);
    const DoubleDouble& base = tables::kExp2[red.j];
    const DoubleDouble a = twoProd(base.hi, rh);
    const DoubleDouble s = fastTwoSum(base.hi, a.hi);
    return {s.hi, s.lo + ((a.lo + base.hi * w) + (base.lo + base.lo * rh))};
}

// 2^(j/128) exp(r) to about 2^-100 relative, normalised.
DoubleDouble expAccurate(const ExpReduction& red) {
    const DoubleDouble r = red.r;
    // expm1(r) = r + r^2/2! + ... ; from r^5 on the terms are below 2^-40
    // relative to r and take plain doubles.
    double tail = tables::kInverseFactorial[12].hi;
    for (int i = 11; i >= 5; --i) tail = tables::kInverseFactorial[i].hi + r.hi * tail;
    DoubleDouble poly = mul(r, tail);
    for (int i = 4; i >= 1; --i) poly = mul(r, addDominant(tables::kInverseFactorial[i], poly));
    const DoubleDouble base = tables::kExp2[red.j];
    return add(base, mul(base, poly));
}

// The double nearest to h + l + c, where h and l come from twoSum (h is h + l
// rounded) and c is a small remainder that a double-double cannot hold: a tie
// in h + l is broken by the sign of what lies beyond it.
double roundWithRemainder(double h, double l, double c) {
    const DoubleDouble w = twoSum(l, c);
    if (w.hi != 0 && w.lo != 0) {
        const double neighbour = std::nextafter(h, w.hi > 0 ? kInf : -kInf);
        if (w.hi == (neighbour - h) * 0.5) return ((w.lo > 0) == (w.hi > 0)) ? neighbour : h;
    }
    return h + w.hi;
}

// Below this magnitude of the argument exp(z) = 1 + z + z^2/2 + ... lies so
// close to a midpoint between doubles (exp(2^-53) is 1 + 2^-53 + 2^-107 + ...)
// that double-double precision cannot round it; the series is summed
// directly and the tie broken by its tail. Above it the tail is at least
// 2^-81 relative, well within reach.
constexpr double kTinyArgument = 0x1p-40;

// exp(z) for |z.hi| < kTinyArgument, z known to about 2^-140.
double expTiny(DoubleDouble z) {
    const DoubleDouble s = twoSum(1.0, z.hi);
    const double c = z.lo + (z.hi * z.hi) * (0.5 + z.hi * tables::kInverseFactorial[3].hi);
    return roundWithRemainder(s.hi, s.lo, c);
}

// Relative error bound of expFast for an exact argument, with a margin of 16.
constexpr double kExpFastError = 0x1p-65;

// exp(z), z known to within a relative error of zError; -746 < z.hi < 710.
// The accurate path is taken with the accurate z, from recompute().
template <typename Recompute>
double expRounded(DoubleDouble z, double zError, Recompute recompute) {
    ExpReduction red = reduceExp(z);
    if (red.n > -1021 && red.n < 1022) {  // a normal result: scaling by 2^n is exact
        const DoubleDouble v = expFast(red);
        const double err = (kExpFastError + std::fabs(z.hi) * zError) * v.hi;
        double out = 0;
        if (roundsUniquely(v.hi, v.lo, err, out)) return out * powerOfTwo(red.n);
    }
    const DoubleDouble exact = recompute();
    if (exact.hi > 710) return kInf;
    if (exact.hi < -746) return 0.0;
    red = reduceExp(exact);
    const DoubleDouble v = expAccurate(red);
    return scale(v.hi + v.lo, red.n);  // v is normalised: v.hi + v.lo == v.hi
}

// Integral y with |y| <= this goes through repeated squaring (exact enough and
// faster than exp(y log x)).
constexpr double kMaxSquaringExponent = 1024;

// Without SSE4.1 (the x86-64 baseline) std::trunc and std::floor are library
// calls; converting through a 64-bit integer is exact for |y| < 2^52 and
// inline. Every double of magnitude 2^52 or more is an integer.
bool isInteger(double y) {
    if (!(std::fabs(y) < 0x1p52)) return !std::isnan(y) && !std::isinf(y);
    return static_cast<double>(static_cast<std::int64_t>(y)) == y;
}

// y is an odd integer (every double of magnitude 2^53 or more is even).
bool isOddInteger(double y) {
    if (!isInteger(y) || std::fabs(y) >= 0x1p53) return false;
    return (static_cast<std::int64_t>(y) & 1) != 0;
}

// |x|^y for finite non-zero x and integral y with |y| <= kMaxSquaringExponent.
double powInteger(double ax, double y) {
    const int count = static_cast<int>(std::fabs(y));
    // Moderate bases and exponents (the correlations' own) keep every product
    // between 2^-800 and 2^800: the splits stay exact and the result is a
    // normal double, rounded once. Others are taken apart first, as m 2^e
    // with m in [0.75, 1.5) (m^1024 stays between 2^-425 and 2^599), and
    // scaled back at the end.
    const bool direct = ax >= 0x1p-20 && ax <= 0x1p20 && count <= 40;
    int e = 0;
    double m = ax;
    if (!direct) {
        m = mantissa(ax, e);
        if (m >= 1.5) {
            m *= 0.5;
            ++e;
        }
    }
    // Binary powering; the first factor is taken as it is, not multiplied by 1.
    DoubleDouble base = twoProd(m, m);
    DoubleDouble result{m, 0.0};
    bool started = (count & 1) != 0;
    for (int rest = count >> 1; rest > 0; rest >>= 1) {
        if (rest & 1) {
            result = started ? mul(result, base) : base;
            started = true;
        }
        if (rest > 1) base = square(base);
    }
    if (y < 0) result = div(DoubleDouble{1.0, 0.0}, result);
    if (direct) return result.hi + result.lo;  // normalised: hi + lo is hi, the rounded value
    return scale(result.hi + result.lo, static_cast<int>(y) * e);
}

// x^y for y = Y / 2^k with 1 <= k <= 5 and odd 1 <= Y <= 34, when x is an
// exact 2^k-th power s^(2^k): then x^y = s^Y may be exactly a midpoint between
// two doubles, which only an exact evaluation rounds correctly (to even). No
// other non-integral power of a double can be a midpoint: s = x^(1/2^k) would
// have to be an integer power d^(2^k) of an odd d >= 3 with d^Y < 2^54.
bool exactRootPower(double ax, double y, double& out) {
    if (!(y > 0 && y <= 17)) return false;
    double t = y;
    int k = 0;
    while (!isInteger(t) && k < 5) {
        t *= 2;
        ++k;
    }
    if (k == 0 || !isInteger(t) || t > 34) return false;
    // Scale x near 1 by 2^(j 2^k), which keeps it a 2^k-th power or not, so
    // that the squarings below neither overflow nor underflow (both
    // multiplications are exact: the scaled value is normal).
    int e = 0;
    mantissa(ax, e);
    const int j = -e / (1 << k);
    const int shift = j * (1 << k);
    const double xs = (ax * powerOfTwo(shift / 2)) * powerOfTwo(shift - shift / 2);
    double s = xs;
    for (int i = 0; i < k; ++i) s = std::sqrt(s);  // exact when the root is a double
    double back = s;
    for (int i = 0; i < k; ++i) {
        const DoubleDouble sq = twoProd(back, back);
        if (sq.lo != 0) return false;
        back = sq.hi;
    }
    if (back != xs) return false;
    // x^y = xs^y 2^(-j t)
    out = scale(powInteger(s, t), -j * static_cast<int>(t));
    return true;
}

}  // namespace

double exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 710) return kInf;
    if (x < -746) return 0.0;
    const DoubleDouble z{x, 0.0};
    if (std::fabs(x) < kTinyArgument) return expTiny(z);
    return expRounded(z, 0.0, [z] { return z; });
}

double log(double x) {
    if (std::isnan(x)) return x;
    if (x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    const LogReduction red = reduceLog(x);
    if (red.e == 0 && red.entry->invc == 1.0 && std::fabs(red.r.hi) < kTinyArgument) {
        // x = 1 + r exactly (the grid point is 1): log1p(r) = r - r^2/2 + r^3/3 - r^4/4,
        // near a midpoint in the same way as exp of a tiny argument.
        const double r = red.r.hi;
        const DoubleDouble sq = twoProd(r, r);
        const DoubleDouble s = twoSum(r, -0.5 * sq.hi);
        const double c = -0.5 * sq.lo + (r * sq.hi) * (tables::kInverse[3].hi - 0.25 * r);
        return roundWithRemainder(s.hi, s.lo, c);
    }
    const DoubleDouble fast = logFast(red);
    double out = 0;
    if (roundsUniquely(fast.hi, fast.lo, kLogFastError * std::fabs(fast.hi), out)) return out;
    const DoubleDouble l = logAccurate(red);
    return l.hi + l.lo;
}

double pow(double x, double y) {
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

    if (isInteger(y) && std::fabs(y) <= kMaxSquaringExponent) return sign * powInteger(ax, y);
    if (ax == 1) return sign;           // -1 to a large even power
    if (y == 0.5) return std::sqrt(x);  // exactly rounded by IEEE; x > 0 here
    double exact = 0;
    if (exactRootPower(ax, y, exact)) return exact;

    const LogReduction red = reduceLog(ax);
    const DoubleDouble l = logFast(red);
    // |log x| >= 2^-54 for x != 1, so beyond |y| = 2^64 the power is far
    // outside the double range; deciding that here keeps the products below
    // exact.
    if (std::fabs(y) > 0x1p64) return ((l.hi > 0) == (y > 0)) ? sign * kInf : sign * 0.0;
    DoubleDouble z = twoProd(y, l.hi);
    z = fastTwoSum(z.hi, z.lo + y * l.lo);
    if (z.hi > 711) return sign * kInf;
    if (z.hi < -747) return sign * 0.0;
    const auto accurateZ = [&] {
        const DoubleDouble la = logAccurate(red);
        const DoubleDouble za = twoProd(y, la.hi);
        return fastTwoSum(za.hi, za.lo + y * la.lo);
    };
    if (std::fabs(z.hi) < 2 * kTinyArgument) {
        const DoubleDouble za = accurateZ();
        if (std::fabs(za.hi) < kTinyArgument) return sign * expTiny(za);
    }
    return sign * expRounded(z, kLogFastError, accurateZ);
}

}  // namespace steamcalc::rounded
