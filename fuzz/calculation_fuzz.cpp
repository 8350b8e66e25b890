// libFuzzer target: two calculations on one window from arbitrary bytes (see
// checkCalculationBytes for the layout and tests/support/invariants.h for what
// must hold).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = steamcalc::fuzzing::checkCalculationBytes(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "calculation: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
