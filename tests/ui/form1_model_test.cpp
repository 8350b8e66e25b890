// The window's behaviour without widgets: start-up state, mode selection,
// conversion and range warnings of typed values, the about box, and a few
// calculations driven as a user drives the window.

#include "ui/form1_model.h"
#include "ui/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace steamcalc {
namespace {

constexpr InputField kAllFields[] = {InputField::TxtPin, InputField::TxtTin, InputField::TxtHin,
                                     InputField::TxtXin};
constexpr Option kAllOptions[] = {Option::OptVs1, Option::OptVs2, Option::OptVs3, Option::OptPT,
                                  Option::OptPh,  Option::OptTh,  Option::OptP,   Option::OptT,
                                  Option::OptPX,  Option::OptTX};

const Message kCheckDigitsBox{"Проверьте цифры и десятичный разделитель", "Ошибка ввода",
                              MessageIcon::Stop};

class Form1ModelTest : public ::testing::Test {
  protected:
    explicit Form1ModelTest(char decimal = '.') : model_(sink_, NumberLocale{decimal}) {}
    void SetUp() override { model_.load(); }

    // Types a text into a field and leaves it.
    TextEntry enter(InputField f, const std::string& text) {
        model_.setInputText(f, text);
        return model_.lostFocus(f);
    }
    bool selected(Option o) const { return model_.option(o).selected; }
    bool enabled(Option o) const { return model_.option(o).enabled; }
    const InputState& in(InputField f) const { return model_.input(f); }

