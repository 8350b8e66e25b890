#pragma once
// One calculation made as a person makes it in a freshly started calculator
// window: choose the medium, choose the combination of given values, type each
// value into its field and leave the field, press "Расчёт". The result is what
// the window would then show: every message box, in order, and the thirteen
// output texts. No Qt; the command-line program and its tests use this.

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_outcome.h"
#include "calc/numtext.h"
#include "calc/window_port.h"
#include "ui/session.h"

namespace steamcalc::cli {

// The media and combinations and their command-line names are the session's.
using steamcalc::Given;
using steamcalc::givenFromName;
using steamcalc::givenName;
using steamcalc::givenNames;
using steamcalc::Medium;
using steamcalc::mediumFromName;
using steamcalc::mediumName;
using steamcalc::mediumNames;

struct RunRequest {
    Medium medium = Medium::Superheated;
    Given given = Given::PT;
    // Texts typed into the input fields, exactly as a user would type them;
    // a field without a text is not touched.
    std::optional<std::string> pressure;     // MPa
    std::optional<std::string> temperature;  // °C
    std::optional<std::string> enthalpy;     // kJ/kg
    std::optional<std::string> dryness;
    NumberLocale locale;
};

// Exit statuses of the command-line program, the same in the single and the
// batch form.
inline constexpr int kExitResults = 0;      // results are shown (every row has them)
inline constexpr int kExitRefused = 1;      // no results (some row has none)
inline constexpr int kExitUsage = 2;        // the request cannot be made as given
inline constexpr int kExitWriteFailed = 3;  // reading the input or writing the output failed
inline constexpr int kExitInternal = 4;     // an internal error

struct RunResult {
    std::vector<Message> messages;                       // every box, in order
    std::array<std::string, kOutputFieldCount> outputs;  // indexed by OutputField
    CalcOutcome outcome;                                 // what "Расчёт" came to

    const std::string& output(OutputField f) const { return outputs[static_cast<int>(f)]; }
    bool hasResults() const { return outcome.shown(); }
    int exitStatus() const { return hasResults() ? kExitResults : kExitRefused; }
};

// A request that the window would not let a person make: a combination the
// medium does not offer, a value for a field that the combination disables.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs the request on a new window model. Throws UsageError.
RunResult runSingle(const RunRequest& request);

// What UsageError says about a request the window does not let be made,
// naming fields by their options ("--h is not used by the combination PT").
std::string usageMessage(const RequestError& error);

// The output fields in the order in which the window shows them, with their
// JSON keys and text labels ("P, МПа", from the window's layout). The only
// place that ties the JSON names to the fields.
struct OutputColumn {
    OutputField field;
    const char* jsonKey;
    std::string label;
};
extern const std::array<OutputColumn, kOutputFieldCount> kOutputColumns;

// Plain text: one line per message box ("message [icon 16] title: text"),
// then one line per output field ("P, МПа: 1"), values aligned.
std::string renderText(const RunResult& result);
// {"fields": {"p": ..., ...}, "messages": [{"title", "text", "icon"}]}, indented.
std::string renderJson(const RunResult& result);

// The two members of that object, for a caller that adds keys between them
// (--reference), and the object written as renderJson writes it.
nlohmann::ordered_json jsonFields(const RunResult& result);
nlohmann::ordered_json jsonMessages(const RunResult& result);
std::string writeJson(const nlohmann::ordered_json& document);

}  // namespace steamcalc::cli
