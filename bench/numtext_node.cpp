// The number text's speed in the WebAssembly build, under Node (Google
// Benchmark does not build there): the texts and values of numtext_samples.h,
// read and written two million times, five rounds. Built by the WebAssembly
// configuration only:
//   cmake --build build/web --target numtext_node && node build/web/numtext_node.js
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "numtext_samples.h"

int main() {
    const std::vector<std::string>& texts = steamcalc::bench::typedTexts();
    const std::vector<double>& values = steamcalc::bench::resultValues();
    const steamcalc::NumberLocale loc{'.'};
    constexpr int kCalls = 2000000;
    double sum = 0;
    std::size_t length = 0;
    using Clock = std::chrono::steady_clock;
    const auto perCall = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::nano>(b - a).count() / kCalls;
    };
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            sum += steamcalc::parseFloat64(texts[i % texts.size()], loc).value;
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            sum += steamcalc::parseFloat32(texts[i % texts.size()], loc).value;
        }
        const auto t2 = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            length += steamcalc::formatDouble(values[i % values.size()], loc).size();
        }
        const auto t3 = Clock::now();
        std::printf("parseFloat64 %.1f ns, parseFloat32 %.1f ns, formatDouble %.1f ns\n",
                    perCall(t0, t1), perCall(t1, t2), perCall(t2, t3));
    }
    // Keeps the loops from being optimised away.
    return sum == 0 && length == 0 ? 1 : 0;
}