    BoxRecorder sink_;
    Form1Model model_;
};

TEST(Form1ModelDesign, BeforeLoadTheWindowIsAsDesigned) {
    BoxRecorder sink;
    const Form1Model model(sink, NumberLocale{'.'});
    for (Option o : kAllOptions) {
        SCOPED_TRACE(static_cast<int>(o));
        EXPECT_TRUE(model.option(o).enabled);
        EXPECT_EQ(model.option(o).selected, o == Option::OptVs1 || o == Option::OptPT);
    }
    for (InputField f : kAllFields) {
        SCOPED_TRACE(controlName(f));
        EXPECT_TRUE(model.input(f).enabled);
        EXPECT_EQ(model.input(f).text, "");
        EXPECT_EQ(model.input(f).background, f == InputField::TxtXin ? ColorRole::ActiveCaptionText
                                                                     : ColorRole::WindowBackground);
        EXPECT_EQ(fieldValue(model.values(), f), 0.0f);
    }
    for (int i = 0; i < kOutputFieldCount; ++i) {
        EXPECT_EQ(model.output(static_cast<OutputField>(i)), "");
    }
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(Form1ModelTest, LoadGivesTheStartUpState) {
    struct Expected {
        Option option;
        bool selected;
        bool enabled;
    };
    const Expected options[] = {
        {Option::OptVs1, true, true},  {Option::OptVs2, false, true}, {Option::OptVs3, false, true},
        {Option::OptPT, true, true},   {Option::OptPh, false, true},  {Option::OptTh, false, true},
        {Option::OptP, false, false},  {Option::OptT, false, false},  {Option::OptPX, false, false},
        {Option::OptTX, false, false},
    };
    for (const Expected& e : options) {
        SCOPED_TRACE(static_cast<int>(e.option));
        EXPECT_EQ(selected(e.option), e.selected);
        EXPECT_EQ(enabled(e.option), e.enabled);
    }
    // Selecting the already selected OptVs1 and OptPT runs no handler: the
    // pressure and temperature fields keep the text-field default colour.
    struct ExpectedField {
        InputField field;
        bool enabled;
        ColorRole background;
    };
    const ExpectedField fields[] = {
        {InputField::TxtPin, true, ColorRole::WindowBackground},
        {InputField::TxtTin, true, ColorRole::WindowBackground},
        {InputField::TxtHin, false, ColorRole::InactiveBorder},
        {InputField::TxtXin, false, ColorRole::InactiveBorder},
    };
    for (const ExpectedField& e : fields) {
        SCOPED_TRACE(controlName(e.field));
        EXPECT_EQ(in(e.field).enabled, e.enabled);
        EXPECT_EQ(in(e.field).background, e.background);
        EXPECT_EQ(in(e.field).text, "");
        EXPECT_EQ(fieldValue(model_.values(), e.field), 0.0f);
    }
    EXPECT_TRUE(sink_.boxes.empty());
}

TEST_F(Form1ModelTest, ACombinationHandlerGivesPressureAndTemperatureColour9) {
    model_.clickOption(Option::OptPT);  // already selected: nothing happens
    EXPECT_EQ(in(InputField::TxtPin).background, ColorRole::WindowBackground);
    EXPECT_EQ(in(InputField::TxtTin).background, ColorRole::WindowBackground);

    model_.clickOption(Option::OptPh);
    model_.clickOption(Option::OptPT);
    EXPECT_EQ(in(InputField::TxtPin).background, ColorRole::ActiveCaptionText);
    EXPECT_EQ(in(InputField::TxtTin).background, ColorRole::ActiveCaptionText);
}

TEST_F(Form1ModelTest, UnavailableCombinationIgnoresTheClick) {
    enter(InputField::TxtPin, "1");
    model_.clickOption(Option::OptTX);
    EXPECT_FALSE(selected(Option::OptTX));
    EXPECT_TRUE(selected(Option::OptPT));
    EXPECT_EQ(in(InputField::TxtPin).text, "1");
    EXPECT_FALSE(in(InputField::TxtXin).enabled);
}

// Every combination handler: the fields it disables are emptied, greyed and
// their values zeroed; the fields it enables get colour 9 and keep their text
// and value. The previous combination is chosen so that at least one field
// that gets disabled holds a typed value.
struct CombinationCase {
    const char* name;
    Option medium;
    Option previous;
    std::vector<std::pair<InputField, const char*>> typed;  // into the previous combination
    Option option;
    std::vector<InputField> disabled;
};

void PrintTo(const CombinationCase& c, std::ostream* os) {
    *os << c.name;
}

class CombinationTest : public Form1ModelTest,
                        public ::testing::WithParamInterface<CombinationCase> {};

TEST_P(CombinationTest, DisablesEmptiesAndZeroesExactlyItsUnusedFields) {
    const CombinationCase& c = GetParam();
    model_.clickOption(c.medium);
    model_.clickOption(c.previous);
    ASSERT_TRUE(selected(c.previous));
    for (const auto& [field, text] : c.typed) enter(field, text);
    ASSERT_TRUE(sink_.boxes.empty());

    std::vector<InputState> before;
    for (InputField f : kAllFields) before.push_back(in(f));
    const FormValues valuesBefore = model_.values();

    model_.clickOption(c.option);
    ASSERT_TRUE(selected(c.option));
    EXPECT_FALSE(selected(c.previous));
    for (InputField f : kAllFields) {
        SCOPED_TRACE(controlName(f));
        const bool disabled =
            std::find(c.disabled.begin(), c.disabled.end(), f) != c.disabled.end();
        const InputState& now = in(f);
        if (disabled) {
            EXPECT_FALSE(now.enabled);
            EXPECT_EQ(now.text, "");
            EXPECT_EQ(now.background, ColorRole::InactiveBorder);
            EXPECT_EQ(fieldValue(model_.values(), f), 0.0f);
        } else {
            EXPECT_TRUE(now.enabled);
            EXPECT_EQ(now.background, ColorRole::ActiveCaptionText);
            EXPECT_EQ(now.text, before[static_cast<int>(f)].text);
            EXPECT_EQ(fieldValue(model_.values(), f), fieldValue(valuesBefore, f));
        }
    }
    EXPECT_TRUE(sink_.boxes.empty());  // emptying from code converts nothing
}

using F = InputField;
INSTANTIATE_TEST_SUITE_P(
    AllSeven, CombinationTest,
    ::testing::Values(CombinationCase{"PT",
                                      Option::OptVs1,
                                      Option::OptTh,
                                      {{F::TxtTin, "150"}, {F::TxtHin, "2800"}},
                                      Option::OptPT,
                                      {F::TxtHin, F::TxtXin}},
                      CombinationCase{"Ph",
                                      Option::OptVs1,
                                      Option::OptPT,
                                      {{F::TxtPin, "1"}, {F::TxtTin, "200"}},
                                      Option::OptPh,
                                      {F::TxtTin, F::TxtXin}},
                      CombinationCase{"Th",
                                      Option::OptVs3,
                                      Option::OptPT,
                                      {{F::TxtPin, "1"}, {F::TxtTin, "20"}},
                                      Option::OptTh,
                                      {F::TxtPin, F::TxtXin}},
                      CombinationCase{"P",
                                      Option::OptVs2,
                                      Option::OptPX,
                                      {{F::TxtPin, "1"}, {F::TxtXin, "0.5"}},
                                      Option::OptP,
                                      {F::TxtTin, F::TxtXin, F::TxtHin}},
                      CombinationCase{"T",
                                      Option::OptVs2,
                                      Option::OptTX,
                                      {{F::TxtTin, "150"}, {F::TxtXin, "0.5"}},
                                      Option::OptT,
                                      {F::TxtPin, F::TxtXin, F::TxtHin}},
                      CombinationCase{"PX",
                                      Option::OptVs2,
                                      Option::OptPh,
                                      {{F::TxtPin, "1"}, {F::TxtHin, "2000"}},
                                      Option::OptPX,
                                      {F::TxtTin, F::TxtHin}},
                      CombinationCase{"TX",
                                      Option::OptVs2,
                                      Option::OptTh,
                                      {{F::TxtTin, "150"}, {F::TxtHin, "2000"}},
                                      Option::OptTX,
                                      {F::TxtPin, F::TxtHin}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1ModelTest, SaturatedTXThenSuperheatedSelectsPTAndRunsItsHandler) {
    model_.clickOption(Option::OptVs2);
    model_.clickOption(Option::OptTX);
    enter(InputField::TxtTin, "150");
    enter(InputField::TxtXin, "0.5");

    model_.clickOption(Option::OptVs1);
    EXPECT_TRUE(selected(Option::OptPT));
    EXPECT_TRUE(enabled(Option::OptPT));
    for (Option o : {Option::OptP, Option::OptT, Option::OptPX, Option::OptTX}) {
        EXPECT_FALSE(selected(o));
        EXPECT_FALSE(enabled(o));
    }
    EXPECT_TRUE(in(F::TxtPin).enabled);
    EXPECT_EQ(in(F::TxtPin).text, "");
    EXPECT_EQ(in(F::TxtPin).background, ColorRole::ActiveCaptionText);
    EXPECT_EQ(in(F::TxtTin).text, "150");
    EXPECT_EQ(model_.values().T, 150.0f);
    for (InputField f : {F::TxtHin, F::TxtXin}) {
        SCOPED_TRACE(controlName(f));
        EXPECT_FALSE(in(f).enabled);
        EXPECT_EQ(in(f).text, "");
        EXPECT_EQ(in(f).background, ColorRole::InactiveBorder);
    }
    EXPECT_EQ(model_.values().I, 0.0f);
    EXPECT_EQ(model_.values().X, 0.0f);
}

TEST_F(Form1ModelTest, SuperheatedPhThenSaturatedKeepsPh) {
    model_.clickOption(Option::OptPh);
    enter(F::TxtPin, "1");
    enter(F::TxtHin, "2000");

    model_.clickOption(Option::OptVs2);
    EXPECT_TRUE(selected(Option::OptVs2));
    EXPECT_TRUE(selected(Option::OptPh));
    EXPECT_FALSE(selected(Option::OptPT));
    EXPECT_FALSE(enabled(Option::OptPT));
    for (Option o :
         {Option::OptPh, Option::OptTh, Option::OptP, Option::OptT, Option::OptPX, Option::OptTX}) {
        EXPECT_TRUE(enabled(o)) << static_cast<int>(o);
    }
    EXPECT_EQ(in(F::TxtPin).text, "1");
    EXPECT_EQ(in(F::TxtHin).text, "2000");
    EXPECT_TRUE(in(F::TxtPin).enabled);
    EXPECT_TRUE(in(F::TxtHin).enabled);
    EXPECT_FALSE(in(F::TxtTin).enabled);
    EXPECT_FALSE(in(F::TxtXin).enabled);
    EXPECT_EQ(model_.values().P, 1.0f);
    EXPECT_EQ(model_.values().I, 2000.0f);
}

TEST_F(Form1ModelTest, SuperheatedPTThenSaturatedSelectsPhAndRunsItsHandler) {
    model_.clickOption(Option::OptPh);  // leave the default colours behind
    model_.clickOption(Option::OptPT);
    enter(F::TxtPin, "1");
    enter(F::TxtTin, "200");

    model_.clickOption(Option::OptVs2);
    EXPECT_TRUE(selected(Option::OptPh));
    EXPECT_FALSE(selected(Option::OptPT));
    EXPECT_FALSE(enabled(Option::OptPT));
    EXPECT_EQ(in(F::TxtPin).text, "1");
    EXPECT_EQ(in(F::TxtTin).text, "");
    EXPECT_FALSE(in(F::TxtTin).enabled);
    EXPECT_TRUE(in(F::TxtHin).enabled);
    EXPECT_EQ(in(F::TxtHin).background, ColorRole::ActiveCaptionText);
    EXPECT_EQ(model_.values().P, 1.0f);
    EXPECT_EQ(model_.values().T, 0.0f);

    // Back to water: P,T is offered again and selected, its handler runs.
    model_.clickOption(Option::OptVs3);
    EXPECT_TRUE(enabled(Option::OptPT));
    EXPECT_TRUE(selected(Option::OptPT));
    EXPECT_TRUE(in(F::TxtTin).enabled);
    EXPECT_FALSE(in(F::TxtHin).enabled);
    EXPECT_FALSE(enabled(Option::OptPX));
}

TEST_F(Form1ModelTest, SuperheatedPTThenWaterChangesNoField) {
    model_.clickOption(Option::OptPh);
    model_.clickOption(Option::OptPT);
    enter(F::TxtPin, "1");
    enter(F::TxtTin, "20");
    std::vector<InputState> before;
    for (InputField f : kAllFields) before.push_back(in(f));
    const FormValues values = model_.values();

    model_.clickOption(Option::OptVs3);
    EXPECT_TRUE(selected(Option::OptVs3));
    EXPECT_FALSE(selected(Option::OptVs1));
    EXPECT_TRUE(selected(Option::OptPT));
    for (InputField f : kAllFields) {
        SCOPED_TRACE(controlName(f));
        EXPECT_EQ(in(f).text, before[static_cast<int>(f)].text);
        EXPECT_EQ(in(f).enabled, before[static_cast<int>(f)].enabled);
        EXPECT_EQ(in(f).background, before[static_cast<int>(f)].background);
        EXPECT_EQ(fieldValue(model_.values(), f), fieldValue(values, f));
    }
}

// Lost focus: conversion, storing and the range warning of each field.
struct InputCase {
    InputField field;
    const char* text;
    const char* warning;          // nullptr: no box
    std::optional<float> stored;  // nullopt: the previous value stays
};

const char* const kPressureWarning = "Давление должно быть: 0.000611 <= P <= 30 МПа";
const char* const kTemperatureWarning = "Температура должна быть: 0.01 <= T <= 800 град.С";
const char* const kEnthalpyWarning = "Энтальпия должна быть: 0 < h <= 4000 кДж/кг";
const char* const kDrynessWarning = "Степень сухости должна быть: 0 < Х < 1";
const char* const kConversion = "conversion";  // marks the "no number" box

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << controlName(c.field) << " \"" << c.text << '"';
}

class InputTest : public Form1ModelTest, public ::testing::WithParamInterface<InputCase> {
  protected:
    // Makes the field enabled and gives it a valid previous value.
    void prepare(InputField f) {
        switch (f) {
            case InputField::TxtPin:
                enter(f, "2");
                break;
            case InputField::TxtTin:
                enter(f, "300");
                break;
            case InputField::TxtHin:
                model_.clickOption(Option::OptPh);
                enter(f, "2500");
                break;
            case InputField::TxtXin:
                model_.clickOption(Option::OptVs2);
                model_.clickOption(Option::OptPX);
                enter(f, "0.25");
                break;
        }
        ASSERT_TRUE(sink_.boxes.empty());
    }
};

TEST_P(InputTest, ConvertsStoresAndWarns) {
    const InputCase& c = GetParam();
    prepare(c.field);
    const float previous = fieldValue(model_.values(), c.field);

    EXPECT_EQ(enter(c.field, c.text), c.stored ? TextEntry::Stored : TextEntry::NotAccepted);
    EXPECT_EQ(in(c.field).text, c.text);  // the field keeps what was typed
    if (c.warning == nullptr) {
        EXPECT_TRUE(sink_.boxes.empty());
    } else if (c.warning == kConversion) {
        ASSERT_EQ(sink_.boxes.size(), 1u);
        EXPECT_EQ(sink_.boxes[0], kCheckDigitsBox);
    } else {
        ASSERT_EQ(sink_.boxes.size(), 1u);
        EXPECT_EQ(sink_.boxes[0],
                  (Message{c.warning, "Параметры пара и воды", MessageIcon::Information}));
    }
    EXPECT_EQ(fieldValue(model_.values(), c.field), c.stored.value_or(previous));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, InputTest,
    ::testing::Values(InputCase{F::TxtPin, "0.000611", nullptr, 0.000611f},
                      InputCase{F::TxtPin, "30", nullptr, 30.0f},
                      InputCase{F::TxtPin, "30.0001", kPressureWarning, 30.0001f},
                      InputCase{F::TxtPin, "0.00061", kPressureWarning, 0.00061f},
                      InputCase{F::TxtTin, "0.01", nullptr, 0.01f},
                      InputCase{F::TxtTin, "800", nullptr, 800.0f},
                      InputCase{F::TxtTin, "0", kTemperatureWarning, 0.0f},
                      InputCase{F::TxtTin, "800.5", kTemperatureWarning, 800.5f},
                      InputCase{F::TxtHin, "4000", nullptr, 4000.0f},
                      InputCase{F::TxtHin, "0", kEnthalpyWarning, 0.0f},
                      InputCase{F::TxtHin, "-5", kEnthalpyWarning, -5.0f},
                      InputCase{F::TxtXin, "0", kDrynessWarning, 0.0f},
                      InputCase{F::TxtXin, "1", kDrynessWarning, 1.0f},
                      InputCase{F::TxtXin, "0.5", nullptr, 0.5f}));

INSTANTIATE_TEST_SUITE_P(Failures, InputTest,
                         ::testing::Values(
                             // An empty field is no number: the value typed before stays.
                             InputCase{F::TxtPin, "", kConversion, std::nullopt},
                             InputCase{F::TxtTin, "abc", kConversion, std::nullopt},
                             InputCase{F::TxtHin, "12x", kConversion, std::nullopt},
                             InputCase{F::TxtXin, "0,5", kConversion, std::nullopt},
                             // Too large for a 32-bit float: not taken either,
                             // and said so with the same box.
                             InputCase{F::TxtPin, "1e39", kConversion, std::nullopt},
                             InputCase{F::TxtTin, "1e39", kConversion, std::nullopt},
                             InputCase{F::TxtHin, "-1e39", kConversion, std::nullopt},
                             InputCase{F::TxtXin, "1e39", kConversion, std::nullopt},
                             InputCase{F::TxtPin, "1e39999", kConversion, std::nullopt},
                             InputCase{F::TxtTin, "-3.5e38", kConversion, std::nullopt}));

class CommaLocaleTest : public Form1ModelTest {
  protected:
    CommaLocaleTest() : Form1ModelTest(',') {}
};

TEST_F(CommaLocaleTest, APointIsNoDecimalSeparator) {
    enter(F::TxtPin, "1,5");
    EXPECT_TRUE(sink_.boxes.empty());
    EXPECT_EQ(model_.values().P, 1.5f);

    enter(F::TxtPin, "2.5");
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0], kCheckDigitsBox);
    EXPECT_EQ(model_.values().P, 1.5f);
}

TEST_F(Form1ModelTest, DisabledFieldIgnoresTypingAndFocusLoss) {
    ASSERT_FALSE(in(F::TxtHin).enabled);
    model_.setInputText(F::TxtHin, "2500");
    EXPECT_EQ(in(F::TxtHin).text, "");
    // An enabled empty field would complain here; a disabled one does nothing.
    EXPECT_EQ(model_.lostFocus(F::TxtHin), TextEntry::Ignored);
    EXPECT_EQ(model_.lostFocus(F::TxtXin), TextEntry::Ignored);
    EXPECT_TRUE(sink_.boxes.empty());
    EXPECT_EQ(model_.values().I, 0.0f);
    EXPECT_EQ(model_.values().X, 0.0f);
}

TEST_F(Form1ModelTest, TypingConvertsNothingUntilTheFieldLosesTheFocus) {
    model_.setInputText(F::TxtPin, "5");
    EXPECT_EQ(model_.values().P, 0.0f);
    EXPECT_TRUE(sink_.boxes.empty());
    model_.lostFocus(F::TxtPin);
    EXPECT_EQ(model_.values().P, 5.0f);
}

TEST_F(Form1ModelTest, ListenerSeesEveryChangeAfterItIsMade) {
    int calls = 0;
    bool hEnabledAtLastCall = false;
    std::string pTextAtLastCall;
    model_.setChangeListener([&](const Form1Snapshot&) {
        ++calls;
        hEnabledAtLastCall = model_.input(F::TxtHin).enabled;
        pTextAtLastCall = model_.input(F::TxtPin).text;
    });
    model_.clickOption(Option::OptPh);
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(hEnabledAtLastCall);
    const int afterClick = calls;
    model_.setInputText(F::TxtPin, "7");
    EXPECT_GT(calls, afterClick);
    EXPECT_EQ(pTextAtLastCall, "7");
}

// Every user action ends with exactly one notification; its snapshot is what
// the model holds then, with the boxes of that action, which reach the sink
// only after the view has been told.
TEST(Form1ModelNotification, OneSnapshotPerActionWithItsBoxes) {
    using F = InputField;
    struct Case {
        const char* what;
        void (*setup)(Form1Model&);  // actions of their own, not counted
        void (*act)(Form1Model&);
        std::size_t boxes;
    };
    const auto none = [](Form1Model&) {};
    // In this order on one model.
    const Case cases[] = {
        {"load", none, [](Form1Model& m) { m.load(); }, 0},
        {"a medium", none, [](Form1Model& m) { m.clickOption(Option::OptVs2); }, 0},
        {"a combination", none, [](Form1Model& m) { m.clickOption(Option::OptTh); }, 0},
        {"a disabled combination", none, [](Form1Model& m) { m.clickOption(Option::OptPT); }, 0},
        {"an arrow key to water", none, [](Form1Model& m) { (void)m.arrowKey(Option::OptVs2, 1); },
         0},
        {"typing", none, [](Form1Model& m) { m.setInputText(F::TxtPin, "1"); }, 0},
        {"leaving a field", none, [](Form1Model& m) { m.lostFocus(F::TxtPin); }, 0},
        {"leaving a field out of range", [](Form1Model& m) { m.setInputText(F::TxtTin, "900"); },
         [](Form1Model& m) { m.lostFocus(F::TxtTin); }, 1},
        {"calculate, refused", none, [](Form1Model& m) { m.clickCalculate(); }, 1},
        {"calculate, results",
         [](Form1Model& m) {
             m.clickOption(Option::OptVs1);
             m.setInputText(F::TxtTin, "200");
             m.lostFocus(F::TxtTin);
         },
         [](Form1Model& m) { m.clickCalculate(); }, 0},
        {"about", none, [](Form1Model& m) { m.showAbout(); }, 1},
    };
    BoxRecorder sink;
    Form1Model model(sink, NumberLocale{'.'});
    int calls = 0;
    std::vector<Form1Snapshot> shown;
    std::size_t sinkAtCall = 0;
    model.setChangeListener([&](const Form1Snapshot& snap) {
        ++calls;
        shown.push_back(snap);
        sinkAtCall = sink.boxes.size();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup(model);
        calls = 0;
        shown.clear();
        const std::size_t sinkBefore = sink.boxes.size();
        c.act(model);
        ASSERT_EQ(calls, 1);
        const Form1Snapshot& last = shown.back();
        EXPECT_EQ(last.boxes.size(), c.boxes);
        EXPECT_EQ(sinkAtCall, sinkBefore) << "the sink heard of a box before the view";
        ASSERT_EQ(sink.boxes.size(), sinkBefore + c.boxes);
        for (std::size_t i = 0; i < c.boxes; ++i) {
            EXPECT_EQ(sink.boxes[sinkBefore + i], last.boxes[i]);
        }
        for (int i = 0; i < kOptionCount; ++i) {
            EXPECT_EQ(last.options[i].selected, model.option(static_cast<Option>(i)).selected);
            EXPECT_EQ(last.options[i].enabled, model.option(static_cast<Option>(i)).enabled);
        }
        for (int i = 0; i < kInputFieldCount; ++i) {
            EXPECT_EQ(last.inputs[i].text, model.input(static_cast<F>(i)).text);
            EXPECT_EQ(last.inputs[i].enabled, model.input(static_cast<F>(i)).enabled);
            EXPECT_EQ(last.inputs[i].background, model.input(static_cast<F>(i)).background);
        }
        for (int i = 0; i < kOutputFieldCount; ++i) {
            EXPECT_EQ(last.outputs[i], model.output(static_cast<OutputField>(i)));
        }
        EXPECT_TRUE(model.snapshot().boxes.empty());
    }
    EXPECT_EQ(model.output(OutputField::TxtHout), "2827.786");
    EXPECT_TRUE(model.option(Option::OptVs1).selected);
}

TEST_F(Form1ModelTest, ArrowKeysMoveThroughTheEnabledButtonsOfTheGroup) {
    struct Case {
        Option medium;
        Option from;
        int step;
        std::optional<Option> to;
    };
    using O = Option;
    const Case cases[] = {
        {O::OptVs1, O::OptVs1, 1, O::OptVs2}, {O::OptVs1, O::OptVs1, -1, O::OptVs3},
        {O::OptVs3, O::OptVs3, 1, O::OptVs1}, {O::OptVs1, O::OptPT, 1, O::OptPh},
        {O::OptVs1, O::OptTh, 1, O::OptPT},   {O::OptVs1, O::OptPT, -1, O::OptTh},
        {O::OptVs2, O::OptPh, -1, O::OptTX},  {O::OptVs2, O::OptTX, 1, O::OptPh},
        {O::OptVs2, O::OptTh, 1, O::OptP},    {O::OptVs3, O::OptPh, 1, O::OptTh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.medium) << " "
                                          << static_cast<int>(c.from) << " " << c.step);
        model_.clickOption(c.medium);
        model_.clickOption(c.from);
        ASSERT_TRUE(selected(c.from));
        EXPECT_EQ(model_.arrowKey(c.from, c.step), c.to);
        ASSERT_TRUE(c.to.has_value());
        EXPECT_TRUE(selected(*c.to));
        // Selected as by a click: the click handler ran.
        if (*c.to == O::OptVs2) {
            EXPECT_TRUE(selected(O::OptPh));
        }
        if (*c.to == O::OptP) {
            EXPECT_FALSE(in(InputField::TxtHin).enabled);
        }
    }
}

TEST_F(Form1ModelTest, AFieldConvertsOncePerFocusItReceived) {
    using F = InputField;
    enum Step { In, OutByUser, OutByWindow };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<bool> converted;  // per focus-out
    };
    const Case cases[] = {
        {"focus in, out", {In, OutByUser}, {true}},
        {"a second focus-out", {In, OutByUser, OutByUser}, {true, false}},
        {"a focus-out without focus-in", {OutByUser}, {false}},
        {"the window took the focus", {In, OutByWindow, OutByUser}, {false, false}},
        {"focus back after the window took it", {In, OutByWindow, In, OutByUser}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model_.setInputText(F::TxtPin, "0");  // every conversion warns
        sink_.boxes.clear();
        std::vector<bool> converted;
        for (Step step : c.steps) {
            if (step == In) {
                model_.focusIn(F::TxtPin);
            } else {
                converted.push_back(model_.focusOut(F::TxtPin, step == OutByUser));
            }
        }
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(sink_.boxes.size(),
                  static_cast<std::size_t>(std::count(converted.begin(), converted.end(), true)));
    }
}

TEST(Form1ModelAbout, NineCrLfTerminatedLines) {
    const std::string text = Form1Model::aboutText();
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2) {
        lines.push_back(text.substr(start, pos - start));
    }
    EXPECT_EQ(start, text.size());  // nothing after the last break
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "          Программа предназначена для широкого круга пользователей,");
    EXPECT_EQ(lines[1], "занимающихся теплотехническими расчётами. Точность вычислений");
    EXPECT_EQ(lines[2], "достаточна для большинства расчётов.");
    EXPECT_EQ(lines[3], "");
    for (std::size_t i = 4; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(lines[i].empty());
    }
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

