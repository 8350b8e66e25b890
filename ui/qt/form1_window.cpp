#include "ui/qt/form1_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QString>
#include <QStringList>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/comparison_rows.h"
#include "ui/form1_layout.h"
#include "ui/names.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/chart_picture.h"
#include "ui/qt/comparison_window.h"
#include "ui/qt/option_accessibility.h"
#include "ui/qt/system_colors.h"
#include "ui/result_text.h"

namespace steamcalc {

namespace {

// Sets a flag for the lifetime of a scope and restores its old value.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
    bool old_;
};

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QFont fontFor(layout::FontRole role) {
    const layout::FontSpec& spec = layout::font(role);
    QFont f;
    QStringList families;
    for (const char* family : spec.families) families << qs(family);
    f.setFamilies(families);
    f.setStyleHint(spec.generic == layout::GenericFamily::Serif ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(spec.points);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    return f;
}

QRect rectOf(const layout::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// A frame that draws its caption in its top border line, as the controls
// inside expect: their positions are relative to the frame's outer corner and
// the first of them stands just below the caption. The etched line takes its
// colours from the palette.
class FrameBox : public QGroupBox {
  public:
    FrameBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int lineY = fm.height() / 2;
        const QRect box = rect().adjusted(0, lineY, -1, -1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(box.adjusted(1, 1, 0, 0));
        const QRect text(8, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, title());
    }
};

// Option buttons whose circle fits their height: a combination button is 13
// pixels high, and the style's 14-pixel circle lost its bottom row (clipped
// flat at display scales of 1.5 and 2).
class OptionStyle : public QProxyStyle {
  public:
    OptionStyle(QStyle* base, int indicator) : QProxyStyle(base), indicator_(indicator) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight) {
            return std::min(size, indicator_);
        }
        return size;
    }

  private:
    int indicator_;
};

// Numbers have no descenders: centred as a line of text in a 19-pixel field,
// their digits sat low and touched the bottom border at a display scale of
// 1.5. Two pixels less at the bottom lift them by one.
void liftText(QLineEdit* edit) {
    edit->setTextMargins(0, 0, 0, 2);
}

// The height of the lowest option button.
int lowestOptionHeight() {
    int lowest = INT_MAX;
    for (const layout::Control& c : layout::controls()) {
        if (c.kind == layout::ControlKind::OptionButton) {
            lowest = std::min(lowest, c.geometry.height);
        }
    }
    return lowest;
}

void setBaseColor(QLineEdit* edit, const QColor& color) {
    if (edit->palette().color(QPalette::Active, QPalette::Base) == color &&
        edit->palette().color(QPalette::Disabled, QPalette::Base) == color) {
        return;
    }
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, color);  // every colour group: enabled or not
    edit->setPalette(pal);
}

void setTextIfChanged(QLineEdit* edit, const std::string& text) {
    const QString q = QString::fromStdString(text);
    if (edit->text() == q) return;
    edit->setText(q);
    edit->setCursorPosition(0);  // a long number shows its leading digits
}

}  // namespace

Form1Window::Form1Window(NumberLocale locale, MessageSink* messages, QWidget* parent)
    : QMainWindow(parent),
      boxes_(this),
      messages_(messages != nullptr ? *messages : boxes_),
      model_(locale) {
    const layout::WindowLayout& win = layout::window();
    setObjectName(qs(win.name));
    setWindowTitle(qs(win.caption));
    setWindowIcon(appIcon());
    // Fixed size with minimise and close, but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(fontFor(layout::FontRole::Window));
    installOptionAccessibility();

    central_ = new QWidget(this);
    central_->setObjectName(qs(win.name) + QStringLiteral("Client"));
    central_->setFixedSize(win.clientWidth, win.clientHeight);
    setCentralWidget(central_);

    buildMenus();
    buildControls();
    setTabOrder();
    applyColors();

    // The window can be neither resized nor maximised: it keeps the size of
    // the menu bar plus the fixed client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

    // Esc anywhere in the window presses "Выход". While a message box is
    // open the box is the active window and takes the key for itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    escape->setAutoRepeat(false);
    connect(escape, &QShortcut::activated, cmdExit_, &QPushButton::click);

    model_.setChangeListener([this](const Form1Snapshot& shown) {
        refresh(shown);
        queuedBoxes_.insert(queuedBoxes_.end(), shown.boxes.begin(), shown.boxes.end());
    });
    {
        FlagScope busy(busy_);
        model_.load();
        showQueuedBoxes();
    }
    central_->findChild<QWidget*>(qs(layout::window().initialFocus))
        ->setFocus(Qt::OtherFocusReason);
}

Form1Window::~Form1Window() {
    // Widgets are destroyed after this body; their focus events must not reach
    // the model any more.
    closing_ = true;
    model_.setChangeListener({});
}

