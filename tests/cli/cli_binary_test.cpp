// steamcalc-cli as a program: hostile and mistyped arguments, locale names,
// outputs that cannot be written and inputs that never end, each with the exit
// status and the message a script or a person gets.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

enum class Stdout {
    Pipe,           // captured
    Full,           // /dev/full: every write fails with ENOSPC
    Closed,         // no standard output at all
    BrokenPipeIgn,  // a pipe nobody reads, with SIGPIPE ignored: EPIPE
};

struct Outcome {
    int status = -1;  // exit status; -1 when killed by a signal or by the time limit
    std::string out;
    std::string err;
};

// Runs the program with `args`; the environment is the test's own without
// any locale variable, plus `env`. Gives up (status -1) after 60 seconds.
Outcome runCli(const std::vector<std::string>& args, Stdout mode = Stdout::Pipe,
               const std::vector<std::string>& env = {"LC_ALL=C"}, const std::string& input = "") {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("LC_", 0) == 0 || v.rfind("LANG=", 0) == 0) continue;
        envStrings.push_back(v);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{STEAMCALC_CLI};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        switch (mode) {
            case Stdout::Pipe:
                dup2(out[1], STDOUT_FILENO);
                break;
            case Stdout::Full: {
                const int fd = open("/dev/full", O_WRONLY);
                dup2(fd, STDOUT_FILENO);
                close(fd);
                break;
            }
            case Stdout::Closed:
                close(STDOUT_FILENO);
                break;
            case Stdout::BrokenPipeIgn:
                signal(SIGPIPE, SIG_IGN);  // inherited through exec
                close(out[0]);
                dup2(out[1], STDOUT_FILENO);
                break;
        }
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (mode == Stdout::BrokenPipeIgn) close(out[0]);
    // The input is small; a program that does not read it gets EOF-less
    // silence, so it is written and closed before the outputs are read.
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
        ADD_FAILURE() << "cannot write the input";
    }
    close(in[1]);

    Outcome r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<pollfd> fds;
    if (mode != Stdout::BrokenPipeIgn) fds.push_back({out[0], POLLIN, 0});
    fds.push_back({err[0], POLLIN, 0});
    bool timedOut = false;
    while (!fds.empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds.data(), fds.size(), 500) <= 0) continue;
        for (std::size_t i = 0; i < fds.size();) {
            if (fds[i].revents == 0) {
                ++i;
                continue;
            }
            char buf[65536];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            (fds[i].fd == err[0] ? r.err : r.out).append(buf, static_cast<std::size_t>(n));
            ++i;
        }
    }
    for (const pollfd& p : fds) close(p.fd);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = !timedOut && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return r;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out;  // regular expression that stdout must contain; "" for empty output
    const char* err;  // regular expression that stderr must contain; "" for nothing
    Stdout mode = Stdout::Pipe;
    std::vector<std::string> env = {"LC_ALL=C"};
    std::string input = {};
};

const std::string kLong(100000, '7');
const char* const kPT[] = {"--medium", "superheated", "--given", "PT"};

