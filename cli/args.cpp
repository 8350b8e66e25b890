#include "cli/args.h"

#include <algorithm>
#include <cstdint>

#include "cli/utf8.h"

namespace steamcalc::cli {

namespace {

const char kHex[] = "0123456789ABCDEF";

void appendByteEscape(std::string& out, unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

// Appends the escaped form of s, at most maxChars characters of it; returns
// whether all of s was written.
bool appendEscaped(std::string& out, std::string_view s, std::size_t maxChars, bool quotes) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (chars == maxChars) return false;
        std::uint32_t cp = 0;
        const std::size_t len = utf8Length(s, i, cp);
        if (len == 0) {
            appendByteEscape(out, static_cast<unsigned char>(s[i]));
            ++i;
        } else if (cp < 0x20 || cp == 0x7F) {
            switch (cp) {
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    appendByteEscape(out, static_cast<unsigned char>(cp));
            }
            i += len;
        } else if (cp >= 0x80 && cp <= 0x9F) {  // C1 controls: CSI and friends
            out += "\\u00";
            out += kHex[cp >> 4];
            out += kHex[cp & 0xF];
            i += len;
        } else if (quotes && (cp == '"' || cp == '\\')) {
            out += '\\';
            out += static_cast<char>(cp);
            i += len;
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
        ++chars;
    }
    return true;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An option, not a value: a long option, or one of the parser's short ones.
// "-inf", "-e5" or "-abc" after --T are what was typed into the field.
bool isOptionLike(std::string_view arg, const std::vector<std::string>& shortOptions) {
    if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') return true;
    return contains(shortOptions, arg);
}

// "name" of "--name" or "--name=value"; empty for anything else.
std::string_view longName(std::string_view arg) {
    if (arg.size() <= 2 || arg[0] != '-' || arg[1] != '-') return {};
    return arg.substr(
        2, arg.find('=') == std::string_view::npos ? std::string_view::npos : arg.find('=') - 2);
}

bool needsQuoting(std::string_view s) {
    std::string plain;
    return !appendEscaped(plain, s, kShownValueChars, true) || plain != s;
}

}  // namespace

std::string quoteValue(std::string_view value) {
    std::string out = "\"";
    const bool whole = appendEscaped(out, value, kShownValueChars, true);
    out += '"';
    if (!whole) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

std::string escapedText(std::string_view text) {
    std::string out;
    appendEscaped(out, text, SIZE_MAX, false);
    return out;
}

std::vector<std::string> normaliseValueOptions(const std::vector<std::string>& args,
                                               const std::vector<std::string>& valueOptions,
                                               const std::vector<std::string>& shortOptions) {
    const auto takesValue = [&](std::string_view name) { return contains(valueOptions, name); };
    std::vector<std::string> out;
    out.reserve(args.size() + 4);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const std::size_t eq = arg.find('=');
            const std::string_view name = std::string_view(arg).substr(2, eq - 2);
            if (takesValue(name)) {
                out.emplace_back("--" + std::string(name));
                if (eq != std::string::npos) {
                    out.emplace_back(arg.substr(eq + 1));
                } else if (i + 1 < args.size() && !isOptionLike(args[i + 1], shortOptions)) {
                    out.emplace_back(args[++i]);
                } else {
                    throw ArgumentError("--" + std::string(name) + " needs a value");
                }
                continue;
            }
        }
        out.push_back(arg);
    }
    return out;
}

std::string unexpectedArguments(const std::vector<std::string>& normal,
                                const std::vector<std::string>& valueOptions,
                                const std::vector<std::string>& flags,
                                const std::vector<std::string>& shortOptions) {
    std::vector<std::string_view> unknown;
    std::vector<std::string_view> stray;
    for (std::size_t i = 0; i < normal.size(); ++i) {
        const std::string& arg = normal[i];
        const std::string_view name = longName(arg);
        if (!name.empty()) {
            if (contains(valueOptions, name)) {
                ++i;  // its value follows (normalised)
            } else if (!contains(flags, name)) {
                unknown.push_back(arg);
            }
        } else if (!contains(shortOptions, arg)) {
            stray.push_back(arg);
        }
    }
    const auto list = [](const char* one, const char* many,
                         const std::vector<std::string_view>& a) {
        std::string text = a.size() == 1 ? one : many;
        for (std::size_t i = 0; i < a.size(); ++i) text += (i == 0 ? " " : ", ") + quoteValue(a[i]);
        return text;
    };
    if (!unknown.empty()) return list("unknown option", "unknown options", unknown);
    if (!stray.empty()) return list("unexpected argument", "unexpected arguments", stray);
    return {};
}

std::string safeParserMessage(std::string message, const std::vector<std::string>& args) {
    // Longest first, so that a value holding another is replaced whole.
    std::vector<std::string> risky;
    for (const std::string& a : args) {
        if (!a.empty() && needsQuoting(a)) risky.push_back(a);
        const std::size_t eq = a.find('=');
        if (eq != std::string::npos && eq + 1 < a.size()) {
            const std::string value = a.substr(eq + 1);
            if (needsQuoting(value)) risky.push_back(value);
        }
    }
    std::sort(risky.begin(), risky.end(),
              [](const std::string& x, const std::string& y) { return x.size() > y.size(); });
    // The parser's own line breaks become spaces: one line is printed.
    const auto plain = [](std::string_view piece) {
        std::string text(piece);
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return escapedText(text);
    };
    std::string out;
    std::size_t pos = 0;
    while (pos < message.size()) {
        std::size_t best = std::string::npos;
        const std::string* which = nullptr;
        for (const std::string& r : risky) {
            const std::size_t at = message.find(r, pos);
            if (at < best) {
                best = at;
                which = &r;
            }
        }
        if (which == nullptr) {
            out += plain(std::string_view(message).substr(pos));
            break;
        }
        out += plain(std::string_view(message).substr(pos, best - pos));
        out += quoteValue(*which);
        pos = best + which->size();
    }
    return out;
}

}  // namespace steamcalc::cli