void Form1Window::buildMenus() {
    for (const layout::Menu& def : layout::menus()) {
        QMenu* menu = menuBar()->addMenu(qs(def.caption));
        menu->setObjectName(qs(def.name));
        menu->menuAction()->setObjectName(qs(def.name));
        for (const layout::MenuItem& item : def.items) {
            QAction* action = menu->addAction(qs(item.caption));
            action->setObjectName(qs(item.name));
            if (item.shortcut != nullptr) action->setShortcut(QKeySequence(qs(item.shortcut)));
            switch (item.command) {
                case layout::MenuCommand::Exit:
                    connect(action, &QAction::triggered, this, &Form1Window::exitProgram);
                    break;
                case layout::MenuCommand::About:
                    connect(action, &QAction::triggered, this, &Form1Window::aboutClicked);
                    break;
                case layout::MenuCommand::CopyResults:
                    copyAction_ = action;
                    action->setEnabled(false);  // nothing calculated yet
                    connect(action, &QAction::triggered, this, &Form1Window::copyResults);
                    break;
                case layout::MenuCommand::CompareWithIF97:
                    connect(action, &QAction::triggered, this, &Form1Window::showComparison);
                    break;
            }
        }
    }
}

void Form1Window::buildControls() {
    auto parentOf = [this](const layout::Control& def) -> QWidget* {
        if (def.parent == nullptr) return central_;
        return central_->findChild<QGroupBox*>(qs(def.parent));
    };
    // Labels are made before the fields they name.
    std::vector<std::pair<QLabel*, const char*>> buddies;

    for (const layout::Control& def : layout::controls()) {
        QWidget* parent = parentOf(def);
        QWidget* widget = nullptr;
        switch (def.kind) {
            case layout::ControlKind::Frame:
                widget = new FrameBox(qs(def.caption), parent);
                // Screen readers name a group by its own caption, not the
                // outer frame's.
                widget->setAccessibleName(qs(def.caption));
                break;
            case layout::ControlKind::Picture:
                // The h-s chart, painted from the model's chart data with the
                // mark of the calculated state.
                chart_ = new ChartView(parent);
                widget = chart_;
                break;
            case layout::ControlKind::OptionButton: {
                auto* button = new QRadioButton(qs(def.caption), parent);
                // The model decides which button is selected: Qt must neither
                // select nor clear a button by itself.
                button->setAutoExclusive(false);
                button->installEventFilter(this);
                const Option option = *optionNamed(def.name);
                connect(button, &QRadioButton::clicked, this,
                        [this, option] { optionClicked(option); });
                options_[static_cast<int>(option)] = button;
                widget = button;
                break;
            }
            case layout::ControlKind::InputField: {
                auto* edit = new QLineEdit(parent);
                liftText(edit);
                edit->setAccessibleDescription(qs(def.toolTip));
                edit->installEventFilter(this);
                // The model holds the text as typed; it is converted only when
                // the field loses the focus.
                const InputField field = *inputNamed(def.name);
                connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
                    FlagScope busy(busy_);
                    model_.setInputText(field, text.toStdString());
                    showQueuedBoxes();
                });
                inputs_[static_cast<int>(field)] = edit;
                widget = edit;
                break;
            }
            case layout::ControlKind::OutputField: {
                auto* edit = new QLineEdit(parent);
                liftText(edit);
                // Results can be selected and copied, not edited.
                edit->setReadOnly(true);
                edit->installEventFilter(this);
                outputs_[static_cast<int>(*outputNamed(def.name))] = edit;
                widget = edit;
                break;
            }
            case layout::ControlKind::PushButton: {
                auto* button = new QPushButton(qs(def.caption), parent);
                // Enter starts nothing: neither button is a default button.
                button->setAutoDefault(false);
                button->setDefault(false);
                button->installEventFilter(this);
                if (std::string_view(def.name) == layout::kCalculateName) {
                    cmd1_ = button;
                    connect(button, &QPushButton::clicked, this, &Form1Window::calculateClicked);
                } else {
                    cmdExit_ = button;
                    connect(button, &QPushButton::clicked, this, &Form1Window::exitProgram);
                }
                widget = button;
                break;
            }
            case layout::ControlKind::Label: {
                auto* label = new QLabel(qs(def.caption), parent);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(
                    (def.align == layout::TextAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                    Qt::AlignVCenter);
                if (def.buddy != nullptr) buddies.emplace_back(label, def.buddy);
                widget = label;
                break;
            }
        }
        widget->setObjectName(qs(def.name));
        widget->setGeometry(rectOf(def.geometry));
        if (*def.toolTip != '\0') widget->setToolTip(qs(def.toolTip));
        if (*def.accessibleName != '\0') widget->setAccessibleName(qs(def.accessibleName));
        if (*def.accessibleDescription != '\0') {
            widget->setAccessibleDescription(qs(def.accessibleDescription));
        }
        if (def.font != layout::FontRole::Window) widget->setFont(fontFor(def.font));
        if (def.textColor) {
            QPalette pal = widget->palette();
            pal.setColor(QPalette::WindowText,
                         QColor(def.textColor->red, def.textColor->green, def.textColor->blue));
            widget->setPalette(pal);
        }
        if (def.background) {
            widget->setAutoFillBackground(true);
            backgrounds_.emplace_back(widget, *def.background);
        }
        if (widget == chart_) chart_->setPlainTexts(chart_->toolTip(), chart_->accessibleName());
    }
    for (const auto& [label, fieldName] : buddies) {
        label->setBuddy(central_->findChild<QWidget*>(qs(fieldName)));
    }
    // Made after the buttons, so that it outlives them when the window goes.
    auto* optionStyle =
        new OptionStyle(QStyleFactory::create(style()->name()), lowestOptionHeight());
    optionStyle->setParent(central_);
    for (QRadioButton* b : options_) b->setStyle(optionStyle);
}

