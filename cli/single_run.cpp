#include "cli/single_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ui/form1_layout.h"
#include "ui/form1_model.h"

namespace steamcalc::cli {

namespace {

struct MediumRow {
    Medium medium;
    const char* name;
    Option option;
};
constexpr MediumRow kMedia[] = {
    {Medium::Superheated, "superheated", Option::OptVs1},
    {Medium::Saturated, "saturated", Option::OptVs2},
    {Medium::Water, "water", Option::OptVs3},
};

struct GivenRow {
    Given given;
    const char* name;
    Option option;
};
constexpr GivenRow kGiven[] = {
    {Given::PT, "PT", Option::OptPT}, {Given::Ph, "Ph", Option::OptPh},
    {Given::Th, "Th", Option::OptTh}, {Given::P, "P", Option::OptP},
    {Given::T, "T", Option::OptT},    {Given::PX, "PX", Option::OptPX},
    {Given::TX, "TX", Option::OptTX},
};

const MediumRow& row(Medium m) {
    return *std::find_if(std::begin(kMedia), std::end(kMedia),
                         [m](const MediumRow& r) { return r.medium == m; });
}
const GivenRow& row(Given g) {
    return *std::find_if(std::begin(kGiven), std::end(kGiven),
                         [g](const GivenRow& r) { return r.given == g; });
}

class RecordingSink : public MessageSink {
  public:
    void showMessage(const Message& message) override { shown.push_back(message); }
    std::vector<Message> shown;
};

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

std::string_view mediumName(Medium medium) {
    return row(medium).name;
}
std::string_view givenName(Given given) {
    return row(given).name;
}

std::optional<Medium> mediumFromName(std::string_view name) {
    for (const MediumRow& r : kMedia) {
        if (name == r.name) return r.medium;
    }
    return std::nullopt;
}

std::optional<Given> givenFromName(std::string_view name) {
    for (const GivenRow& r : kGiven) {
        if (name == r.name) return r.given;
    }
    return std::nullopt;
}

std::vector<std::string> mediumNames() {
    std::vector<std::string> names;
    for (const MediumRow& r : kMedia) names.emplace_back(r.name);
    return names;
}

std::vector<std::string> givenNames() {
    std::vector<std::string> names;
    for (const GivenRow& r : kGiven) names.emplace_back(r.name);
    return names;
}

bool RunResult::hasResults() const {
    return std::any_of(outputs.begin(), outputs.end(),
                       [](const std::string& text) { return !text.empty(); });
}

RunResult runSingle(const RunRequest& request) {
    RecordingSink sink;
    Form1Model model(sink, request.locale);
    model.load();
    model.clickOption(row(request.medium).option);

    // The window is the judge of what can be chosen: a combination that the
    // medium does not offer is a disabled button, which ignores the click.
    const GivenRow& given = row(request.given);
    model.clickOption(given.option);
    if (!model.option(given.option).selected) {
        std::string offered;
        for (const GivenRow& r : kGiven) {
            if (!model.option(r.option).enabled) continue;
            offered += offered.empty() ? "" : ", ";
            offered += r.name;
        }
        throw UsageError("the combination " + std::string(given.name) + " is not offered for " +
                         std::string(mediumName(request.medium)) + " (offered: " + offered + ")");
    }

    struct Typed {
        InputField field;
        const std::optional<std::string>& text;
        const char* option;
    };
    const Typed typed[] = {
        {InputField::TxtPin, request.pressure, "--P"},
        {InputField::TxtTin, request.temperature, "--T"},
        {InputField::TxtHin, request.enthalpy, "--h"},
        {InputField::TxtXin, request.dryness, "--X"},
    };
    for (const Typed& t : typed) {
        if (t.text && !model.input(t.field).enabled) {
            throw UsageError(std::string(t.option) + " is not used by the combination " +
                             given.name);
        }
    }
    for (const Typed& t : typed) {
        if (!t.text) continue;
        model.setInputText(t.field, *t.text);
        model.lostFocus(t.field);
    }
    model.clickCalculate();

    RunResult result;
    result.messages = std::move(sink.shown);
    for (int i = 0; i < kOutputFieldCount; ++i) {
        result.outputs[i] = model.output(static_cast<OutputField>(i));
    }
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

std::string renderJson(const RunResult& result) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const OutputColumn& c : kOutputColumns) fields[c.jsonKey] = result.output(c.field);
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const Message& m : result.messages) {
        messages.push_back(
            {{"title", m.title}, {"text", m.text}, {"icon", static_cast<int>(m.icon)}});
    }
    const nlohmann::ordered_json doc = {{"fields", fields}, {"messages", messages}};
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace steamcalc::cli
