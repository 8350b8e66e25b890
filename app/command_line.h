#pragma once
// The window program's own command line, read before Qt starts: --help and
// --version must answer without a display, and anything Qt does not take for
// itself (-platform, -style, ...) is a usage error.

#include <optional>
#include <string>
#include <vector>

namespace steamcalc {

inline constexpr int kWindowExitUsage = 2;
inline constexpr int kWindowExitWriteFailed = 3;  // --help or --version could not be written

struct Launch {
    enum class Kind { Window, Help, Version, Usage };
    Kind kind = Kind::Window;
    std::string unexpected;  // the first argument not understood, for Usage
};

// args: the arguments after the program's name. --help and --version win
// wherever they stand; otherwise any argument is unexpected.
Launch readCommandLine(const std::vector<std::string>& args);

// Before Qt starts: the first argument that is neither ours nor one of the
// options Qt takes for itself (-platform NAME, -style=NAME, --reverse, ...)
// or such an option's value; empty when there is none. Qt needs a display to
// start, and without one it ends the program; a mistyped argument must get its
// usage error all the same.
std::optional<std::string> foreignArgument(const std::vector<std::string>& args);

std::string windowHelpText();
std::string windowVersionText();

}  // namespace steamcalc
