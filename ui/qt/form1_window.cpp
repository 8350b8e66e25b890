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
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QString>
#include <QTimer>

#include "ui/comparison_rows.h"
#include "ui/qt/app_icon.h"
#include "ui/qt/chart_picture.h"
#include "ui/qt/comparison_window.h"
#include "ui/qt/option_accessibility.h"
#include "ui/qt/system_colors.h"
#include "ui/result_text.h"

namespace steamcalc {

namespace {

// The client area below the menu bar, in pixels.
constexpr int kClientWidth = 621;
constexpr int kClientHeight = 461;

constexpr const char* kCaption = "Параметры пара и воды";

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

struct FrameDef {
    const char* name;
    const char* caption;
    const char* parent;  // nullptr: the client area
    QRect geometry;      // relative to the parent's outer top-left corner
};

// Captions keep their runs of blanks: they line the units up.
constexpr FrameDef kFrames[] = {
    {"Frame1", "Выбор среды", nullptr, {272, 16, 137, 97}},
    {"Frame6", "Комбинация вводных параметров", nullptr, {416, 16, 201, 97}},
    {"Frame2", "Ввод параметров", nullptr, {272, 144, 225, 121}},
    {"Frame3", "Результат расчёта", nullptr, {8, 272, 609, 161}},
    {"Frame4", "Для пара и воды", "Frame3", {8, 16, 249, 137}},
    {"Frame5", "Для насыщенного пара", "Frame3", {272, 16, 329, 137}},
};

struct OptionDef {
    Option option;
    const char* name;
    const char* caption;
    const char* frame;
    QRect geometry;
    const char* accessibleName;
};

constexpr OptionDef kOptions[] = {
    {Option::OptVs1,
     "OptVs1",
     "Перегретый пар",
     "Frame1",
     {8, 16, 121, 25},
     "Среда: перегретый пар"},
    {Option::OptVs2,
     "OptVs2",
     "Насыщенный пар",
     "Frame1",
     {8, 40, 121, 25},
     "Среда: насыщенный пар"},
    {Option::OptVs3, "OptVs3", "Вода", "Frame1", {8, 64, 65, 25}, "Среда: вода"},
    {Option::OptPT, "OptPT", "P,T", "Frame6", {8, 24, 41, 13}, "Заданы давление и температура"},
    {Option::OptPh, "OptPh", "P,h", "Frame6", {56, 24, 41, 13}, "Заданы давление и энтальпия"},
    {Option::OptTh, "OptTh", "T,h", "Frame6", {104, 24, 41, 13}, "Заданы температура и энтальпия"},
    {Option::OptP, "OptP", "P", "Frame6", {8, 48, 33, 13}, "Задано давление"},
    {Option::OptT, "OptT", "T", "Frame6", {56, 48, 33, 13}, "Задана температура"},
    {Option::OptPX,
     "OptPX",
     "P, X",
     "Frame6",
     {104, 48, 41, 13},
     "Заданы давление и степень сухости"},
    {Option::OptTX,
     "OptTX",
     "T, X",
     "Frame6",
     {152, 48, 41, 13},
     "Заданы температура и степень сухости"},
};

struct FieldDef {
    const char* name;
    const char* frame;
    QRect geometry;
    const char* label;
    const char* labelCaption;
    QRect labelGeometry;
    const char* accessibleName;
    const char* toolTip;  // input fields only
};

constexpr FieldDef kInputs[kInputFieldCount] = {
    {"TxtPin",
     "Frame2",
     {168, 24, 49, 19},
     "Label1",
     "Давление             Р,  МПа",
     {8, 24, 145, 17},
     "Давление, МПа (ввод)",
     "0.000611<P<30 МПа"},
    {"TxtTin",
     "Frame2",
     {168, 48, 49, 19},
     "Label2",
     "Температура       Т,  С",
     {8, 48, 145, 17},
     "Температура, °C (ввод)",
     "0.01<T<800 град. С"},
    {"TxtHin",
     "Frame2",
     {168, 72, 49, 19},
     "Label3",
     "Энтальпия            h, кДж/кг",
     {8, 72, 145, 17},
     "Энтальпия, кДж/кг (ввод)",
     "0<h<4000 кДж/кг"},
    {"TxtXin",
     "Frame2",
     {168, 96, 49, 19},
     "Label4",
     "Степень сухости  Х",
     {8, 96, 145, 17},
     "Степень сухости (ввод)",
     "0<X<1"},
};

// In the order of OutputField.
constexpr FieldDef kOutputs[kOutputFieldCount] = {
    {"TxtH1out",
     "Frame5",
     {96, 16, 57, 19},
     "Label10",
     "h'  кДж/кг",
     {16, 16, 73, 17},
     "Энтальпия кипящей воды h', кДж/кг (результат)",
     nullptr},
    {"TxtH2out",
     "Frame5",
     {240, 16, 57, 19},
     "Label11",
     "h''  кДж/кг",
     {160, 16, 73, 17},
     "Энтальпия сухого насыщенного пара h'', кДж/кг (результат)",
     nullptr},
    {"TxtS1out",
     "Frame5",
     {96, 40, 57, 19},
     "Label12",
     "s'  кДж/(кг*К)",
     {16, 40, 73, 17},
     "Энтропия кипящей воды s', кДж/(кг·К) (результат)",
     nullptr},
    {"TxtS2out",
     "Frame5",
     {240, 40, 57, 19},
     "Label13",
     "s''  кДж/(кг*К)",
     {160, 40, 73, 17},
     "Энтропия сухого насыщенного пара s'', кДж/(кг·К) (результат)",
     nullptr},
    {"TxtV1out",
     "Frame5",
     {96, 64, 57, 19},
     "Label14",
     "v'  м^3/кг",
     {16, 64, 73, 17},
     "Удельный объём кипящей воды v', м³/кг (результат)",
     nullptr},
    {"TxtV2out",
     "Frame5",
     {240, 64, 57, 19},
     "Label15",
     "v''  м^3/кг",
     {160, 64, 73, 17},
     "Удельный объём сухого насыщенного пара v'', м³/кг (результат)",
     nullptr},
    {"TxtRout",
     "Frame5",
     {96, 88, 57, 19},
     "Label16",
     " r   кДж/кг",
     {16, 88, 73, 17},
     "Теплота парообразования r, кДж/кг (результат)",
     nullptr},
    {"TxtXout",
     "Frame5",
     {240, 88, 57, 19},
     "Label17",
     " X -",
     {160, 88, 73, 17},
     "Степень сухости X (результат)",
     nullptr},
    {"TxtPout",
     "Frame4",
     {176, 16, 57, 19},
     "Label5",
     "Давление         P, МПа",
     {16, 16, 153, 17},
     "Давление, МПа (результат)",
     nullptr},
    {"TxtTout",
     "Frame4",
     {176, 40, 57, 19},
     "Label6",
     "Температура   Т, С",
     {16, 40, 145, 17},
     "Температура, °C (результат)",
     nullptr},
    {"TxtHout",
     "Frame4",
     {176, 64, 57, 19},
     "Label7",
     "Энтальпия        h, кДж/кг",
     {16, 64, 145, 17},
     "Энтальпия, кДж/кг (результат)",
     nullptr},
    {"TxtVout",
     "Frame4",
     {176, 112, 57, 19},
     "Label9",
     "Уд. объём        v, м^3/кг",
     {16, 112, 153, 17},
     "Удельный объём, м³/кг (результат)",
     nullptr},
    {"TxtSout",
     "Frame4",
     {176, 88, 57, 19},
     "Label8",
     "Энтропия          s, кДж/(кг*К)",
     {16, 88, 145, 17},
     "Энтропия, кДж/(кг·К) (результат)",
     nullptr},
};

// Focus order of the result fields: the state of steam or water first, then
// the saturation line column by column.
constexpr OutputField kOutputTabOrder[] = {
    OutputField::TxtPout, OutputField::TxtTout,  OutputField::TxtHout,  OutputField::TxtSout,
    OutputField::TxtVout, OutputField::TxtH1out, OutputField::TxtS1out, OutputField::TxtV1out,
    OutputField::TxtRout, OutputField::TxtH2out, OutputField::TxtS2out, OutputField::TxtV2out,
    OutputField::TxtXout,
};

constexpr Option kMediumGroup[] = {Option::OptVs1, Option::OptVs2, Option::OptVs3};
constexpr Option kCombinationGroup[] = {Option::OptPT, Option::OptPh, Option::OptTh, Option::OptP,
                                        Option::OptT,  Option::OptPX, Option::OptTX};

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The window's font: a sans-serif of about 8 points with Cyrillic, the first
// of these that is installed.
QFont windowFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.0);
    return f;
}

