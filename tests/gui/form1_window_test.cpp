// The window driven as a user drives it: mouse clicks, typing, Tab, Esc and
// Enter, with every message box a real modal box that is closed by Esc.

#include "ui/qt/form1_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/gui/gui_test_support.h"
#include "ui/form1_layout.h"
#include "ui/qt/system_colors.h"

namespace steamcalc {

// Readable failure output for recorded messages.
inline void PrintTo(const Message& m, std::ostream* os) {
    *os << "{\"" << m.text << "\", \"" << m.title << "\", " << static_cast<int>(m.icon) << "}";
}

namespace {

using testing::BoxRecorder;

constexpr const char* kCaption = "Параметры пара и воды";
const Message kCheckDigits{"Проверьте цифры и десятичный разделитель", "Ошибка ввода",
                           MessageIcon::Stop};
Message rangeWarning(const char* text) {
    return Message{text, kCaption, MessageIcon::Information};
}
constexpr const char* kPressureRange = "Давление должно быть: 0.000611 <= P <= 30 МПа";
constexpr const char* kTemperatureRange = "Температура должна быть: 0.01 <= T <= 800 град.С";
constexpr const char* kEnthalpyRange = "Энтальпия должна быть: 0 < h <= 4000 кДж/кг";
constexpr const char* kDrynessRange = "Степень сухости должна быть: 0 < Х < 1";

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class Form1WindowTest : public ::testing::Test {
  protected:
    virtual NumberLocale locale() const { return NumberLocale{'.'}; }

    void SetUp() override {
        window_ = std::make_unique<Form1Window>(locale(), &boxes_);
        boxes_.parent = window_.get();
        exits_ = std::make_unique<QSignalSpy>(window_.get(), &Form1Window::exitRequested);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override {
        exits_.reset();
        window_.reset();
    }

    template <class T>
    T* find(const char* name) const {
        T* c = window_->findChild<T*>(q(name));
        if (c == nullptr) ADD_FAILURE() << "no control " << name;
        return c;
    }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    QRadioButton* option(const char* name) const { return find<QRadioButton>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }

    static void click(QWidget* w) { testing::clickAsUser(w); }
    void click(const char* name) { click(find<QWidget>(name)); }

    // Clicks into a field, selects what it holds and types over it.
    void typeInto(const char* name, const QString& text) {
        ASSERT_TRUE(testing::typeOver(field(name), text)) << name << " did not take the focus";
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, key, mods);
    }
    static QString focusName() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("<none>");
    }

    std::vector<Message> messages() const { return boxes_.messages(); }
    const FormValues& values() const { return window_->model().values(); }
    QString text(const char* name) const { return field(name)->text(); }

    BoxRecorder boxes_;
    std::unique_ptr<Form1Window> window_;
    std::unique_ptr<QSignalSpy> exits_;
};

// ---------------------------------------------------------------- start-up

TEST_F(Form1WindowTest, StartsAsAFixedCentredWindowWithSuperheatedSteamAndPT) {
    EXPECT_EQ(window_->windowTitle(), q(kCaption));
    EXPECT_EQ(window_->centralWidget()->size(), QSize(621, 461));
    EXPECT_EQ(window_->size(), QSize(621, window_->menuBar()->height() + 461));
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "the user cannot resize it";
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QPoint offCentre =
        window_->geometry().center() - window_->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 40);
    const QList<QSize> iconSizes = window_->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));

    EXPECT_EQ(focusName(), "OptVs1");
    struct OptionState {
        const char* name;
        bool checked, enabled;
    };
    for (const OptionState& o : {OptionState{"OptVs1", true, true},
                                 {"OptVs2", false, true},
                                 {"OptVs3", false, true},
                                 {"OptPT", true, true},
                                 {"OptPh", false, true},
                                 {"OptTh", false, true},
                                 {"OptP", false, false},
                                 {"OptT", false, false},
                                 {"OptPX", false, false},
                                 {"OptTX", false, false}}) {
        SCOPED_TRACE(o.name);
        EXPECT_EQ(option(o.name)->isChecked(), o.checked);
        EXPECT_EQ(option(o.name)->isEnabled(), o.enabled);
    }
    for (const char* name : {"TxtPin", "TxtTin"}) EXPECT_TRUE(field(name)->isEnabled()) << name;
    for (const char* name : {"TxtHin", "TxtXin"}) EXPECT_FALSE(field(name)->isEnabled()) << name;
    for (QLineEdit* e : window_->findChildren<QLineEdit*>()) {
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_EQ(e->isReadOnly(), e->objectName().endsWith(QLatin1String("out")))
            << e->objectName().toStdString();
    }
    EXPECT_FALSE(button("Cmd1")->isDefault() || button("Cmd1")->autoDefault());
    EXPECT_TRUE(messages().empty());
}

