#pragma once
// The calculator window's behaviour without any widgets: option buttons,
// input fields, output texts, the start-up state, mode selection, the
// lost-focus conversion of typed values with its range warnings, the about box
// and the calculate command. The Qt window shows this model and forwards the
// user's events to it; the command-line tool and the tests drive it directly.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "calc/calculator.h"
#include "calc/numtext.h"
#include "calc/window_port.h"

namespace steamcalc {

// The option group a button belongs to (the medium or the input
// combination), in the order in which arrow keys move through it.
std::span<const Option> optionGroup(Option option);

// The form value that a field feeds: P, T, I or X.
float& fieldValue(FormValues& form, InputField field);
float fieldValue(const FormValues& form, InputField field);

// Desktop colours by role, numbered as the classic system colour indexes.
enum class ColorRole : int {
    MenuBackground = 4,
    WindowBackground = 5,   // the text-field default
    ActiveCaptionText = 9,  // an enabled input field of the selected combination
    ActiveBorder = 10,      // the window's background
    InactiveBorder = 11,    // a disabled, emptied input field
};

// Where the message boxes of an action go, in order, once the action has
// ended: a recorder in tests and in the command-line tool. Nothing in the
// model waits for a box to be closed: a box always ends the step that shows
// it, so a view may show it modally or not at all.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Message& message) = 0;
};

// What leaving a field did with its text.
enum class TextEntry {
    Ignored,      // the field is disabled
    Stored,       // the value is stored (a range warning may have been shown)
    NotAccepted,  // the text gives no value the field takes; the previous value stays
};

struct OptionState {
    bool selected = false;
    bool enabled = true;
    bool operator==(const OptionState&) const = default;
};

// What a field's text is to a calculation.
enum class FieldEntry {
    NotGiven,  // nothing typed since start, or a change of mode emptied the field
    Typed,     // edited since the field was last left: not converted yet
    Taken,     // the text shown was converted and its value stored
    NotTaken,  // the text shown gives no value the field takes; the previous value stays
};

struct InputState {
    std::string text;
    bool enabled = true;
    ColorRole background = ColorRole::WindowBackground;
    FieldEntry entry = FieldEntry::NotGiven;
    bool operator==(const InputState&) const = default;
};

// What a view shows after a user action: every control's state, and the
// message boxes that the action produced, to be shown in this order. The view
// holds back the user's next event until the boxes are closed.
struct Form1Snapshot {
    std::array<OptionState, kOptionCount> options{};
    std::array<InputState, kInputFieldCount> inputs{};
    std::array<std::string, kOutputFieldCount> outputs{};
    // The results on show belong to other inputs than those on show now: the
    // view draws them (and the chart's mark) as the previous calculation's.
    bool resultsStale = false;
    std::vector<Message> boxes;
    // The field the view puts the focus in once the boxes are closed.
    std::optional<InputField> focus;
    bool operator==(const Form1Snapshot&) const = default;
};

class Form1Model : private WindowPort {
  public:
    // The boxes of each action go to the listener's snapshot only.
    explicit Form1Model(NumberLocale locale);
    // The boxes of each action also go to the sink, after the listener.
    Form1Model(MessageSink& messages, NumberLocale locale);
    Form1Model(const Form1Model&) = delete;
    Form1Model& operator=(const Form1Model&) = delete;

    // The load handler: run once before the window is first shown.
    void load();
    // Back to the state of a model just constructed (load() not run yet), as
    // if the window were closed and started again, without building a new
    // one: the controls, the form values, the calculation state and the last
    // outcome. The locale, the message sink and the listener stay.
    void restart();

