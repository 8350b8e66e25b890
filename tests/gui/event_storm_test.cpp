// A storm of random user actions on the real window: clicks on the option
// buttons (enabled or not), texts typed into the enabled fields, Tab and
// Shift+Tab, arrow keys in an option group, Space on a button and Enter in a
// field, clicks on results, "Расчёт" and the about box from the menu, with
// every message box a real modal box that the recorder answers. Nothing ends
// the program: no Esc in the window, no "Выход", no close. After every action
// the window must still follow the rules of mode selection, show the model's
// state, keep what was typed, have converted a field that the focus left
// exactly once, and have ended a calculation with results or with one stop
// box.
//
// The actions come from std::mt19937 with a fixed seed, printed with any
// failure. The engine's output is fixed by the C++ standard and the choices
// are taken from it directly (no std::*_distribution, whose results differ
// between standard libraries), so a seed replays the same storm.
// STEAMCALC_STORM_SEED and STEAMCALC_STORM_ACTIONS override the seed and the
// number of actions.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gui/gui_test_support.h"
#include "tests/support/invariants.h"
#include "ui/qt/form1_window.h"

namespace steamcalc {
namespace {

using testing::BoxRecorder;
using testing::kInputNames;
using testing::kOptionNames;
using testing::kOutputNames;
using testing::ShownBox;

constexpr std::uint32_t kSeed = 20261213;

// Several thousand actions in an optimised build. Under AddressSanitizer every
// event and every model refresh costs several times as much, and the whole
// suite runs there again: fewer actions keep that run short.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultActions = 3000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kDefaultActions = 3000;
#else
constexpr long kDefaultActions = 5000;
#endif
#else
constexpr long kDefaultActions = 5000;
#endif

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 0);
    return (end != text && *end == '\0' && n >= 0) ? n : fallback;
}

constexpr const char* kCaption = "Параметры пара и воды";
constexpr const char* kAboutTitle = "Сведения о программе";
const Message kCheckDigits{msg::kCheckDigits, msg::kConversionTitle, MessageIcon::Stop};

constexpr Option kMedia[] = {Option::OptVs1, Option::OptVs2, Option::OptVs3};
constexpr Option kCombinations[] = {Option::OptPT, Option::OptPh, Option::OptTh, Option::OptP,
                                    Option::OptT,  Option::OptPX, Option::OptTX};

int idx(Option o) {
    return static_cast<int>(o);
}

// The input fields that a combination enables, one bit per InputField.
unsigned fieldsOf(Option combination) {
    constexpr unsigned P = 1u << 0, T = 1u << 1, H = 1u << 2, X = 1u << 3;
    switch (combination) {
        case Option::OptPT:
            return P | T;
        case Option::OptPh:
            return P | H;
        case Option::OptTh:
            return T | H;
        case Option::OptP:
            return P;
        case Option::OptT:
            return T;
        case Option::OptPX:
            return P | X;
        case Option::OptTX:
            return T | X;
        default:
            return 0;
    }
}

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string describe(const std::vector<ShownBox>& boxes) {
    std::ostringstream os;
    os << boxes.size() << " box(es)";
    for (const ShownBox& b : boxes) {
        os << " [" << (b.message.icon == MessageIcon::Stop ? "stop" : "info") << " \""
           << b.message.title << "\": \"" << b.message.text.substr(0, 60) << "\"]";
    }
    return os.str();
}

// Texts that a user types: numbers in and around each field's range in both
// separators, with exponents and signs, the special texts, random runs of
// digits, separators, signs and letters (Latin and Cyrillic), and texts of a
// few hundred characters.
class TextSource {
  public:
    explicit TextSource(std::mt19937& rng) : rng_(rng) {}

