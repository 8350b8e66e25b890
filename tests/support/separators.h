#pragma once
// The same number text for the other locale: ',' and '.' trade places, so a
// text that is valid (or invalid) with one separator stays so with the other.

#include <string>
#include <string_view>

namespace steamcalc::testing_support {

inline std::string swapSeparators(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c == ',') {
            c = '.';
        } else if (c == '.') {
            c = ',';
        }
    }
    return r;
}

}  // namespace steamcalc::testing_support
