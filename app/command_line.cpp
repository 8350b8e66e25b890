#include "app/command_line.h"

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
           "Exit status: 0 the window was closed, 2 usage error.\n";
}

std::string windowVersionText() {
    return "steamcalc " STEAMCALC_VERSION "\n" STEAMCALC_COPYRIGHT "\n";
}

}  // namespace steamcalc
