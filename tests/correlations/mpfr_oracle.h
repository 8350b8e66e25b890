#pragma once
// GNU MPFR as the oracle of the exactly rounded exp, log and pow: at the
// precision and exponent range of a double it gives the double nearest to the
// exact result of each call.
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "correlations/rounded_math.h"

namespace steamcalc::test {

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

inline double call(Fn fn, double x, double y) {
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

inline std::string describe(Fn fn, double x, double y) {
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

inline std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

inline bool sameBits(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b);
}

// Collects the calls whose result differs from the oracle's and keeps the
// first few with their arguments in hexadecimal, so they can be replayed.
class Tally {
  public:
    void check(Fn fn, double x, double y, double expected, double got) {
        ++calls_;
        if (sameBits(expected, got)) return;
        if (++mismatches_ <= kShown) {
            char text[160];
            std::snprintf(text, sizeof text, " = %a (%.17g), expected %a (%.17g)\n", got, got,
                          expected, expected);
            report_ += "  " + describe(fn, x, y) + text;
        }
    }
    long mismatches() const { return mismatches_; }
    long calls() const { return calls_; }
    const std::string& report() const { return report_; }

  private:
    static constexpr int kShown = 8;
    long calls_ = 0, mismatches_ = 0;
    std::string report_;
};

}  // namespace steamcalc::test
