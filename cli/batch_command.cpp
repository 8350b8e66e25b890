#include "cli/batch_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/args.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/locale_option.h"
#include "cli/single_run.h"

namespace steamcalc::cli {

namespace {

// Closes the input file, if one was opened, on every way out.
class InputFile {
  public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() {
        if (fd_ > STDIN_FILENO) ::close(fd_);
    }
    // "-" is standard input. Returns an error text, empty on success.
    std::string open(const std::string& path) {
        if (path == "-") {
            fd_ = STDIN_FILENO;
            return {};
        }
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return "cannot open " + quoteValue(path) + ": " + std::strerror(errno);
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode))
            return quoteValue(path) + " is a directory";
        return {};
    }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// The signal that asked the batch to stop, 0 while none has.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void requestStop(int signal) {
    stopSignal.store(signal);
}

// SIGINT and SIGTERM stop the batch after whole rows instead of ending the
// program in the middle of one. Reads are not restarted, so that a read that
// waits for input returns. The first signal resets the action: a second one
// ends the program at once (the output may then be blocked).
void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A signal ignored by whoever started the program stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void warn(const std::string& text) {
    std::cerr << kProgram << ": warning: " << text << '\n' << std::flush;
}

}  // namespace

bool isBatchInvocation(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--batch" || arg.rfind("--batch=", 0) == 0) return true;
    }
    return false;
}

int batchCommand(int argc, const char* const* argv) {
    CLI::App app{
        "Batch calculation: reads a table of states (CSV with the header medium,given,P,T,h,X; "
        "values as typed into the calculator window, an empty cell for a field left alone) and "
        "writes one row per state, in input order: line, inputs, the thirteen output fields, "
        "outcome (ok, the refusal shown, refused: F: ... when the field F did not take its "
        "text, or error: line N: ...) and the message boxes shown.",
        kProgram};
    app.footer(
        "A last record that the input ends without a line break is calculated with a warning "
        "(it may have been cut off); --strict refuses it. SIGINT and SIGTERM stop the batch "
        "after whole rows.\n"
        "Exit status: 0 every row has results, 1 some row has no results (refused or not "
        "calculable), 2 usage error (options, locale, input file, an empty input, header), 3 "
        "reading the input or writing the output failed, 4 internal error, 128+N stopped by "
        "signal N.");

    std::string path;
    std::string format = "csv";
    std::string localeName;
    unsigned jobs = 0;
    app.add_option("--batch", path, "the input table, or - for standard input")
        ->required()
        ->type_name("FILE|-");
    app.add_option("--format", format, "csv (default) or jsonl: one JSON object per row")
        ->check(CLI::IsMember({"csv", "jsonl"}));
    app.add_option("--locale", localeName,
                   "locale whose number rules (decimal separator) the input and output use: "
                   "ru_RU.UTF-8, de_CH, C, ..., installed or not; a name no locale data knows "
                   "is a usage error. Default: the environment's (LC_ALL, LC_NUMERIC, LANG)");
    app.add_option("--jobs", jobs, "calculating threads (default: one per processor)")
        ->check(CLI::Range(1u, 64u));
    bool strict = false;
    app.add_flag("--strict", strict,
                 "refuse a last record that the input ends without a line break, which may have "
                 "been cut off (an error row; a header: usage error)");

    if (const std::optional<int> status = parseCommandLine(app, argc, argv)) return *status;

    BatchOptions options;
    options.format = format == "jsonl" ? BatchFormat::JsonLines : BatchFormat::Csv;
    options.jobs = jobs;
    options.strict = strict;
    options.stop = &stopSignal;
    try {
        options.locale = chooseNumberLocale(localeName);
    } catch (const ArgumentError& e) {
        return usageError(e.what());
    }
    // A progress line only for a person watching: standard error is a
    // terminal, the rows go elsewhere (they would overwrite it), and no CI.
    options.progress = ::isatty(STDERR_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 0 &&
                       std::getenv("CI") == nullptr;

    InputFile input;
    if (const std::string error = input.open(path); !error.empty()) return usageError(error);

    try {
        stopOnSignals();
        csv::FdSource source(input.fd(), path == "-" ? "standard input" : quoteValue(path),
                             &stopSignal);
        FdSink sink(STDOUT_FILENO);
        const BatchSummary summary = runBatch(source, sink, options);
        if (summary.threadsStarted < summary.threadsWanted) {
            warn(summary.threadsStarted == 0
                     ? "no calculating thread could be started (" + summary.threadError +
                           "): the rows are calculated one after the other"
                     : "only " + std::to_string(summary.threadsStarted) + " of " +
                           std::to_string(summary.threadsWanted) +
                           " calculating threads could be started (" + summary.threadError + ")");
        }
        if (const std::string cut = unterminatedWarning(summary, options.strict); !cut.empty()) {
            warn(cut);
        }
        if (summary.stoppedBy != 0) {
            std::cerr << kProgram << ": stopped by SIG" << sigabbrev_np(summary.stoppedBy)
                      << " after " << summary.rows << " rows\n"
                      << std::flush;
            return 128 + summary.stoppedBy;
        }
        return summary.failed == 0 ? kExitResults : kExitRefused;
    } catch (...) {
        const BatchFailure failure = describeBatchFailure(std::current_exception());
        if (failure.status == kExitUsage) return usageError(failure.message);
        std::cerr << kProgram << ": " << failure.message << '\n';
        return failure.status;
    }
}

}  // namespace steamcalc::cli