TEST_F(Form1WindowTest, ControlsSitInTheirFramesAtTheirPlaces) {
    struct Place {
        const char* name;
        const char* parent;  // object name of the frame, or the client area
        QRect geometry;
    };
    const Place places[] = {
        {"Image1", "Form1Client", {8, 16, 256, 249}},
        {"Frame1", "Form1Client", {272, 16, 137, 97}},
        {"Frame6", "Form1Client", {416, 16, 201, 97}},
        {"Frame2", "Form1Client", {272, 144, 225, 121}},
        {"Cmd1", "Form1Client", {528, 168, 65, 25}},
        {"CmdExit", "Form1Client", {528, 216, 65, 25}},
        {"Frame3", "Form1Client", {8, 272, 609, 161}},
        {"Label18", "Form1Client", {8, 440, 129, 17}},
        {"Label19", "Form1Client", {232, 440, 153, 17}},
        {"Label20", "Form1Client", {512, 440, 105, 17}},
        {"OptVs1", "Frame1", {8, 16, 121, 25}},
        {"OptVs3", "Frame1", {8, 64, 65, 25}},
        {"OptPT", "Frame6", {8, 24, 41, 13}},
        {"OptTX", "Frame6", {152, 48, 41, 13}},
        {"Label1", "Frame2", {8, 24, 145, 17}},
        {"TxtPin", "Frame2", {168, 24, 49, 19}},
        {"TxtXin", "Frame2", {168, 96, 49, 19}},
        {"Frame4", "Frame3", {8, 16, 249, 137}},
        {"Frame5", "Frame3", {272, 16, 329, 137}},
        {"Label5", "Frame4", {16, 16, 153, 17}},
        {"TxtPout", "Frame4", {176, 16, 57, 19}},
        {"TxtVout", "Frame4", {176, 112, 57, 19}},
        {"TxtSout", "Frame4", {176, 88, 57, 19}},
        {"TxtH1out", "Frame5", {96, 16, 57, 19}},
        {"TxtXout", "Frame5", {240, 88, 57, 19}},
        {"Label17", "Frame5", {160, 88, 73, 17}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        QWidget* w = find<QWidget>(p.name);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), q(p.parent));
        EXPECT_EQ(w->geometry(), p.geometry);
    }
    // Captions keep their runs of blanks, which line the units up.
    EXPECT_EQ(find<QLabel>("Label1")->text(), q("Давление             Р,  МПа"));
    EXPECT_EQ(find<QLabel>("Label16")->text(), q(" r   кДж/кг"));
    EXPECT_EQ(find<QGroupBox>("Frame6")->title(), q("Комбинация вводных параметров"));
    EXPECT_EQ(field("TxtTin")->toolTip(), q("0.01<T<800 град. С"));
}

// The window is built from the layout data, which a web page uses too: each
// control of the data is there, in its parent, at its place, with its
// caption, tooltip and the name a screen reader speaks.
TEST_F(Form1WindowTest, EveryControlOfTheLayoutIsBuiltAsItDescribes) {
    int built = 0;
    for (const layout::Control& c : layout::controls()) {
        SCOPED_TRACE(c.name);
        QWidget* w = find<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        ++built;
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(),
                  c.parent != nullptr ? q(c.parent) : q("Form1Client"));
        const layout::Rect& r = c.geometry;
        EXPECT_EQ(w->geometry(), QRect(r.x, r.y, r.width, r.height));
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(w)) caption = label->text();
        if (auto* frame = qobject_cast<QGroupBox*>(w)) caption = frame->title();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
        EXPECT_EQ(caption, q(c.caption));
        EXPECT_EQ(w->toolTip(), c.kind == layout::ControlKind::OutputField ? field(c.name)->text()
                                                                           : q(c.toolTip));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        if (*c.accessibleName != '\0') {
            EXPECT_EQ(a->text(QAccessible::Name), q(c.accessibleName));
        } else if (c.kind == layout::ControlKind::OptionButton) {
            EXPECT_EQ(a->text(QAccessible::Name), q(c.caption));  // "P,T", as shown
        }
        if (*c.accessibleDescription != '\0') {
            EXPECT_EQ(a->text(QAccessible::Description), q(c.accessibleDescription));
        }
        if (c.buddy != nullptr) {
            EXPECT_EQ(qobject_cast<QLabel*>(w)->buddy(), find<QWidget>(c.buddy));
        }
    }
    EXPECT_EQ(built, static_cast<int>(layout::controls().size()));
    EXPECT_EQ(window_->windowTitle(), q(layout::window().caption));
}

