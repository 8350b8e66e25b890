// What the window offers beyond the calculator itself, tried as a user: the
// copy of the results, the comparison window, Qt's texts in Russian, what a
// screen reader hears, Enter on a focused push button, the focus mark at
// start, and a double click that takes a whole number.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

#include "tests/gui/gui_test_support.h"
#include "ui/comparison_rows.h"
#include "ui/qt/chart_picture.h"
#include "ui/qt/comparison_window.h"
#include "ui/qt/form1_window.h"
#include "ui/qt/qt_translations.h"
#include "ui/result_text.h"

namespace steamcalc {
namespace {

using testing::BoxRecorder;

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class DesktopAdditionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<Form1Window>(NumberLocale{'.'}, &boxes_);
        boxes_.parent = window_.get();
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void TearDown() override { window_.reset(); }

    template <class T>
    T* find(const char* name) const {
        T* c = window_->findChild<T*>(q(name));
        if (c == nullptr) ADD_FAILURE() << "no control " << name;
        return c;
    }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    void typeInto(const char* name, const char* text) {
        ASSERT_TRUE(testing::typeOver(field(name), q(text))) << name;
    }
    void click(const char* name) { testing::clickAsUser(find<QWidget>(name)); }
    // Types the values into the fields in turn and clicks "Расчёт".
    void calculate(std::initializer_list<std::pair<const char*, const char*>> typed) {
        for (const auto& [name, text] : typed) typeInto(name, text);
        click("Cmd1");
    }
    static void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    }

    BoxRecorder boxes_;
    std::unique_ptr<Form1Window> window_;
};

TEST_F(DesktopAdditionsTest, CtrlShiftCCopiesGivenValuesAndResultsInThreeColumns) {
    QGuiApplication::clipboard()->clear();
    calculate({{"TxtPin", "1"}, {"TxtTin", "200"}});
    ASSERT_FALSE(field("TxtHout")->text().isEmpty());
    press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied.toStdString(), clipboardText(window_->model()));
    const QStringList lines = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 + 5);
    EXPECT_EQ(lines[0], q("Давление P (задано)\t1\tМПа"));
    EXPECT_EQ(lines[4], q("Энтальпия h\t") + field("TxtHout")->text() + q("\tкДж/кг"));
    for (const QString& line : lines)
        EXPECT_EQ(line.count(QLatin1Char('\t')), 2) << line.toStdString();
    EXPECT_TRUE(boxes_.boxes.empty());
}

// Without results of the inputs on show there is nothing to copy: the menu
// item is disabled and the shortcut leaves the clipboard as it was. Such
// results are greyed, cannot be selected, and say whose they are; so does the
// picture's mark.
TEST_F(DesktopAdditionsTest, ResultsOfChangedInputsAreStaleAndNotCopied) {
    auto* copy = find<QAction>("mnuEditCopy");
    auto* chart = find<ChartView>("Image1");
    ASSERT_TRUE(copy && chart);
    const auto shortcutCopies = [&] {
        QGuiApplication::clipboard()->setText(q("untouched"));
        press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        return QGuiApplication::clipboard()->text() != q("untouched");
    };
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(shortcutCopies()) << "nothing calculated";

    calculate({{"TxtPin", "1"}, {"TxtTin", "200"}});
    ASSERT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(field("TxtHout")->isEnabled());
    EXPECT_TRUE(field("TxtHout")->accessibleDescription().isEmpty());
    EXPECT_FALSE(chart->mark().stale);
    EXPECT_TRUE(shortcutCopies());

    // A key typed into a field: the results are the previous calculation's.
    click("TxtPin");
    press(Qt::Key_End);
    press(Qt::Key_5);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(shortcutCopies()) << "stale results";
    for (const char* name : testing::kOutputNames) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(field(name)->isEnabled());
        EXPECT_EQ(field(name)->accessibleDescription(), q(Form1Model::staleResultDescription()));
    }
    EXPECT_EQ(field("TxtHout")->text(), q("2827.786"));  // still shown
    EXPECT_TRUE(chart->mark().stale);
    EXPECT_TRUE(chart->toolTip().startsWith(q(Form1Model::staleResultDescription())));

    press(Qt::Key_Backspace);  // as it was: current again
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(field("TxtHout")->isEnabled());
    EXPECT_FALSE(chart->mark().stale);
}

