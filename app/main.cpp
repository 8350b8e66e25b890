// The calculator's window program.
#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <string>

#include "calc/numtext.h"
#include "platform/number_locale.h"
#include "ui/qt/form1_window.h"
#include "ui/qt/qt_translations.h"

namespace {

// Typed numbers and results use the decimal separator of the user's locale,
// by that locale's number rules. A name that no locale data knows, or a locale
// whose numbers the fields cannot read, leaves the window in the C locale, as
// the C library leaves any program; it is said on standard error.
steamcalc::NumberLocale userNumberLocale() {
    using namespace steamcalc::platform;
    std::string source;
    const std::string name = environmentLocaleName(&source);
    const LocaleNumbers numbers = numbersOfLocale(name);
    if (numbers.status == LocaleStatus::Ok) return steamcalc::NumberLocale{numbers.decimal};
    std::fprintf(stderr, "steamcalc: %s names the locale \"%s\", %s; numbers use '.'\n",
                 source.c_str(),
                 QString::fromStdString(name).toUtf8().toPercentEncoding().constData(),
                 numbers.status == LocaleStatus::Unknown ? "which no locale data knows"
                                                         : "whose digits the fields cannot read");
    return steamcalc::NumberLocale{'.'};
}

}  // namespace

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

    steamcalc::Form1Window window(userNumberLocale());
    window.show();
    return QApplication::exec();
}
