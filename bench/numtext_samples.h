// The texts and values that the number-text benchmarks read and write, native
// (numtext_bench.cpp) and in the WebAssembly build (numtext_node.cpp): texts a
// user types (short decimals, a few with exponents or many digits, some the
// fields refuse), and results of the calculator's order of magnitude.
#pragma once

#include <string>
#include <vector>

namespace steamcalc::bench {

inline const std::vector<std::string>& typedTexts() {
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

inline const std::vector<double>& resultValues() {
    static const std::vector<double> values = {
        2827.786,    6.699538,  0.206004,  179.8885, 762.6815,  2014.831, 0.00112727,
        0.19436,     1.0333729, 99.9991,   419.071,  84.795,    2.138364, 0.0549167,
        1e-05 * 1.5, 3934.478,  246.97872, 0.1,      1.0000037, 700.5,    22.129};
    return values;
}

}  // namespace steamcalc::bench
