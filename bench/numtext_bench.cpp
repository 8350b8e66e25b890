// Reading typed numbers and writing results as text: the number text of every
// field and every shown value. The texts are those a user types (short
// decimals, a few with exponents or many digits), in both locales; the values
// written are results of the calculator's order of magnitude.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "numtext_samples.h"

namespace {

using steamcalc::NumberLocale;
using steamcalc::bench::resultValues;
using steamcalc::bench::typedTexts;

std::vector<std::string> withComma(std::vector<std::string> texts) {
    for (std::string& t : texts) {
        for (char& c : t) {
            if (c == '.') {
                c = ',';
            } else if (c == ',') {
                c = '.';
            }
        }
    }
    return texts;
}

void parse32(benchmark::State& state, char decimal) {
    const std::vector<std::string> texts = decimal == '.' ? typedTexts() : withComma(typedTexts());
    const NumberLocale loc{decimal};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(steamcalc::parseFloat32(texts[i], loc));
        i = (i + 1) % texts.size();
    }
}

void parse64(benchmark::State& state, char decimal) {
    const std::vector<std::string> texts = decimal == '.' ? typedTexts() : withComma(typedTexts());
    const NumberLocale loc{decimal};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(steamcalc::parseFloat64(texts[i], loc));
        i = (i + 1) % texts.size();
    }
}

// The standard library's reader on the same texts (point only, no blanks or
// sign checks): what a bare conversion costs.
void stdFromChars64(benchmark::State& state) {
    const std::vector<std::string>& texts = typedTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        double v = 0;
        const std::string& t = texts[i];
        benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), v));
        benchmark::DoNotOptimize(v);
        i = (i + 1) % texts.size();
    }
}

void formatDouble(benchmark::State& state) {
    const std::vector<double>& values = resultValues();
    const NumberLocale loc{','};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(steamcalc::formatDouble(values[i], loc));
        i = (i + 1) % values.size();
    }
}

void formatFloat(benchmark::State& state) {
    const std::vector<double>& values = resultValues();
    const NumberLocale loc{'.'};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(steamcalc::formatFloat(static_cast<float>(values[i]), loc));
        i = (i + 1) % values.size();
    }
}

}  // namespace

BENCHMARK_CAPTURE(parse32, point, '.');
BENCHMARK_CAPTURE(parse32, comma, ',');
BENCHMARK_CAPTURE(parse64, point, '.');
BENCHMARK_CAPTURE(parse64, comma, ',');
BENCHMARK(stdFromChars64);
BENCHMARK(formatDouble);
BENCHMARK(formatFloat);