// The comparison window is modeless, shows the model's rows for the results
// in the window, and follows each new calculation.
TEST_F(DesktopAdditionsTest, ComparisonWindowFollowsEveryCalculation) {
    press(Qt::Key_I, Qt::ControlModifier);
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("FormCompare"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), q("Сравнение с IAPWS-IF97"));
    auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("GridCompare"));
    auto* state = dialog->findChild<QLabel*>(QStringLiteral("LabelState"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(state->text(), q("Нет результатов расчёта: сравнивать нечего."));

    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    click("OptVs2");
    click("OptPX");
    calculate({{"TxtPin", "1"}, {"TxtXin", "0.9"}});
    ASSERT_TRUE(boxes_.boxes.empty());
    EXPECT_TRUE(dialog->isVisible()) << "the window stays open beside the calculator";
    const ComparisonTable table = comparisonTable(window_->model());
    ASSERT_TRUE(table.available);
    ASSERT_EQ(grid->rowCount(), static_cast<int>(table.rows.size()));
    ASSERT_EQ(grid->columnCount(), kComparisonColumnCount);
    for (int c = 0; c < kComparisonColumnCount; ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(),
                  q(comparisonWindow().columns[static_cast<std::size_t>(c)].caption));
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        const auto cells = table.rows[static_cast<std::size_t>(r)].cells();
        for (int c = 0; c < kComparisonColumnCount; ++c) {
            EXPECT_EQ(grid->item(r, c)->text().toStdString(), cells[static_cast<std::size_t>(c)])
                << r << "," << c;
        }
    }
    EXPECT_EQ(grid->item(0, 2)->text(), field("TxtTout")->text());
    EXPECT_TRUE(state->text().contains(q("линия насыщения"))) << state->text().toStdString();
    // A screen reader reads the two lines for what they say.
    for (auto* label : {state, dialog->findChild<QLabel*>(QStringLiteral("LabelNote"))}) {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
                  label->text());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(state)->text(QAccessible::Name),
              QString::fromStdString(table.stateLine()));

    // A refused calculation leaves nothing to compare.
    click("OptVs3");
    calculate({{"TxtPin", "1"}, {"TxtTin", "300"}});
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(state->text(), q("Нет результатов расчёта: сравнивать нечего."));
}

TEST_F(DesktopAdditionsTest, NewMenusAndTheComparisonWindowHaveSpokenNames) {
    struct Item {
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    const Item items[] = {
        {"mnuEditCopy", "&Копировать результаты", QKeySequence(q("Ctrl+Shift+C"))},
        {"mnuCompareIF97", "&С IAPWS-IF97…", QKeySequence(q("Ctrl+I"))},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        auto* action = find<QAction>(i.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), q(i.text));
        EXPECT_EQ(action->shortcut(), i.shortcut);
    }
    find<QAction>("mnuCompareIF97")->trigger();
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("FormCompare"));
    ASSERT_NE(dialog, nullptr);
    for (QWidget* w :
         {static_cast<QWidget*>(dialog), dialog->findChild<QWidget*>(QStringLiteral("GridCompare")),
          dialog->findChild<QWidget*>(QStringLiteral("CmdClose"))}) {
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
}

// The picture marks the state of the results shown and says which it is; a
// change of medium or a refused calculation takes the mark away.
TEST_F(DesktopAdditionsTest, PictureMarksTheCalculatedState) {
    auto* chart = find<ChartView>("Image1");
    ASSERT_NE(chart, nullptr);
    const QString plainTip = chart->toolTip();
    EXPECT_TRUE(chart->mark().empty());
    click("OptVs2");
    click("OptPX");
    calculate({{"TxtPin", "1"}, {"TxtXin", "0.4"}});
    ASSERT_TRUE(boxes_.boxes.empty());
    ASSERT_TRUE(chart->mark().state);
    EXPECT_TRUE(chart->mark().liquidEnd && chart->mark().vapourEnd);
    const QString tip = chart->toolTip();
    EXPECT_TRUE(tip.startsWith(q("Отмечено состояние: P = 1 МПа, T = ") + field("TxtTout")->text()))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(q("h = ") + field("TxtHout")->text() + q(" кДж/кг")));
    EXPECT_TRUE(tip.contains(q("s = ") + field("TxtSout")->text()));
    EXPECT_TRUE(
        QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Name).contains(tip));

    // Another medium: the results stay, the mark goes.
    click("OptVs3");
    EXPECT_FALSE(field("TxtHout")->text().isEmpty());
    EXPECT_TRUE(chart->mark().empty());
    EXPECT_EQ(chart->toolTip(), plainTip);
    calculate({{"TxtPin", "1"}, {"TxtTin", "100"}});
    ASSERT_TRUE(chart->mark().state);
    EXPECT_FALSE(chart->mark().liquidEnd);

    // Water above its boiling point is refused: no mark, the plain tooltip.
    calculate({{"TxtTin", "300"}});
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(chart->mark().empty());
    EXPECT_EQ(chart->toolTip(), plainTip);
}

