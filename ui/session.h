#pragma once
// A scripted session at the calculator window, without widgets: each run
// chooses the medium and the combination of given values, types the texts
// into their fields and leaves each field, presses "Расчёт", and collects
// what the window then shows (every box, in order, the thirteen output texts)
// and what the calculation came to. When a field does not take its text (no
// number, or too large), or a field of the combination is left out and holds
// no value, the run does not press "Расчёт": it would calculate with a value
// that nobody typed. The command-line tool, the batch, the accuracy survey,
// the fuzz targets and the tests all calculate through it.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_outcome.h"
#include "calc/calc_state.h"
#include "calc/numtext.h"
#include "calc/window_port.h"
#include "ui/form1_model.h"
#include "ui/names.h"

namespace steamcalc {

// Keeps the boxes a window model shows, in order, instead of showing them.
class BoxRecorder : public MessageSink {
  public:
    void showMessage(const Message& message) override { boxes.push_back(message); }
    std::vector<Message> boxes;
};

struct SessionRequest {
    Medium medium = Medium::Superheated;
    Given given = Given::PT;
    // The text typed into each field (indexed by InputField), exactly as a
    // person types it; a field without a text is not touched (and keeps what
    // an earlier run of the session typed, if anything).
    std::array<std::optional<std::string>, kInputFieldCount> texts{};

    std::optional<std::string>& text(InputField f) { return texts[static_cast<int>(f)]; }
    const std::optional<std::string>& text(InputField f) const {
        return texts[static_cast<int>(f)];
    }
};

// A request that the window does not let a person make.
class RequestError : public std::runtime_error {
  public:
    enum class Kind {
        CombinationNotOffered,  // the combination's button is disabled for the medium
        FieldNotUsed,           // a text for a field that the combination disables
    };
    RequestError(Kind kind, const SessionRequest& request, std::optional<InputField> field,
                 std::vector<Given> offered);

    Kind kind;
    Medium medium;
    Given given;
    std::optional<InputField> field;  // FieldNotUsed: the field
    std::vector<Given> offered;       // CombinationNotOffered: what the medium offers
};

// What a run comes to besides the output texts.
struct SessionOutcome {
    std::vector<Message> inputBoxes;        // shown while the fields were left
    std::vector<Message> calculationBoxes;  // shown by "Расчёт"
    // What "Расчёт" came to; when it was not pressed, NoValue naming the
    // first field of the combination that the request left out and that
    // holds no value (no box), else TextNotAccepted naming the first field
    // that did not take its text (with the box it showed).
    CalcOutcome outcome;
    // Whether "Расчёт" was pressed: every field of the combination holds the
    // value of its text.
    bool calculated = false;
    FormValues valuesAtCalculate;  // the form values once every field was left

    // Every box of the run, in the order shown.
    std::vector<Message> boxes() const;
};

struct SessionResult : SessionOutcome {
    // The output texts the window shows at the end, indexed by OutputField
    // (when "Расчёт" was not pressed, those of an earlier run, if any).
    std::array<std::string, kOutputFieldCount> outputs;

    const std::string& output(OutputField f) const { return outputs[static_cast<int>(f)]; }
};

class Session {
  public:
    explicit Session(NumberLocale locale);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The first run starts the window (its load handler); later runs go on in
    // the same window, with the values and the calculation state that the
    // earlier runs left. Throws RequestError when the window does not let the
    // request be made; nothing has been typed then.
    SessionResult run(const SessionRequest& request);
    // The same run into `result`, every member of which it sets; its storage
    // is reused (a batch runs many requests through one session). The output
    // texts are not copied: the window holds them, model().output(f), until
    // the next run or restart.
    void run(const SessionRequest& request, SessionOutcome& result);

    // Closes the window and starts it again: the next run finds the window
    // as the first run of a new session finds it, without a new window being
    // built. The texts, values, calculation state and results of earlier
    // runs are gone.
    void restart();

    const Form1Model& model() const { return model_; }

  private:
    BoxRecorder recorder_;
    Form1Model model_;
    bool loaded_ = false;
};

// One run in a freshly started window.
SessionResult runInFreshWindow(const SessionRequest& request, NumberLocale locale);

}  // namespace steamcalc