    QString next(int field, QChar separator) {
        const int kind = pick(100);
        if (kind < 45) return number(pick(4) == 0 ? pick(kInputFieldCount) : field, separator);
        if (kind < 62) return QString::fromUtf8(kSpecial[pick(std::size(kSpecial))]);
        if (kind < 72) return number(field, separator) + exponent();
        if (kind < 94) return randomRun(pick(12));
        return longText(separator);
    }

    int pick(std::size_t n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(rng_()) / 4294967296.0);
    }

  private:
    static constexpr const char* kSpecial[] = {
        "",       "0",      "-0",     "1e39",   "-1e39",    "-273.15",   "-273,15", "-50",
        "-63.15", "1e-45",  "1e-50",  "3.5e38", "0.000611", "0,000611",  "30",      "30.0001",
        "0.01",   "800",    "800.5",  "4000",   "4000.1",   "0.5",       "0,5",     "1",
        "22.129", "374.14", "374,15", "100",    "abc",      "e",         "E5",      "1e",
        "1e+",    ".",      ",",      "-",      "+",        "+-1",       "1.2.3",   "1,2,3",
        " 7 ",    "1 000",  "NaN",    "nan",    "inf",      "-Infinity", "0x10",    "1d5",
        "1е5",    "З0",     "５",     "−5",     "2,5e-3",   ".5",        "5.",      "00000.1"};

    // A number in the range of a field, 10 % beyond it on either side.
    QString number(int field, QChar separator) {
        double v = 0;
        switch (static_cast<InputField>(field)) {
            case InputField::TxtPin:  // MPa, spread over the decades
                v = std::pow(10.0, uniform(-3.6, 1.52));
                break;
            case InputField::TxtTin:  // °C
                v = uniform(-80, 880);
                break;
            case InputField::TxtHin:  // kJ/kg
                v = uniform(-400, 4400);
                break;
            case InputField::TxtXin:
                v = uniform(-0.1, 1.1);
                break;
        }
        QString s = QString::number(v, 'f', pick(7));
        s.replace(QLatin1Char('.'), separator);
        if (pick(8) == 0) s.prepend(QLatin1Char('+'));
        return s;
    }

    QString exponent() {
        QString s = pick(2) == 0 ? QStringLiteral("e") : QStringLiteral("E");
        const int sign = pick(3);
        if (sign == 1) s += QLatin1Char('-');
        if (sign == 2) s += QLatin1Char('+');
        return s + QString::number(pick(50));
    }

    QString randomRun(int length) {
        static const QString kAlphabet =
            QString::fromUtf8("0123456789012345678901234567890123456789..,,--+eE aZxеЗю");
        QString s;
        for (int i = 0; i < length; ++i) s += kAlphabet.at(pick(kAlphabet.size()));
        return s;
    }

    QString digits(int n) {
        QString s;
        for (int i = 0; i < n; ++i) s += QChar(u'0' + pick(10));
        return s;
    }

    QString longText(QChar separator) {
        const int n = 200 + pick(201);
        switch (pick(5)) {
            case 0:  // an integer far beyond a float
                return QStringLiteral("1") + digits(n);
            case 1:  // a fraction far below the smallest float
                return QStringLiteral("0") + separator + QString(n, QLatin1Char('0')) + digits(3);
            case 2:  // a long but ordinary number
                return QStringLiteral("1") + separator + digits(n);
            case 3: {
                // One draw after the other: the order in which the operands
                // of + are evaluated is unspecified.
                const QString whole = digits(n / 2);
                return whole + separator + digits(n / 2);
            }
            default:
                return randomRun(n);
        }
    }

    std::mt19937& rng_;
};

enum class Act {
    Medium,
    Combination,
    Type,
    Tab,
    BackTab,
    Arrow,
    Key,
    ClickResult,
    Calculate,
    About
};

struct Weighted {
    Act act;
    int weight;
};
constexpr Weighted kActions[] = {
    {Act::Medium, 8},     {Act::Combination, 14}, {Act::Type, 30}, {Act::Tab, 12},
    {Act::BackTab, 8},    {Act::Arrow, 4},        {Act::Key, 4},   {Act::ClickResult, 3},
    {Act::Calculate, 16}, {Act::About, 1},
};