// A state beyond the axes (s = 11.916 where the s axis ends at 10) is an arrow
// at the edge, and the words say «вне диаграммы»; a state just inside the
// axis (s = 9.977) is a whole dot, drawn past the axis' end into the margin.
// A screen reader meets the chart as a picture.
TEST_F(DesktopAdditionsTest, StateBeyondTheAxesIsAnArrowAtTheEdge) {
    auto* chart = find<ChartView>("Image1");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(chart)->role(), QAccessible::Graphic);
    // Where the chart's pixels lie in the picture control, and whether the
    // picture is dark there (the mark's ink).
    const QPoint origin(
        chart->contentsRect().left() + (chart->contentsRect().width() - kChartWidth) / 2,
        chart->contentsRect().top() + (chart->contentsRect().height() - kChartHeight) / 2);
    const auto inkAt = [&](double x, double y) {
        const QImage picture = chart->grab().toImage();
        const QColor c = picture.pixelColor(origin + QPointF(x, y).toPoint());
        return c.lightness() < 60;
    };

    calculate({{"TxtPin", "0.000611"}, {"TxtTin", "150"}});
    ASSERT_TRUE(boxes_.boxes.empty());
    ASSERT_TRUE(chart->mark().state);
    ASSERT_FALSE(chart->mark().state->beyond);
    const ChartPoint dot = chart->mark().state->onChart;
    EXPECT_GT(dot.x + 2, hsChart().scale.plotBottomRight().x) << "a dot reaching past the axis";
    EXPECT_TRUE(inkAt(dot.x + 2, dot.y)) << "the dot is whole";
    EXPECT_FALSE(chart->toolTip().contains(q("вне диаграммы")));

    calculate({{"TxtTin", "800"}});
    ASSERT_TRUE(boxes_.boxes.empty());
    ASSERT_TRUE(chart->mark().state);
    ASSERT_TRUE(chart->mark().state->beyond);
    const auto& arrow = chart->mark().state->arrow;
    EXPECT_TRUE(inkAt((arrow[0].x + arrow[1].x + arrow[2].x) / 3,
                      (arrow[0].y + arrow[1].y + arrow[2].y) / 3))
        << "the arrow is drawn";
    EXPECT_TRUE(chart->toolTip().contains(q("вне диаграммы"))) << chart->toolTip().toStdString();
    EXPECT_TRUE(chart->toolTip().contains(q("s = ") + field("TxtSout")->text()));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(chart)
                    ->text(QAccessible::Name)
                    .contains(q("вне диаграммы")));
}

// The comparison window opens beside the calculator, never over it: on the
// right, on the left where the right has no room, on the side with more room
// (kept on the screen) where neither has.
TEST(ComparisonPlacement, BesideTheCalculator) {
    struct Case {
        const char* name;
        QRect calculator;
        QPoint expected;
    };
    const QSize size(590, 370);
    const QRect screen(0, 0, 1920, 1080);
    const Case cases[] = {
        {"room on the right", {100, 50, 630, 500}, {738, 50}},
        {"at the right edge", {1200, 50, 630, 500}, {602, 50}},
        {"near the bottom", {100, 900, 630, 500}, {738, 710}},
        {"on the left", {1000, 50, 630, 500}, {402, 50}},
        {"neither side, more room on the left", {500, 50, 1000, 500}, {0, 50}},
        {"neither side, more room on the right", {300, 50, 1100, 500}, {1330, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = besideWindow(c.calculator, size, screen);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(screen.contains(QRect(at, size)));
    }
}

// Where the user puts the comparison window, it opens again for the session.
TEST_F(DesktopAdditionsTest, ComparisonWindowOpensWhereTheUserLeftIt) {
    press(Qt::Key_I, Qt::ControlModifier);
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("FormCompare"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QRect screen = window_->screen()->availableGeometry();
    EXPECT_EQ(dialog->frameGeometry().topLeft(),
              besideWindow(window_->frameGeometry(), dialog->frameGeometry().size(), screen));
    const QPoint left = screen.topLeft() + QPoint(25, 35);
    ASSERT_NE(dialog->pos(), left);
    dialog->move(left);  // the user drags it
    find<QPushButton>("CmdClose")->click();
    ASSERT_FALSE(dialog->isVisible());
    window_->showComparison();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->pos(), left);
}

// Every option button's circle fits inside the button, whatever its height
// (the combination buttons are 13 pixels high).
TEST_F(DesktopAdditionsTest, OptionCirclesFitTheirButtons) {
    for (QRadioButton* b : window_->findChildren<QRadioButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect circle =
            b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b);
        EXPECT_TRUE(b->rect().contains(circle))
            << circle.y() << "+" << circle.height() << " in " << b->height();
    }
}

// Screen readers hear option buttons as radio buttons, with their state, and
// each frame by its own caption.
TEST_F(DesktopAdditionsTest, OptionsAreRadioButtonsAndFramesSayTheirCaptions) {
    for (QRadioButton* b : window_->findChildren<QRadioButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::RadioButton);
        EXPECT_TRUE(a->state().checkable);
        EXPECT_EQ(static_cast<bool>(a->state().checked), b->isChecked());
        EXPECT_EQ(a->text(QAccessible::Name),
                  b->accessibleName().isEmpty() ? b->text() : b->accessibleName());
        EXPECT_EQ(static_cast<bool>(a->state().disabled), !b->isEnabled());
    }
    // The press action selects, as a click does.
    QAccessibleInterface* water =
        QAccessible::queryAccessibleInterface(find<QRadioButton>("OptVs3"));
    ASSERT_NE(water->actionInterface(), nullptr);
    water->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(window_->model().option(Option::OptVs3).selected);
    EXPECT_TRUE(water->state().checked);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(find<QRadioButton>("OptVs1"))->state().checked);

    const std::pair<const char*, const char*> frames[] = {
        {"Frame1", "Выбор среды"},     {"Frame6", "Комбинация вводных параметров"},
        {"Frame2", "Ввод параметров"}, {"Frame3", "Результат расчёта"},
        {"Frame4", "Для пара и воды"}, {"Frame5", "Для насыщенного пара"},
    };
    for (const auto& [name, caption] : frames) {
        SCOPED_TRACE(name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find<QGroupBox>(name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Grouping);
        EXPECT_EQ(a->text(QAccessible::Name), q(caption));
    }
    // The options sit inside their group frames.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(find<QRadioButton>("OptPX"))->parent()->object(),
        find<QGroupBox>("Frame6"));
}

