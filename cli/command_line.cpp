#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "cli/args.h"
#include "cli/single_run.h"

namespace steamcalc::cli {

namespace {

// Long names of the options that take a value ("P", "locale", "batch").
std::vector<std::string> valueOptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->get_items_expected_max() == 0) continue;  // a flag
        for (const std::string& n : opt->get_lnames()) names.push_back(n);
    }
    return names;
}

}  // namespace

std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        std::vector<std::string> normal = normaliseValueOptions(args, valueOptionNames(app));
        std::reverse(normal.begin(), normal.end());  // the parser takes them from the back
        app.parse(normal);
    } catch (const ArgumentError& e) {
        return usageError(e.what());
    } catch (const CLI::CallForVersion& e) {  // --version: the text given to the parser
        return writeOutput(std::string(e.what()) + '\n') ? kExitResults : kExitWriteFailed;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {  // --help
            return writeOutput(app.help()) ? kExitResults : kExitWriteFailed;
        }
        return usageError(safeParserMessage(e.what(), args));
    }
    return std::nullopt;
}

int usageError(const std::string& text) {
    std::cerr << kProgram << ": " << text << '\n' << std::flush;
    return kExitUsage;
}

bool writeOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::cerr << kProgram << ": cannot write the output: "
                      << (n < 0 ? std::strerror(errno) : "nothing was written") << '\n'
                      << std::flush;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace steamcalc::cli