void Form1Window::setTabOrder() {
    // Only the selected option of each group is on the Tab path (refresh()
    // keeps the others at click focus); disabled controls are skipped by Qt.
    std::vector<QWidget*> chain;
    for (const char* name : layout::tabOrder())
        chain.push_back(central_->findChild<QWidget*>(qs(name)));
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Form1Window::applyColors() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, systemColor(layout::window().background));
    setPalette(pal);

    for (const auto& [widget, role] : backgrounds_) {
        QPalette own = widget->palette();
        own.setColor(QPalette::Window, systemColor(role));
        widget->setPalette(own);
    }

    for (int i = 0; i < kInputFieldCount; ++i) {
        setBaseColor(inputs_[i], systemColor(model_.input(static_cast<InputField>(i)).background));
    }
}

void Form1Window::refresh(const Form1Snapshot& shown) {
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionState& st = shown.options[i];
        QRadioButton* b = options_[i];
        b->setEnabled(st.enabled);
        b->setChecked(st.selected);
        b->setFocusPolicy(st.selected ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (int i = 0; i < kInputFieldCount; ++i) {
        const InputState& st = shown.inputs[i];
        QLineEdit* e = inputs_[i];
        setTextIfChanged(e, st.text);
        e->setEnabled(st.enabled);
        setBaseColor(e, systemColor(st.background));
    }
    // Results of other inputs than those on show are greyed, cannot be
    // selected or copied, and say whose they are.
    const QString staleText =
        shown.resultsStale ? qs(Form1Model::staleResultDescription()) : QString();
    for (int i = 0; i < kOutputFieldCount; ++i) {
        QLineEdit* e = outputs_[i];
        setTextIfChanged(e, shown.outputs[i]);
        // A result of 15 digits is wider than its field: the tooltip shows it whole.
        e->setToolTip(e->text());
        e->setEnabled(!shown.resultsStale);
        if (e->accessibleDescription() != staleText) e->setAccessibleDescription(staleText);
    }
    if (copyAction_ != nullptr) copyAction_->setEnabled(resultsCopyable(model_));
    // The chart marks the state of the results shown while their mode is
    // selected; a calculation or a change of mode moves or removes the mark.
    if (chart_ != nullptr) {
        const ChartMark mark = chartMark(model_, hsChart().scale);
        if (mark.description != chart_->mark().description) chart_->setMark(mark);
    }
}

int Form1Window::fieldIndex(QObject* watched) const {
    for (int i = 0; i < kInputFieldCount; ++i) {
        if (inputs_[i] == watched) return i;
    }
    return -1;
}

bool Form1Window::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (dropPress_) {
                dropPress_ = false;
                return true;
            }
            if (event->type() == QEvent::MouseButtonDblClick) {
                // A double click takes the whole number; Qt's word selection
                // would stop at the decimal separator or the exponent sign.
                if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                    edit->selectAll();
                    return true;
                }
            }
            break;
        case QEvent::FocusIn: {
            const int i = fieldIndex(watched);
            if (i >= 0 && !closing_) model_.focusIn(static_cast<InputField>(i));
            // Styles draw the focus mark only once the keyboard has moved the
            // focus, and Qt forgets that when a window is activated. The
            // start-up focus is where the keyboard starts, so it shows the
            // mark from the first activation on; a mouse click hides the
            // mark again until the next key moves the focus, as on any desktop.
            if (startupMark_ && watched == options_[static_cast<int>(Option::OptVs1)]) {
                startupMark_ = false;
                setAttribute(Qt::WA_KeyboardFocusChange, true);
            }
            break;
        }
        case QEvent::FocusOut: {
            // The window is closing (its model may be gone already): no field
            // converts on the way out.
            const int i = fieldIndex(watched);
            if (i < 0 || closing_) break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus changes that the window's own boxes cause are no user's
            // leaving of a field, and a menu or a context menu only borrows
            // the focus: it comes back.
            const bool byUser = !busy_ && reason != Qt::PopupFocusReason;
            inputLostFocus(static_cast<InputField>(i), reason, byUser);
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter or keypad Enter presses the focused push button, as Space
            // does; elsewhere Enter starts nothing.
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (watched == cmd1_ || watched == cmdExit_) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (!key->isAutoRepeat()) static_cast<QPushButton*>(watched)->click();
                return true;
            }
            // Arrow keys move the selection within an option group.
            int step = 0;
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
            if (step == 0 || key->modifiers() != Qt::NoModifier) break;
            for (int i = 0; i < kOptionCount; ++i) {
                if (options_[i] == watched) {
                    optionArrowKey(static_cast<Option>(i), step);
                    return true;
                }
            }
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1Window::closeEvent(QCloseEvent* event) {
    // Closing ends the program at once: no question, no field conversion.
    closing_ = true;
    emit exitRequested();
    event->accept();
}

