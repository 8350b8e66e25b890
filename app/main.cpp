// The calculator's window program.
#include <QApplication>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "calc/numtext.h"
#include "platform/number_locale.h"
#include "steamcalc_version.h"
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

std::vector<std::string> argumentsAfterName(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

// The help or version text on standard output; a write that fails (a full
// disk, a closed output) is said on standard error and is no success.
int print(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "steamcalc: cannot write the output: %s\n", std::strerror(errno));
    return steamcalc::kWindowExitWriteFailed;
}

int usage(const std::string& unexpected) {
    std::cerr << "steamcalc: unexpected argument '" << unexpected << "' (see steamcalc --help)\n";
    return steamcalc::kWindowExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using steamcalc::Launch;
    // Before Qt: --help and --version answer, and an argument that neither
    // the program nor Qt knows is refused, without connecting to a display.
    const std::vector<std::string> args = argumentsAfterName(argc, argv);
    switch (steamcalc::readCommandLine(args).kind) {
        case Launch::Kind::Help:
            return print(steamcalc::windowHelpText());
        case Launch::Kind::Version:
            return print(steamcalc::windowVersionText());
        case Launch::Kind::Window:
        case Launch::Kind::Usage:
            break;
    }
    if (const std::optional<std::string> foreign = steamcalc::foreignArgument(args)) {
        return usage(*foreign);
    }

    // QApplication takes its own options out of argv; what is left is ours.
    QApplication app(argc, argv);
    const Launch launch = steamcalc::readCommandLine(argumentsAfterName(argc, argv));
    if (launch.kind != Launch::Kind::Window) return usage(launch.unexpected);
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
