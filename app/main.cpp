// The calculator's window program.
#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "calc/numtext.h"
#include "steamcalc_version.h"
#include "ui/qt/form1_window.h"

namespace {

std::vector<std::string> argumentsAfterName(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace

int main(int argc, char** argv) {
    using steamcalc::Launch;
    // Before Qt: --help and --version answer without connecting to a display.
    switch (steamcalc::readCommandLine(argumentsAfterName(argc, argv)).kind) {
        case Launch::Kind::Help:
            std::cout << steamcalc::windowHelpText();
            return 0;
        case Launch::Kind::Version:
            std::cout << steamcalc::windowVersionText();
            return 0;
        case Launch::Kind::Window:
        case Launch::Kind::Usage:
            break;
    }

    // QApplication takes its own options out of argv; what is left is ours.
    QApplication app(argc, argv);
    const Launch launch = steamcalc::readCommandLine(argumentsAfterName(argc, argv));
    if (launch.kind != Launch::Kind::Window) {
        std::cerr << "steamcalc: unexpected argument '" << launch.unexpected
                  << "' (see steamcalc --help)\n";
        return steamcalc::kWindowExitUsage;
    }
    QApplication::setApplicationName(QStringLiteral("steamcalc"));
    QApplication::setApplicationVersion(QStringLiteral(STEAMCALC_VERSION));
    // Lets the desktop match the window with steamcalc.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("steamcalc"));

    // Typed numbers and results use the decimal separator of the user's locale.
    steamcalc::Form1Window window(steamcalc::NumberLocale::fromEnvironment());
    window.show();
    return QApplication::exec();
}