std::vector<std::string> pt(std::vector<std::string> more) {
    std::vector<std::string> a(std::begin(kPT), std::end(kPT));
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(CliBinaryTest, ArgumentsLocalesAndOutputs) {
    const std::string kBox = "message \\[icon 16\\] Ошибка ввода: Проверьте цифры";
    const std::string kHeader = "medium,given,P,T,h,X";
    const Case cases[] = {
        // --NAME= is an empty text for the field and never takes the next argument.
        {"empty value",
         {"--medium", "saturated", "--given", "P", "--P=", "--locale", "C"},
         1,
         kBox.c_str(),
         ""},
        {"empty value before another option", pt({"--T=", "--P=1"}), -2, kBox.c_str(), ""},
        {"value that looks like an option", pt({"--P=--T", "--T", "200"}), -2, kBox.c_str(), ""},
        {"negative number is a value", pt({"--P", "-1", "--T", "200"}), -2, "Давление должно быть",
         ""},
        // A missing value names the option.
        {"missing value before an option", pt({"--P", "--T", "200"}), 2, "",
         "^steamcalc-cli: --P needs a value\n$"},
        {"missing value at the end", pt({"--P", "1", "--T"}), 2, "",
         "^steamcalc-cli: --T needs a value\n$"},
        {"missing locale", pt({"--P", "1", "--T", "200", "--locale"}), 2, "",
         "--locale needs a value"},
        // A field the combination uses, left out: named in a usage error
        // (before a text that a field does not take), nothing calculated.
        {"T left out of water P,T",
         {"--medium", "water", "--given", "PT", "--P", "1"},
         2,
         "",
         "^steamcalc-cli: --T is required by the combination PT\n$"},
        {"X left out of P,X",
         {"--medium", "saturated", "--given", "PX", "--P", "1"},
         2,
         "",
         "^steamcalc-cli: --X is required by the combination PX\n$"},
        {"X left out of T,X",
         {"--medium", "saturated", "--given", "TX", "--T", "100"},
         2,
         "",
         "^steamcalc-cli: --X is required by the combination TX\n$"},
        {"T left out of superheated P,T", pt({"--P", "1"}), 2, "",
         "^steamcalc-cli: --T is required by the combination PT\n$"},
        {"nothing given", pt({}), 2, "",
         "^steamcalc-cli: --P is required by the combination PT\n$"},
        {"left out beside letters", pt({"--P", "abc"}), 2, "",
         "^steamcalc-cli: --T is required by the combination PT\n$"},
        // A value that starts with '-' is typed into the field; only the
        // parser's own options count as a missing value.
        {"-inf is a value", pt({"--P", "1", "--T", "-inf"}), 1, kBox.c_str(), ""},
        {"-e5 is a value", pt({"--P", "1", "--T", "-e5"}), 1, kBox.c_str(), ""},
        {"-h is no value", pt({"--P", "-h", "--T", "1"}), 2, "",
         "^steamcalc-cli: --P needs a value\n$"},
        // Arguments the parser does not take, named in the order given, before
        // anything else is checked.
        {"stray arguments", pt({"--P", "1", "--T", "20", "20", "x", "y"}), 2, "",
         "^steamcalc-cli: unexpected arguments \"20\", \"x\", \"y\"\n$"},
        {"unknown option alone",
         {"--bogus"},
         2,
         "",
         "^steamcalc-cli: unknown option \"--bogus\"\n$"},
        {"unknown options of the batch form",
         {"--batch", "-", "--bogus", "x", "--other"},
         2,
         "",
         "^steamcalc-cli: unknown options \"--bogus\", \"--other\"\n$"},
        // An input without a header is no table.
        {"batch of /dev/null",
         {"--batch", "/dev/null"},
         2,
         "",
         "^steamcalc-cli: the input is empty \\(or blank\\): it has no header"},
        {"batch of an empty standard input", {"--batch", "-"}, 2, "", "the input is empty"},
        {"batch of blank lines",
         {"--batch", "-"},
         2,
         "",
         "the input is empty",
         Stdout::Pipe,
         {"LC_ALL=C"},
         "\n\r\n\n"},
        // A last record without a line break: calculated with a warning, or
        // refused with --strict.
        {"cut-off last record",
         {"--batch", "-"},
         0,
         "\n3,water,PT,10,2,,,10,2,18\\.601,[^\n]*,ok,\n$",
         "^steamcalc-cli: warning: line 3: the input ends in the middle of a line: the last "
         "record may have been cut off \\(calculated all the same; --strict refuses it\\)\n$",
         Stdout::Pipe,
         {"LC_ALL=C"},
         "medium,given,P,h,X,T\nwater,PT,1,,,20\nwater,PT,10,,,2"},
        {"cut-off last record, strict",
         {"--batch", "-", "--strict"},
         1,
         "\n3,,,,,,,,,,,,,,,,,,,,error: line 3: the input ends in the middle of this line",
         "warning: line 3: .* and was refused\n$",
         Stdout::Pipe,
         {"LC_ALL=C"},
         "medium,given,P,h,X,T\nwater,PT,1,,,20\nwater,PT,10,,,2"},
        {"cut-off header, strict",
         {"--batch", "-", "--strict"},
         2,
         "",
         "^steamcalc-cli: line 1: the input ends in the middle of the header",
         Stdout::Pipe,
         {"LC_ALL=C"},
         kHeader},
        // A failing read names what was read.
        {"read error",
         {"--batch", "/proc/self/mem"},
         3,
         "",
         "^steamcalc-cli: cannot read \"/proc/self/mem\": Input/output error\n$"},
        // C1 controls in a cell: refused like C0, never copied raw.
        {"C1 control in a batch cell",
         {"--batch", "-", "--format", "jsonl"},
         1,
         "column medium: control character",
         "",
         Stdout::Pipe,
         {"LC_ALL=C"},
         kHeader + "\nwa\xC2\x9Bter,PT,1,20,,\nwater,PT,1\xC2\x9D,20,,\n"},
        // Echoed values: escaped, and cut to a readable length.
        {"escape sequence",
         {"--batch", "/dev/null", "--format", "\x1b]0;x\x07"},
         2,
         "",
         R"(--format: "\\x1B\]0;x\\x07")"},
        {"invalid UTF-8", {"--medium", "\xff\xfe", "--given", "PT"}, 2, "", R"("\\xFF\\xFE")"},
        {"C1 control",
         {"--medium",
          "a\xc2\x9b"
          "2J",
          "--given", "PT"},
         2,
         "",
         R"("a\\u009B2J")"},
        {"100 KB value",
         {"--medium", kLong, "--given", "PT"},
         2,
         "",
         "\"7777777777777777777777777777777777777777\"\\.\\.\\. \\(100000 bytes\\)"},
        {"unknown option", pt({"--P", "1", "--T", "200", "--Q\x1b[2J"}), 2, "",
         R"("--Q\\x1B\[2J")"},
        // Locales by their number rules, installed on this machine or not.
        {"installed C.UTF-8", pt({"--P", "1", "--T", "200.5", "--locale", "C.UTF-8"}), 0,
         "\nT, °C: +200\\.5\n", ""},
        {"de_CH writes a point", pt({"--P", "1", "--T", "200.5", "--locale", "de_CH.UTF-8"}), 0,
         "\nT, °C: +200\\.5\n", ""},
        {"ru_RU writes a comma", pt({"--P", "1", "--T", "200,5", "--locale", "ru_RU.UTF-8"}), 0,
         "\nT, °C: +200,5\n", ""},
        {"environment locale",
         pt({"--P", "1", "--T", "200,5"}),
         0,
         "\nT, °C: +200,5\n",
         "",
         Stdout::Pipe,
         {"LANG=fr_FR.UTF-8"}},
        {"point in a comma locale", pt({"--P", "1", "--T", "200.5", "--locale", "ru_RU.UTF-8"}), -2,
         kBox.c_str(), ""},
        {"unknown locale", pt({"--P", "1", "--T", "200", "--locale", "bogus"}), 2, "",
         "^steamcalc-cli: unknown locale \"bogus\" \\(from --locale\\)"},
        {"unknown locale with codeset", pt({"--P", "1", "--T", "200", "--locale", "xx_YY.UTF-8"}),
         2, "", "unknown locale \"xx_YY.UTF-8\""},
        {"a path is no locale", pt({"--P", "1", "--T", "200", "--locale", "/etc/passwd"}), 2, "",
         "unknown locale \"/etc/passwd\""},
        {"unknown locale in the environment",
         pt({"--P", "1", "--T", "200"}),
         2,
         "",
         "unknown locale \"bogus\" \\(from LC_ALL\\)",
         Stdout::Pipe,
         {"LC_ALL=bogus"}},
        {"locale with other digits", pt({"--P", "1", "--T", "200", "--locale", "ar_EG"}), 2, "",
         "the locale \"ar_EG\" .*other digits"},
        {"batch unknown locale",
         {"--batch", "/dev/null", "--locale", "bogus"},
         2,
         "",
         "unknown locale \"bogus\""},
        // Output that cannot be written: status 3, in both forms.
        {"full disk", pt({"--P", "1", "--T", "200"}), 3, "",
         "cannot write the output: ", Stdout::Full},
        {"closed standard output", pt({"--P", "1", "--T", "200"}), 3, "",
         "cannot write the output: ", Stdout::Closed},
        {"broken pipe, SIGPIPE ignored", pt({"--P", "1", "--T", "200"}), 3, "",
         "cannot write the output: ", Stdout::BrokenPipeIgn},
        {"help on a full disk", {"--help"}, 3, "", "cannot write the output: ", Stdout::Full},
        {"batch on a full disk",
         {"--batch", "-"},
         3,
         "",
         "write",
         Stdout::Full,
         {"LC_ALL=C"},
         kHeader + "\nwater,PT,1,20,,\n"},
        // The batch reads no more than it must.
        {"endless header",
         {"--batch", "/dev/zero"},
         2,
         "",
         "^steamcalc-cli: line 1: the header cannot be read: record too long"},
        {"CR-only line endings",
         {"--batch", "-"},
         2,
         "",
         "end in CR alone",
         Stdout::Pipe,
         {"LC_ALL=C"},
         kHeader + "\rwater,PT,1,20,,\r"},
        {"CR-only line endings, long",
         {"--batch", "-"},
         2,
         "",
         "record too long; its lines seem to end in CR alone",
         Stdout::Pipe,
         {"LC_ALL=C"},
         [] {
             std::string s = "medium,given,P,T,h,X";
             while (s.size() < 70000) s += "\rwater,PT,1,20,,";
             return s;
         }()},
        {"second byte-order mark",
         {"--batch", "-"},
         2,
         "",
         "column number 1 holds a byte-order",
         Stdout::Pipe,
         {"LC_ALL=C"},
         "\xEF\xBB\xBF\xEF\xBB\xBF" + kHeader + "\n"},
        {"help lists the statuses and fields",
         {"--help"},
         0,
         "PX --P --X[\\s\\S]*must be given, and only those[\\s\\S]*3 the output could not be "
         "written, "
         "4 internal error",
         ""},
        {"batch help lists the statuses",
         {"--batch", "-", "--help"},
         0,
         "3 reading the input or\\s+writing the output failed, 4 internal error",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = runCli(c.args, c.mode, c.env, c.input);
        // -2: the status belongs to the calculation, not to the arguments.
        if (c.status != -2) {
            EXPECT_EQ(r.status, c.status) << r.out << r.err;
        }
        if (std::string(c.out).empty()) {
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_TRUE(std::regex_search(r.out, std::regex(c.out))) << r.out;
        }
        if (std::string(c.err).empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(std::regex_search(r.err, std::regex(c.err))) << r.err;
        }
        // Nothing that reaches the terminal can steer it, and an error is short.
        for (const std::string* s : {&r.out, &r.err}) {
            EXPECT_EQ(s->find('\x1b'), std::string::npos);
            EXPECT_EQ(s->find("\xc2\x9b"), std::string::npos);
        }
        if (r.status == 2) {
            EXPECT_LT(r.err.size(), 400u);
        }
    }
}

// The fields of a CSV line (no line breaks inside fields).
std::size_t csvFields(const std::string& line) {
    std::size_t fields = 1;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

// A FIFO that its writer opens and closes without writing: an empty input.
TEST(CliBinaryTest, AFifoClosedWithoutWritingIsAnEmptyInput) {
    char dir[] = "/tmp/steamcalc-fifo-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/states.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);  // waits for the reader
        if (fd >= 0) close(fd);
    });
    const Outcome r = runCli({"--batch", fifo});
    writer.join();
    unlink(fifo.c_str());
    rmdir(dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("the input is empty"), std::string::npos) << r.err;
}

// SIGINT or SIGTERM while a batch writes into a pipe: the batch stops, the
// output ends with a whole row, the status is 128 plus the signal, and the
// message counts the rows written. A batch the signal did not reach in time
// has every row.
TEST(CliBinaryTest, ASignalStopsTheBatchAfterWholeRows) {
    char dir[] = "/tmp/steamcalc-signal-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/states.csv";
    constexpr int kRows = 200000;
    {
        std::string table = "medium,given,P,T,h,X\n";
        for (int i = 0; i < kRows; ++i) {
            table += "superheated,PT," + std::to_string(1 + i % 19) + "," +
                     std::to_string(400 + i % 300) + ",,\n";
        }
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, table.data(), table.size()), static_cast<ssize_t>(table.size()));
        close(fd);
    }
    int stopped = 0;
    for (int run = 0; run < 16; ++run) {
        const int signal = run % 2 == 0 ? SIGINT : SIGTERM;
        const int delayMs = 5 + 25 * (run / 2);
        SCOPED_TRACE("run " + std::to_string(run));
        int out[2], err[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(err), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
            execl(STEAMCALC_CLI, STEAMCALC_CLI, "--batch", file.c_str(), "--jobs", "2",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        std::string output, error;
        // The delay counts from the header, written once the batch runs (a
        // signal before the program has set itself up ends it, as any program).
        std::chrono::steady_clock::time_point start{};
        bool sent = false;
        std::vector<pollfd> fds{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        while (!fds.empty()) {
            if (output.empty()) {
                start = std::chrono::steady_clock::now();
            } else if (!sent && std::chrono::steady_clock::now() - start >
                                    std::chrono::milliseconds(delayMs)) {
                kill(pid, signal);
                sent = true;
            }
            if (poll(fds.data(), fds.size(), 2) <= 0) continue;
            for (std::size_t i = 0; i < fds.size();) {
                char buf[65536];
                const ssize_t n =
                    fds[i].revents != 0 ? read(fds[i].fd, buf, sizeof buf) : ssize_t{-2};
                if (n == -2) {
                    ++i;
                } else if (n <= 0) {
                    close(fds[i].fd);
                    fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    (fds[i].fd == out[0] ? output : error).append(buf, static_cast<std::size_t>(n));
                    ++i;
                }
            }
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
        const int status = WEXITSTATUS(wstatus);
        ASSERT_FALSE(output.empty());
        ASSERT_EQ(output.back(), '\n') << "the output ends in the middle of a row";
        std::size_t rows = 0;
        std::size_t at = output.find('\n') + 1;  // after the header
        while (at < output.size()) {
            const std::size_t end = output.find('\n', at);
            ASSERT_EQ(csvFields(output.substr(at, end - at)), 22u) << output.substr(at, end - at);
            ++rows;
            at = end + 1;
        }
        if (status == 128 + signal) {
            ++stopped;
            EXPECT_LT(rows, static_cast<std::size_t>(kRows));
            EXPECT_NE(
                error.find("stopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") +
                           " after " + std::to_string(rows) + " rows"),
                std::string::npos)
                << error;
        } else {
            EXPECT_EQ(status, 0) << error;
            EXPECT_EQ(rows, static_cast<std::size_t>(kRows));
        }
    }
    unlink(file.c_str());
    rmdir(dir);
    EXPECT_GT(stopped, 0) << "no run was stopped by its signal";
}

// A signal while the batch waits for input that does not come: it ends at
// once, after the header.
TEST(CliBinaryTest, ASignalEndsABatchThatWaitsForInput) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        execl(STEAMCALC_CLI, STEAMCALC_CLI, "--batch", "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const std::string head =
        "medium,given,P,T,h,X\nwater,PT,1,20,,\nwater,PT,";  // and then nothing
    ASSERT_EQ(write(in[1], head.data(), head.size()), static_cast<ssize_t>(head.size()));
    // The header is written once it is read.
    std::string output;
    char buf[4096];
    while (output.find('\n') == std::string::npos) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        ASSERT_GT(n, 0);
        output.append(buf, static_cast<std::size_t>(n));
    }
    kill(pid, SIGTERM);
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        output.append(buf, static_cast<std::size_t>(n));
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    close(in[1]);
    close(out[0]);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGTERM);
    EXPECT_EQ(output.substr(0, 5), "line,");
    EXPECT_EQ(output.back(), '\n');
}

