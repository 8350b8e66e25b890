// The window's layout data: a view builds every control from it, so a name
// that does not resolve, a control outside its frame or a Tab path that
// misses a control shows up here rather than as a broken window or page.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ui/form1_layout.h"
#include "ui/names.h"

namespace steamcalc {
namespace {

using layout::ControlKind;

TEST(Form1Layout, EveryControlHasOneNameAndSitsInsideItsParent) {
    const layout::WindowLayout& win = layout::window();
    std::set<std::string> names;
    for (const layout::Control& c : layout::controls()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.insert(c.name).second) << "name used twice";
        EXPECT_EQ(layout::control(c.name), &c);
        int width = win.clientWidth;
        int height = win.clientHeight;
        if (c.parent != nullptr) {
            const layout::Control* frame = layout::control(c.parent);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->kind, ControlKind::Frame);
            EXPECT_LT(frame - layout::controls().data(), &c - layout::controls().data())
                << "a frame comes before what it holds";
            width = frame->geometry.width;
            height = frame->geometry.height;
        }
        EXPECT_GE(c.geometry.x, 0);
        EXPECT_GE(c.geometry.y, 0);
        EXPECT_GT(c.geometry.width, 0);
        EXPECT_GT(c.geometry.height, 0);
        EXPECT_LE(c.geometry.x + c.geometry.width, width);
        EXPECT_LE(c.geometry.y + c.geometry.height, height);
        if (c.buddy != nullptr) {
            EXPECT_EQ(c.kind, ControlKind::Label);
            const layout::Control* field = layout::control(c.buddy);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->kind == ControlKind::InputField ||
                        field->kind == ControlKind::OutputField);
            EXPECT_EQ(layout::labelFor(c.buddy), &c);
        }
        // What a screen reader says: the caption for labels, frames and the
        // option buttons that show a short caption (described by a longer
        // text), the accessible name for everything else a user operates or
        // reads a value from. A name contains what the control shows.
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Frame) {
            EXPECT_TRUE(*c.accessibleName != '\0' ||
                        (c.kind == ControlKind::OptionButton && *c.caption != '\0' &&
                         *c.accessibleDescription != '\0'));
        } else {
            EXPECT_STRNE(c.caption, "");
        }
    }
    EXPECT_EQ(layout::control("NoSuchControl"), nullptr);
    ASSERT_NE(layout::control(win.initialFocus), nullptr);
    EXPECT_STREQ(win.initialFocus, layout::tabOrder().front());
}

TEST(Form1Layout, ModelOptionsAndFieldsResolveToControlsOfTheirKind) {
    std::set<const layout::Control*> seen;
    for (int i = 0; i < kOptionCount; ++i) {
        const layout::Control& c = layout::optionControl(static_cast<Option>(i));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, ControlKind::OptionButton);
        EXPECT_EQ(optionNamed(c.name), static_cast<Option>(i));
        EXPECT_EQ(inputNamed(c.name), std::nullopt);
        // Each group sits in one frame.
        EXPECT_STREQ(c.parent,
                     layout::optionControl(optionGroup(static_cast<Option>(i)).front()).parent);
        EXPECT_TRUE(seen.insert(&c).second);
    }
    for (int i = 0; i < kInputFieldCount; ++i) {
        const layout::Control& c = layout::inputControl(static_cast<InputField>(i));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, ControlKind::InputField);
        EXPECT_EQ(inputNamed(c.name), static_cast<InputField>(i));
        EXPECT_EQ(outputNamed(c.name), std::nullopt);
        EXPECT_STRNE(c.toolTip, "") << "the range, as the users know it";
        EXPECT_NE(layout::labelFor(c.name), nullptr);
        EXPECT_TRUE(seen.insert(&c).second);
    }
    for (int i = 0; i < kOutputFieldCount; ++i) {
        const layout::Control& c = layout::outputControl(static_cast<OutputField>(i));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, ControlKind::OutputField);
        EXPECT_EQ(outputNamed(c.name), static_cast<OutputField>(i));
        EXPECT_EQ(optionNamed(c.name), std::nullopt);
        EXPECT_NE(layout::labelFor(c.name), nullptr);
        EXPECT_TRUE(seen.insert(&c).second);
    }
    std::size_t operated = 0;
    for (const layout::Control& c : layout::controls()) {
        operated += c.kind == ControlKind::OptionButton || c.kind == ControlKind::InputField ||
                    c.kind == ControlKind::OutputField;
    }
    EXPECT_EQ(operated, seen.size()) << "a control of the model's kinds that no enum reaches";
}

