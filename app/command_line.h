#pragma once
// The window program's own command line, read before Qt starts: --help and
// --version must answer without a display, and anything Qt does not take for
// itself (-platform, -style, ...) is a usage error.

#include <string>
#include <vector>

namespace steamcalc {

inline constexpr int kWindowExitUsage = 2;

struct Launch {
    enum class Kind { Window, Help, Version, Usage };
    Kind kind = Kind::Window;
    std::string unexpected;  // the first argument not understood, for Usage
};

// args: the arguments after the program's name. --help and --version win
// wherever they stand; otherwise any argument is unexpected.
Launch readCommandLine(const std::vector<std::string>& args);

std::string windowHelpText();
std::string windowVersionText();

}  // namespace steamcalc
