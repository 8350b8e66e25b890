#include "ui/form1_model.h"

#include <cmath>
#include <initializer_list>

#include "steamcalc_version.h"

namespace steamcalc {

namespace {

// Title of the range warnings: the window's own caption.
constexpr const char* kWindowCaption = "Параметры пара и воды";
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

bool isMediumOption(Option o) {
    return o == Option::OptVs1 || o == Option::OptVs2 || o == Option::OptVs3;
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

Form1Model::Form1Model(MessageSink& messages, NumberLocale locale)
    : messages_(messages), locale_(locale), calculator_(form_, state_, *this, locale_) {
    // The window as designed, before its load handler runs: superheated steam
    // and P,T selected, every option enabled, every field empty and enabled.
    // The dryness field is drawn in colour 9 from the start; the other three
    // keep the text-field default until a combination handler recolours them.
    options_[idx(Option::OptVs1)].selected = true;
    options_[idx(Option::OptPT)].selected = true;
    inputs_[idx(InputField::TxtXin)].background = ColorRole::ActiveCaptionText;
}

void Form1Model::load() {
    // Both are selected already, so neither click handler runs: TxtPin and
    // TxtTin keep the default background until the user picks a combination.
    select(Option::OptVs1);
    select(Option::OptPT);
    for (InputField f : {InputField::TxtHin, InputField::TxtXin}) {
        InputState& in = inputs_[idx(f)];
        in.enabled = false;
        in.background = ColorRole::InactiveBorder;
    }
    notify();
    inactiv();
}

void Form1Model::clickOption(Option option) {
    if (!options_[idx(option)].enabled) return;
    select(option);
}

void Form1Model::setInputText(InputField field, std::string text) {
    InputState& in = inputs_[idx(field)];
    if (!in.enabled) return;
    in.text = std::move(text);
    notify();
}

void Form1Model::lostFocus(InputField field) {
    const InputState& in = inputs_[idx(field)];
    if (!in.enabled) return;
    const ParsedFloat32 parsed = parseFloat32(in.text, locale_);
    // Neither a text that is no number nor one too large for a 32-bit float is
    // stored: the field would show one number while a calculation used another.
    // The parser never yields NaN; a stored value must never be one, so such a
    // result would be reported like any other text that is no number.
    if (parsed.status != ParseStatus::Ok || std::isnan(parsed.value)) {
        Err1();
        return;
    }
    // Stored first: the range message is a warning, the calculation uses the
    // value all the same.
    float& value = fieldValue(form_, field);
    value = parsed.value;
    notify();
    if (const char* warning = rangeWarning(field, value)) {
        messages_.showMessage(Message{warning, kWindowCaption, MessageIcon::Information});
    }
}

void Form1Model::clickCalculate() {
    calculator_.Cmd1_Click();
    notify();
}

void Form1Model::showAbout() {
    messages_.showMessage(Message{aboutText(), kAboutTitle, MessageIcon::Information});
}

std::string Form1Model::aboutText() {
    static const char* const kLines[] = {
        "          Программа предназначена для широкого круга пользователей,",
        "занимающихся теплотехническими расчётами. Точность вычислений",
        "достаточна для большинства расчётов.",
        "",
        "steamcalc — свойства воды и водяного пара",
        "Открытый проект",
        "Версия " STEAMCALC_VERSION,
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

void Form1Model::setOutputText(OutputField field, const std::string& text) {
    outputs_[static_cast<int>(field)] = text;
    notify();
}

void Form1Model::showMessage(const Message& message) {
    messages_.showMessage(message);
}

void Form1Model::select(Option option) {
    if (options_[idx(option)].selected) return;
    // Option buttons in one frame form a group: exactly one of them is selected.
    const bool medium = isMediumOption(option);
    for (int i = 0; i < kOptionCount; ++i) {
        if (isMediumOption(static_cast<Option>(i)) == medium) options_[i].selected = false;
    }
    options_[idx(option)].selected = true;
    notify();
    runClickHandler(option);
}

void Form1Model::runClickHandler(Option option) {
    switch (option) {
        case Option::OptVs1:  // superheated steam
        case Option::OptVs3:  // water
            options_[idx(Option::OptPT)].enabled = true;
            notify();
            select(Option::OptPT);
            inactiv();
            return;
        case Option::OptVs2:  // saturated steam: no P,T (it would not fix the state)
            options_[idx(Option::OptPT)].selected = false;
            options_[idx(Option::OptPT)].enabled = false;
            notify();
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
            in.background = ColorRole::InactiveBorder;
        }
        for (InputField f : c.enabled) {
            InputState& in = inputs_[idx(f)];
            in.enabled = true;
            in.background = ColorRole::ActiveCaptionText;
        }
        for (InputField f : c.disabled) fieldValue(form_, f) = 0;
        notify();
        return;
    }
}

void Form1Model::activ() {
    for (Option o : kSaturatedOnly) options_[idx(o)].enabled = true;
    notify();
}

void Form1Model::inactiv() {
    for (Option o : kSaturatedOnly) {
        options_[idx(o)].selected = false;
        options_[idx(o)].enabled = false;
    }
    notify();
}

void Form1Model::Err1() {
    // Both kinds of failure get the box: a number too large for the field's
    // 32-bit value is as much "not taken" as letters are, and the previous
    // value that stays must not pass for the one typed.
    messages_.showMessage(conversionFailureBox());
}

void Form1Model::notify() {
    if (changed_) changed_();
}

}  // namespace steamcalc
