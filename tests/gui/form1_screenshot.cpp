// Saves a picture of the window after a calculation, typed and clicked as a
// user does:
//   form1_screenshot <file.png>        superheated steam, 1 MPa, 200 °C
//   form1_screenshot <file.png> wet    wet steam, 1 MPa, X = 0.4, marked on the chart, then
//                                      the comparison window and the stale results of X = 0.45
//   form1_screenshot <file.png> beyond superheated steam, 0.000611 MPa, 800 °C, beyond the
//                                      chart's s axis: an arrow at its edge
// Fails when the calculation shows no results or the file cannot be written.
// The picture has the screen's pixels: QT_SCALE_FACTOR=2 gives one twice the size.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <cstring>

#include "ui/qt/form1_window.h"

namespace {

// No box is expected; one that shows up is reported and fails the run.
class FailOnMessage : public steamcalc::MessageSink {
  public:
    void showMessage(const steamcalc::Message& message) override {
        std::fprintf(stderr, "unexpected message: %s\n", message.text.c_str());
        failed = true;
    }
    bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool wet = argc == 3 && std::strcmp(argv[2], "wet") == 0;
    const bool beyond = argc == 3 && std::strcmp(argv[2], "beyond") == 0;
    if (argc != 2 && !wet && !beyond) {
        std::fprintf(stderr, "usage: %s <file.png> [wet|beyond]\n", argv[0]);
        return 2;
    }
    FailOnMessage sink;
    steamcalc::Form1Window window(steamcalc::NumberLocale{'.'}, &sink);
    window.show();
    window.activateWindow();
    // Fields convert when they lose the keyboard focus, which only an active
    // window hands out.
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "the window was not shown or not activated\n");
        return 1;
    }
    auto click = [&window](const char* name) {
        auto* w = window.findChild<QWidget*>(QString::fromUtf8(name));
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                          radio ? QPoint(7, w->height() / 2) : w->rect().center());
    };
    auto type = [&](const char* name, const char* text) {
        click(name);
        QTest::keyClicks(window.findChild<QWidget*>(QString::fromUtf8(name)),
                         QString::fromUtf8(text));
    };
    if (wet) {
        click("OptVs2");
        click("OptPX");
        type("TxtPin", "1");
        type("TxtXin", "0.4");
    } else if (beyond) {
        type("TxtPin", "0.000611");
        type("TxtTin", "800");
    } else {
        type("TxtPin", "1");
        type("TxtTin", "200");
    }
    click("Cmd1");
    QTest::qWait(100);

    const QString tout = window.findChild<QLineEdit*>(QStringLiteral("TxtTout"))->text();
    const QString hout = window.findChild<QLineEdit*>(QStringLiteral("TxtHout"))->text();
    std::printf("TxtTout = %s, TxtHout = %s\n", qPrintable(tout), qPrintable(hout));
    if (sink.failed || hout.isEmpty() || (!wet && !beyond && tout != QStringLiteral("200"))) {
        return 1;
    }
    if (wet || beyond) {
        const QString said = window.findChild<QWidget*>(QStringLiteral("Image1"))->toolTip();
        std::printf("Image1 tooltip: %s\n", qPrintable(said));
    }

    const QString file = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!window.grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("saved %s (%s platform)\n", qPrintable(file),
                qPrintable(QGuiApplication::platformName()));
    if (!wet) return 0;

    // The comparison window for the same state, opened by its shortcut,
    // beside the first picture as <name>_compare.png.
    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier);
    auto* compare = window.findChild<QWidget*>(QStringLiteral("FormCompare"));
    if (compare == nullptr || !QTest::qWaitForWindowExposed(compare)) {
        std::fprintf(stderr, "the comparison window did not open\n");
        return 1;
    }
    QTest::qWait(100);
    const QFileInfo info(file);
    const QString second =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_compare.png");
    if (!compare->grab().save(second, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(second));
        return 1;
    }
    std::printf("saved %s\n", qPrintable(second));
    compare->close();

    // One more digit typed into the dryness: the results and the mark belong
    // to the previous inputs now, as <name>_stale.png shows.
    type("TxtXin", "5");
    QTest::qWait(100);
    const QString third =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_stale.png");
    if (!window.grab().save(third, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(third));
        return 1;
    }
    std::printf("saved %s\n", qPrintable(third));
    return 0;
}
