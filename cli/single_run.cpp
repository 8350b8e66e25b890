#include "cli/single_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ui/form1_layout.h"
#include "ui/session.h"

namespace steamcalc::cli {

namespace {

// Characters on the screen, for aligning labels that hold Cyrillic letters:
// every UTF-8 sequence of the labels is one character wide.
std::size_t displayWidth(std::string_view s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

const std::array<OutputColumn, kOutputFieldCount> kOutputColumns = {{
    {OutputField::TxtPout, "p", layout::outputLabel(OutputField::TxtPout)},
    {OutputField::TxtTout, "t", layout::outputLabel(OutputField::TxtTout)},
    {OutputField::TxtHout, "h", layout::outputLabel(OutputField::TxtHout)},
    {OutputField::TxtSout, "s", layout::outputLabel(OutputField::TxtSout)},
    {OutputField::TxtVout, "v", layout::outputLabel(OutputField::TxtVout)},
    {OutputField::TxtH1out, "h_liq", layout::outputLabel(OutputField::TxtH1out)},
    {OutputField::TxtH2out, "h_vap", layout::outputLabel(OutputField::TxtH2out)},
    {OutputField::TxtS1out, "s_liq", layout::outputLabel(OutputField::TxtS1out)},
    {OutputField::TxtS2out, "s_vap", layout::outputLabel(OutputField::TxtS2out)},
    {OutputField::TxtV1out, "v_liq", layout::outputLabel(OutputField::TxtV1out)},
    {OutputField::TxtV2out, "v_vap", layout::outputLabel(OutputField::TxtV2out)},
    {OutputField::TxtRout, "r", layout::outputLabel(OutputField::TxtRout)},
    {OutputField::TxtXout, "x", layout::outputLabel(OutputField::TxtXout)},
}};

std::string usageMessage(const RequestError& e) {
    if (e.kind == RequestError::Kind::FieldNotUsed) {
        return "--" + std::string(fieldName(*e.field)) + " is not used by the combination " +
               std::string(givenName(e.given));
    }
    std::string offered;
    for (Given g : e.offered) {
        offered += offered.empty() ? "" : ", ";
        offered += givenName(g);
    }
    return std::string(e.what()) + " (offered: " + offered + ")";
}

RunResult runSingle(const RunRequest& request) {
    SessionRequest typed;
    typed.medium = request.medium;
    typed.given = request.given;
    typed.text(InputField::TxtPin) = request.pressure;
    typed.text(InputField::TxtTin) = request.temperature;
    typed.text(InputField::TxtHin) = request.enthalpy;
    typed.text(InputField::TxtXin) = request.dryness;
    SessionResult run;
    try {
        run = runInFreshWindow(typed, request.locale);
    } catch (const RequestError& e) {
        throw UsageError(usageMessage(e));
    }
    RunResult result;
    result.messages = run.boxes();
    result.outputs = std::move(run.outputs);
    result.outcome = std::move(run.outcome);
    return result;
}

std::string renderText(const RunResult& result) {
    std::string out;
    for (const Message& m : result.messages) {
        out += "message [icon " + std::to_string(static_cast<int>(m.icon)) + "] " + m.title + ": " +
               m.text + "\n";
    }
    std::size_t width = 0;
    for (const OutputColumn& c : kOutputColumns) width = std::max(width, displayWidth(c.label));
    for (const OutputColumn& c : kOutputColumns) {
        const std::string& value = result.output(c.field);
        out += c.label;
        out += ':';
        if (!value.empty()) {
            out.append(width - displayWidth(c.label) + 1, ' ');
            out += value;
        }
        out += '\n';
    }
    return out;
}

nlohmann::ordered_json jsonFields(const RunResult& result) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const OutputColumn& c : kOutputColumns) fields[c.jsonKey] = result.output(c.field);
    return fields;
}

nlohmann::ordered_json jsonMessages(const RunResult& result) {
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const Message& m : result.messages) {
        messages.push_back(
            {{"title", m.title}, {"text", m.text}, {"icon", static_cast<int>(m.icon)}});
    }
    return messages;
}

std::string writeJson(const nlohmann::ordered_json& document) {
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string renderJson(const RunResult& result) {
    return writeJson({{"fields", jsonFields(result)}, {"messages", jsonMessages(result)}});
}

}  // namespace steamcalc::cli