TEST(Form1Layout, TabPathVisitsEveryFocusableControlOnce) {
    std::map<std::string, int> visits;
    for (const char* name : layout::tabOrder()) {
        const layout::Control* c = layout::control(name);
        ASSERT_NE(c, nullptr) << name;
        ++visits[name];
    }
    for (const layout::Control& c : layout::controls()) {
        const bool focusable =
            c.kind == ControlKind::OptionButton || c.kind == ControlKind::InputField ||
            c.kind == ControlKind::OutputField || c.kind == ControlKind::PushButton;
        EXPECT_EQ(visits[c.name], focusable ? 1 : 0) << c.name;
    }
    // The medium first, then the combination, the inputs and the buttons.
    const auto order = layout::tabOrder();
    EXPECT_STREQ(order[0], "OptVs1");
    EXPECT_STREQ(order[3], "OptPT");
    EXPECT_STREQ(order[10], "TxtPin");
    EXPECT_STREQ(order[14], layout::kCalculateName);
    EXPECT_STREQ(order[15], layout::kExitName);
}

TEST(Form1Layout, CaptionsWithAccessKeys) {
    struct Case {
        const char* caption;
        const char* plain;
        const char* key;
    };
    const Case cases[] = {
        {"&Файл", "Файл", "Ф"}, {"&О программе", "О программе", "О"},
        {"P,T", "P,T", ""},     {"Tom && &Jerry", "Tom & Jerry", "J"},
        {"end&", "end&", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(layout::plainCaption(c.caption), c.plain);
        EXPECT_EQ(layout::accessKey(c.caption), c.key);
    }
    // The menus as a page or a window shows them.
    ASSERT_EQ(layout::menus().size(), 4u);
    EXPECT_EQ(layout::accessKey(layout::menus()[0].caption), "Ф");
    EXPECT_EQ(layout::menus()[0].items[0].command, layout::MenuCommand::Exit);
    EXPECT_EQ(layout::accessKey(layout::menus()[3].items[0].caption), "О");
    EXPECT_EQ(layout::menus()[3].items[0].command, layout::MenuCommand::About);
    // The access keys of the menu bar are distinct, and so are those of the
    // items within each menu.
    std::set<std::string> barKeys;
    for (const layout::Menu& m : layout::menus()) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(barKeys.insert(layout::accessKey(m.caption)).second);
        std::set<std::string> itemKeys;
        for (const layout::MenuItem& item : m.items) {
            EXPECT_TRUE(itemKeys.insert(layout::accessKey(item.caption)).second) << item.name;
        }
    }
}

TEST(Form1Layout, OutputLabelsInBothSpellings) {
    struct Case {
        OutputField field;
        const char* russian;
        const char* english;
    };
    const Case cases[] = {
        {OutputField::TxtPout, "P, МПа", "P, MPa"},
        {OutputField::TxtTout, "T, °C", "T, °C"},
        {OutputField::TxtSout, "s, кДж/(кг*К)", "s, kJ/(kg K)"},
        {OutputField::TxtH2out, "h'', кДж/кг", "h'', kJ/kg"},
        {OutputField::TxtV1out, "v', м^3/кг", "v', m3/kg"},
        {OutputField::TxtXout, "X", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.russian);
        EXPECT_EQ(layout::outputLabel(c.field), c.russian);
        EXPECT_EQ(layout::outputLabelEnglish(c.field), c.english);
    }
    std::set<OutputField> fields;
    for (const layout::Quantity& q : layout::quantities()) fields.insert(q.field);
    EXPECT_EQ(fields.size(), static_cast<std::size_t>(kOutputFieldCount));
}

}  // namespace
}  // namespace steamcalc