// Times New Roman where it is installed, else the metric-compatible free serif.
QFont serifFont(double points, bool bold, bool italic) {
    QFont f;
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                   QStringLiteral("DejaVu Serif")});
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont sansFont(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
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

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const QRect& geometry) {
    auto* label = new QLabel(qs(caption), parent);
    label->setObjectName(qs(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

void setTextColor(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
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
      model_(messages_, locale) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qs(kCaption));
    setWindowIcon(appIcon());
    // Fixed size with minimise and close, but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    installOptionAccessibility();

    central_ = new QWidget(this);
    central_->setObjectName(QStringLiteral("Form1Client"));
    central_->setFixedSize(kClientWidth, kClientHeight);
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

    model_.setChangeListener([this] { refresh(); });
    {
        FlagScope busy(busy_);
        model_.load();
    }
    refresh();
    options_[static_cast<int>(Option::OptVs1)]->setFocus(Qt::OtherFocusReason);
}

Form1Window::~Form1Window() {
    // Widgets are destroyed after this body; their focus events must not reach
    // the model any more.
    closing_ = true;
    model_.setChangeListener({});
}

void Form1Window::buildMenus() {
    QMenu* file = menuBar()->addMenu(qs("&Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->menuAction()->setObjectName(QStringLiteral("mnuFile"));
    QAction* exit = file->addAction(qs("&Выход"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    connect(exit, &QAction::triggered, this, &Form1Window::exitProgram);

    QMenu* edit = menuBar()->addMenu(qs("&Правка"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    QAction* copy = edit->addAction(qs("&Копировать результаты"));
    copy->setObjectName(QStringLiteral("mnuEditCopy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &Form1Window::copyResults);

    QMenu* compare = menuBar()->addMenu(qs("С&равнение"));
    compare->setObjectName(QStringLiteral("mnuCompare"));
    compare->menuAction()->setObjectName(QStringLiteral("mnuCompare"));
    QAction* if97 = compare->addAction(qs("С &IAPWS-IF97…"));
    if97->setObjectName(QStringLiteral("mnuCompareIF97"));
    if97->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(if97, &QAction::triggered, this, &Form1Window::showComparison);

    QMenu* help = menuBar()->addMenu(qs("&Справка"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    QAction* about = help->addAction(qs("&О программе"));
    about->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(about, &QAction::triggered, this, &Form1Window::aboutClicked);
}

void Form1Window::buildControls() {
    auto frameNamed = [this](const char* name) -> QWidget* {
        if (name == nullptr) return central_;
        return central_->findChild<QGroupBox*>(qs(name));
    };

    // The picture: a stylised h-s chart, drawn once from the correlations.
    auto* image = new QLabel(central_);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(8, 16, 256, 249);
    image->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    image->setLineWidth(2);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QPixmap::fromImage(renderHsChart()));
    image->setToolTip(qs("h,s-диаграмма воды и водяного пара"));
    image->setAccessibleName(qs("h,s-диаграмма"));

    for (const FrameDef& def : kFrames) {
        auto* frame = new FrameBox(qs(def.caption), frameNamed(def.parent));
        frame->setObjectName(qs(def.name));
        // Screen readers name a group by its own caption, not the outer one's.
        frame->setAccessibleName(qs(def.caption));
        frame->setGeometry(def.geometry);
    }

    for (const OptionDef& def : kOptions) {
        auto* button = new QRadioButton(qs(def.caption), frameNamed(def.frame));
        button->setObjectName(qs(def.name));
        button->setGeometry(def.geometry);
        button->setAccessibleName(qs(def.accessibleName));
        // The model decides which button is selected: Qt must neither select
        // nor clear a button by itself.
        button->setAutoExclusive(false);
        button->installEventFilter(this);
        const Option option = def.option;
        connect(button, &QRadioButton::clicked, this, [this, option] { optionClicked(option); });
        options_[static_cast<int>(option)] = button;
    }

    for (int i = 0; i < kInputFieldCount; ++i) {
        const FieldDef& def = kInputs[i];
        QWidget* frame = frameNamed(def.frame);
        QLabel* label = makeLabel(frame, def.label, def.labelCaption, def.labelGeometry);
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(qs(def.name));
        edit->setGeometry(def.geometry);
        edit->setToolTip(qs(def.toolTip));
        edit->setAccessibleName(qs(def.accessibleName));
        edit->setAccessibleDescription(qs(def.toolTip));
        label->setBuddy(edit);
        edit->installEventFilter(this);
        // The model holds the text as typed; it is converted only when the
        // field loses the focus.
        const auto field = static_cast<InputField>(i);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            FlagScope busy(busy_);
            model_.setInputText(field, text.toStdString());
        });
        inputs_[i] = edit;
    }

    for (int i = 0; i < kOutputFieldCount; ++i) {
        const FieldDef& def = kOutputs[i];
        QWidget* frame = frameNamed(def.frame);
        QLabel* label = makeLabel(frame, def.label, def.labelCaption, def.labelGeometry);
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(qs(def.name));
        edit->setGeometry(def.geometry);
        // Results can be selected and copied, not edited.
        edit->setReadOnly(true);
        edit->setAccessibleName(qs(def.accessibleName));
        label->setBuddy(edit);
        edit->installEventFilter(this);
        outputs_[i] = edit;
    }

    cmd1_ = new QPushButton(qs("Расчёт"), central_);
    cmd1_->setObjectName(QStringLiteral("Cmd1"));
    cmd1_->setGeometry(528, 168, 65, 25);
    cmd1_->setAccessibleName(qs("Расчёт"));
    connect(cmd1_, &QPushButton::clicked, this, &Form1Window::calculateClicked);

    cmdExit_ = new QPushButton(qs("Выход"), central_);
    cmdExit_->setObjectName(QStringLiteral("CmdExit"));
    cmdExit_->setGeometry(528, 216, 65, 25);
    cmdExit_->setAccessibleName(qs("Выход"));
    connect(cmdExit_, &QPushButton::clicked, this, &Form1Window::exitProgram);

    // Enter starts nothing: neither button is a default button.
    for (QPushButton* b : {cmd1_, cmdExit_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }

    // The three labels at the bottom edge name the project.
    QLabel* label18 = makeLabel(central_, "Label18", "steamcalc", {8, 440, 129, 17});
    label18->setFont(serifFont(9.75, true, true));
    setTextColor(label18, QColor(0, 0, 128));

    label19_ = makeLabel(central_, "Label19", "свойства воды и пара", {232, 440, 153, 17});
    label19_->setFont(sansFont(9.75));
    label19_->setAlignment(Qt::AlignCenter);
    label19_->setAutoFillBackground(true);
    setTextColor(label19_, QColor(0, 0, 255));

    QLabel* label20 = makeLabel(central_, "Label20", "© 2026", {512, 440, 105, 17});
    label20->setFont(serifFont(9.75, false, false));
}

void Form1Window::setTabOrder() {
    // Only the selected option of each group is on the Tab path (refresh()
    // keeps the others at click focus); disabled controls are skipped by Qt.
    std::vector<QWidget*> chain;
    for (Option o : kMediumGroup) chain.push_back(options_[static_cast<int>(o)]);
    for (Option o : kCombinationGroup) chain.push_back(options_[static_cast<int>(o)]);
    for (QLineEdit* e : inputs_) chain.push_back(e);
    chain.push_back(cmd1_);
    chain.push_back(cmdExit_);
    for (OutputField f : kOutputTabOrder) chain.push_back(outputs_[static_cast<int>(f)]);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Form1Window::applyColors() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, systemColor(ColorRole::ActiveBorder));
    setPalette(pal);

    QPalette labelPal = label19_->palette();
    labelPal.setColor(QPalette::Window, systemColor(ColorRole::MenuBackground));
    label19_->setPalette(labelPal);

    for (int i = 0; i < kInputFieldCount; ++i) {
        setBaseColor(inputs_[i], systemColor(model_.input(static_cast<InputField>(i)).background));
    }
}

void Form1Window::refresh() {
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionState& st = model_.option(static_cast<Option>(i));
        QRadioButton* b = options_[i];
        b->setEnabled(st.enabled);
        b->setChecked(st.selected);
        b->setFocusPolicy(st.selected ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (int i = 0; i < kInputFieldCount; ++i) {
        const InputState& st = model_.input(static_cast<InputField>(i));
        QLineEdit* e = inputs_[i];
        setTextIfChanged(e, st.text);
        e->setEnabled(st.enabled);
        setBaseColor(e, systemColor(st.background));
    }
    for (int i = 0; i < kOutputFieldCount; ++i) {
        QLineEdit* e = outputs_[i];
        setTextIfChanged(e, model_.output(static_cast<OutputField>(i)));
        // A result of 15 digits is wider than its field: the tooltip shows it whole.
        e->setToolTip(e->text());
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
            if (i >= 0) hasFocus_[i] = true;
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
            // Qt also sends a focus-out to a field that only became the focus
            // widget while another field's handler was showing a box, and
            // again while a box is open: only a field that received the focus
            // converts, once per focus it received.
            const int i = fieldIndex(watched);
            if (i < 0 || !hasFocus_[i]) break;
            hasFocus_[i] = false;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A menu or a context menu only borrows the focus; it comes back.
            if (busy_ || closing_ || reason == Qt::PopupFocusReason) break;
            inputLostFocus(static_cast<InputField>(i), reason);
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

void Form1Window::optionClicked(Option option) {
    FlagScope busy(busy_);
    model_.clickOption(option);
    // A click on a selected button clears it in Qt's eyes; show the model's state.
    refresh();
}

void Form1Window::optionArrowKey(Option from, int step) {
    const bool medium = from == Option::OptVs1 || from == Option::OptVs2 || from == Option::OptVs3;
    std::vector<Option> group;
    if (medium) {
        group.assign(std::begin(kMediumGroup), std::end(kMediumGroup));
    } else {
        group.assign(std::begin(kCombinationGroup), std::end(kCombinationGroup));
    }
    const int n = static_cast<int>(group.size());
    int at = 0;
    while (group[at] != from) ++at;
    for (int k = 1; k < n; ++k) {
        const Option next = group[(at + step * k + n * n) % n];
        if (!model_.option(next).enabled) continue;
        optionClicked(next);
        options_[static_cast<int>(next)]->setFocus(Qt::TabFocusReason);
        return;
    }
}

void Form1Window::inputLostFocus(InputField field, Qt::FocusReason reason) {
    FlagScope busy(busy_);
    // The model has every edit already; this catches any the edit signal missed.
    const std::string text = inputs_[static_cast<int>(field)]->text().toStdString();
    if (text != model_.input(field).text) model_.setInputText(field, text);
    const int shownBefore = messages_.shown();
    model_.lostFocus(field);
    if (reason == Qt::MouseFocusReason && messages_.shown() != shownBefore) {
        // The press that took the focus away is delivered after the box has
        // closed; its release went to the box. Drop it, so that no button
        // stays pressed or fires on some later release.
        dropPress_ = true;
        QTimer::singleShot(0, this, [this] { dropPress_ = false; });
    }
}

void Form1Window::calculateClicked() {
    {
        FlagScope busy(busy_);
        model_.clickCalculate();
    }
    updateComparison();
}

void Form1Window::copyResults() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(clipboardText(model_)));
}

void Form1Window::showComparison() {
    if (comparison_ == nullptr) comparison_ = new ComparisonWindow(this);
    updateComparison();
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
}

}  // namespace steamcalc
