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

// The options of the parser by kind: long names of those that take a value
// ("P", "locale", "batch") and of the flags ("json", "help"), and the short
// ones with their dash ("-h").
struct OptionNames {
    std::vector<std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> shorts;
};

OptionNames optionNames(const CLI::App& app) {
    OptionNames names;
    for (const CLI::Option* opt : app.get_options()) {
        const bool flag = opt->get_items_expected_max() == 0;
        for (const std::string& n : opt->get_lnames())
            (flag ? names.flags : names.values).push_back(n);
        for (const std::string& n : opt->get_snames()) names.shorts.push_back("-" + n);
    }
    return names;
}

bool asksForHelpOrVersion(const std::vector<std::string>& normal, const OptionNames& names) {
    for (const std::string& arg : normal) {
        if (arg == "--help" || arg == "--version" ||
            (arg != "--" &&
             std::find(names.shorts.begin(), names.shorts.end(), arg) != names.shorts.end())) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        const OptionNames names = optionNames(app);
        std::vector<std::string> normal = normaliseValueOptions(args, names.values, names.shorts);
        // Arguments that the parser would not take are named first, in the
        // order given: the parser names a missing required option before an
        // unknown one, and lists stray arguments backwards.
        if (!asksForHelpOrVersion(normal, names)) {
            const std::string unexpected =
                unexpectedArguments(normal, names.values, names.flags, names.shorts);
            if (!unexpected.empty()) return usageError(unexpected);
        }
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
