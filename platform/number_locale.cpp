#include "platform/number_locale.h"

#include <QLocale>
#include <QString>

#include <cstdlib>
#include <optional>
#include <vector>

namespace steamcalc::platform {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool allOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}
// Codesets ("UTF-8", "utf8", "ISO-8859-5") and modifiers ("euro", "latin").
bool isTagChar(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_';
}

std::string lowered(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}
std::string uppered(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return r;
}
std::string titled(std::string_view s) {
    std::string r = lowered(s);
    if (!r.empty()) r[0] = uppered(r.substr(0, 1))[0];
    return r;
}

QString ascii(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// The parts of a POSIX or BCP 47 style name, not yet checked against the data.
struct NameParts {
    std::string language;
    std::string script;     // empty when not given
    std::string territory;  // empty when not given
};

std::optional<NameParts> splitName(std::string_view base, std::string_view modifier) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= base.size(); ++i) {
        if (i == base.size() || base[i] == '_' || base[i] == '-') {
            parts.push_back(base.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.empty() || parts.size() > 3) return std::nullopt;
    NameParts r;
    const std::string_view lang = parts[0];
    if (lang.size() < 2 || lang.size() > 3 || !allOf(lang, isAsciiLetter)) return std::nullopt;
    r.language = lowered(lang);
    std::size_t next = 1;
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], isAsciiLetter)) {
        r.script = titled(parts[next]);
        ++next;
    }
    if (next < parts.size()) {
        const std::string_view t = parts[next];
        const bool letters = t.size() == 2 && allOf(t, isAsciiLetter);
        const bool digits = t.size() == 3 && allOf(t, isAsciiDigit);  // UN M.49 region
        if (!letters && !digits) return std::nullopt;
        r.territory = uppered(t);
        ++next;
    }
    if (next != parts.size()) return std::nullopt;
    // glibc writes the script of a few locales as a modifier.
    if (r.script.empty()) {
        const std::string m = lowered(modifier);
        if (m == "latin") r.script = "Latn";
        if (m == "cyrillic") r.script = "Cyrl";
    }
    return r;
}

LocaleNumbers unknown() {
    return {};
}

}  // namespace

LocaleNumbers numbersOfLocale(std::string_view name) {
    // name = base[.codeset][@modifier]; the codeset says nothing about numbers.
    std::string_view base = name;
    std::string_view modifier;
    if (const std::size_t at = base.find('@'); at != std::string_view::npos) {
        modifier = base.substr(at + 1);
        base = base.substr(0, at);
        if (modifier.empty() || !allOf(modifier, isTagChar)) return unknown();
    }
    if (const std::size_t dot = base.find('.'); dot != std::string_view::npos) {
        const std::string_view codeset = base.substr(dot + 1);
        base = base.substr(0, dot);
        if (codeset.empty() || !allOf(codeset, isTagChar)) return unknown();
    }
    if (base == "C" || base == "POSIX") return {LocaleStatus::Ok, '.', "C"};

    const std::optional<NameParts> parts = splitName(base, modifier);
    if (!parts) return unknown();

    // Each code must be one the data knows; QLocale itself would quietly fall
    // back to C for an unknown language and drop an unknown territory.
    const QLocale::Language language = QLocale::codeToLanguage(ascii(parts->language));
    if (language == QLocale::AnyLanguage || language == QLocale::C) return unknown();
    QLocale::Script script = QLocale::AnyScript;
    if (!parts->script.empty()) {
        script = QLocale::codeToScript(ascii(parts->script));
        if (script == QLocale::AnyScript) return unknown();
    }
    QLocale::Territory territory = QLocale::AnyTerritory;
    if (!parts->territory.empty()) {
        territory = QLocale::codeToTerritory(ascii(parts->territory));
        if (territory == QLocale::AnyTerritory) return unknown();
    }

    const QLocale locale(language, script, territory);
    // A language in the code list but without locale data comes back as C.
    if (locale.language() != language) return unknown();

    LocaleNumbers r;
    r.resolved = locale.name().toStdString();
    const QString decimal = locale.decimalPoint();
    const bool asciiDigits = locale.zeroDigit() == QStringLiteral("0");
    if (asciiDigits && (decimal == QStringLiteral(".") || decimal == QStringLiteral(","))) {
        r.status = LocaleStatus::Ok;
        r.decimal = decimal == QStringLiteral(",") ? ',' : '.';
    } else {
        r.status = LocaleStatus::Unsupported;
    }
    return r;
}

std::string environmentLocaleName(std::string* source) {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && value[0] != '\0') {
            if (source != nullptr) *source = var;
            return value;
        }
    }
    if (source != nullptr) source->clear();
    return "C";
}

}  // namespace steamcalc::platform