TEST_F(Form1WindowTest, MenusCarryTheirNamesAndAccessKeys) {
    const QList<QAction*> top = window_->menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    struct MenuDef {
        const char* menu;
        const char* title;
        const char* item;
        const char* itemText;
    };
    const MenuDef menus[] = {{"mnuFile", "&Файл", "mnuFileExit", "&Выход"},
                             {"mnuEdit", "&Правка", "mnuEditCopy", "&Копировать результаты"},
                             {"mnuCompare", "С&равнение", "mnuCompareIF97", "&С IAPWS-IF97…"},
                             {"mnuHelp", "&Справка", "mnuHelpAbout", "&О программе"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(menus[i].menu);
        QMenu* menu = top[i]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), q(menus[i].menu));
        EXPECT_EQ(menu->title(), q(menus[i].title));
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->objectName(), q(menus[i].item));
        EXPECT_EQ(menu->actions()[0]->text(), q(menus[i].itemText));
    }
}

TEST_F(Form1WindowTest, EveryFieldOptionAndButtonHasAUniqueSpokenName) {
    QSet<QString> names;
    int count = 0;
    auto check = [&](QWidget* w, const char* suffix) {
        const std::string id = w->objectName().toStdString();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << id;
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << id;
        if (suffix != nullptr) {
            EXPECT_TRUE(name.endsWith(q(suffix))) << id << ": " << name.toStdString();
        }
        EXPECT_FALSE(names.contains(name)) << id << " repeats " << name.toStdString();
        names.insert(name);
        ++count;
    };
    for (const char* n : {"TxtPin", "TxtTin", "TxtHin", "TxtXin"}) check(field(n), "(ввод)");
    for (const char* n :
         {"TxtPout", "TxtTout", "TxtHout", "TxtSout", "TxtVout", "TxtH1out", "TxtH2out", "TxtS1out",
          "TxtS2out", "TxtV1out", "TxtV2out", "TxtRout", "TxtXout"}) {
        check(field(n), "(результат)");
    }
    for (QRadioButton* b : window_->findChildren<QRadioButton*>()) check(b, nullptr);
    for (QPushButton* b : window_->findChildren<QPushButton*>()) check(b, nullptr);
    EXPECT_EQ(count, 4 + 13 + 10 + 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field("TxtPin"))->text(QAccessible::Name),
              q("Давление, МПа (ввод)"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field("TxtPout"))->text(QAccessible::Name),
              q("Давление, МПа (результат)"));
}

TEST_F(Form1WindowTest, TabVisitsTheSelectedOptionsThenFieldsButtonsAndResults) {
    EXPECT_EQ(focusName(), "OptVs1");
    std::vector<QString> visited;
    for (const char* typed : {"", "", "1", "200"}) {
        if (*typed != '\0') QTest::keyClicks(QApplication::focusWidget(), q(typed));
        press(Qt::Key_Tab);
        visited.push_back(focusName());
    }
    for (int i = 0; i < 15; ++i) {
        press(Qt::Key_Tab);
        visited.push_back(focusName());
    }
    const std::vector<QString> expected = {
        "OptPT",    "TxtPin",   "TxtTin",   "Cmd1",     "CmdExit",  "TxtPout",  "TxtTout",
        "TxtHout",  "TxtSout",  "TxtVout",  "TxtH1out", "TxtS1out", "TxtV1out", "TxtRout",
        "TxtH2out", "TxtS2out", "TxtV2out", "TxtXout",  "OptVs1"};
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(messages().empty());

    // With saturated steam the chain follows the newly selected options.
    click("OptVs2");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "OptPh");
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "TxtPin");
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), "OptPh");
}

// ---------------------------------------------------------------- mode selection

