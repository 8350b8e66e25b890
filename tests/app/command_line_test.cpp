#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace steamcalc {
namespace {

TEST(WindowCommandLine, HelpAndVersionWinElseEveryArgumentIsUnexpected) {
    using K = Launch::Kind;
    struct Case {
        std::vector<std::string> args;
        K kind;
        std::string unexpected;
    };
    const Case cases[] = {
        {{}, K::Window, ""},
        {{"--help"}, K::Help, ""},
        {{"-h"}, K::Help, ""},
        {{"--version"}, K::Version, ""},
        {{"-v"}, K::Version, ""},
        // Wherever they stand, before Qt has taken its own options out.
        {{"-platform", "offscreen", "--version"}, K::Version, ""},
        {{"--version", "--help"}, K::Help, ""},
        {{"states.csv", "--help"}, K::Help, ""},
        // What Qt leaves behind is not ours.
        {{"--versions"}, K::Usage, "--versions"},
        {{"-platform", "offscreen"}, K::Usage, "-platform"},
        {{"states.csv", "other.csv"}, K::Usage, "states.csv"},
        {{""}, K::Usage, ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const Launch launch = readCommandLine(c.args);
        EXPECT_EQ(launch.kind, c.kind);
        EXPECT_EQ(launch.unexpected, c.unexpected);
    }
}

// Before Qt starts: Qt's own options and their values pass, with one dash or
// two and with '=' or a separate value; anything else is named.
TEST(WindowCommandLine, ForeignArgumentsAreFoundBeforeQtStarts) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> foreign;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"-platform", "offscreen"}, std::nullopt},
        {{"--platform", "offscreen", "-style=fusion", "-reverse"}, std::nullopt},
        {{"-style", "fusion", "-qwindowtitle", "Пар", "--help"}, std::nullopt},
        {{"-qmljsdebugger=port:1234", "-widgetcount"}, std::nullopt},
        {{"--bogus"}, "--bogus"},
        {{"-style", "fusion", "--verbose"}, "--verbose"},
        {{"states.csv"}, "states.csv"},
        // A value of Qt's option is not checked here: Qt does that.
        {{"-platform", "--bogus"}, std::nullopt},
        {{"-reverse", "fusion"}, "fusion"},
        {{"-"}, "-"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        EXPECT_EQ(foreignArgument(c.args), c.foreign);
    }
}

}  // namespace
}  // namespace steamcalc
