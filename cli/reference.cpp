#include "cli/reference.h"

#include <algorithm>
#include <cmath>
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
    out += ", P " + comparison::comparisonValue(st.p_mpa, loc) + " МПа, T " +
           comparison::comparisonValue(st.t_c, loc) + " °C";
    if (!std::isnan(st.x)) out += ", X " + comparison::comparisonValue(st.x, loc);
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
            std::isnan(d.rel) ? "-" : comparison::comparisonDeviation(d.rel * 100, loc) + " %";
        out += pad(std::string(columnOf(d.field).label) + ":", labelWidth) +
               pad(comparison::comparisonValue(d.if97, loc), kValueWidth) +
               pad(comparison::comparisonDeviation(d.abs, loc), kValueWidth) + relative + "\n";
    }
    return out;
}

std::string renderJsonWithReference(const RunResult& result, const comparison::Comparison& c) {
    nlohmann::ordered_json reference = nlohmann::ordered_json::object();
    for (const comparison::FieldDeviation& d : c.fields) {
        nlohmann::ordered_json rel = nullptr;
        if (!std::isnan(d.rel)) rel = d.rel;
        reference[columnOf(d.field).jsonKey] = {{"if97", d.if97}, {"abs", d.abs}, {"rel", rel}};
    }
    // The keys of renderJson, with "reference" right after "fields", whose
    // keys it shares.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["fields"] = jsonFields(result);
    doc["reference"] = reference;
    if (c.available) {
        nlohmann::ordered_json state = {{"p", c.state.p_mpa}, {"t", c.state.t_c}};
        if (!std::isnan(c.state.x)) state["x"] = c.state.x;
        state["region"] = c.state.region;
        state["other_phase"] = c.state.otherPhase;
        doc["reference_state"] = state;
    } else {
        doc["reference_note"] = c.note;
    }
    doc["messages"] = jsonMessages(result);
    return writeJson(doc);
}

}  // namespace steamcalc::cli