// The offscreen platform reports, for every message box, window features that
// it lacks; thousands of such lines would bury a failure report.
QtMessageHandler previousHandler = nullptr;
void dropPlatformNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    previousHandler(type, context, text);
}

class EventStormTest : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override {
        previousHandler = qInstallMessageHandler(dropPlatformNotices);
        window_ = std::make_unique<Form1Window>(NumberLocale{GetParam()}, &boxes_);
        boxes_.parent = window_.get();
        exits_ = std::make_unique<QSignalSpy>(window_.get(), &Form1Window::exitRequested);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));

        for (int i = 0; i < kOptionCount; ++i) {
            options_[i] = window_->findChild<QRadioButton*>(QString::fromUtf8(kOptionNames[i]));
            ASSERT_NE(options_[i], nullptr) << kOptionNames[i];
        }
        for (int i = 0; i < kInputFieldCount; ++i) {
            inputs_[i] = window_->findChild<QLineEdit*>(QString::fromUtf8(kInputNames[i]));
            ASSERT_NE(inputs_[i], nullptr) << kInputNames[i];
        }
        for (int i = 0; i < kOutputFieldCount; ++i) {
            outputs_[i] = window_->findChild<QLineEdit*>(QString::fromUtf8(kOutputNames[i]));
            ASSERT_NE(outputs_[i], nullptr) << kOutputNames[i];
        }
        cmd1_ = window_->findChild<QPushButton*>(QStringLiteral("Cmd1"));
        help_ = window_->findChild<QMenu*>(QStringLiteral("mnuHelp"));
        about_ = window_->findChild<QAction*>(QStringLiteral("mnuHelpAbout"));
        ASSERT_TRUE(cmd1_ != nullptr && help_ != nullptr && about_ != nullptr);

        // A mouse press reaches "Расчёт" only after the field it takes the
        // focus from has converted: boxes before the press are that field's,
        // boxes after it the calculation's.
        QObject::connect(cmd1_, &QPushButton::pressed, cmd1_, [this] {
            pressed_ = true;
            boxesAtPress_ = boxes_.boxes.size();
            const Form1Model& m = model();
            snapshot_.before = m.values();
            request_.medium = selected(kMedia);
            request_.combination = selected(kCombinations);
            request_.p = m.input(InputField::TxtPin).text;
            request_.t = m.input(InputField::TxtTin).text;
            request_.h = m.input(InputField::TxtHin).text;
            request_.x = m.input(InputField::TxtXin).text;
        });
        // Connected after the window's own slot: the calculation has run.
        QObject::connect(cmd1_, &QPushButton::clicked, cmd1_, [this] { calculated_ = true; });
    }

    void TearDown() override {
        exits_.reset();
        window_.reset();
        qInstallMessageHandler(previousHandler);
    }

    const Form1Model& model() const { return window_->model(); }

    template <std::size_t N>
    Option selected(const Option (&group)[N]) const {
        for (Option o : group) {
            if (model().option(o).selected) return o;
        }
        return group[0];
    }

    int focusedInput() const {
        QWidget* w = QApplication::focusWidget();
        for (int i = 0; i < kInputFieldCount; ++i) {
            if (inputs_[i] == w) return i;
        }
        return -1;
    }

    static QString focusName() {
        QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName() : QStringLiteral("<none>");
    }

    void runStorm(long actions, std::uint32_t seed);

    // The rules that hold after every action; an empty text when they do.
    std::string checkWindow() const;

    BoxRecorder boxes_;
    std::unique_ptr<Form1Window> window_;
    std::unique_ptr<QSignalSpy> exits_;
    std::array<QRadioButton*, kOptionCount> options_{};
    std::array<QLineEdit*, kInputFieldCount> inputs_{};
    std::array<QLineEdit*, kOutputFieldCount> outputs_{};
    QPushButton* cmd1_ = nullptr;
    QMenu* help_ = nullptr;
    QAction* about_ = nullptr;

    // What the user typed into each field; emptied when a field is disabled.
    std::array<QString, kInputFieldCount> typed_{};
    // A calculation leaves computed values in the form (the saturation
    // pressure of a temperature-given branch, the dryness of P,h, ...); a
    // combination's click handler zeroes the values of the fields it
    // disables. Until a calculation has run after the last such handler every
    // disabled field's value is 0.
    bool calculatedSinceModeChange_ = false;

    bool pressed_ = false;
    bool calculated_ = false;
    std::size_t boxesAtPress_ = 0;
    testing_support::Request request_;
    testing_support::Snapshot snapshot_;
};

