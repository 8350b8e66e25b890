#pragma once
// UTF-8 as the command line and the batch table take it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace steamcalc::cli {

// Length of the valid UTF-8 sequence at s[i] (shortest form, no surrogates,
// at most U+10FFFF), with its code point in `cp`; 0 when the bytes there
// start none.
std::size_t utf8Length(std::string_view s, std::size_t i, std::uint32_t& cp);

}  // namespace steamcalc::cli