    // A click on an option button. A disabled button ignores it; selecting a
    // button that is already selected runs no handler.
    void clickOption(Option option);
    // An arrow key on an option button: the next enabled button of its group
    // in that direction (step -1 or +1, wrapping round) is selected, as by a
    // click. Returns that button, where the focus goes; nothing when no other
    // button of the group is enabled.
    std::optional<Option> arrowKey(Option from, int step);
    // The user edits a field's text (typing, pasting). Nothing is converted
    // until the field loses the focus. A disabled field ignores it.
    void setInputText(InputField field, std::string text);
    // The field lost the focus: convert, store, warn. A disabled field ignores it.
    TextEntry lostFocus(InputField field);
    // The focus events of a view. A field converts once per focus it
    // received: a view may report a field's focus-out more than once (a box
    // opening, the focus passing through a field while a box is shown), and
    // only the first after a focus-in counts. When the focus did not leave by
    // the user's doing (a menu borrowed it, a box of the window took it), the
    // field does not convert but still needs a new focus-in to convert later.
    // Returns whether the field converted.
    void focusIn(InputField field);
    bool focusOut(InputField field, bool byUser);
    // A click on "Расчёт". A field edited and not yet left is converted
    // first, as leaving it for the button would. While a field of the
    // combination holds no value of its own text (it did not take its text,
    // or nothing was ever given to it), nothing is calculated: the box of
    // fieldWithoutValue() is shown again and the focus is sent there
    // (Form1Snapshot::focus), so that no result is calculated from a value
    // other than the one shown.
    void clickCalculate();
    // Help > About.
    void showAbout();
    static std::string aboutText();

    const OptionState& option(Option o) const { return options_[static_cast<int>(o)]; }
    const InputState& input(InputField f) const { return inputs_[static_cast<int>(f)]; }
    const std::string& output(OutputField f) const { return outputs_[static_cast<int>(f)]; }
    const FormValues& values() const { return form_; }
    const CalcState& calcState() const { return state_; }
    const NumberLocale& locale() const { return locale_; }
    // The medium and combination of the last calculation: the results in the
    // output fields belong to them, whatever is selected now.
    Option calculatedMedium() const { return calculatedMedium_; }
    Option calculatedCombination() const { return calculatedCombination_; }
    int lastEvaluations() const { return calculator_.lastEvaluations(); }
    // What the last click on "Расчёт" came to.
    const CalcOutcome& lastOutcome() const { return outcome_; }

    // The field of the selected combination that keeps "Расчёт" from
    // calculating: the first (in the order P, T, h, X) that nobody gave a
    // value, else the first whose text has not given its value (not taken,
    // or typed and not converted yet). The window, the page and the scripted
    // session all name this one.
    std::optional<InputField> fieldWithoutValue() const;

    // The field the last action asks the view to put the focus in, once its
    // boxes are closed (Form1Snapshot::focus).
    std::optional<InputField> focusRequest() const { return focusRequest_; }

    // The results in the output fields were calculated from other inputs
    // than those on show: another medium or combination is selected, or a
    // field's text has changed since. False while no results are shown.
    bool resultsStale() const;
    // What a screen reader says of a stale result.
    static const char* staleResultDescription();
    // The texts of the input fields when the results on show were calculated
    // (indexed by InputField; empty for a field the combination did not use).
    const std::array<std::string, kInputFieldCount>& calculatedTexts() const {
        return calculatedTexts_;
    }

    // What a view shows now; no boxes.
    Form1Snapshot snapshot() const;
    // Called once at the end of every action above (and of load), with what
    // to show and the boxes the action produced.
    void setChangeListener(std::function<void(const Form1Snapshot&)> listener) {
        changed_ = std::move(listener);
    }

  private:
    // WindowPort, for the calculator.
    bool isSelected(Option option) const override;
    std::string temperatureText() const override;
    void setOutputText(OutputField field, std::string_view text) override;
    void clearOutputs() override;
    void showMessage(const Message& message) override;

    // The controls as designed, before the load handler runs.
    void designState();
    // Selecting from code runs the button's click handler, as a click does.
    void select(Option option);
    void runClickHandler(Option option);
    void activ();
    void inactiv();
    void Err1();  // the field's text was not taken (no number, or too large)

    // Marks a user action: the outermost one ends with the notification and
    // hands over the boxes it queued.
    class Action;
    void endAction();

    MessageSink* messages_ = nullptr;
    int actionDepth_ = 0;
    std::vector<Message> queued_;
    std::optional<InputField> focusRequest_;  // of the action under way
    std::array<bool, kInputFieldCount> focused_{};
    NumberLocale locale_;
    FormValues form_;
    CalcState state_;
    Calculator calculator_;
    std::array<OptionState, kOptionCount> options_{};
    std::array<InputState, kInputFieldCount> inputs_{};
    std::array<std::string, kOutputFieldCount> outputs_{};
    std::function<void(const Form1Snapshot&)> changed_;
    Option calculatedMedium_ = Option::OptVs1;
    Option calculatedCombination_ = Option::OptPT;
    std::array<std::string, kInputFieldCount> calculatedTexts_{};
    CalcOutcome outcome_;
};

}  // namespace steamcalc