void Form1Window::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange) applyColors();
    QMainWindow::changeEvent(event);
}

void Form1Window::exitProgram() {
    close();
}

void Form1Window::showQueuedBoxes() {
    // Each box is modal: the user's next event waits until it is closed.
    while (!queuedBoxes_.empty()) {
        const Message box = queuedBoxes_.front();
        queuedBoxes_.erase(queuedBoxes_.begin());
        messages_.showMessage(box);
    }
}

void Form1Window::optionClicked(Option option) {
    FlagScope busy(busy_);
    model_.clickOption(option);
    showQueuedBoxes();
    // A click on a selected button clears it in Qt's eyes; show the model's state.
    refresh(model_.snapshot());
}

void Form1Window::optionArrowKey(Option from, int step) {
    std::optional<Option> next;
    {
        FlagScope busy(busy_);
        next = model_.arrowKey(from, step);
        showQueuedBoxes();
    }
    refresh(model_.snapshot());
    if (next) options_[static_cast<int>(*next)]->setFocus(Qt::TabFocusReason);
}

void Form1Window::inputLostFocus(InputField field, Qt::FocusReason reason, bool byUser) {
    if (!byUser) {
        model_.focusOut(field, false);
        return;
    }
    FlagScope busy(busy_);
    // The model has every edit already; this catches any the edit signal missed.
    const std::string text = inputs_[static_cast<int>(field)]->text().toStdString();
    if (text != model_.input(field).text) model_.setInputText(field, text);
    if (!model_.focusOut(field, true)) return;
    const int shownBefore = messages_.shown();
    showQueuedBoxes();
    if (reason == Qt::MouseFocusReason && messages_.shown() != shownBefore) {
        // The press that took the focus away is delivered after the box has
        // closed; its release went to the box. Drop it, so that no button
        // stays pressed or fires on some later release.
        dropPress_ = true;
        QTimer::singleShot(0, this, [this] { dropPress_ = false; });
    }
}

void Form1Window::calculateClicked() {
    std::optional<InputField> focus;
    {
        FlagScope busy(busy_);
        model_.clickCalculate();
        focus = model_.focusRequest();
        showQueuedBoxes();
    }
    // A field without a value of its text: the user mends it there.
    if (focus) inputs_[static_cast<int>(*focus)]->setFocus(Qt::OtherFocusReason);
    updateComparison();
}

void Form1Window::copyResults() {
    if (!resultsCopyable(model_)) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(clipboardText(model_)));
}

void Form1Window::showComparison() {
    if (comparison_ == nullptr) comparison_ = new ComparisonWindow(this);
    updateComparison();
    // Beside the calculator, never over it: a click meant for the calculator
    // must reach it. Where the user has put the window, it stays for the
    // session.
    if (!comparison_->isVisible() &&
        (!comparisonPlaced_ || comparison_->pos() == *comparisonPlaced_)) {
        // The frame's decoration, as the calculator's own (the comparison
        // window has none yet before it is first shown).
        const QSize decoration = frameGeometry().size() - geometry().size();
        QScreen* s = screen();
        const QRect available = s != nullptr ? s->availableGeometry() : frameGeometry();
        const QPoint at =
            besideWindow(frameGeometry(), comparison_->size() + decoration, available);
        comparison_->move(at);
        comparisonPlaced_ = comparison_->pos();
    }
    comparison_->show();
    comparison_->raise();
    comparison_->activateWindow();
}

void Form1Window::updateComparison() {
    // Only a calculation changes the results; the table follows each one.
    if (comparison_ != nullptr) comparison_->showTable(comparisonTable(model_));
}

void Form1Window::aboutClicked() {
    FlagScope busy(busy_);
    model_.showAbout();
    showQueuedBoxes();
}

}  // namespace steamcalc
