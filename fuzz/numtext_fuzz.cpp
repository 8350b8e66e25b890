// libFuzzer target: arbitrary bytes as a typed number text (see
// checkNumberText for what must hold).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string broken = steamcalc::fuzzing::checkNumberText(text);
    if (!broken.empty()) {
        std::fprintf(stderr, "number text: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