TEST_F(Form1ModelTest, AboutShowsOneInformationBoxAndChangesNothing) {
    enter(F::TxtPin, "1");
    model_.showAbout();
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0],
              (Message{Form1Model::aboutText(), "Сведения о программе", MessageIcon::Information}));
    EXPECT_EQ(in(F::TxtPin).text, "1");
    EXPECT_EQ(model_.values().P, 1.0f);
}

// restart() gives back the model as it was constructed, whatever was done to
// it: every control, the form values, the calculation state, the last
// outcome; and from there it behaves as a new model does.
TEST(Form1ModelRestart, GivesBackTheModelAsConstructed) {
    using F = InputField;
    const auto enter = [](Form1Model& m, F f, const char* text) {
        m.setInputText(f, text);
        m.lostFocus(f);
    };
    struct History {
        const char* what;
        std::function<void(Form1Model&)> act;
    };
    const History histories[] = {
        {"nothing", [](Form1Model&) {}},
        {"loaded only", [](Form1Model& m) { m.load(); }},
        {"water P,T calculated",
         [&](Form1Model& m) {
             m.load();
             m.clickOption(Option::OptVs3);
             enter(m, F::TxtPin, "1");
             enter(m, F::TxtTin, "20");
             m.clickCalculate();
         }},
        {"saturated T,X calculated, then a text typed and not left",
         [&](Form1Model& m) {
             m.load();
             m.clickOption(Option::OptVs2);
             m.clickOption(Option::OptTX);
             enter(m, F::TxtTin, "150");
             enter(m, F::TxtXin, "0.5");
             m.clickCalculate();
             m.setInputText(F::TxtTin, "170");
             m.focusIn(F::TxtTin);
         }},
        {"a refusal, a text not taken, a warning",
         [&](Form1Model& m) {
             m.load();
             enter(m, F::TxtPin, "1");
             enter(m, F::TxtTin, "100");
             m.clickCalculate();
             enter(m, F::TxtTin, "abc");
             enter(m, F::TxtPin, "90");
             m.clickCalculate();
         }},
    };
    const NumberLocale locale{','};
    for (const History& h : histories) {
        SCOPED_TRACE(h.what);
        BoxRecorder usedSink;
        Form1Model used(usedSink, locale);
        int told = 0;
        used.setChangeListener([&](const Form1Snapshot&) { ++told; });
        h.act(used);
        used.restart();
        usedSink.boxes.clear();
        const int toldBefore = told;
        BoxRecorder freshSink;
        Form1Model fresh(freshSink, locale);
        const auto expectSame = [&] {
            EXPECT_EQ(used.snapshot(), fresh.snapshot());
            EXPECT_EQ(used.values(), fresh.values());
            EXPECT_EQ(used.calcState(), fresh.calcState());
            EXPECT_EQ(used.lastOutcome(), fresh.lastOutcome());
            EXPECT_EQ(used.lastEvaluations(), fresh.lastEvaluations());
            EXPECT_EQ(used.calculatedMedium(), fresh.calculatedMedium());
            EXPECT_EQ(used.calculatedCombination(), fresh.calculatedCombination());
            EXPECT_EQ(used.calculatedTexts(), fresh.calculatedTexts());
            EXPECT_EQ(used.fieldWithoutValue(), fresh.fieldWithoutValue());
            EXPECT_EQ(usedSink.boxes, freshSink.boxes);
        };
        expectSame();
        // The same from there on: a field that no one gave a value is
        // refused, a focus that no field received since is not lost, a
        // calculation uses only what was typed since.
        std::vector<bool> converted;
        for (Form1Model* m : {&used, &fresh}) {
            m->load();
            m->clickOption(Option::OptVs3);
            enter(*m, F::TxtTin, "20");
            m->clickCalculate();
            m->setInputText(F::TxtTin, "25");
            converted.push_back(m->focusOut(F::TxtTin, true));
            enter(*m, F::TxtPin, "1,5");
            m->clickCalculate();
        }
        EXPECT_EQ(converted, (std::vector<bool>{false, false}));
        expectSame();
        EXPECT_TRUE(used.lastOutcome().shown());
        EXPECT_EQ(used.output(OutputField::TxtTout), "25");
        EXPECT_GT(told, toldBefore);  // the listener stays
    }
}