// Enter and keypad Enter press the focused push button; in a field they start
// nothing (the window's own tests hold that).
TEST_F(DesktopAdditionsTest, EnterPressesTheFocusedPushButton) {
    typeInto("TxtPin", "1");
    typeInto("TxtTin", "200");
    press(Qt::Key_Tab);  // to "Расчёт", leaving the temperature field
    ASSERT_EQ(QApplication::focusWidget()->objectName(), q("Cmd1"));
    press(Qt::Key_Return);
    EXPECT_EQ(field("TxtTout")->text(), q("200"));
    click("OptVs3");  // empties nothing in the results
    field("TxtTin")->setFocus(Qt::TabFocusReason);
    typeInto("TxtTin", "100");
    find<QPushButton>("Cmd1")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(field("TxtTout")->text(), q("100"));
    EXPECT_TRUE(boxes_.boxes.empty());
}

// The start-up focus on "Перегретый пар" carries the focus mark: the button
// is drawn differently from the same button without the mark.
TEST_F(DesktopAdditionsTest, FocusMarkIsVisibleAtStart) {
    auto* start = find<QRadioButton>("OptVs1");
    ASSERT_TRUE(start->hasFocus());
    const QImage marked = start->grab().toImage();
    window_->setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage plain = start->grab().toImage();
    EXPECT_NE(marked, plain);
}

TEST_F(DesktopAdditionsTest, DoubleClickSelectsTheWholeNumber) {
    calculate({{"TxtPin", "6.11E-04"}, {"TxtTin", "12.5"}});
    ASSERT_FALSE(field("TxtVout")->text().isEmpty());
    typeInto("TxtTin", "1.5E+02");
    for (const char* name : {"TxtPin", "TxtTin", "TxtVout", "TxtSout"}) {
        SCOPED_TRACE(name);
        QLineEdit* e = field(name);
        QTest::mouseDClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(6, e->height() / 2));
        EXPECT_EQ(e->selectedText(), e->text());
    }
}

// Qt's own texts follow the user's language where Qt has a translation.
TEST(QtTranslations, RussianContextMenuOfATextField) {
    const std::unique_ptr<QTranslator> ru = loadQtTranslations(QLocale(QLocale::Russian));
    ASSERT_NE(ru, nullptr) << "the Russian translation of Qt is a dependency";
    ASSERT_TRUE(QCoreApplication::installTranslator(ru.get()));
    QLineEdit edit;
    edit.setText(QStringLiteral("1.5"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) texts << a->text().section(QLatin1Char('\t'), 0, 0);
    }
    QCoreApplication::removeTranslator(ru.get());
    EXPECT_TRUE(texts.contains(q("&Копировать"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(q("В&ставить"))) << texts.join(QLatin1Char('|')).toStdString();

    // No translation for a language Qt does not know: nothing, silently.
    EXPECT_EQ(loadQtTranslations(QLocale(QLocale::Zulu)), nullptr);
}

}  // namespace
}  // namespace steamcalc