TEST_F(Form1WindowTest, SaturatedSteamOffersItsCombinationsAndSelectsPh) {
    typeInto("TxtPin", q("2"));
    typeInto("TxtTin", q("300"));
    click("OptVs2");
    EXPECT_TRUE(option("OptVs2")->isChecked());
    EXPECT_FALSE(option("OptVs1")->isChecked());
    EXPECT_TRUE(option("OptPh")->isChecked());
    EXPECT_FALSE(option("OptPT")->isChecked());
    EXPECT_FALSE(option("OptPT")->isEnabled());
    for (const char* n : {"OptP", "OptT", "OptPX", "OptTX"})
        EXPECT_TRUE(option(n)->isEnabled()) << n;
    EXPECT_TRUE(field("TxtPin")->isEnabled());
    EXPECT_EQ(text("TxtPin"), "2");
    EXPECT_TRUE(field("TxtHin")->isEnabled());
    EXPECT_FALSE(field("TxtTin")->isEnabled());
    EXPECT_TRUE(text("TxtTin").isEmpty());
    EXPECT_EQ(values().P, 2.0f);
    EXPECT_EQ(values().T, 0.0f);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Form1WindowTest, BackToSuperheatedFromTXKeepsTheTemperatureOnly) {
    click("OptVs2");
    click("OptTX");
    typeInto("TxtTin", q("150"));
    typeInto("TxtXin", q("0.5"));
    click("OptVs1");
    EXPECT_TRUE(option("OptPT")->isChecked());
    EXPECT_FALSE(option("OptTX")->isChecked());
    EXPECT_FALSE(option("OptTX")->isEnabled());
    EXPECT_TRUE(field("TxtPin")->isEnabled());
    EXPECT_TRUE(text("TxtPin").isEmpty());
    EXPECT_EQ(text("TxtTin"), "150");
    EXPECT_FALSE(field("TxtXin")->isEnabled());
    EXPECT_TRUE(text("TxtXin").isEmpty());
    EXPECT_EQ(values().T, 150.0f);
    EXPECT_EQ(values().X, 0.0f);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Form1WindowTest, ClickingASelectedOrDisabledOptionChangesNothing) {
    typeInto("TxtPin", q("1"));
    for (const char* n : {"OptVs1", "OptPT", "OptPT", "OptP", "OptTX"}) {
        SCOPED_TRACE(n);
        click(n);
        EXPECT_TRUE(option("OptVs1")->isChecked());
        EXPECT_TRUE(option("OptPT")->isChecked());
        EXPECT_FALSE(option("OptP")->isChecked());
        EXPECT_FALSE(option("OptTX")->isChecked());
        EXPECT_EQ(text("TxtPin"), "1");
    }
}

TEST_F(Form1WindowTest, ArrowKeysMoveTheSelectionWithinAGroup) {
    ASSERT_EQ(focusName(), "OptVs1");
    press(Qt::Key_Down);
    EXPECT_EQ(focusName(), "OptVs2");
    EXPECT_TRUE(option("OptVs2")->isChecked());
    EXPECT_TRUE(option("OptPh")->isChecked());
    press(Qt::Key_Up);
    press(Qt::Key_Up);  // wraps round to water
    EXPECT_EQ(focusName(), "OptVs3");
    EXPECT_TRUE(option("OptVs3")->isChecked());
    EXPECT_FALSE(option("OptVs1")->isChecked());
    // In the combination group the disabled options are skipped.
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "OptPT");
    press(Qt::Key_Left);
    EXPECT_EQ(focusName(), "OptTh");
    EXPECT_TRUE(option("OptTh")->isChecked());
}

TEST_F(Form1WindowTest, InputBackgroundsFollowTheSystemColourRoles) {
    auto base = [&](const char* n) { return field(n)->palette().color(QPalette::Base); };
    EXPECT_EQ(base("TxtPin"), systemColor(ColorRole::WindowBackground));
    EXPECT_EQ(base("TxtHin"), systemColor(ColorRole::InactiveBorder));
    click("OptPh");
    EXPECT_EQ(base("TxtPin"), systemColor(ColorRole::ActiveCaptionText));
    EXPECT_EQ(base("TxtHin"), systemColor(ColorRole::ActiveCaptionText));
    EXPECT_EQ(base("TxtTin"), systemColor(ColorRole::InactiveBorder));
    EXPECT_EQ(window_->palette().color(QPalette::Window), systemColor(ColorRole::ActiveBorder));
    EXPECT_EQ(find<QLabel>("Label19")->palette().color(QPalette::Window),
              systemColor(ColorRole::MenuBackground));
}

// ---------------------------------------------------------------- input fields

struct InputCase {
    std::vector<const char*> mode;  // options clicked first
    const char* field;
    const char* typed;
    std::optional<Message> message;
    float stored;  // the field's value afterwards
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.field << " \"" << c.typed << "\"";
}

float valueOf(const FormValues& v, const std::string& field) {
    if (field == "TxtPin") return v.P;
    if (field == "TxtTin") return v.T;
    if (field == "TxtHin") return v.I;
    return v.X;
}

