#include "calc/calc_state.h"

namespace steamcalc {

double TempSlot::toDouble(const NumberLocale& loc) const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* f = std::get_if<float>(&value_)) return *f;
    if (const auto* s = std::get_if<std::string>(&value_)) {
        const ParsedFloat64 parsed = parseFloat64(*s, loc);
        if (parsed.status != ParseStatus::Ok) throw TextConversionError(parsed.status);
        return parsed.value;
    }
    return 0;
}

std::string TempSlot::toText(const NumberLocale& loc) const {
    if (const auto* d = std::get_if<double>(&value_)) return formatDouble(*d, loc);
    if (const auto* f = std::get_if<float>(&value_)) return formatFloat(*f, loc);
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    return {};
}

}  // namespace steamcalc
