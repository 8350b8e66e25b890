#pragma once
// The calculator window's behaviour without any widgets: option buttons,
// input fields, output texts, the start-up state, mode selection, the
// lost-focus conversion of typed values with its range warnings, the about box
// and the calculate command. The Qt window shows this model and forwards the
// user's events to it; the command-line tool and the tests drive it directly.

#include <array>
#include <functional>
#include <string>

#include "calc/calc_state.h"
#include "calc/calculator.h"
#include "calc/numtext.h"
#include "calc/window_port.h"

namespace steamcalc {

enum class InputField { TxtPin, TxtTin, TxtHin, TxtXin };
inline constexpr int kInputFieldCount = 4;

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

// Where modal message boxes go: real boxes in the window, a recorder in tests.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Message& message) = 0;
};

struct OptionState {
    bool selected = false;
    bool enabled = true;
};

struct InputState {
    std::string text;
    bool enabled = true;
    ColorRole background = ColorRole::WindowBackground;
};

class Form1Model : private WindowPort {
  public:
    Form1Model(MessageSink& messages, NumberLocale locale);
    Form1Model(const Form1Model&) = delete;
    Form1Model& operator=(const Form1Model&) = delete;

    // The load handler: run once before the window is first shown.
    void load();

    // A click on an option button. A disabled button ignores it; selecting a
    // button that is already selected runs no handler.
    void clickOption(Option option);
    // The user edits a field's text (typing, pasting). Nothing is converted
    // until the field loses the focus. A disabled field ignores it.
    void setInputText(InputField field, std::string text);
    // The field lost the focus: convert, store, warn. A disabled field ignores it.
    void lostFocus(InputField field);
    // A click on "Расчёт".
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
    int lastEvaluations() const { return calculator_.lastEvaluations(); }

    // Called after every change of an option, field or output, so that a view
    // can refresh what it shows.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

  private:
    // WindowPort, for the calculator.
    bool isSelected(Option option) const override;
    std::string temperatureText() const override;
    void setOutputText(OutputField field, const std::string& text) override;
    void showMessage(const Message& message) override;

    // Selecting from code runs the button's click handler, as a click does.
    void select(Option option);
    void runClickHandler(Option option);
    void activ();
    void inactiv();
    void Err1();  // the field's text was not taken (no number, or too large)
    void notify();

    MessageSink& messages_;
    NumberLocale locale_;
    FormValues form_;
    CalcState state_;
    Calculator calculator_;
    std::array<OptionState, kOptionCount> options_{};
    std::array<InputState, kInputFieldCount> inputs_{};
    std::array<std::string, kOutputFieldCount> outputs_{};
    std::function<void()> changed_;
};

}  // namespace steamcalc
