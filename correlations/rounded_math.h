#pragma once
// exp, log and the general power function, correctly rounded to the nearest
// double, built from +, -, * and / alone.
//
// The C library's versions are accurate to about half a unit in the last
// place but not always correctly rounded, and which last bit they give depends
// on the library and, on x86-64, on whether the processor has fused
// multiply-add (glibc picks another variant of each function at run time).
// The correlations chain many of these calls, so the 15th digit of a result
// could differ between two machines, or between the desktop program and the
// WebAssembly page. These functions evaluate each result to about 68 bits,
// and to about 100 bits in double-double arithmetic when the first result
// lies too near a midpoint between two doubles, and round it once: the result
// is the exactly rounded value (unless it lies within about 2^-100 of a
// midpoint without being one; exact midpoints and the near-ties of tiny
// arguments are resolved exactly). It is the same on every IEEE-754 machine
// and compiler, provided the code is compiled without contracting a*b+c into
// a fused multiply-add (-ffp-contract=off, as the whole project is).
//
// Special values follow the C standard's pow, exp and log (NaN, infinities,
// zeros, negative bases with integer exponents, overflow to infinity and
// underflow to zero), so the callers' checks for a value without a result see
// what they saw with the standard functions. Results in the subnormal range
// are rounded twice (once to double-double, once on scaling) and may be one
// unit off; they are still the same everywhere.

namespace steamcalc::rounded {

double exp(double x);
double log(double x);
double pow(double x, double y);

}  // namespace steamcalc::rounded