// A few calculations through the calculate button, as a user makes them.

TEST_F(Form1ModelTest, SuperheatedOneMegapascalTwoHundredDegrees) {
    enter(F::TxtPin, "1");
    enter(F::TxtTin, "200");
    model_.clickCalculate();
    EXPECT_TRUE(sink_.boxes.empty());
    EXPECT_EQ(model_.lastOutcome(), CalcOutcome::results());
    EXPECT_EQ(model_.output(OutputField::TxtPout), "1");
    EXPECT_EQ(model_.output(OutputField::TxtTout), "200");
    EXPECT_NE(model_.output(OutputField::TxtHout), "");
    EXPECT_NE(model_.output(OutputField::TxtSout), "");
    EXPECT_NE(model_.output(OutputField::TxtVout), "");
    // P returns to MPa after the calculation.
    EXPECT_EQ(model_.values().P, 1.0f);
}

TEST_F(Form1ModelTest, ARefusedStateShowsOneStopBoxAndNoResult) {
    enter(F::TxtPin, "1");
    enter(F::TxtTin, "200");
    model_.clickCalculate();
    ASSERT_NE(model_.output(OutputField::TxtPout), "");
    enter(F::TxtTin, "100");  // water at 1 MPa, not superheated steam
    model_.clickCalculate();
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0], (Message{"Введённое значение температуры лежит в области "
                                       "насыщенного пара",
                                       "Ошибка ввода данных", MessageIcon::Stop}));
    EXPECT_EQ(model_.lastOutcome(), CalcOutcome::refused(sink_.boxes[0]));
    for (int i = 0; i < kOutputFieldCount; ++i) {
        EXPECT_EQ(model_.output(static_cast<OutputField>(i)), "") << i;
    }
}

