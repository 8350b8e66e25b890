#pragma once
// Command-line arguments as a person means them, before the option parser sees
// them, and option values echoed safely in error messages.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace steamcalc::cli {

// The longest piece of a value that an error message shows, in characters.
inline constexpr std::size_t kShownValueChars = 40;

// A value as an error message shows it: in double quotes, with '"' and '\'
// escaped, control characters (C0, DEL, C1) and bytes that are not valid UTF-8
// written as \xNN or \u00NN, and cut after kShownValueChars characters with
// "..." and the full size in bytes. Nothing in it can move a terminal's cursor
// or change its title.
std::string quoteValue(std::string_view value);

// The same escaping for a whole message, without quotes or cutting.
std::string escapedText(std::string_view text);

// Thrown for a request that cannot be made; the text is one line, safe to print.
class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Rewrites the arguments (without the program name) so that every option in
// `valueOptions` (long names without the dashes, "P", "locale") comes as the
// option followed by its value as a separate argument:
//   --P=VALUE  becomes --P VALUE, VALUE being anything, the empty text
//              included ("--T=" types nothing into the field; it never takes
//              the next argument);
//   --P VALUE  stays, unless VALUE is missing or is itself an option (a long
//              one, "--T", or one of `shortOptions`, "-h"): then ArgumentError
//              "--P needs a value". Anything else is a value: "-5", "-1e39",
//              "-inf", "-e5".
// Other arguments pass unchanged.
std::vector<std::string> normaliseValueOptions(const std::vector<std::string>& args,
                                               const std::vector<std::string>& valueOptions,
                                               const std::vector<std::string>& shortOptions = {});

// The arguments that the parser would not take, in the order given, as one
// line safe to print: every unknown option ("unknown option \"--bogus\""), or
// else every argument that is neither an option nor an option's value
// ("unexpected arguments \"20\", \"x\""). Empty when there are none.
// `normal` is the output of normaliseValueOptions; `flags` are the long names
// of the options without a value, `shortOptions` the short ones ("-h").
std::string unexpectedArguments(const std::vector<std::string>& normal,
                                const std::vector<std::string>& valueOptions,
                                const std::vector<std::string>& flags,
                                const std::vector<std::string>& shortOptions);

// The option parser's error message made safe to print: every argument that
// appears in it raw is replaced by its quoteValue() form when it needs escaping
// or cutting, then the rest is escaped and the line breaks become spaces.
std::string safeParserMessage(std::string message, const std::vector<std::string>& args);

}  // namespace steamcalc::cli
