#include "cli/reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

namespace steamcalc::cli {

namespace {

const OutputColumn& columnOf(OutputField f) {
    return *std::find_if(kOutputColumns.begin(), kOutputColumns.end(),
                         [f](const OutputColumn& c) { return c.field == f; });
}

// Characters on the screen: every UTF-8 sequence of the labels is one wide.
std::size_t displayWidth(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string pad(std::string s, std::size_t width) {
    const std::size_t w = displayWidth(s);
    if (w < width) s.append(width - w, ' ');
    return s;
}

}  // namespace

comparison::Comparison compareWithReference(const RunRequest& request, const RunResult& result) {
    return comparison::compare(optionOf(request.medium), optionOf(request.given), result.outputs,
                               request.locale);
}

std::string renderReferenceText(const comparison::Comparison& c, const NumberLocale& loc) {
    if (!c.available) return "IF97 reference: none, " + c.note + "\n";
    const comparison::ReferenceState& st = c.state;
    std::string out = "IF97 reference: ";
    out += st.region == 4 ? "saturation line" : "region " + std::to_string(st.region);
    out += ", P " + comparison::comparisonNumber("%.9G", st.p_mpa, loc) + " МПа, T " +
           comparison::comparisonNumber("%.9G", st.t_c, loc) + " °C";
    if (!std::isnan(st.x)) out += ", X " + comparison::comparisonNumber("%.9G", st.x, loc);
    out += "\n";
    if (st.otherPhase) {
        out += "(IF97 puts this state on the other side of its saturation line)\n";
    }
    std::size_t labelWidth = 0;
    for (const OutputColumn& col : kOutputColumns) {
        labelWidth = std::max(labelWidth, displayWidth(col.label) + 2);
    }
    constexpr std::size_t kValueWidth = 18;
    out += pad("", labelWidth) + pad("IF97", kValueWidth) + pad("deviation", kValueWidth) +
           "relative\n";
    for (const comparison::FieldDeviation& d : c.fields) {
        const std::string relative =
            std::isnan(d.rel) ? "-"
                              : comparison::comparisonNumber("%+.3G", d.rel * 100, loc) + " %";
        out += pad(std::string(columnOf(d.field).label) + ":", labelWidth) +
               pad(comparison::comparisonNumber("%.9G", d.if97, loc), kValueWidth) +
               pad(comparison::comparisonNumber("%+.3G", d.abs, loc), kValueWidth) + relative +
               "\n";
    }
    return out;
}

std::string renderJsonWithReference(const RunResult& result, const comparison::Comparison& c) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(renderJson(result));
    nlohmann::ordered_json reference = nlohmann::ordered_json::object();
    for (const comparison::FieldDeviation& d : c.fields) {
        nlohmann::ordered_json rel = nullptr;
        if (!std::isnan(d.rel)) rel = d.rel;
        reference[columnOf(d.field).jsonKey] = {{"if97", d.if97}, {"abs", d.abs}, {"rel", rel}};
    }
    // "reference" right after "fields", whose keys it shares.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        out[it.key()] = it.value();
        if (it.key() != "fields") continue;
        out["reference"] = reference;
        if (!c.available) {
            out["reference_note"] = c.note;
            continue;
        }
        nlohmann::ordered_json state = {{"p", c.state.p_mpa}, {"t", c.state.t_c}};
        if (!std::isnan(c.state.x)) state["x"] = c.state.x;
        state["region"] = c.state.region;
        state["other_phase"] = c.state.otherPhase;
        out["reference_state"] = state;
    }
    return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace steamcalc::cli