#if !defined(__SANITIZE_ADDRESS__)
// Too little address space for a thread's stack: the batch runs with the
// threads that start, or on its own thread, or says that memory ran out; it
// never ends abnormally. (Not in a sanitizer build, whose program needs far
// more address space to start at all.)
TEST(CliBinaryTest, ThreadsThatCannotStartDoNotEndTheProgram) {
    std::string input = "medium,given,P,T,h,X\n";
    for (int i = 0; i < 2000; ++i) input += "water,PT,1," + std::to_string(1 + i % 90) + ",,\n";
    int warned = 0;
    for (int limitKb = 40000; limitKb <= 120000; limitKb += 4000) {
        SCOPED_TRACE("ulimit -v " + std::to_string(limitKb));
        const std::string command = "ulimit -v " + std::to_string(limitKb) + " && exec \"" +
                                    std::string(STEAMCALC_CLI) + "\" --batch - --jobs 2";
        int in[2], out[2], err[2];
        ASSERT_TRUE(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(126);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        // The input fits the pipe's buffer: written whole before reading.
        ASSERT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(in[1]);
        std::string output, error;
        char buf[65536];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output.append(buf, n);
        for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) error.append(buf, n);
        close(out[0]);
        close(err[0]);
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus) << ": " << error;
        const int status = WEXITSTATUS(wstatus);
        if (status == 127) continue;  // too little even to load the libraries
        if (status == 4) {
            EXPECT_EQ(error, "steamcalc-cli: internal error: out of memory\n");
            continue;
        }
        ASSERT_EQ(status, 0) << error;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2001);
        if (error.find("could be started") != std::string::npos) ++warned;
    }
    EXPECT_GT(warned, 0) << "no address-space limit kept a thread from starting";
}
#endif

}  // namespace
