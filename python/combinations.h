#pragma once
// Which combinations of given values each medium offers and which fields each
// uses, asked once of the window model itself (its option buttons and fields
// enabled after the medium and the combination are clicked), so that no rule
// of the window is written again here.

#include <array>
#include <vector>

#include "calc/window_port.h"
#include "ui/session.h"

namespace steamcalc::python {

struct Combination {
    bool offered = false;
    std::array<bool, kInputFieldCount> uses{};  // indexed by InputField
};

const Combination& combination(Medium medium, Given given);
std::vector<Given> offeredCombinations(Medium medium);

}  // namespace steamcalc::python
