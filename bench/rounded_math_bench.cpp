// The exactly rounded exp, log and pow against the C library's, on the
// arguments the correlations give them: reduced temperatures to the powers
// 3.82 and 14, logarithms of absolute temperatures, exponents of the
// saturation-pressure fit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "correlations/rounded_math.h"

namespace {

std::vector<double> spread(double lo, double hi) {
    std::vector<double> v(1024);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = lo + (hi - lo) * (i + 0.5) / v.size();
    return v;
}

void powOf(benchmark::State& state, double (*f)(double, double), double y) {
    const std::vector<double> x = spread(0.42, 1.66);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(x[i], y));
        i = (i + 1) & 1023;
    }
}

void unary(benchmark::State& state, double (*f)(double), double lo, double hi) {
    const std::vector<double> x = spread(lo, hi);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(x[i]));
        i = (i + 1) & 1023;
    }
}

double stdPow(double x, double y) {
    return std::pow(x, y);
}
double stdLog(double x) {
    return std::log(x);
}
double stdExp(double x) {
    return std::exp(x);
}

}  // namespace

BENCHMARK_CAPTURE(powOf, rounded_pow_3_82, &steamcalc::rounded::pow, 3.82);
BENCHMARK_CAPTURE(powOf, std_pow_3_82, &stdPow, 3.82);
BENCHMARK_CAPTURE(powOf, rounded_pow_14, &steamcalc::rounded::pow, 14.0);
BENCHMARK_CAPTURE(powOf, std_pow_14, &stdPow, 14.0);
BENCHMARK_CAPTURE(unary, rounded_log, &steamcalc::rounded::log, 273.16, 1100.0);
BENCHMARK_CAPTURE(unary, std_log, &stdLog, 273.16, 1100.0);
BENCHMARK_CAPTURE(unary, rounded_exp, &steamcalc::rounded::exp, -8.0, 6.0);
BENCHMARK_CAPTURE(unary, std_exp, &stdExp, -8.0, 6.0);
