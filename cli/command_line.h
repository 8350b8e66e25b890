#pragma once
// What the single and the batch form of steamcalc-cli share around the option
// parser: arguments taken as a person means them, usage errors as one safe
// line on standard error, and output whose every write is checked.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace steamcalc::cli {

inline constexpr const char* kProgram = "steamcalc-cli";

// Parses the arguments (argv[0] is the program) into `app`. Returns nothing
// when the program goes on; otherwise the exit status after printing the
// help (0, or 3 when it could not be written) or a usage error (2).
std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv);

// Prints "steamcalc-cli: <text>" on standard error; returns the usage status.
// `text` must be safe to print already (see cli/args.h).
int usageError(const std::string& text);

// Writes all of `bytes` to standard output. On failure prints what failed and
// returns false; the caller exits with kExitWriteFailed. With SIGPIPE at its
// default a closed pipe ends the process before this returns.
bool writeOutput(std::string_view bytes);

}  // namespace steamcalc::cli
