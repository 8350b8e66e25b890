// Reading typed numbers and writing results as text: the number text of every
// field and every shown value. The texts are those a user types (short
// decimals, a few with exponents or many digits), in both locales; the values
// written are results of the calculator's order of magnitude.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "calc/numtext.h"

namespace {

using steamcalc::NumberLocale;

const std::vector<std::string>& typedTexts() {
    static const std::vector<std::string> texts = {
        "1",        "200",       "0.000611",
        "22.129",   "374.14",    "2827.786",
        "0.5",      "-3.25",     "1.5E-05",
        " 100 ",    "800",       "4000",
        "6.699538", "0.2060363", "100.0000001",
        "1e39",     "abc",       "3,5",
        "0.1",      "30",        "2.2250738585072014e-308",
        "84.795"};
    return texts;
}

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

const std::vector<double>& resultValues() {
    static const std::vector<double> values = {
        2827.786,    6.699538,  0.206004,  179.8885, 762.6815,  2014.831, 0.00112727,
        0.19436,     1.0333729, 99.9991,   419.071,  84.795,    2.138364, 0.0549167,
        1e-05 * 1.5, 3934.478,  246.97872, 0.1,      1.0000037, 700.5,    22.129};
    return values;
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
