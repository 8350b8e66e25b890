// The calculator's window program.
#include <QApplication>
#include <QLocale>

#include <memory>

#include "calc/numtext.h"
#include "ui/qt/form1_window.h"
#include "ui/qt/qt_translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("steamcalc"));
    QApplication::setApplicationVersion(QStringLiteral(STEAMCALC_VERSION));
    // Lets the desktop match the window with steamcalc.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("steamcalc"));
    // Qt's own texts (context menus, standard buttons) in the user's language
    // where Qt has them; English otherwise.
    const std::unique_ptr<QTranslator> qtTexts = steamcalc::loadQtTranslations(QLocale());
    if (qtTexts) QCoreApplication::installTranslator(qtTexts.get());

    // Typed numbers and results use the decimal separator of the user's locale.
    steamcalc::Form1Window window(steamcalc::NumberLocale::fromEnvironment());
    window.show();
    return QApplication::exec();
}
