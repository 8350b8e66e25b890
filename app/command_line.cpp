#include "app/command_line.h"

#include <string_view>

#include "steamcalc_version.h"

namespace steamcalc {

Launch readCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") return {Launch::Kind::Help, {}};
    }
    for (const std::string& arg : args) {
        if (arg == "--version" || arg == "-v") return {Launch::Kind::Version, {}};
    }
    if (!args.empty()) return {Launch::Kind::Usage, args.front()};
    return {};
}

namespace {

// The command-line options of Qt's application classes, as documented for
// QGuiApplication (the platform, X11) and QApplication (styles), with whether
// a value follows. Qt also takes them with two dashes, and a value after '='.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"display", true},       {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},  {"nograb", false},
    {"dograb", false},       {"testability", false},
};

}  // namespace

std::optional<std::string> foreignArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v") continue;
        std::string_view name = arg;
        if (name.rfind("--", 0) == 0) {
            name.remove_prefix(2);
        } else if (name.rfind('-', 0) == 0) {
            name.remove_prefix(1);
        } else {
            return arg;
        }
        const std::size_t eq = name.find('=');
        const bool valueGiven = eq != std::string_view::npos;
        name = name.substr(0, eq);
        const QtOption* known = nullptr;
        for (const QtOption& o : kQtOptions) {
            if (name == o.name) known = &o;
        }
        if (known == nullptr) return arg;
        if (known->value && !valueGiven) ++i;  // its value
    }
    return std::nullopt;
}

std::string windowHelpText() {
    return "Usage: steamcalc [OPTION]...\n"
           "Opens the calculator window for the thermodynamic properties of water and steam.\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n"
           "\n"
           "The options of the Qt toolkit, such as -platform NAME or -style NAME, are\n"
           "accepted as well.\n"
           "\n"
           "Exit status: 0 the window was closed, 2 usage error, 3 the help or version\n"
           "could not be written.\n";
}

std::string windowVersionText() {
    return "steamcalc " STEAMCALC_VERSION "\n" STEAMCALC_COPYRIGHT "\n";
}

}  // namespace steamcalc
