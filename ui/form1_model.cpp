#include "ui/form1_model.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <iterator>

#include "ui/form1_layout.h"

#include "steamcalc_version.h"

namespace steamcalc {

namespace {

constexpr const char* kAboutTitle = "Сведения о программе";

constexpr const char* kPressureRange = "Давление должно быть: 0.000611 <= P <= 30 МПа";
constexpr const char* kTemperatureRange = "Температура должна быть: 0.01 <= T <= 800 град.С";
constexpr const char* kEnthalpyRange = "Энтальпия должна быть: 0 < h <= 4000 кДж/кг";
constexpr const char* kDrynessRange = "Степень сухости должна быть: 0 < Х < 1";

// The range limits are 32-bit constants, and the stored 32-bit value is
// compared with them exactly: a typed 0.000611 or 0.01 rounds to the very
// float of the limit and is accepted.
constexpr float kMinPressureMpa = 0.000611f;
constexpr float kMaxPressureMpa = 30.0f;
constexpr float kMinTemperatureC = 0.01f;
constexpr float kMaxTemperatureC = 800.0f;
constexpr float kMaxEnthalpyKj = 4000.0f;

constexpr InputField kFields[] = {InputField::TxtPin, InputField::TxtTin, InputField::TxtHin,
                                  InputField::TxtXin};

constexpr Option kMediumGroup[] = {Option::OptVs1, Option::OptVs2, Option::OptVs3};
constexpr Option kCombinationGroup[] = {Option::OptPT, Option::OptPh, Option::OptTh, Option::OptP,
                                        Option::OptT,  Option::OptPX, Option::OptTX};

bool isMediumOption(Option o) {
    return std::find(std::begin(kMediumGroup), std::end(kMediumGroup), o) != std::end(kMediumGroup);
}

constexpr int idx(Option o) {
    return static_cast<int>(o);
}
constexpr int idx(InputField f) {
    return static_cast<int>(f);
}

// What a combination's click handler does with the four input fields: the
// fields it disables (in this order), those it enables (in this order). The
// values it zeroes are those of the disabled fields.
class FieldList {
  public:
    constexpr FieldList(std::initializer_list<InputField> fields) {
        for (InputField f : fields) items_[count_++] = f;
    }
    constexpr const InputField* begin() const { return items_; }
    constexpr const InputField* end() const { return items_ + count_; }

  private:
    InputField items_[kInputFieldCount]{};
    int count_ = 0;
};

struct CombinationFields {
    Option option;
    FieldList disabled;
    FieldList enabled;
};

using F = InputField;
constexpr CombinationFields kCombinations[] = {
    {Option::OptPT, {F::TxtHin, F::TxtXin}, {F::TxtPin, F::TxtTin}},
    {Option::OptPh, {F::TxtTin, F::TxtXin}, {F::TxtPin, F::TxtHin}},
    {Option::OptTh, {F::TxtPin, F::TxtXin}, {F::TxtTin, F::TxtHin}},
    {Option::OptP, {F::TxtTin, F::TxtXin, F::TxtHin}, {F::TxtPin}},
    {Option::OptT, {F::TxtPin, F::TxtXin, F::TxtHin}, {F::TxtTin}},
    {Option::OptPX, {F::TxtTin, F::TxtHin}, {F::TxtPin, F::TxtXin}},
    {Option::OptTX, {F::TxtPin, F::TxtHin}, {F::TxtTin, F::TxtXin}},
};

// The options that only saturated steam offers, in the order in which activ
// and inactiv treat them.
constexpr Option kSaturatedOnly[] = {Option::OptP, Option::OptT, Option::OptPX, Option::OptTX};

// The range test of each field; returns the warning or nullptr when the value
// is accepted.
const char* rangeWarning(InputField field, float v) {
    switch (field) {
        case InputField::TxtPin:
            return (kMinPressureMpa <= v && v <= kMaxPressureMpa) ? nullptr : kPressureRange;
        case InputField::TxtTin:
            return (kMinTemperatureC <= v && v <= kMaxTemperatureC) ? nullptr : kTemperatureRange;
        case InputField::TxtHin:
            return (0.0f < v && v <= kMaxEnthalpyKj) ? nullptr : kEnthalpyRange;
        case InputField::TxtXin:
            break;
    }
    return (0.0f < v && v < 1.0f) ? nullptr : kDrynessRange;
}

}  // namespace

std::span<const Option> optionGroup(Option option) {
    if (isMediumOption(option)) return kMediumGroup;
    return kCombinationGroup;
}

float& fieldValue(FormValues& form, InputField field) {
    switch (field) {
        case InputField::TxtPin:
            return form.P;
        case InputField::TxtTin:
            return form.T;
        case InputField::TxtHin:
            return form.I;
        case InputField::TxtXin:
            break;
    }
    return form.X;
}

float fieldValue(const FormValues& form, InputField field) {
    return fieldValue(const_cast<FormValues&>(form), field);
}

class Form1Model::Action {
  public:
    explicit Action(Form1Model& model) : model_(model) {
        if (model_.actionDepth_++ == 0) {
            model_.focusRequest_.reset();
            exceptions_ = std::uncaught_exceptions();
        }
    }
    ~Action() {
        // An action that ends by an exception shows nothing more. Without a
        // listener and without boxes there is nothing to show either way (a
        // batch row's actions mostly), and the exceptions are not counted.
        if (--model_.actionDepth_ == 0 && (model_.changed_ || !model_.queued_.empty()) &&
            std::uncaught_exceptions() == exceptions_) {
            model_.endAction();
        }
    }
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

