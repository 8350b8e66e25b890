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

SlotText TempSlot::toText(const NumberLocale& loc) const {
    SlotText text;
    if (const auto* d = std::get_if<double>(&value_)) {
        text.number_ = doubleText(*d, loc);
    } else if (const auto* f = std::get_if<float>(&value_)) {
        text.number_ = floatText(*f, loc);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        text.typed_ = s;
    }
    return text;
}

}  // namespace steamcalc