std::string EventStormTest::checkWindow() const {
    std::ostringstream why;
    const Form1Model& m = model();
    if (exits_->count() != 0 || !window_->isVisible()) return "the window was closed";
    if (QApplication::activeModalWidget() != nullptr) return "a modal box is still open";
    if (QApplication::activeWindow() != window_.get()) return "the window is not active";
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !window_->isAncestorOf(focus)) return "no control has the focus";
    if (cmd1_->isDown()) return "\"Расчёт\" stays pressed";

    // The option buttons show the model, one medium and one combination.
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionState& st = m.option(static_cast<Option>(i));
        if (options_[i]->isChecked() != st.selected || options_[i]->isEnabled() != st.enabled) {
            why << kOptionNames[i] << " shows checked " << options_[i]->isChecked() << " enabled "
                << options_[i]->isEnabled() << ", the model " << st.selected << " " << st.enabled;
            return why.str();
        }
    }
    int media = 0;
    int combinations = 0;
    for (Option o : kMedia) media += m.option(o).selected ? 1 : 0;
    for (Option o : kCombinations) combinations += m.option(o).selected ? 1 : 0;
    if (media != 1 || combinations != 1) {
        why << media << " media and " << combinations << " combinations selected";
        return why.str();
    }

    // Saturated steam offers every combination but P,T; superheated steam
    // and water only P,T, P,h and T,h.
    const bool saturated = m.option(Option::OptVs2).selected;
    for (Option c : kCombinations) {
        const bool offered = saturated
                                 ? c != Option::OptPT
                                 : (c == Option::OptPT || c == Option::OptPh || c == Option::OptTh);
        const OptionState& st = m.option(c);
        if (st.enabled != offered || (st.selected && !offered)) {
            why << kOptionNames[idx(c)] << " enabled " << st.enabled << " selected " << st.selected
                << " with " << kOptionNames[idx(selected(kMedia))];
            return why.str();
        }
    }

    // The fields of the selected combination are enabled, the others are
    // disabled and empty with the value 0; the widgets show the model's texts
    // and what the user typed.
    const unsigned used = fieldsOf(selected(kCombinations));
    for (int f = 0; f < kInputFieldCount; ++f) {
        const InputState& st = m.input(static_cast<InputField>(f));
        const bool expected = (used >> f) & 1u;
        if (st.enabled != expected || inputs_[f]->isEnabled() != expected) {
            why << kInputNames[f] << " enabled in the model " << st.enabled << ", on screen "
                << inputs_[f]->isEnabled() << ", with "
                << kOptionNames[idx(selected(kCombinations))];
            return why.str();
        }
        if (inputs_[f]->text().toStdString() != st.text) {
            why << kInputNames[f] << " shows \"" << inputs_[f]->text().toStdString()
                << "\", the model holds \"" << st.text << "\"";
            return why.str();
        }
        if (st.text != typed_[f].toStdString()) {
            why << kInputNames[f] << " holds \"" << st.text << "\", the user typed \""
                << typed_[f].toStdString() << "\"";
            return why.str();
        }
        if (!expected && !calculatedSinceModeChange_ &&
            fieldValue(m.values(), static_cast<InputField>(f)) != 0.0f) {
            why << "disabled " << kInputNames[f] << " has the value "
                << fieldValue(m.values(), static_cast<InputField>(f));
            return why.str();
        }
    }

    // Results: what the model holds, empty or a number, greyed while stale.
    for (int i = 0; i < kOutputFieldCount; ++i) {
        const std::string& text = m.output(static_cast<OutputField>(i));
        if (outputs_[i]->text().toStdString() != text) {
            why << kOutputNames[i] << " shows \"" << outputs_[i]->text().toStdString()
                << "\", the model holds \"" << text << "\"";
            return why.str();
        }
        if (outputs_[i]->isEnabled() == m.resultsStale()) {
            why << kOutputNames[i] << " is " << (outputs_[i]->isEnabled() ? "enabled" : "greyed")
                << " while the results are " << (m.resultsStale() ? "stale" : "current");
            return why.str();
        }
        if (text.empty()) continue;
        const QString lower = QString::fromStdString(text).toLower();
        if (lower.contains(QLatin1String("nan")) || lower.contains(QLatin1String("inf")) ||
            parseFloat64(text, m.locale()).status != ParseStatus::Ok) {
            why << kOutputNames[i] << " shows \"" << text << "\"";
            return why.str();
        }
    }
    return {};
}

