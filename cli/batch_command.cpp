#include "cli/batch_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/batch.h"
#include "cli/single_run.h"

namespace steamcalc::cli {

namespace {

constexpr const char* kProgram = "steamcalc-cli";
constexpr int kExitFailed = 3;    // reading or writing failed
constexpr int kExitInternal = 3;  // a fault of the program

int usageError(const std::string& what, std::ostream& err = std::cerr) {
    std::string line = what;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    err << kProgram << ": " << line << '\n';
    return kExitUsage;
}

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
        if (fd_ < 0) return "cannot open " + path + ": " + std::strerror(errno);
        struct stat st {};
        if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) return path + " is a directory";
        return {};
    }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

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
        "Exit status: 0 every row has results, 1 some row was refused or could not be "
        "calculated, 2 usage error (options, input file, header), 3 reading or writing failed "
        "or internal error.");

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
                   "locale whose decimal separator the input and output use (ru_RU.UTF-8, C, "
                   "...); default: the environment's");
    app.add_option("--jobs", jobs, "calculating threads (default: one per processor)")
        ->check(CLI::Range(1u, 64u));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        return usageError(e.what());
    }

    BatchOptions options;
    options.format = format == "jsonl" ? BatchFormat::JsonLines : BatchFormat::Csv;
    options.jobs = jobs;
    options.locale =
        localeName.empty() ? NumberLocale::fromEnvironment() : NumberLocale::fromName(localeName);
    // A progress line only for a person watching: standard error is a
    // terminal, the rows go elsewhere (they would overwrite it), and no CI.
    options.progress = ::isatty(STDERR_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 0 &&
                       std::getenv("CI") == nullptr;

    InputFile input;
    if (const std::string error = input.open(path); !error.empty()) return usageError(error);

    try {
        csv::FdSource source(input.fd());
        FdSink sink(STDOUT_FILENO);
        const BatchSummary summary = runBatch(source, sink, options);
        return summary.failed == 0 ? kExitResults : kExitRefused;
    } catch (...) {
        return reportBatchFailure(std::current_exception(), std::cerr);
    }
}

int reportBatchFailure(std::exception_ptr failure, std::ostream& err) {
    try {
        std::rethrow_exception(failure);
    } catch (const BatchInputError& e) {
        return usageError(e.what(), err);
    } catch (const BatchInternalError& e) {
        err << kProgram << ": internal error: " << e.what() << '\n';
        return kExitInternal;
    } catch (const std::system_error& e) {
        err << kProgram << ": " << e.what() << '\n';
        return kExitFailed;
    } catch (const std::exception& e) {
        err << kProgram << ": internal error: " << e.what() << '\n';
        return kExitInternal;
    }
}

}  // namespace steamcalc::cli