class InputFieldTest : public Form1WindowTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputFieldTest, LeavingTheFieldConvertsAndWarns) {
    const InputCase& c = GetParam();
    for (const char* o : c.mode) click(o);
    typeInto(c.field, q(c.typed));
    press(Qt::Key_Tab);

    std::vector<Message> expected;
    if (c.message) expected.push_back(*c.message);
    EXPECT_EQ(messages(), expected);
    if (c.message) {
        const testing::ShownBox& box = boxes_.boxes.at(0);
        EXPECT_EQ(box.title, QString::fromStdString(c.message->title));
        EXPECT_EQ(box.text, QString::fromStdString(c.message->text));
        EXPECT_EQ(box.icon, c.message->icon == MessageIcon::Stop ? QMessageBox::Critical
                                                                 : QMessageBox::Information);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    EXPECT_EQ(valueOf(values(), c.field), c.stored);
    EXPECT_EQ(text(c.field), q(c.typed)) << "the field keeps what the user typed";
    EXPECT_NE(focusName(), q(c.field)) << "the focus went where the user sent it";
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, InputFieldTest,
    ::testing::Values(
        InputCase{{}, "TxtPin", "0.000611", std::nullopt, 0.000611f},
        InputCase{{}, "TxtPin", "30", std::nullopt, 30.0f},
        InputCase{{}, "TxtPin", "30.0001", rangeWarning(kPressureRange), 30.0001f},
        InputCase{{}, "TxtPin", "0.00061", rangeWarning(kPressureRange), 0.00061f},
        InputCase{{}, "TxtTin", "0.01", std::nullopt, 0.01f},
        InputCase{{}, "TxtTin", "800", std::nullopt, 800.0f},
        InputCase{{}, "TxtTin", "0", rangeWarning(kTemperatureRange), 0.0f},
        InputCase{{}, "TxtTin", "800.5", rangeWarning(kTemperatureRange), 800.5f},
        InputCase{{"OptPh"}, "TxtHin", "4000", std::nullopt, 4000.0f},
        InputCase{{"OptPh"}, "TxtHin", "0", rangeWarning(kEnthalpyRange), 0.0f},
        InputCase{{"OptPh"}, "TxtHin", "-5", rangeWarning(kEnthalpyRange), -5.0f},
        InputCase{{"OptVs2", "OptPX"}, "TxtXin", "0", rangeWarning(kDrynessRange), 0.0f},
        InputCase{{"OptVs2", "OptPX"}, "TxtXin", "1", rangeWarning(kDrynessRange), 1.0f},
        InputCase{{"OptVs2", "OptPX"}, "TxtXin", "0.5", std::nullopt, 0.5f}));

INSTANTIATE_TEST_SUITE_P(Unreadable, InputFieldTest,
                         ::testing::Values(InputCase{{}, "TxtPin", "", kCheckDigits, 0.0f},
                                           InputCase{{}, "TxtTin", "abc", kCheckDigits, 0.0f},
                                           InputCase{{}, "TxtPin", "1e39", kCheckDigits, 0.0f}));

TEST_F(Form1WindowTest, AFieldLeftEmptyOrWithLettersKeepsItsPreviousValue) {
    typeInto("TxtTin", q("200"));  // so that leaving TxtTin never complains
    typeInto("TxtPin", q("5"));
    press(Qt::Key_Tab);
    typeInto("TxtPin", q(""));
    press(Qt::Key_Tab);
    typeInto("TxtPin", q("12x"));
    press(Qt::Key_Tab);
    EXPECT_EQ(messages(), (std::vector<Message>{kCheckDigits, kCheckDigits}));
    EXPECT_EQ(values().P, 5.0f);
    EXPECT_EQ(text("TxtPin"), "12x");
}

TEST_F(Form1WindowTest, EnterInAFieldStartsNothing) {
    typeInto("TxtPin", q("1"));
    typeInto("TxtTin", q("200"));
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_EQ(focusName(), "TxtTin");
    EXPECT_TRUE(text("TxtPout").isEmpty());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(values().T, 0.0f) << "only leaving the field converts it";
}

class CommaLocaleWindowTest : public Form1WindowTest {
  protected:
    NumberLocale locale() const override { return NumberLocale{','}; }
};

TEST_F(CommaLocaleWindowTest, APointIsNoSeparatorAndResultsUseTheComma) {
    typeInto("TxtTin", q("250,5"));
    typeInto("TxtPin", q("1.5"));
    press(Qt::Key_Tab);
    EXPECT_EQ(messages(), std::vector<Message>{kCheckDigits});
    EXPECT_EQ(values().P, 0.0f);
    EXPECT_EQ(values().T, 250.5f);

    typeInto("TxtPin", q("1,5"));
    click("Cmd1");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(values().P, 1.5f);
    EXPECT_TRUE(text("TxtPout").startsWith(q("1,"))) << text("TxtPout").toStdString();
    EXPECT_EQ(text("TxtTout"), "250,5");
    EXPECT_TRUE(text("TxtHout").contains(QLatin1Char(',')));
    EXPECT_FALSE(text("TxtHout").contains(QLatin1Char('.')));
}

// ---------------------------------------------------------------- calculations

struct CalculationCase {
    const char* name;
    std::vector<const char*> mode;
    std::vector<std::pair<const char*, const char*>>
        typed;  // field, text; the last one stays focused
    std::vector<std::pair<const char*, const char*>> expected;  // output field, text
};

void PrintTo(const CalculationCase& c, std::ostream* os) {
    *os << c.name;
}

// The same inputs through the model alone: the window must show exactly its texts.
std::vector<std::string> modelOutputs(const CalculationCase& c) {
    struct Sink : MessageSink {
        void showMessage(const Message&) override {}
    } sink;
    Form1Model model(sink, NumberLocale{'.'});
    model.load();
    for (const char* m : c.mode) {
        for (int i = 0; i < kOptionCount; ++i) {
            if (std::string(testing::kOptionNames[i]) == m)
                model.clickOption(static_cast<Option>(i));
        }
    }
    for (const auto& [name, text] : c.typed) {
        for (int i = 0; i < kInputFieldCount; ++i) {
            if (std::string(testing::kInputNames[i]) == name) {
                model.setInputText(static_cast<InputField>(i), text);
                model.lostFocus(static_cast<InputField>(i));
            }
        }
    }
    model.clickCalculate();
    std::vector<std::string> out;
    for (int i = 0; i < kOutputFieldCount; ++i)
        out.push_back(model.output(static_cast<OutputField>(i)));
    return out;
}

class CalculationTest : public Form1WindowTest,
                        public ::testing::WithParamInterface<CalculationCase> {};

TEST_P(CalculationTest, TypedValuesReachTheOutputFields) {
    const CalculationCase& c = GetParam();
    for (const char* o : c.mode) click(o);
    for (const auto& [name, typed] : c.typed) typeInto(name, q(typed));
    // "Расчёт" is clicked while the last field still has the focus: the click
    // converts that field first.
    click("Cmd1");
    EXPECT_TRUE(messages().empty());
    for (const auto& [out, expected] : c.expected) {
        EXPECT_TRUE(text(out).startsWith(q(expected))) << out << " = " << text(out).toStdString();
    }
    const auto& kOutputs = testing::kOutputNames;
    const std::vector<std::string> fromModel = modelOutputs(c);
    for (int i = 0; i < kOutputFieldCount; ++i) {
        EXPECT_EQ(text(kOutputs[i]).toStdString(), fromModel[i]) << kOutputs[i];
        EXPECT_EQ(field(kOutputs[i])->toolTip(), text(kOutputs[i])) << "the whole value";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Media, CalculationTest,
    ::testing::Values(
        CalculationCase{"superheated",
                        {},
                        {{"TxtPin", "1"}, {"TxtTin", "200"}},
                        {{"TxtPout", "1"}, {"TxtTout", "200"}, {"TxtHout", "28"}}},
        CalculationCase{
            "saturated",
            {"OptVs2", "OptP"},
            {{"TxtPin", "1"}},
            {{"TxtPout", "1"}, {"TxtTout", "179.88"}, {"TxtH1out", "76"}, {"TxtH2out", "277"}}},
        CalculationCase{"water",
                        {"OptVs3"},
                        {{"TxtPin", "1"}, {"TxtTin", "20"}},
                        {{"TxtPout", "1"}, {"TxtTout", "20"}, {"TxtHout", "84.795"}}}),
    [](const ::testing::TestParamInfo<CalculationCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(Form1WindowTest, ARefusedCalculationEmptiesEarlierResults) {
    typeInto("TxtPin", q("1"));
    typeInto("TxtTin", q("200"));
    click("Cmd1");
    ASSERT_EQ(text("TxtTout"), "200");
    typeInto("TxtTin", q("100"));  // below the saturation temperature of 1 MPa
    click("Cmd1");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].icon, MessageIcon::Stop);
    for (QLineEdit* e : window_->findChildren<QLineEdit*>()) {
        if (e->isReadOnly()) {
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        }
    }
}

// «Расчёт» while a field of the combination holds a text it did not take, or
// nothing: the field's box again, the focus in that field, nothing
// calculated; earlier results stay, greyed and said to be the previous
// calculation's.
TEST_F(Form1WindowTest, CalculateWithoutAValueInAFieldShowsItsBoxAndGoesThere) {
    struct Case {
        const char* name;
        std::vector<const char*> options;
        std::vector<std::pair<const char*, const char*>> calculated;  // typed, then «Расчёт»
        std::pair<const char*, const char*> changed;                  // typed after; {} for none
        const char* focus;
    };
    const Case cases[] = {
        {"right after start", {}, {}, {nullptr, nullptr}, "TxtPin"},
        {"dryness abc",
         {"OptVs2", "OptPX"},
         {{"TxtPin", "1"}, {"TxtXin", "0.5"}},
         {"TxtXin", "abc"},
         "TxtXin"},
        {"comma in a point locale",
         {"OptVs3"},
         {{"TxtPin", "1"}, {"TxtTin", "20"}},
         {"TxtTin", "250,5"},
         "TxtTin"},
        {"too large", {}, {{"TxtPin", "1"}, {"TxtTin", "200"}}, {"TxtPin", "1e39"}, "TxtPin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char* o : c.options) click(o);
        for (const auto& [name, typed] : c.calculated) typeInto(name, q(typed));
        if (!c.calculated.empty()) {
            click("Cmd1");
            ASSERT_TRUE(messages().empty());
        }
        std::vector<QString> before;
        for (const char* name : testing::kOutputNames) before.push_back(text(name));
        if (c.changed.first != nullptr) {
            typeInto(c.changed.first, q(c.changed.second));
            press(Qt::Key_Tab);  // leaves the field: its box
            QTest::qWait(50);
            ASSERT_EQ(messages(), std::vector<Message>{kCheckDigits});
        }
        const std::size_t shown = messages().size();

        click("Cmd1");
        QTest::qWait(20);
        ASSERT_EQ(messages().size(), shown + 1);
        EXPECT_EQ(messages().back(), kCheckDigits);
        EXPECT_EQ(focusName(), c.focus);
        for (std::size_t i = 0; i < before.size(); ++i) {
            QLineEdit* out = field(testing::kOutputNames[i]);
            EXPECT_EQ(out->text(), before[i]) << testing::kOutputNames[i];
            // Greyed and described as stale where results were shown.
            const bool stale = !c.calculated.empty();
            EXPECT_EQ(out->isEnabled(), !stale) << testing::kOutputNames[i];
            EXPECT_EQ(out->accessibleDescription().isEmpty(), !stale);
        }
        boxes_.boxes.clear();
    }
}

// ---------------------------------------------------------------- boxes and focus

TEST_F(Form1WindowTest, AWarningFromTabShowsOnceAndKeepsTheText) {
    typeInto("TxtPin", q("40"));
    press(Qt::Key_Tab);
    QTest::qWait(50);
    ASSERT_EQ(messages(), std::vector<Message>{rangeWarning(kPressureRange)});
    EXPECT_TRUE(boxes_.boxes[0].becameActive) << "the box took the focus";
    EXPECT_TRUE(boxes_.boxes[0].closedByEsc);
    EXPECT_TRUE(window_->isVisible()) << "Esc in the box closes only the box";
    EXPECT_EQ(exits_->count(), 0);
    EXPECT_EQ(text("TxtPin"), "40");
    EXPECT_EQ(values().P, 40.0f);
    EXPECT_EQ(focusName(), "TxtTin");
}

TEST_F(Form1WindowTest, ABoxDoesNotMakeTheNextFieldConvert) {
    // TxtTin is empty too: the box that TxtPin's handler shows takes the
    // focus from TxtTin before TxtTin ever had it, and so TxtTin must not
    // report its empty text.
    click("TxtPin");
    press(Qt::Key_Tab);
    QTest::qWait(50);
    EXPECT_EQ(messages(), std::vector<Message>{kCheckDigits});
    EXPECT_EQ(focusName(), "TxtTin");
    press(Qt::Key_Tab);  // now TxtTin really is left
    EXPECT_EQ(messages(), (std::vector<Message>{kCheckDigits, kCheckDigits}));
}

TEST_F(Form1WindowTest, ClickingCalculateConvertsTheFieldFirst) {
    typeInto("TxtPin", q("1"));
    typeInto("TxtTin", q("900"));  // out of range: a warning, stored all the same
    click("Cmd1");
    ASSERT_EQ(messages(), std::vector<Message>{rangeWarning(kTemperatureRange)});
    EXPECT_EQ(values().T, 900.0f);
    // The press that the box interrupted is dropped: no half-pressed button,
    // no calculation on some later release.
    EXPECT_FALSE(button("Cmd1")->isDown());
    EXPECT_TRUE(text("TxtTout").isEmpty());
    click("Cmd1");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(text("TxtTout"), "900");
}

TEST_F(Form1WindowTest, SwitchingToAnotherWindowConvertsOnce) {
    typeInto("TxtPin", q("abc"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }));
    QTest::qWait(50);
    EXPECT_EQ(messages(), std::vector<Message>{kCheckDigits});
    other.hide();

    // Back in the window the focus returns to the field, which converts again
    // only when it is left again.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    EXPECT_EQ(focusName(), "TxtPin");
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(text("TxtPin"), "abc");
    press(Qt::Key_Tab);
    EXPECT_EQ(messages().size(), 2u);
}

TEST_F(Form1WindowTest, AboutBoxFromTheMenuLeavesTheFocusedFieldAlone) {
    typeInto("TxtPin", q("abc"));
    QMenuBar* bar = window_->menuBar();
    QMenu* help = find<QMenu>("mnuHelp");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    QAction* about = help->actions().at(0);
    QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier, help->actionGeometry(about).center());
    QTest::qWait(50);

    ASSERT_EQ(messages().size(), 1u);
    const testing::ShownBox& box = boxes_.boxes[0];
    EXPECT_EQ(box.message.title, "Сведения о программе");
    EXPECT_EQ(box.message.icon, MessageIcon::Information);
    EXPECT_EQ(box.message.text, Form1Model::aboutText());
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 9) << box.text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString(10, QLatin1Char(' ')) + q("Программа")));
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_FALSE(box.text.contains(QLatin1Char('\r')));

    EXPECT_EQ(focusName(), "TxtPin");
    EXPECT_EQ(text("TxtPin"), "abc");
    EXPECT_TRUE(window_->isVisible());
    press(Qt::Key_Tab);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1], kCheckDigits);
}