// "Расчёт" while a field of the combination holds no value of its own text:
// the field's box again, the focus there, nothing calculated. The results of
// an earlier calculation stay on show (stale, see below), and no form value
// changes.
TEST(Form1ModelCalculate, NothingIsCalculatedFromAValueOtherThanTheTextShown) {
    struct Step {
        enum Kind { Enter, Type, Click, Calculate } kind;
        Option option = Option::OptVs1;
        InputField field = InputField::TxtPin;
        const char* text = "";
    };
    const auto enter = [](InputField f, const char* t) { return Step{Step::Enter, {}, f, t}; };
    const auto type = [](InputField f, const char* t) { return Step{Step::Type, {}, f, t}; };
    const auto click = [](Option o) { return Step{Step::Click, o}; };
    const Step calculate{Step::Calculate};
    struct Case {
        const char* name;
        char decimal;
        std::vector<Step> before;  // the last calculation among them shows results, if any
        std::vector<Step> then;    // edits after it, before the click on "Расчёт"
        InputField field;
        CalcOutcome::Kind kind;
        std::size_t boxesOfTheClick;
    };
    using K = CalcOutcome::Kind;
    const Case cases[] = {
        {"right after start", '.', {}, {}, F::TxtPin, K::NoValue, 1},
        {"dryness abc",
         '.',
         {click(Option::OptVs2), click(Option::OptPX), enter(F::TxtPin, "1"),
          enter(F::TxtXin, "0.5"), calculate},
         {enter(F::TxtXin, "abc")},
         F::TxtXin,
         K::TextNotAccepted,
         1},
        {"temperature too large",
         '.',
         {click(Option::OptVs3), enter(F::TxtPin, "1"), enter(F::TxtTin, "20"), calculate},
         {enter(F::TxtTin, "1e39")},
         F::TxtTin,
         K::TextNotAccepted,
         1},
        {"comma in a point locale",
         '.',
         {click(Option::OptVs3), enter(F::TxtPin, "1"), enter(F::TxtTin, "20"), calculate},
         {enter(F::TxtTin, "250,5")},
         F::TxtTin,
         K::TextNotAccepted,
         1},
        {"point in a comma locale",
         ',',
         {enter(F::TxtPin, "1"), enter(F::TxtTin, "200"), calculate},
         {enter(F::TxtPin, "1.5")},
         F::TxtPin,
         K::TextNotAccepted,
         1},
        {"a field emptied by the user",
         '.',
         {enter(F::TxtPin, "1"), enter(F::TxtTin, "200"), calculate},
         {enter(F::TxtTin, "")},
         F::TxtTin,
         K::TextNotAccepted,
         1},
        // P keeps the saturation pressure the calculation left, TxtPin is empty.
        {"a field emptied by a change of mode",
         '.',
         {click(Option::OptVs2), click(Option::OptTX), enter(F::TxtTin, "150"),
          enter(F::TxtXin, "0.5"), calculate},
         {click(Option::OptVs1)},
         F::TxtPin,
         K::NoValue,
         1},
        {"the first of two fields",
         '.',
         {},
         {enter(F::TxtPin, "x"), enter(F::TxtTin, "y")},
         F::TxtPin,
         K::TextNotAccepted,
         1},
        // A field nobody gave a value comes before one that did not take its text.
        {"a field never given after one not taken",
         '.',
         {},
         {click(Option::OptVs3), click(Option::OptTh), enter(F::TxtTin, "663,5")},
         F::TxtHin,
         K::NoValue,
         1},
        // Typed and not left: converted by the click, its box shown once.
        {"letters still being typed",
         '.',
         {enter(F::TxtPin, "1"), enter(F::TxtTin, "200"), calculate},
         {type(F::TxtTin, "2o0")},
         F::TxtTin,
         K::TextNotAccepted,
         1},
        {"temperature of saturated steam too large",
         '.',
         {click(Option::OptVs2), click(Option::OptT), enter(F::TxtTin, "100"), calculate},
         {enter(F::TxtTin, "1e39")},
         F::TxtTin,
         K::TextNotAccepted,
         1},
        {"saturated steam, temperature of letters",
         '.',
         {click(Option::OptVs2), click(Option::OptTh), enter(F::TxtTin, "100"),
          enter(F::TxtHin, "2000"), calculate},
         {enter(F::TxtTin, "abc")},
         F::TxtTin,
         K::TextNotAccepted,
         1},
    };
    const Message checkDigits{"Проверьте цифры и десятичный разделитель", "Ошибка ввода",
                              MessageIcon::Stop};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder sink;
        Form1Model model(sink, NumberLocale{c.decimal});
        model.load();
        const auto run = [&](const Step& step) {
            switch (step.kind) {
                case Step::Enter:
                    model.setInputText(step.field, step.text);
                    model.lostFocus(step.field);
                    break;
                case Step::Type:
                    model.setInputText(step.field, step.text);
                    break;
                case Step::Click:
                    model.clickOption(step.option);
                    break;
                case Step::Calculate:
                    model.clickCalculate();
                    break;
            }
        };
        for (const Step& step : c.before) run(step);
        ASSERT_TRUE(c.before.empty() || model.lastOutcome().shown());
        for (const Step& step : c.then) run(step);
        std::array<std::string, kOutputFieldCount> shown;
        for (int i = 0; i < kOutputFieldCount; ++i) shown[i] = model.output(OutputField(i));
        const FormValues values = model.values();
        const float i_before = values.I;
        sink.boxes.clear();
        std::optional<Form1Snapshot> told;
        model.setChangeListener([&](const Form1Snapshot& s) { told = s; });

        model.clickCalculate();
        ASSERT_EQ(sink.boxes.size(), c.boxesOfTheClick);
        EXPECT_EQ(sink.boxes.back(), checkDigits);
        EXPECT_EQ(model.lastOutcome().kind, c.kind);
        EXPECT_EQ(model.lastOutcome().field, c.field);
        EXPECT_EQ(model.lastOutcome().box, checkDigits);
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->focus, c.field);
        for (int i = 0; i < kOutputFieldCount; ++i) {
            EXPECT_EQ(model.output(OutputField(i)), shown[i]) << i;
        }
        EXPECT_EQ(model.values().P, values.P);
        EXPECT_EQ(model.values().T, values.T);
        EXPECT_EQ(model.values().I, i_before);
        EXPECT_EQ(model.values().X, values.X);

        // The next action asks for no focus.
        model.clickOption(Option::OptVs1);
        EXPECT_EQ(told->focus, std::nullopt);
    }
}