  private:
    Form1Model& model_;
    int exceptions_ = 0;  // of the outermost action
};

Form1Model::Form1Model(MessageSink& messages, NumberLocale locale) : Form1Model(locale) {
    messages_ = &messages;
}

Form1Model::Form1Model(NumberLocale locale)
    : locale_(locale), calculator_(form_, state_, *this, locale_) {
    designState();
}

void Form1Model::designState() {
    // The window as designed, before its load handler runs: superheated steam
    // and P,T selected, every option enabled, every field empty and enabled.
    // The dryness field is drawn in colour 9 from the start; the other three
    // keep the text-field default until a combination handler recolours them.
    options_[idx(Option::OptVs1)].selected = true;
    options_[idx(Option::OptPT)].selected = true;
    inputs_[idx(InputField::TxtXin)].background = ColorRole::ActiveCaptionText;
}

void Form1Model::restart() {
    // Every member a constructor sets, back to its initial value: the
    // window's controls, the form values, the calculation state and what
    // the last calculation left. The locale, the sink and the listener stay.
    actionDepth_ = 0;
    queued_.clear();
    focusRequest_.reset();
    focused_ = {};
    form_ = FormValues{};
    state_ = CalcState{};
    calculator_.restart();
    options_ = {};
    // The texts are emptied in place: their storage stays for the next texts
    // (a batch restarts the window before each row).
    const InputState fresh;
    for (InputState& in : inputs_) {
        in.text.clear();
        in.enabled = fresh.enabled;
        in.background = fresh.background;
        in.entry = fresh.entry;
    }
    for (std::string& text : outputs_) text.clear();
    calculatedMedium_ = Option::OptVs1;
    calculatedCombination_ = Option::OptPT;
    for (std::string& text : calculatedTexts_) text.clear();
    outcome_ = CalcOutcome{};
    designState();
}

void Form1Model::load() {
    const Action action(*this);
    // Both are selected already, so neither click handler runs: TxtPin and
    // TxtTin keep the default background until the user picks a combination.
    select(Option::OptVs1);
    select(Option::OptPT);
    for (InputField f : {InputField::TxtHin, InputField::TxtXin}) {
        InputState& in = inputs_[idx(f)];
        in.enabled = false;
        in.background = ColorRole::InactiveBorder;
    }
    inactiv();
}

void Form1Model::clickOption(Option option) {
    const Action action(*this);
    if (!options_[idx(option)].enabled) return;
    select(option);
}

std::optional<Option> Form1Model::arrowKey(Option from, int step) {
    const Action action(*this);
    const std::span<const Option> group = optionGroup(from);
    const int n = static_cast<int>(group.size());
    const int at = static_cast<int>(std::find(group.begin(), group.end(), from) - group.begin());
    for (int k = 1; k < n; ++k) {
        const Option next = group[static_cast<std::size_t>(((at + step * k) % n + n) % n)];
        if (!options_[idx(next)].enabled) continue;
        clickOption(next);
        return next;
    }
    return std::nullopt;
}

void Form1Model::setInputText(InputField field, std::string text) {
    const Action action(*this);
    InputState& in = inputs_[idx(field)];
    if (!in.enabled) return;
    in.text = std::move(text);
    in.entry = FieldEntry::Typed;
}

TextEntry Form1Model::lostFocus(InputField field) {
    const Action action(*this);
    InputState& in = inputs_[idx(field)];
    if (!in.enabled) return TextEntry::Ignored;
    const ParsedFloat32 parsed = parseFloat32(in.text, locale_);
    // Neither a text that is no number nor one too large for a 32-bit float is
    // stored: the field would show one number while a calculation used another.
    // The parser never yields NaN; a stored value must never be one, so such a
    // result would be reported like any other text that is no number.
    if (parsed.status != ParseStatus::Ok || std::isnan(parsed.value)) {
        in.entry = FieldEntry::NotTaken;
        Err1();
        return TextEntry::NotAccepted;
    }
    in.entry = FieldEntry::Taken;
    // Stored first: the range message is a warning, the calculation uses the
    // value all the same.
    float& value = fieldValue(form_, field);
    value = parsed.value;
    if (const char* warning = rangeWarning(field, value)) {
        // Titled with the window's own caption.
        showMessage(Message{warning, layout::window().caption, MessageIcon::Information});
    }
    return TextEntry::Stored;
}

void Form1Model::focusIn(InputField field) {
    focused_[idx(field)] = true;
}

bool Form1Model::focusOut(InputField field, bool byUser) {
    if (!focused_[idx(field)]) return false;
    focused_[idx(field)] = false;
    if (!byUser) return false;
    lostFocus(field);
    return true;
}

void Form1Model::clickCalculate() {
    const Action action(*this);
    // A text still being edited is converted first, as leaving the field for
    // the button converts it.
    std::optional<InputField> boxShown;
    for (InputField f : kFields) {
        const InputState& in = inputs_[idx(f)];
        if (in.enabled && in.entry == FieldEntry::Typed && lostFocus(f) == TextEntry::NotAccepted &&
            !boxShown) {
            boxShown = f;
        }
    }
    // The calculation reads the form values, not the texts: with a field
    // whose text gave no value, it would use the field's previous value (or
    // 0, or what an earlier calculation left) next to a text that says
    // otherwise. The field's box again, and the focus goes there to mend it.
    if (const std::optional<InputField> f = fieldWithoutValue()) {
        const Message box = conversionFailureBox();
        if (boxShown != f) showMessage(box);
        focusRequest_ = *f;
        outcome_ = inputs_[idx(*f)].entry == FieldEntry::NotGiven
                       ? CalcOutcome::noValue(*f, box)
                       : CalcOutcome::textNotAccepted(*f, box);
        return;
    }
    for (int i = 0; i < kOptionCount; ++i) {
        if (!options_[i].selected) continue;
        const auto o = static_cast<Option>(i);
        (isMediumOption(o) ? calculatedMedium_ : calculatedCombination_) = o;
    }
    for (int i = 0; i < kInputFieldCount; ++i) calculatedTexts_[i] = inputs_[i].text;
    outcome_ = calculator_.Cmd1_Click();
}

std::optional<InputField> Form1Model::fieldWithoutValue() const {
    // A field that nobody gave a value comes first: the inputs are not
    // complete; then one whose text was not taken.
    std::optional<InputField> notTaken;
    for (InputField f : kFields) {
        const InputState& in = inputs_[idx(f)];
        if (!in.enabled || in.entry == FieldEntry::Taken) continue;
        if (in.entry == FieldEntry::NotGiven) return f;
        if (!notTaken) notTaken = f;
    }
    return notTaken;
}

bool Form1Model::resultsStale() const {
    if (std::all_of(outputs_.begin(), outputs_.end(),
                    [](const std::string& text) { return text.empty(); })) {
        return false;
    }
    if (!options_[idx(calculatedMedium_)].selected ||
        !options_[idx(calculatedCombination_)].selected) {
        return true;
    }
    for (int i = 0; i < kInputFieldCount; ++i) {
        if (inputs_[i].text != calculatedTexts_[i]) return true;
    }
    return false;
}

const char* Form1Model::staleResultDescription() {
    return "Результат прежнего расчёта: вводные параметры с тех пор изменены";
}

void Form1Model::showAbout() {
    const Action action(*this);
    showMessage(Message{aboutText(), kAboutTitle, MessageIcon::Information});
}

std::string Form1Model::aboutText() {
    static const char* const kLines[] = {
        "          Программа предназначена для широкого круга пользователей,",
        "занимающихся теплотехническими расчётами. Точность вычислений",
        "достаточна для большинства расчётов.",
        "",
        "steamcalc — свойства воды и водяного пара",
        "Открытый проект",
        ("Версия " STEAMCALC_VERSION),
        "Сообщения об ошибках: через трекер задач проекта",
        "Лицензия и документация: в папке docs",
    };
    std::string text;
    for (const char* line : kLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool Form1Model::isSelected(Option option) const {
    return options_[idx(option)].selected;
}

std::string Form1Model::temperatureText() const {
    return inputs_[idx(InputField::TxtTin)].text;
}

void Form1Model::setOutputText(OutputField field, std::string_view text) {
    std::string& shown = outputs_[static_cast<int>(field)];
    // An emptied field keeps its storage for the next text.
    if (text.empty()) {
        shown.clear();
        return;
    }
    shown.assign(text);
}

void Form1Model::clearOutputs() {
    // Every calculation empties the thirteen fields first; their storage is
    // kept for the texts that follow.
    for (std::string& shown : outputs_) shown.clear();
}

void Form1Model::showMessage(const Message& message) {
    queued_.push_back(message);
}

void Form1Model::select(Option option) {
    if (options_[idx(option)].selected) return;
    // Option buttons in one frame form a group: exactly one of them is selected.
    const bool medium = isMediumOption(option);
    for (int i = 0; i < kOptionCount; ++i) {
        if (isMediumOption(static_cast<Option>(i)) == medium) options_[i].selected = false;
    }
    options_[idx(option)].selected = true;
    runClickHandler(option);
}

void Form1Model::runClickHandler(Option option) {
    switch (option) {
        case Option::OptVs1:  // superheated steam
        case Option::OptVs3:  // water
            options_[idx(Option::OptPT)].enabled = true;
            select(Option::OptPT);
            inactiv();
            return;
        case Option::OptVs2:  // saturated steam: no P,T (it would not fix the state)
            options_[idx(Option::OptPT)].selected = false;
            options_[idx(Option::OptPT)].enabled = false;
            select(Option::OptPh);
            activ();
            return;
        default:
            break;
    }
    for (const CombinationFields& c : kCombinations) {
        if (c.option != option) continue;
        for (InputField f : c.disabled) {
            // Emptied from code: no conversion runs, the value is zeroed below.
            InputState& in = inputs_[idx(f)];
            in.enabled = false;
            in.text.clear();
            in.entry = FieldEntry::NotGiven;
            in.background = ColorRole::InactiveBorder;
        }
        for (InputField f : c.enabled) {
            InputState& in = inputs_[idx(f)];
            in.enabled = true;
            in.background = ColorRole::ActiveCaptionText;
        }
        for (InputField f : c.disabled) fieldValue(form_, f) = 0;
        return;
    }
}

void Form1Model::activ() {
    for (Option o : kSaturatedOnly) options_[idx(o)].enabled = true;
}

void Form1Model::inactiv() {
    for (Option o : kSaturatedOnly) {
        options_[idx(o)].selected = false;
        options_[idx(o)].enabled = false;
    }
}

void Form1Model::Err1() {
    // Both kinds of failure get the box: a number too large for the field's
    // 32-bit value is as much "not taken" as letters are, and the previous
    // value that stays must not pass for the one typed.
    showMessage(conversionFailureBox());
}

Form1Snapshot Form1Model::snapshot() const {
    return Form1Snapshot{options_, inputs_, outputs_, resultsStale(), {}, focusRequest_};
}

void Form1Model::endAction() {
    // Without a listener nobody looks at the window's state after an action
    // (a scripted session, the batch): no snapshot is taken.
    if (!changed_) {
        if (messages_ != nullptr) {
            for (const Message& box : queued_) messages_->showMessage(box);
        }
        queued_.clear();
        return;
    }
    Form1Snapshot shown = snapshot();
    shown.boxes = std::move(queued_);
    queued_.clear();
    changed_(shown);
    if (messages_ != nullptr) {
        for (const Message& box : shown.boxes) messages_->showMessage(box);
    }
}

}  // namespace steamcalc
