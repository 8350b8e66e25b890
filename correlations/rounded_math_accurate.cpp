// The second and third evaluations of exp, log and pow, for the results the
// first one (rounded_math.cpp) cannot round with certainty, and the exact
// final rounding. Rare (about one call in a thousand reaches the second
// evaluation, about one in 10^13 the third), so written for clarity and
// proof rather than speed, with the portable exact products.
//
// The second evaluation works in double-double arithmetic to about 2^-102
// and rounds when every value within its error bound (2^-97, a margin of 32)
// rounds to the same double. The third works in triple-double arithmetic to
// about 2^-150 and rounds with the same test at 2^-140; the exhaustive
// searches for the hardest cases of exp and log (every result at least
// 2^-112 from a midpoint) show that for them the test always decides. For
// pow the third evaluation's rounding is returned even if the test fails
// (see rounded_math.h for what is proven).

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "correlations/rounded_math_internal.h"

namespace steamcalc::rounded::detail {

namespace {

// The portable exact products: these paths are rare, so they need no
// variant with fused multiply-add.
constexpr bool kPortable = false;

// ---- Exact final rounding ----

// The double nearest to h + l + c, where h and l come from twoSum (h is h + l
// rounded) and c is a remainder below them: a tie in h + l is broken by the
// sign of what lies beyond it. Exact: w.hi + w.lo == l + c, and unless w.hi
// is exactly half the gap to the neighbour of h, no midpoint lies between
// h + w.hi and h + w.hi + w.lo (|w.lo| <= ulp(w.hi)/2, while w.hi differs from
// that half gap, a power of two, by at least ulp(w.hi)).
double roundWithRemainder(double h, double l, double c) {
    const DoubleDouble w = twoSum(l, c);
    if (w.hi != 0 && w.lo != 0) {
        const double neighbour = std::nextafter(h, w.hi > 0 ? kInf : -kInf);
        if (w.hi == (neighbour - h) * 0.5) return ((w.lo > 0) == (w.hi > 0)) ? neighbour : h;
    }
    return h + w.hi;
}

// v 2^n, in two exact steps (each factor a normal power of two); exact when
// the result is a normal double, infinity when it overflows.
double scaleBy(double v, int n) {
    const int half = n / 2;
    return (v * powerOfTwo(half)) * powerOfTwo(n - half);
}

// The double nearest to (hi + mid + lo) 2^n, subnormal results included, for
// |mid| and |lo| far below |hi| (hi > 0 unless n is 0 and the result normal).
// Rounding hi + mid + lo to 53 bits and then scaling would round twice where
// the result is subnormal; there the value is scaled first to units of the
// smallest subnormal and rounded to an integer.
double roundScaled(double hi, double mid, double lo, int n) {
    const DoubleDouble s = twoSum(hi, mid);  // |s.lo| <= ulp(s.hi)/2
    int e = 0;
    const double m = mantissa(std::fabs(s.hi), e);
    const long top = static_cast<long>(e) + n;  // |s.hi| 2^n in [2^top, 2^(top+1))
    if (top > 1024) return std::copysign(kInf, s.hi);
    if (top > -1022 || (top == -1022 && m != 1.0)) {
        // A normal result: rounding then scaling is exact.
        return scaleBy(roundWithRemainder(s.hi, s.lo, lo), n);
    }
    if (top < -1077) return 0.0;  // below half the smallest subnormal
    // In units of 2^-1074 the value is below 2^53 (2^52 at most for s.hi);
    // between 2^52 and 2^53 the doubles are exactly the integers.
    const int shift = n + 1074;
    const DoubleDouble a = twoSum(0x1p52, scaleBy(s.hi, shift));
    const DoubleDouble b = twoSum(a.lo, scaleBy(s.lo, shift));
    const DoubleDouble c = twoSum(a.hi, b.hi);
    const double r = roundWithRemainder(c.hi, c.lo, b.lo + scaleBy(lo, shift));
    return (r - 0x1p52) * 0x1p-1074;
}

// The rounding of (hi + mid + lo) 2^n when every value within err of it
// rounds to the same double.
bool roundsUniquelyScaled(double hi, double mid, double lo, double err, int n, double& out) {
    out = roundScaled(hi, mid, lo - err, n);
    return out == roundScaled(hi, mid, lo + err, n);
}

}  // namespace

// ---- Double-double evaluations, about 2^-102 ----

DoubleDouble div(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    DoubleDouble r = add(a, mul<kPortable>(b, -q1));
    const double q2 = r.hi / b.hi;
    r = add(r, mul<kPortable>(b, -q2));
    const double q3 = r.hi / b.hi;
    const DoubleDouble q = fastTwoSum(q1, q2);
    return add(q, DoubleDouble{q3, 0.0});
}

// log x to about 2^-102 relative, normalised. log1p(r) to r^15 (the rest
// below 2^-116 relative); the terms from r^8 on are below 2^-52 relative to r
// and take plain doubles, the others double-double coefficients. Each of the
// dozen double-double operations adds at most about 2^-104, cancellation
// between e ln2, -log(invc) and log1p(r) at most a factor of 2.
DoubleDouble logDouble(const LogReduction& red) {
    const DoubleDouble r = red.r;
    double tail = tables::kInverse[15].hi;
    for (int j = 14; j >= 8; --j) {
        tail = ((j % 2 == 0) ? -tables::kInverse[j].hi : tables::kInverse[j].hi) + r.hi * tail;
    }
    DoubleDouble poly = mul<kPortable>(r, tail);
    for (int j = 7; j >= 1; --j) {
        DoubleDouble c = tables::kInverse[j];
        if (j % 2 == 0) c = {-c.hi, -c.lo};
        poly = mul<kPortable>(r, addDominant(c, poly));
    }
    const DoubleDouble eLn2 =
        add(twoProd<kPortable>(red.e, tables::kLn2.hi), twoProd<kPortable>(red.e, tables::kLn2.lo));
    return add(add(eLn2, tables::kLog[red.index].minusLogInvc), poly);
}

// 2^(j/128) exp(r) to about 2^-102 relative, normalised. expm1(r) to r^12
// (the rest below 2^-140); from r^5 on the terms are below 2^-40 relative to
// r and take plain doubles (their rounding, about 2^-102 of the result,
// dominates the error).
DoubleDouble expDouble(const ExpReduction& red) {
    const DoubleDouble r = red.r;
    double tail = tables::kInverseFactorial[12].hi;
    for (int i = 11; i >= 5; --i) tail = tables::kInverseFactorial[i].hi + r.hi * tail;
    DoubleDouble poly = mul<kPortable>(r, tail);
    for (int i = 4; i >= 1; --i) {
        poly = mul<kPortable>(r, addDominant(tables::kInverseFactorial[i], poly));
    }
    const DoubleDouble base = tables::kExp2[red.j];
    return add(base, mul<kPortable>(base, poly));
}

// ---- Triple-double arithmetic, about 2^-150 per operation ----
//
// A value is hi + mid + lo with |mid| <= ulp(hi) and |lo| <= ulp(mid) (about
// 2^-52 of the one above). Sums and products are formed from exact twoSum and
// twoProd terms down to about 2^-106 of the result; only the terms below that
// are rounded or dropped, each by at most about 2^-155 of the result.

TripleDouble toTriple(DoubleDouble a) {
    return {a.hi, a.lo, 0.0};
}

// a + b + c exactly, as a triple-double (a the largest).
TripleDouble renormalize(double a, double b, double c) {
    const DoubleDouble s = twoSum(b, c);
    const DoubleDouble h = twoSum(a, s.hi);
    const DoubleDouble m = twoSum(h.lo, s.lo);
    return {h.hi, m.hi, m.lo};
}

// a + b, for operands that do not cancel beyond a few bits.
TripleDouble addTriple(TripleDouble a, TripleDouble b) {
    const DoubleDouble s0 = twoSum(a.hi, b.hi);
    const DoubleDouble s1 = twoSum(a.mid, b.mid);
    const DoubleDouble t1 = twoSum(s0.lo, s1.hi);
    const double low = (t1.lo + s1.lo) + (a.lo + b.lo);
    return renormalize(s0.hi, t1.hi, low);
}

TripleDouble mulTriple(TripleDouble a, TripleDouble b) {
    const DoubleDouble p00 = twoProd<kPortable>(a.hi, b.hi);
    const DoubleDouble p01 = twoProd<kPortable>(a.hi, b.mid);
    const DoubleDouble p10 = twoProd<kPortable>(a.mid, b.hi);
    const DoubleDouble s = twoSum(p01.hi, p10.hi);
    const DoubleDouble t = twoSum(p00.lo, s.hi);
    const double low =
        ((t.lo + s.lo) + (p01.lo + p10.lo)) + ((a.hi * b.lo + a.lo * b.hi) + a.mid * b.mid);
    return renormalize(p00.hi, t.hi, low);
}

TripleDouble mulTriple(TripleDouble a, double b) {
    return mulTriple(a, TripleDouble{b, 0.0, 0.0});
}

// 1/k (k <= 21) and 1/k! (k <= 15) as triple-doubles.
TripleDouble inverse(int k) {
    const DoubleDouble v = tables::kInverse[k];
    return {v.hi, v.lo, tables::kInverseThird[k]};
}

TripleDouble inverseFactorial(int k) {
    const DoubleDouble v = tables::kInverseFactorial[k];
    return {v.hi, v.lo, tables::kInverseFactorialThird[k]};
}

// ---- Triple-double evaluations, about 2^-150 ----

// log x to about 2^-150 relative (measured: 2^-156). log1p(r) = r P_1, P_j = (-1)^(j+1)/j +
// r P_(j+1), to P_21 (the rest below 2^-160 relative): P_14..P_21 in doubles,
// P_7..P_13 in double-double, P_1..P_6 in triple-double. The error of each
// stage, carried down by r^(j-1) (|r| < 2^-7.4), stays below 2^-150.
TripleDouble logTriple(const LogReduction& red) {
    const DoubleDouble r = red.r;
    const auto sign = [](int j) { return (j % 2 == 0) ? -1.0 : 1.0; };
    double tail = sign(21) * tables::kInverse[21].hi;
    for (int j = 20; j >= 14; --j) tail = sign(j) * tables::kInverse[j].hi + r.hi * tail;
    DoubleDouble middle = {tail, 0.0};
    for (int j = 13; j >= 7; --j) {
        const DoubleDouble c = {sign(j) * tables::kInverse[j].hi, sign(j) * tables::kInverse[j].lo};
        middle = addDominant(c, mul<kPortable>(r, middle));
    }
    TripleDouble p = toTriple(middle);
    const TripleDouble rt = toTriple(r);
    for (int j = 6; j >= 1; --j) {
        const TripleDouble c = inverse(j);
        p = addTriple({sign(j) * c.hi, sign(j) * c.mid, sign(j) * c.lo}, mulTriple(rt, p));
    }
    const TripleDouble log1p = mulTriple(rt, p);
    const TripleDouble ln2 = {tables::kLn2.hi, tables::kLn2.lo, tables::kLn2Third};
    const tables::LogEntry& entry = tables::kLog[red.index];
    const TripleDouble minusLogInvc = {entry.minusLogInvc.hi, entry.minusLogInvc.lo,
                                       tables::kLogThird[red.index]};
    return addTriple(addTriple(mulTriple(ln2, red.e), minusLogInvc), log1p);
}

// exp z = 2^n v, v = 2^(j/128) exp(r) to about 2^-150 relative, for a
// triple-double z with |z| < 746. The reduction r = z - k ln2/128 uses ln2/128
// to about 2^-200 and exact products; expm1(r) = r P_1, P_i = 1/i! + r P_(i+1),
// to P_14: P_11..P_14 in doubles, P_6..P_10 double-double, P_1..P_5
// triple-double.
TripleDouble expTriple(TripleDouble z, int& n) {
    const double scaled = z.hi * tables::k128ByLn2;
    const double kd = static_cast<double>(static_cast<int>(scaled + (scaled < 0 ? -0.5 : 0.5)));
    const int k = static_cast<int>(kd);
    const int j = k & 127;
    n = (k - j) / 128;
    const double t = z.hi - kd * tables::kLn2By128Part1;  // exact
    const DoubleDouble q2 = twoProd<kPortable>(kd, tables::kLn2By128Part2);
    const DoubleDouble q3 = twoProd<kPortable>(kd, tables::kLn2By128Part3);
    const double q4 = kd * tables::kLn2By128Part4;
    TripleDouble r = addTriple(TripleDouble{t, 0.0, 0.0}, TripleDouble{-q2.hi, -q2.lo, 0.0});
    r = addTriple(r, TripleDouble{z.mid, z.lo, 0.0});
    r = addTriple(r, TripleDouble{-q3.hi, -q3.lo, -q4});

    double tail = tables::kInverseFactorial[14].hi;
    for (int i = 13; i >= 11; --i) tail = tables::kInverseFactorial[i].hi + r.hi * tail;
    const DoubleDouble rd = {r.hi, r.mid};
    DoubleDouble middle = {tail, 0.0};
    for (int i = 10; i >= 6; --i) {
        middle = addDominant(tables::kInverseFactorial[i], mul<kPortable>(rd, middle));
    }
    TripleDouble p = toTriple(middle);
    for (int i = 5; i >= 1; --i) p = addTriple(inverseFactorial(i), mulTriple(r, p));
    const TripleDouble expm1 = mulTriple(r, p);
    const TripleDouble base = {tables::kExp2[j].hi, tables::kExp2[j].lo, tables::kExp2Third[j]};
    return addTriple(base, mulTriple(base, expm1));
}

namespace {

// exp(z) for a triple-double z known to within a relative error of zError:
// the rounding of the third evaluation (decided, but for pow, see above).
double expTripleRounded(TripleDouble z, double zError) {
    if (z.hi > 711) return kInf;
    if (z.hi < -747) return 0.0;
    int n = 0;
    const TripleDouble v = expTriple(z, n);
    const double err = (kExpTripleError + std::fabs(z.hi) * zError) * v.hi;
    double out = 0;
    if (roundsUniquelyScaled(v.hi, v.mid, v.lo, err, n, out)) return out;
    return roundScaled(v.hi, v.mid, v.lo, n);
}

// The relative error of z = y log x in the third evaluation of pow: that of
// the logarithm and of one product.
inline constexpr double kPowTripleZError = 0x1p-139;

// ---- Arguments near zero and one ----

// exp(z) for |z.hi| < kTinyArgument: exp(z) = 1 + z + z^2/2 + z^3/6 + ..., 1 +
// z.hi exact as a double-double and the rest, below 2^-80, as a remainder; its
// rounding errors stay below 2^-50 z^2 + 2^-52 |z.lo| (z^4/24 < 2^-84 z^2).
// z is known to within zErrorAbs. Rounds when that decides.
bool expTinyRounded(DoubleDouble z, double zErrorAbs, double& out) {
    const DoubleDouble s = twoSum(1.0, z.hi);
    const double c =
        z.lo + ((z.hi * z.hi) * (0.5 + z.hi * tables::kInverseFactorial[3].hi) + z.hi * z.lo);
    const double err = 0x1p-50 * (z.hi * z.hi) + 0x1p-52 * std::fabs(z.lo) + 1.01 * zErrorAbs;
    out = roundWithRemainder(s.hi, s.lo, c - err);
    return out == roundWithRemainder(s.hi, s.lo, c + err);
}

// log x for x = 1 + r exactly, |r| < kTinyArgument. Exact without a test: r
// is a multiple of 2^-53 below 2^-40, so it has at most 13 significant bits,
// r^2 is exact, and r - r^2/2 is a multiple of 2^-107, as is every midpoint
// near it. So either r - r^2/2 is a midpoint, and the sign of r^3/3 - r^4/4
// (that of r) breaks the tie, or it lies at least 2^-107 from one, far beyond
// the rest (below 2^-119).
double logNearOne(double r) {
    const DoubleDouble sq = twoProd<kPortable>(r, r);  // sq.lo == 0
    const DoubleDouble s = twoSum(r, -0.5 * sq.hi);
    const double c = -0.5 * sq.lo + (r * sq.hi) * (tables::kInverse[3].hi - 0.25 * r);
    return roundWithRemainder(s.hi, s.lo, c);
}

}  // namespace

// ---- Integer powers ----

// m^count for m in [0.75, 1.5) by repeated squaring (m^1024 stays between
// 2^-425 and 2^599): relative error at most (count - 1) kProductError.
DoubleDouble integerPowerDouble(double m, int count) {
    DoubleDouble base = {m, 0.0};
    DoubleDouble result = base;
    bool started = false;
    for (int rest = count; rest > 0; rest >>= 1) {
        if (rest & 1) {
            result = started ? mul<kPortable>(result, base) : base;
            started = true;
        }
        if (rest > 1) base = square<kPortable>(base);
    }
    return result;
}

// The same in triple-double: relative error at most about count 2^-150. When
// m^count is exactly a midpoint between two doubles, every partial power is
// a double (it has fewer than 54 significant bits) and every product exact,
// so the result is exact.
TripleDouble integerPowerTriple(double m, int count) {
    TripleDouble base = {m, 0.0, 0.0};
    TripleDouble result = base;
    bool started = false;
    for (int rest = count; rest > 0; rest >>= 1) {
        if (rest & 1) {
            result = started ? mulTriple(result, base) : base;
            started = true;
        }
        if (rest > 1) base = mulTriple(base, base);
    }
    return result;
}

namespace {

// ax^n 2^extra rounded once.
double powIntegerScaled(double ax, int n, int extra) {
    const int count = std::abs(n);
    // ax = m 2^e, m in [0.75, 1.5): ax^n = m^n 2^(n e).
    int e = 0;
    double m = mantissa(ax, e);
    if (m >= 1.5) {
        m *= 0.5;
        ++e;
    }
    const long exponent = static_cast<long>(n) * e + extra;
    // m^n lies between 2^-600 and 2^600: beyond these the result is 0 or inf.
    if (exponent > 1700) return kInf;
    if (exponent < -1800) return 0.0;
    const int scale = static_cast<int>(exponent);

    DoubleDouble v = integerPowerDouble(m, count);
    if (n < 0) v = div(DoubleDouble{1.0, 0.0}, v);
    // The quotient adds at most a few kProductError.
    const double err = 2 * (count + 8) * kProductError * v.hi;
    double out = 0;
    if (roundsUniquelyScaled(v.hi, v.lo, 0.0, err, scale, out)) return out;

    if (n > 0) {
        const TripleDouble t = integerPowerTriple(m, count);
        if (roundsUniquelyScaled(t.hi, t.mid, t.lo, count * 0x1p-140 * t.hi, scale, out))
            return out;
        return roundScaled(t.hi, t.mid, t.lo, scale);
    }
    // A negative power of a double is never a midpoint (1/m^count is not a
    // dyadic number unless m is a power of two): exp(n log m) decides.
    const LogReduction red = reduceLog<kPortable>(m);
    TripleDouble z = mulTriple(logTriple(red), static_cast<double>(n));
    int n2 = 0;
    const TripleDouble t = expTriple(z, n2);
    const double errT = (kExpTripleError + std::fabs(z.hi) * kPowTripleZError) * t.hi;
    if (roundsUniquelyScaled(t.hi, t.mid, t.lo, errT, n2 + scale, out)) return out;
    return roundScaled(t.hi, t.mid, t.lo, n2 + scale);
}

}  // namespace

// ---- Entry points from rounded_math.cpp ----

double logAccurate(double x) {
    const LogReduction red = reduceLog<kPortable>(x);
    if (nearOne(red)) return logNearOne(red.r.hi);
    const DoubleDouble l = logDouble(red);
    double out = 0;
    if (roundsUniquelyScaled(l.hi, l.lo, 0.0, kLogDoubleError * std::fabs(l.hi), 0, out))
        return out;
    const TripleDouble t = logTriple(red);
    if (roundsUniquelyScaled(t.hi, t.mid, t.lo, kLogTripleError * std::fabs(t.hi), 0, out)) {
        return out;
    }
    return roundScaled(t.hi, t.mid, t.lo, 0);
}

double expAccurate(double x) {
    double out = 0;
    if (std::fabs(x) < kTinyArgument) {
        if (expTinyRounded({x, 0.0}, 0.0, out)) return out;
    } else {
        const ExpReduction red = reduceExp<kPortable>({x, 0.0});
        const DoubleDouble v = expDouble(red);
        if (roundsUniquelyScaled(v.hi, v.lo, 0.0, kExpDoubleError * v.hi, red.n, out)) return out;
    }
    return expTripleRounded({x, 0.0, 0.0}, 0.0);
}

double powAccurate(double ax, double y) {
    const LogReduction red = reduceLog<kPortable>(ax);
    const DoubleDouble l = logDouble(red);
    // |log x| >= 2^-54 for x != 1: beyond |y| = 2^64 the power is far
    // outside the double range, and the products below stay exact.
    if (std::fabs(y) > 0x1p64) return ((l.hi > 0) == (y > 0)) ? kInf : 0.0;
    DoubleDouble z = twoProd<kPortable>(y, l.hi);
    z = fastTwoSum(z.hi, z.lo + y * l.lo);
    if (z.hi > 711) return kInf;
    if (z.hi < -747) return 0.0;
    const double zError = kLogDoubleError + 0x1p-100;
    double out = 0;
    if (std::fabs(z.hi) < kTinyArgument) {
        if (expTinyRounded(z, std::fabs(z.hi) * zError, out)) return out;
    } else {
        const ExpReduction rz = reduceExp<kPortable>(z);
        const DoubleDouble v = expDouble(rz);
        const double err = (kExpDoubleError + std::fabs(z.hi) * zError) * v.hi;
        if (roundsUniquelyScaled(v.hi, v.lo, 0.0, err, rz.n, out)) return out;
    }
    return expTripleRounded(mulTriple(logTriple(red), y), kPowTripleZError);
}

double powInteger(double ax, int n) {
    return powIntegerScaled(ax, n, 0);
}

bool powerOfTwoPower(double ax, double y, double& out) {
    int e = 0;
    mantissa(ax, e);
    // e y exactly (an overflowing split gives NaN, which is no integer)
    const DoubleDouble p = twoProd<kPortable>(static_cast<double>(e), y);
    if (p.lo != 0 || !isInteger(p.hi)) return false;
    if (p.hi > 1023) {
        out = kInf;
    } else if (p.hi >= -1022) {
        out = powerOfTwo(static_cast<int>(p.hi));
    } else if (p.hi >= -1074) {
        out = powerOfTwo(static_cast<int>(p.hi) + 64) * 0x1p-64;  // exact subnormal
    } else {
        out = 0.0;
    }
    return true;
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
        const DoubleDouble sq = twoProd<kPortable>(back, back);
        if (sq.lo != 0) return false;
        back = sq.hi;
    }
    if (back != xs) return false;
    // x^y = xs^y 2^(-j t) = s^t 2^(-j t)
    const int power = static_cast<int>(t);
    out = powIntegerScaled(s, power, -j * power);
    return true;
}

}  // namespace steamcalc::rounded::detail