// ---------------------------------------------------------------- exit

struct ExitCase {
    const char* name;
    void (*act)(Form1WindowTest&);
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitTest : public Form1WindowTest, public ::testing::WithParamInterface<ExitCase> {
  public:
    using Form1WindowTest::click;
    using Form1WindowTest::find;
    using Form1WindowTest::press;
    using Form1WindowTest::typeInto;
    QMainWindow& window() { return *window_; }
};

TEST_P(ExitTest, EndsAtOnceWithoutAQuestion) {
    GetParam().act(*this);
    EXPECT_EQ(exits_->count(), 1);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(messages().empty()) << "no field converts on the way out";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExitTest,
    ::testing::Values(
        ExitCase{"EscInAFieldWithLetters",
                 [](Form1WindowTest& t) {
                     auto& e = static_cast<ExitTest&>(t);
                     e.typeInto("TxtPin", q("abc"));
                     e.press(Qt::Key_Escape);
                 }},
        ExitCase{"EscOnAnOption", [](Form1WindowTest&) { ExitTest::press(Qt::Key_Escape); }},
        ExitCase{"EscOnCalculate",
                 [](Form1WindowTest& t) {
                     auto& e = static_cast<ExitTest&>(t);
                     e.find<QPushButton>("Cmd1")->setFocus(Qt::TabFocusReason);
                     e.press(Qt::Key_Escape);
                 }},
        ExitCase{"KeypadEnterOnExit",
                 [](Form1WindowTest& t) {
                     auto& e = static_cast<ExitTest&>(t);
                     e.find<QPushButton>("CmdExit")->setFocus(Qt::TabFocusReason);
                     e.press(Qt::Key_Enter, Qt::KeypadModifier);
                 }},
        ExitCase{"ExitButton",
                 [](Form1WindowTest& t) { static_cast<ExitTest&>(t).click("CmdExit"); }},
        ExitCase{"FileExit",
                 [](Form1WindowTest& t) {
                     static_cast<ExitTest&>(t).find<QAction>("mnuFileExit")->trigger();
                 }},
        ExitCase{"CloseButtonWithLettersInAField",
                 [](Form1WindowTest& t) {
                     auto& e = static_cast<ExitTest&>(t);
                     e.typeInto("TxtPin", q("abc"));
                     e.window().close();
                 }}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace steamcalc