TEST(Form1ModelCalculate, ATextStillBeingTypedIsTakenByTheClick) {
    BoxRecorder sink;
    Form1Model model(sink, NumberLocale{'.'});
    model.load();
    model.setInputText(InputField::TxtPin, "1");
    model.lostFocus(InputField::TxtPin);
    model.setInputText(InputField::TxtTin, "200");  // the field is not left
    model.clickCalculate();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(model.lastOutcome().shown());
    EXPECT_EQ(model.output(OutputField::TxtTout), "200");
    EXPECT_EQ(model.input(InputField::TxtTin).entry, FieldEntry::Taken);
}

// Results belong to the medium, the combination and the texts of the
// calculation: any change shows them as stale until the next calculation,
// and undoing the change makes them current again.
TEST(Form1ModelStale, ResultsAreStaleWhileTheInputsDifferFromThoseOfTheirCalculation) {
    struct Case {
        const char* name;
        std::function<void(Form1Model&)> change;
        bool stale;
    };
    const auto enter = [](Form1Model& m, InputField f, const char* text) {
        m.setInputText(f, text);
        m.lostFocus(f);
    };
    const Case cases[] = {
        {"nothing", [](Form1Model&) {}, false},
        {"about box", [](Form1Model& m) { m.showAbout(); }, false},
        {"a key typed", [](Form1Model& m) { m.setInputText(F::TxtTin, "2000"); }, true},
        {"a new value", [&](Form1Model& m) { enter(m, F::TxtPin, "2"); }, true},
        {"a text that is not taken", [&](Form1Model& m) { enter(m, F::TxtPin, "1e39"); }, true},
        {"typed back as it was",
         [&](Form1Model& m) {
             enter(m, F::TxtPin, "2");
             enter(m, F::TxtPin, "1");
         },
         false},
        {"another medium", [](Form1Model& m) { m.clickOption(Option::OptVs3); }, true},
        {"another medium and back",
         [](Form1Model& m) {
             m.clickOption(Option::OptVs3);
             m.clickOption(Option::OptVs1);
         },
         false},
        // T is emptied by P,h and stays empty.
        {"another combination and back",
         [](Form1Model& m) {
             m.clickOption(Option::OptPh);
             m.clickOption(Option::OptPT);
         },
         true},
        {"a new calculation",
         [&](Form1Model& m) {
             enter(m, F::TxtTin, "300");
             m.clickCalculate();
         },
         false},
        {"a refused calculation: no results",
         [&](Form1Model& m) {
             enter(m, F::TxtTin, "100");
             m.clickCalculate();
         },
         false},
        {"a click on Расчёт that calculates nothing",
         [&](Form1Model& m) {
             enter(m, F::TxtTin, "abc");
             m.clickCalculate();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder sink;
        Form1Model model(sink, NumberLocale{'.'});
        model.load();
        EXPECT_FALSE(model.resultsStale());  // no results yet
        enter(model, F::TxtPin, "1");
        enter(model, F::TxtTin, "200");
        EXPECT_FALSE(model.resultsStale());
        model.clickCalculate();
        ASSERT_TRUE(model.lastOutcome().shown());
        EXPECT_FALSE(model.resultsStale());
        std::optional<Form1Snapshot> told;
        model.setChangeListener([&](const Form1Snapshot& s) { told = s; });
        c.change(model);
        EXPECT_EQ(model.resultsStale(), c.stale);
        EXPECT_EQ(model.snapshot().resultsStale, c.stale);
        if (told) {
            EXPECT_EQ(told->resultsStale, c.stale);
        }
    }
}

TEST_F(Form1ModelTest, ModeChangesKeepTheLastResult) {
    enter(F::TxtPin, "1");
    enter(F::TxtTin, "200");
    model_.clickCalculate();
    std::vector<std::string> shown;
    for (int i = 0; i < kOutputFieldCount; ++i) shown.push_back(model_.output(OutputField(i)));

    model_.clickOption(Option::OptPh);
    model_.clickOption(Option::OptVs2);
    model_.clickOption(Option::OptTX);
    for (int i = 0; i < kOutputFieldCount; ++i) {
        EXPECT_EQ(model_.output(OutputField(i)), shown[i]) << i;
    }
}

TEST_F(Form1ModelTest, PressureLeftByASaturatedCalculationSurvivesTheSwitchToSuperheated) {
    model_.clickOption(Option::OptVs2);
    model_.clickOption(Option::OptTX);
    enter(F::TxtTin, "150");
    enter(F::TxtXin, "0.5");
    model_.clickCalculate();
    ASSERT_TRUE(sink_.boxes.empty());
    ASSERT_NE(model_.output(OutputField::TxtPout), "");
    const float pressure = model_.values().P;
    ASSERT_GT(pressure, 0.0f);  // the saturation pressure of 150 °C, about 0.476 MPa

    model_.clickOption(Option::OptVs1);
    EXPECT_TRUE(selected(Option::OptPT));
    EXPECT_EQ(in(F::TxtPin).text, "");
    EXPECT_EQ(model_.values().P, pressure);
    EXPECT_EQ(model_.values().X, 0.0f);
    EXPECT_EQ(model_.values().T, 150.0f);
}

}  // namespace
}  // namespace steamcalc
