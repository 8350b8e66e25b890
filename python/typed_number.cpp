#include "python/typed_number.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace steamcalc::python {

namespace {

// Python's repr switches to the exponent form outside [1e-4, 1e16).
constexpr int kFixedMinExponent = -4;
constexpr int kFixedEndExponent = 16;

template <class Float>
void appendShortest(std::string& out, Float value, char decimal) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (ec != std::errc() || !std::isfinite(value)) {
        out += text;  // "inf", "-inf"
        return;
    }
    // text: [-]d[.ddd]e(+|-)xx, the shortest digits that read back exactly.
    const std::size_t e = text.find('e');
    int exponent = 0;
    for (std::size_t i = e + 2; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
    if (text[e + 1] == '-') exponent = -exponent;
    if (exponent < kFixedMinExponent || exponent >= kFixedEndExponent) {
        for (char c : text) out += c == '.' ? decimal : c;
        return;
    }
    std::string_view mantissa = text.substr(0, e);
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits(1, mantissa.front());
    if (mantissa.size() > 2) digits.append(mantissa.substr(2));
    if (exponent < 0) {
        out += '0';
        out += decimal;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
        return;
    }
    out.append(digits, 0, whole);
    out += decimal;
    out.append(digits, whole);
}

template <class Int>
void appendInteger(std::string& out, Int value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace

void appendTypedNumber(std::string& out, double value, char decimal) {
    appendShortest(out, value, decimal);
}
void appendTypedNumber(std::string& out, float value, char decimal) {
    appendShortest(out, value, decimal);
}
void appendTypedInteger(std::string& out, std::int64_t value) {
    appendInteger(out, value);
}
void appendTypedInteger(std::string& out, std::uint64_t value) {
    appendInteger(out, value);
}

}  // namespace steamcalc::python
