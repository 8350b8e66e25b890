#include "tests/support/fuzz_checks.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/separators.h"
#include "ui/names.h"

namespace steamcalc::fuzzing {

using testing_support::checkInvariants;
using testing_support::Request;
using testing_support::runRequest;
using testing_support::Snapshot;
using testing_support::swapSeparators;

namespace {

const NumberLocale kPoint{'.'};
const NumberLocale kComma{','};

std::string escaped(std::string_view s, std::size_t limit = 80) {
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    if (s.size() > limit) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

bool showsNanOrInf(std::string_view s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        const auto low = [&](std::size_t k) { return static_cast<char>(s[i + k] | 0x20); };
        if ((low(0) == 'n' && low(1) == 'a' && low(2) == 'n') ||
            (low(0) == 'i' && low(1) == 'n' && low(2) == 'f')) {
            return true;
        }
    }
    return false;
}

// Significant digits of a written number: the mantissa's digits without the
// leading zeros and without the zeros that pad the end.
int significantDigits(std::string_view s) {
    std::string digits;
    for (char c : s) {
        if (c == 'E') break;
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    const std::size_t last = digits.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

// Digits after the separator that the written number carries, counting the
// places that a negative exponent shifts in ("1.2E-05" has 6).
long decimalPlaces(std::string_view s, char decimal) {
    const std::size_t e = s.find('E');
    const std::string_view mantissa = s.substr(0, e);
    const std::size_t sep = mantissa.find(decimal);
    long places = sep == std::string_view::npos ? 0 : static_cast<long>(mantissa.size() - sep - 1);
    if (e != std::string_view::npos) places -= std::stol(std::string(s.substr(e + 1)));
    return places < 0 ? 0 : places;
}

template <class T>
std::uint64_t bits(T v) {
    if constexpr (sizeof(T) == 4) {
        return std::bit_cast<std::uint32_t>(v);
    } else {
        return std::bit_cast<std::uint64_t>(v);
    }
}

template <class T>
std::string numberImage(T v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
    return buf;
}

template <class T>
auto parse(std::string_view text, const NumberLocale& loc) {
    if constexpr (std::is_same_v<T, float>) {
        return parseFloat32(text, loc);
    } else {
        return parseFloat64(text, loc);
    }
}

template <class T>
std::string format(T v, const NumberLocale& loc) {
    if constexpr (std::is_same_v<T, float>) {
        return formatFloat(v, loc);
    } else {
        return formatDouble(v, loc);
    }
}

// The largest magnitude whose 15-digit text is still below the double
// overflow threshold: the text of a larger double (up to DBL_MAX) rounds up
// past it and reads back as an overflow. 7 digits of any float stay below
// FLT_MAX, so the 32-bit form has no such band.
constexpr double kLargestDoubleWithReadableText = 1.79769313486231e308;

// Reading back a text that a value wrote gives a value at least as close to
// the text as the first, so it writes the same text again: except where the
// text is a power of ten and the value read back lies just below it, in the
// decade beneath, where the written form keeps one more decimal place. Only
// 32-bit values meet this (15 digits always identify a double; 7 do not
// identify every float): 1.000000062e28 writes "1E+28", which reads back as
// 9.99999944e27, which writes "9.999999E+27".
template <class T>
bool crossesPowerOfTen(const std::string& text, T back, const NumberLocale& loc) {
    if (!std::is_same_v<T, float> || significantDigits(text) != 1) return false;
    const std::size_t lead = text.find_first_not_of("-0" + std::string(1, loc.decimal));
    if (lead == std::string::npos || text[lead] != '1') return false;
    return std::fabs(static_cast<double>(back)) < std::fabs(parseFloat64(text, loc).value);
}

// The written form of a parsed value and its reading back.
template <class T>
std::string checkForm(T v, const NumberLocale& loc) {
    constexpr int kDigits = std::is_same_v<T, float> ? 7 : 15;
    const std::string text = format(v, loc);
    const std::string where = " (value " + numberImage(v) + ", text '" + text + "')";
    if (text.empty() || showsNanOrInf(text)) return "a finite value written as" + where;
    if (significantDigits(text) > kDigits) return "more digits than the form keeps" + where;
    const NumberLocale& other = loc.decimal == '.' ? kComma : kPoint;
    if (format(v, other) != swapSeparators(text)) {
        return "the other locale writes other digits" + where;
    }
    const auto back = parse<T>(text, loc);
    if (back.status == ParseStatus::Overflow && std::is_same_v<T, double> &&
        std::fabs(static_cast<double>(v)) > kLargestDoubleWithReadableText) {
        return {};
    }
    if (back.status != ParseStatus::Ok) return "the written text does not read back" + where;
    const std::string again = format(back.value, loc);
    if (again != text && !crossesPowerOfTen(text, back.value, loc)) {
        return "read back as " + numberImage(back.value) + ", which writes '" + again + "'" + where;
    }
    // The text is v rounded to kDigits digits (within half a unit of the last
    // digit, 5 * 10^-kDigits relative), and the value read back is the one
    // nearest that text, so no farther from it than v: twice the bound. The
    // difference of two such close values is exact in double.
    const double bound = 10.0 * std::pow(10.0, -kDigits) * (1 + 1e-9);
    const double dv = static_cast<double>(v);
    if (std::fabs(static_cast<double>(back.value) - dv) > bound * std::fabs(dv)) {
        return "read back as " + numberImage(back.value) + ", too far off" + where;
    }
    return {};
}

// The display's cut to a number of decimals, then its 15-digit text.
std::string checkCut(double v, int decimals, const NumberLocale& loc) {
    const double cut = truncDecimals(v, decimals);
    const std::string where = " (value " + numberImage(v) + " cut to " + std::to_string(decimals) +
                              " decimals: " + numberImage(cut) + ")";
    if (!std::isfinite(cut)) return "the cut is not finite" + where;
    // The scaled value is rounded before the cut (it may round up to a whole
    // number) and the quotient once more, so the cut may come out one double
    // above |v|, never more.
    if (std::fabs(cut) > std::nextafter(std::fabs(v), std::numeric_limits<double>::infinity())) {
        return "the cut grew the value" + where;
    }
    if (cut != 0 && std::signbit(cut) != std::signbit(v)) return "the cut changed the sign" + where;
    const std::string text = formatDouble(cut, loc);
    if (text.empty() || showsNanOrInf(text))
        return "the cut value written as '" + text + "'" + where;
    // While the scaled value has well under 15 digits the written text shows
    // the cut exactly: no more decimals than were kept.
    if (std::fabs(v) * std::pow(10.0, decimals) < 1e14 &&
        decimalPlaces(text, loc.decimal) > decimals) {
        return "the cut value written as '" + text + "' shows more decimals" + where;
    }
    return {};
}

template <class P>
bool sameResult(const P& a, const P& b) {
    return a.status == b.status && bits(a.value) == bits(b.value);
}

std::string checkOneLocale(std::string_view text, const NumberLocale& loc) {
    const ParsedFloat32 r32 = parseFloat32(text, loc);
    const ParsedFloat64 r64 = parseFloat64(text, loc);
    const std::string where = std::string(" (locale '") + loc.decimal + "', 32-bit " +
                              numberImage(r32.value) + ", 64-bit " + numberImage(r64.value) + ")";
    if (r32.status == ParseStatus::Ok && !std::isfinite(r32.value)) {
        return "32-bit parse gave a non-finite value" + where;
    }
    if (r64.status == ParseStatus::Ok && !std::isfinite(r64.value)) {
        return "64-bit parse gave a non-finite value" + where;
    }
    if (r32.status != ParseStatus::Ok && bits(r32.value) != 0) {
        return "32-bit parse failed but left a value" + where;
    }
    if (r64.status != ParseStatus::Ok && bits(r64.value) != 0) {
        return "64-bit parse failed but left a value" + where;
    }
    if ((r32.status == ParseStatus::NotANumber) != (r64.status == ParseStatus::NotANumber)) {
        return "32 and 64 bits disagree on whether the text is a number" + where;
    }
    if (r64.status == ParseStatus::Overflow && r32.status != ParseStatus::Overflow) {
        return "too large for 64 bits but not for 32" + where;
    }
    if (r32.status == ParseStatus::Ok && r64.status == ParseStatus::Ok) {
        // Rounding the 64-bit value once more may land one float away from the
        // text's correctly rounded float, never farther.
        const float narrowed = static_cast<float>(r64.value);
        const float inf = std::numeric_limits<float>::infinity();
        if (bits(r32.value) != bits(narrowed) && r32.value != std::nextafter(narrowed, inf) &&
            r32.value != std::nextafter(narrowed, -inf)) {
            return "the 32-bit value is not the 64-bit one rounded" + where;
        }
    }
    if (r32.status == ParseStatus::Ok) {
        if (std::string broken = checkForm(r32.value, loc); !broken.empty()) return broken;
    }
    if (r64.status == ParseStatus::Ok) {
        if (std::string broken = checkForm(r64.value, loc); !broken.empty()) return broken;
        // The display's cuts (3, 4 and 6 decimals) and one more from the input.
        for (int decimals : {3, 4, 6, static_cast<int>(text.size() % 23)}) {
            if (std::string broken = checkCut(r64.value, decimals, loc); !broken.empty()) {
                return broken;
            }
        }
    }
    return {};
}

// The combinations that each medium offers (saturated steam has no P,T; only
// saturated steam has P, T, P,X and T,X).
constexpr Option kSinglePhase[] = {Option::OptPT, Option::OptPh, Option::OptTh};
constexpr Option kSaturated[] = {Option::OptP,  Option::OptT,  Option::OptPh,
                                 Option::OptPX, Option::OptTh, Option::OptTX};

void decodeMode(std::uint8_t mediumByte, std::uint8_t combinationByte, Request& r) {
    static constexpr Option kMedia[] = {Option::OptVs1, Option::OptVs2, Option::OptVs3};
    r.medium = kMedia[mediumByte % 3];
    if (r.medium == Option::OptVs2) {
        r.combination = kSaturated[combinationByte % std::size(kSaturated)];
    } else {
        r.combination = kSinglePhase[combinationByte % std::size(kSinglePhase)];
    }
}

void setTexts(Request& r, const std::vector<std::string>& fields, std::size_t from) {
    std::string* texts[] = {&r.p, &r.t, &r.h, &r.x};
    for (std::size_t k = 0; k < 4; ++k) {
        *texts[k] = from + k < fields.size() ? fields[from + k] : std::string();
    }
}

}  // namespace

std::string checkNumberText(std::string_view text) {
    for (const NumberLocale& loc : {kPoint, kComma}) {
        if (std::string broken = checkOneLocale(text, loc); !broken.empty()) {
            return broken + " for the text '" + escaped(text) + "'";
        }
    }
    // A comma text is the point text with the separators swapped.
    const std::string swapped = swapSeparators(text);
    if (!sameResult(parseFloat32(text, kComma), parseFloat32(swapped, kPoint)) ||
        !sameResult(parseFloat64(text, kComma), parseFloat64(swapped, kPoint))) {
        return "',' and '.' read differently for the text '" + escaped(text) + "'";
    }
    return {};
}

CalculationInput decodeCalculation(const std::uint8_t* data, std::size_t size) {
    const auto byte = [&](std::size_t i) -> std::uint8_t { return i < size ? data[i] : 0; };
    CalculationInput in;
    in.locale = (byte(2) & 1) != 0 ? kComma : kPoint;
    decodeMode(byte(0), byte(1), in.first);
    decodeMode(byte(3), byte(4), in.second);

    std::vector<std::string> fields;
    if (size > kCalculationHeaderSize) {
        const std::string_view rest(reinterpret_cast<const char*>(data) + kCalculationHeaderSize,
                                    size - kCalculationHeaderSize);
        std::size_t start = 0;
        while (true) {
            const std::size_t end = rest.find(kFieldSeparator, start);
            fields.emplace_back(rest.substr(start, end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    setTexts(in.first, fields, 0);
    setTexts(in.second, fields, fields.size() > 4 ? 4 : 0);
    return in;
}

std::string describe(const Request& r) {
    return std::string(mediumName(*mediumOf(r.medium))) + " " +
           std::string(givenName(*givenOf(r.combination))) + ": P='" + escaped(r.p) + "' T='" +
           escaped(r.t) + "' h='" + escaped(r.h) + "' X='" + escaped(r.x) + "'";
}

std::string checkCalculationBytes(const std::uint8_t* data, std::size_t size) {
    const CalculationInput in = decodeCalculation(data, size);
    const std::string locale = std::string("locale '") + in.locale.decimal + "', ";
    Session session(in.locale);
    try {
        const Snapshot first = runRequest(session, in.first);
        if (std::string broken = checkInvariants(session.model(), in.first, first);
            !broken.empty()) {
            return broken + " in the first calculation (" + locale + describe(in.first) + ")";
        }
    } catch (const std::exception& e) {
        return std::string("exception '") + e.what() + "' in the first calculation (" + locale +
               describe(in.first) + ")";
    }
    try {
        const Snapshot second = runRequest(session, in.second);
        if (std::string broken = checkInvariants(session.model(), in.second, second);
            !broken.empty()) {
            return broken + " in the second calculation (" + locale + describe(in.second) +
                   ", after " + describe(in.first) + ")";
        }
    } catch (const std::exception& e) {
        return std::string("exception '") + e.what() + "' in the second calculation (" + locale +
               describe(in.second) + ", after " + describe(in.first) + ")";
    }
    return {};
}

}  // namespace steamcalc::fuzzing