void EventStormTest::runStorm(long actions, std::uint32_t seed) {
    std::mt19937 rng(seed);
    TextSource texts(rng);
    const QChar separator = QLatin1Char(GetParam());
    int totalWeight = 0;
    for (const Weighted& w : kActions) totalWeight += w.weight;

    std::deque<std::string> recent;  // the last actions, for the failure report
    long calculations = 0;
    long refused = 0;
    long withoutValue = 0;  // "Расчёт" that found a field without a value
    long conversions = 0;
    std::string failure;

    for (long n = 0; n < actions && failure.empty(); ++n) {
        int r = texts.pick(static_cast<std::size_t>(totalWeight));
        Act act = kActions[0].act;
        for (const Weighted& w : kActions) {
            if (r < w.weight) {
                act = w.act;
                break;
            }
            r -= w.weight;
        }

        // The state before the action.
        const int focusField = focusedInput();
        const std::string focusText =
            focusField >= 0 ? model().input(static_cast<InputField>(focusField)).text : "";
        const float focusValue =
            focusField >= 0 ? fieldValue(model().values(), static_cast<InputField>(focusField))
                            : 0.0f;
        const std::size_t boxesBefore = boxes_.boxes.size();
        const Option combinationBefore = selected(kCombinations);
        const Option mediumBefore = selected(kMedia);
        std::array<std::string, kOutputFieldCount> outputsBefore;
        for (int i = 0; i < kOutputFieldCount; ++i)
            outputsBefore[i] = model().output(static_cast<OutputField>(i));
        QWidget* focusBefore = QApplication::focusWidget();
        pressed_ = false;
        calculated_ = false;

        std::ostringstream what;
        what << "#" << n << " ";
        int clickedOption = -1;
        bool clickedEnabled = false;
        bool calculates = false;  // the action presses "Расчёт"
        int typedField = -1;
        switch (act) {
            case Act::Medium:
            case Act::Combination: {
                clickedOption = act == Act::Medium ? idx(kMedia[texts.pick(3)])
                                                   : idx(kCombinations[texts.pick(7)]);
                clickedEnabled = model().option(static_cast<Option>(clickedOption)).enabled;
                what << "click " << kOptionNames[clickedOption]
                     << (clickedEnabled ? "" : " (disabled)");
                testing::clickAsUser(options_[clickedOption]);
                break;
            }
            case Act::Type: {
                std::vector<int> enabled;
                for (int f = 0; f < kInputFieldCount; ++f) {
                    if (inputs_[f]->isEnabled()) enabled.push_back(f);
                }
                typedField = enabled[texts.pick(enabled.size())];
                const QString text = texts.next(typedField, separator);
                const bool append = texts.pick(5) == 0;
                what << (append ? "append \"" : "type \"") << text.left(40).toStdString()
                     << (text.size() > 40 ? "...\" (" + std::to_string(text.size()) + " chars)"
                                          : "\"")
                     << " into " << kInputNames[typedField];
                QLineEdit* e = inputs_[typedField];
                testing::clickAsUser(e);
                if (QApplication::focusWidget() != e) {
                    failure = "the click left the focus on " + focusName().toStdString();
                    break;
                }
                // The keyboard types into the focused control.
                if (append) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                    testing::typeKeys(QApplication::focusWidget(), text);
                    typed_[typedField] += text;
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                    if (text.isEmpty()) {
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
                    } else {
                        testing::typeKeys(QApplication::focusWidget(), text);
                    }
                    typed_[typedField] = text;
                }
                break;
            }
            case Act::Arrow:
                // Arrow keys move the selection within an option group.
                if (qobject_cast<QRadioButton*>(QApplication::focusWidget()) != nullptr) {
                    static constexpr Qt::Key kArrows[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                                                          Qt::Key_Right};
                    const Qt::Key key = kArrows[texts.pick(4)];
                    what << "arrow " << key << " on " << focusName().toStdString();
                    QTest::keyClick(QApplication::focusWidget(), key);
                    break;
                }
                [[fallthrough]];
            case Act::Tab:
                what << "Tab from " << focusName().toStdString();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                break;
            case Act::BackTab:
                what << "Shift+Tab from " << focusName().toStdString();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Act::Key: {
                // Space presses the focused button (never "Выход", which ends
                // the program); Enter in a field starts nothing.
                QWidget* w = QApplication::focusWidget();
                if (qobject_cast<QLineEdit*>(w) != nullptr) {
                    const bool enter = texts.pick(2) == 0;
                    what << (enter ? "Enter" : "Return") << " in " << focusName().toStdString();
                    QTest::keyClick(w, enter ? Qt::Key_Enter : Qt::Key_Return);
                    break;
                }
                if (w == cmd1_ || qobject_cast<QRadioButton*>(w) != nullptr) {
                    what << "Space on " << focusName().toStdString();
                    for (int i = 0; i < kOptionCount; ++i) {
                        if (options_[i] == w) {
                            clickedOption = i;
                            clickedEnabled = true;
                        }
                    }
                    calculates = w == cmd1_;
                    QTest::keyClick(w, Qt::Key_Space);
                    break;
                }
                what << "Tab from " << focusName().toStdString();
                QTest::keyClick(w, Qt::Key_Tab);
                break;
            }
            case Act::ClickResult: {
                const int i = texts.pick(kOutputFieldCount);
                what << "click " << kOutputNames[i];
                testing::clickAsUser(outputs_[i]);
                break;
            }
            case Act::Calculate:
                calculates = true;
                what << "click Cmd1";
                testing::clickAsUser(cmd1_);
                break;
            case Act::About: {
                what << "Справка > О программе";
                QMenuBar* bar = window_->menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  bar->actionGeometry(help_->menuAction()).center());
                if (!QTest::qWaitForWindowExposed(help_)) {
                    failure = "the help menu did not open";
                    break;
                }
                QTest::mouseClick(help_, Qt::LeftButton, Qt::NoModifier,
                                  help_->actionGeometry(about_).center());
                (void)QTest::qWaitFor(
                    [this] { return QApplication::activeWindow() == window_.get(); }, 1000);
                break;
            }
        }
        // Whatever the action posted runs before the user's next one.
        QCoreApplication::processEvents();
        recent.push_back(what.str());
        if (recent.size() > 25) recent.pop_front();
        if (!failure.empty()) break;

        // Boxes of this action: those of the field the focus left, and those
        // of the calculation after the press on "Расчёт".
        const std::vector<ShownBox> all(boxes_.boxes.begin() + boxesBefore, boxes_.boxes.end());
        const std::size_t split = pressed_ ? boxesAtPress_ - boxesBefore : all.size();
        const std::vector<ShownBox> left(all.begin(), all.begin() + split);
        const std::vector<ShownBox> calc(all.begin() + split, all.end());
        std::ostringstream why;
        for (const ShownBox& b : all) {
            if (!b.becameActive || !b.closedByEsc) {
                why << "a box did not take the focus or was not closed by Esc: " << describe(all);
            }
        }

        const bool focusLeft =
            focusField >= 0 && QApplication::focusWidget() != inputs_[focusField];
        std::vector<ShownBox> conversion = left;
        if (act == Act::About) {
            // The menu only borrows the focus and the about box is shown from
            // a handler: no field converts, and the focus comes back.
            if (left.size() != 1 || left[0].message.title != kAboutTitle)
                why << "the about action showed " << describe(left);
            if (QApplication::focusWidget() != focusBefore)
                why << "the focus moved from " << focusBefore->objectName().toStdString() << " to "
                    << focusName().toStdString();
            conversion.clear();
        }
        if (focusLeft) {
            ++conversions;
            // Leaving a field converts it once: a text that is no number, or a
            // number too large for a float, shows one stop box and keeps the
            // old value; a number is stored (a range warning at most).
            const FormValues& stored = pressed_ ? snapshot_.before : model().values();
            const bool stillEnabled =
                pressed_ || model().input(static_cast<InputField>(focusField)).enabled;
            const float value = fieldValue(stored, static_cast<InputField>(focusField));
            const ParsedFloat32 parsed = parseFloat32(focusText, model().locale());
            switch (parsed.status) {
                case ParseStatus::NotANumber:
                case ParseStatus::Overflow:
                    if (conversion.size() != 1 || conversion[0].message != kCheckDigits)
                        why << "leaving " << kInputNames[focusField] << " with \"" << focusText
                            << "\" showed " << describe(conversion);
                    if (stillEnabled && !sameBits(value, focusValue))
                        why << "the value changed from " << focusValue << " to " << value;
                    break;
                case ParseStatus::Ok:
                    if (conversion.size() > 1 ||
                        (conversion.size() == 1 &&
                         (conversion[0].message.icon != MessageIcon::Information ||
                          conversion[0].message.title != kCaption)))
                        why << "leaving " << kInputNames[focusField] << " with \"" << focusText
                            << "\" showed " << describe(conversion);
                    if (stillEnabled && !sameBits(value, parsed.value))
                        why << "leaving " << kInputNames[focusField] << " with \"" << focusText
                            << "\" stored " << value << ", not " << parsed.value;
                    break;
            }
        } else if (!conversion.empty()) {
            why << "no field was left, yet " << describe(conversion);
        }

        // A click on an enabled option selects it unless a box took the press.
        if (clickedOption >= 0) {
            if (conversion.empty() && clickedEnabled &&
                !model().option(static_cast<Option>(clickedOption)).selected)
                why << "the click did not select " << kOptionNames[clickedOption];
            if (!conversion.empty() &&
                (selected(kMedia) != mediumBefore || selected(kCombinations) != combinationBefore))
                why << "a click whose press went to a box changed the mode";
        }
        if (typedField >= 0 && !conversion.empty() && focusField == typedField)
            why << "clicking into the focused field showed a box";

        // "Расчёт": pressed and released unless a box took the press; the
        // calculation ends with results or with one stop box.
        if (pressed_ != calculated_) why << "\"Расчёт\" was pressed but did not click";
        if (calculates) {
            if (!pressed_ && conversion.empty()) why << "the click on \"Расчёт\" was lost";
            if (pressed_ && !conversion.empty()) why << "the press survived the field's box";
        } else if (pressed_) {
            why << "a calculation ran without a press on \"Расчёт\"";
        }
        const CalcOutcome& outcome = model().lastOutcome();
        const bool noValue = outcome.kind == CalcOutcome::Kind::TextNotAccepted ||
                             outcome.kind == CalcOutcome::Kind::NoValue;
        if (calculated_ && noValue) {
            // A field of the combination held no value of its text: its box
            // again, the focus there, nothing calculated.
            ++withoutValue;
            const auto f = static_cast<int>(outcome.field.value_or(InputField::TxtPin));
            if (calc.size() != 1 || calc[0].message != kCheckDigits)
                why << "\"Расчёт\" without a value in " << kInputNames[f] << " showed "
                    << describe(calc);
            if (model().fieldWithoutValue() != outcome.field)
                why << "\"Расчёт\" named " << kInputNames[f] << ", not the first field without "
                    << "a value of its text";
            if (QApplication::focusWidget() != inputs_[f])
                why << "the focus is in " << focusName().toStdString() << ", not in "
                    << kInputNames[f];
            for (int i = 0; i < kOutputFieldCount; ++i) {
                if (model().output(static_cast<OutputField>(i)) != outputsBefore[i])
                    why << kOutputNames[i] << " changed though nothing was calculated";
            }
        } else if (calculated_) {
            ++calculations;
            snapshot_.calcMessages.clear();
            for (const ShownBox& b : calc) snapshot_.calcMessages.push_back(b.message);
            if (!calc.empty()) ++refused;
            const std::string broken =
                testing_support::checkInvariants(model(), request_, snapshot_);
            if (!broken.empty()) why << "calculation: " << broken;
            if (const std::optional<InputField> f = model().fieldWithoutValue())
                why << "calculated while " << kInputNames[static_cast<int>(*f)]
                    << " holds no value of its text";
            calculatedSinceModeChange_ = true;
        } else {
            for (int i = 0; i < kOutputFieldCount; ++i) {
                if (model().output(static_cast<OutputField>(i)) != outputsBefore[i])
                    why << kOutputNames[i] << " changed without a calculation";
            }
        }
        if (selected(kCombinations) != combinationBefore) calculatedSinceModeChange_ = false;
        // A disabled field is empty: what was typed there is gone.
        for (int f = 0; f < kInputFieldCount; ++f) {
            if (!model().input(static_cast<InputField>(f)).enabled) typed_[f].clear();
        }

        failure = why.str();
        if (failure.empty()) failure = checkWindow();
    }

    if (!failure.empty()) {
        std::ostringstream os;
        os << "event storm with seed " << seed << " (STEAMCALC_STORM_SEED=" << seed
           << "), separator '" << GetParam() << "', after the last of these actions (of " << actions
           << "): " << failure << "\nlast actions:";
        for (const std::string& a : recent) os << "\n  " << a;
        ADD_FAILURE() << os.str();
        return;
    }
    std::cout << "[ storm    ] " << actions << " actions, " << boxes_.boxes.size() << " boxes, "
              << conversions << " fields left, " << calculations << " calculations (" << refused
              << " refused), " << withoutValue << " times \"Расчёт\" without a value\n";
}

TEST_P(EventStormTest, WindowKeepsItsRulesThroughRandomUserActions) {
    const long actions = fromEnvironment("STEAMCALC_STORM_ACTIONS", kDefaultActions);
    const auto seed = static_cast<std::uint32_t>(fromEnvironment("STEAMCALC_STORM_SEED", kSeed));
    ASSERT_TRUE(checkWindow().empty()) << checkWindow();
    runStorm(actions, seed);
}

INSTANTIATE_TEST_SUITE_P(Separators, EventStormTest, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char>& info) {
                             return std::string(info.param == '.' ? "Point" : "Comma");
                         });

}  // namespace
}  // namespace steamcalc
