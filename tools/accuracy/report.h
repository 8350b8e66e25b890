#pragma once
// docs/accuracy.md and its pictures, from the surveys of the whole input
// ranges: the prose around the figures of statistics.h.

#include <string>
#include <utility>
#include <vector>

#include "tools/accuracy/plans.h"

namespace steamcalc::accuracy {

struct Document {
    std::string markdown;  // docs/accuracy.md
    // Pictures, by file name inside docs/accuracy/.
    std::vector<std::pair<std::string, std::string>> pictures;
};

Document renderDocument(const Surveys& surveys);

}  // namespace steamcalc::accuracy
