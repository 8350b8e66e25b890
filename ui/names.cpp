#include "ui/names.h"

#include <algorithm>
#include <iterator>

namespace steamcalc {

namespace {

// Each option button: its control name and, for a medium or a combination,
// the word a request uses. In the order of Option; the media first, in the
// order of Medium, then the combinations, in the order of Given.
struct OptionRow {
    Option option;
    const char* control;
    const char* request;
};
constexpr OptionRow kOptions[kOptionCount] = {
    {Option::OptVs1, "OptVs1", "superheated"},
    {Option::OptVs2, "OptVs2", "saturated"},
    {Option::OptVs3, "OptVs3", "water"},
    {Option::OptPT, "OptPT", "PT"},
    {Option::OptPh, "OptPh", "Ph"},
    {Option::OptTh, "OptTh", "Th"},
    {Option::OptP, "OptP", "P"},
    {Option::OptT, "OptT", "T"},
    {Option::OptPX, "OptPX", "PX"},
    {Option::OptTX, "OptTX", "TX"},
};
constexpr int kMediumCount = 3;
constexpr int kGivenCount = 7;
static_assert(kMediumCount + kGivenCount == kOptionCount);

struct InputRow {
    InputField field;
    const char* control;
    const char* quantity;
};
constexpr InputRow kInputs[kInputFieldCount] = {
    {InputField::TxtPin, "TxtPin", "P"},
    {InputField::TxtTin, "TxtTin", "T"},
    {InputField::TxtHin, "TxtHin", "h"},
    {InputField::TxtXin, "TxtXin", "X"},
};

struct OutputRow {
    OutputField field;
    const char* control;
};
constexpr OutputRow kOutputs[kOutputFieldCount] = {
    {OutputField::TxtH1out, "TxtH1out"}, {OutputField::TxtH2out, "TxtH2out"},
    {OutputField::TxtS1out, "TxtS1out"}, {OutputField::TxtS2out, "TxtS2out"},
    {OutputField::TxtV1out, "TxtV1out"}, {OutputField::TxtV2out, "TxtV2out"},
    {OutputField::TxtRout, "TxtRout"},   {OutputField::TxtXout, "TxtXout"},
    {OutputField::TxtPout, "TxtPout"},   {OutputField::TxtTout, "TxtTout"},
    {OutputField::TxtHout, "TxtHout"},   {OutputField::TxtVout, "TxtVout"},
    {OutputField::TxtSout, "TxtSout"},
};

constexpr bool inEnumOrder() {
    for (int i = 0; i < kOptionCount; ++i) {
        if (static_cast<int>(kOptions[i].option) != i) return false;
    }
    for (int i = 0; i < kInputFieldCount; ++i) {
        if (static_cast<int>(kInputs[i].field) != i) return false;
    }
    for (int i = 0; i < kOutputFieldCount; ++i) {
        if (static_cast<int>(kOutputs[i].field) != i) return false;
    }
    return static_cast<int>(Option::OptPT) == kMediumCount;
}
static_assert(inEnumOrder(), "the name tables are indexed by the enums");

template <class Row, std::size_t N>
const Row* rowNamed(const Row (&rows)[N], std::string_view name) {
    const auto it = std::find_if(std::begin(rows), std::end(rows),
                                 [name](const Row& r) { return name == r.control; });
    return it == std::end(rows) ? nullptr : &*it;
}

}  // namespace

std::string_view controlName(Option option) {
    return kOptions[static_cast<int>(option)].control;
}
std::string_view controlName(InputField field) {
    return kInputs[static_cast<int>(field)].control;
}
std::string_view controlName(OutputField field) {
    return kOutputs[static_cast<int>(field)].control;
}

std::optional<Option> optionNamed(std::string_view name) {
    const OptionRow* r = rowNamed(kOptions, name);
    return r != nullptr ? std::optional(r->option) : std::nullopt;
}
std::optional<InputField> inputNamed(std::string_view name) {
    const InputRow* r = rowNamed(kInputs, name);
    return r != nullptr ? std::optional(r->field) : std::nullopt;
}
std::optional<OutputField> outputNamed(std::string_view name) {
    const OutputRow* r = rowNamed(kOutputs, name);
    return r != nullptr ? std::optional(r->field) : std::nullopt;
}

Option optionOf(Medium medium) {
    return static_cast<Option>(static_cast<int>(medium));
}
Option optionOf(Given given) {
    return static_cast<Option>(kMediumCount + static_cast<int>(given));
}

std::optional<Medium> mediumOf(Option option) {
    const int i = static_cast<int>(option);
    if (i >= kMediumCount) return std::nullopt;
    return static_cast<Medium>(i);
}
std::optional<Given> givenOf(Option option) {
    const int i = static_cast<int>(option);
    if (i < kMediumCount) return std::nullopt;
    return static_cast<Given>(i - kMediumCount);
}

std::string_view mediumName(Medium medium) {
    return kOptions[static_cast<int>(optionOf(medium))].request;
}
std::string_view givenName(Given given) {
    return kOptions[static_cast<int>(optionOf(given))].request;
}

std::optional<Medium> mediumFromName(std::string_view name) {
    for (int i = 0; i < kMediumCount; ++i) {
        if (name == kOptions[i].request) return static_cast<Medium>(i);
    }
    return std::nullopt;
}
std::optional<Given> givenFromName(std::string_view name) {
    for (int i = 0; i < kGivenCount; ++i) {
        if (name == kOptions[kMediumCount + i].request) return static_cast<Given>(i);
    }
    return std::nullopt;
}

std::vector<std::string> mediumNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kMediumCount; ++i) names.emplace_back(kOptions[i].request);
    return names;
}
std::vector<std::string> givenNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kGivenCount; ++i) names.emplace_back(kOptions[kMediumCount + i].request);
    return names;
}

std::string_view fieldName(InputField field) {
    return kInputs[static_cast<int>(field)].quantity;
}

}  // namespace steamcalc
