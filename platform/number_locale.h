#pragma once
// Locale names to decimal separators, from the locale data that Qt Core
// carries (CLDR). The C library only knows the locales installed on the
// machine, which in containers and CI images is often just C and C.UTF-8;
// CLDR knows every locale's number rules whether or not it is installed, so
// "de_CH.UTF-8" gives a point and "ru_RU.UTF-8" a comma on any machine.
//
// Only the decimal separator leaves this library: the calculation layers take
// it as a plain character and never see Qt.

#include <string>
#include <string_view>

namespace steamcalc::platform {

enum class LocaleStatus {
    Ok,           // decimal holds the separator
    Unknown,      // no locale data knows the name
    Unsupported,  // known, but its numbers are not written with ASCII digits
                  // and '.' or ',' (Arabic-Indic digits, the Arabic separator)
};

struct LocaleNumbers {
    LocaleStatus status = LocaleStatus::Unknown;
    char decimal = '.';    // '.' or ',' when status is Ok
    std::string resolved;  // the locale whose data was used ("de_CH", "C"); empty if none
};

// Names as POSIX writes them: language[_Script][_TERRITORY][.codeset][@modifier]
// ("ru_RU.UTF-8", "sr_RS@latin", "de_CH"), or with '-' between the parts
// ("de-CH"); "C" and "POSIX" with an optional codeset. The language, script and
// territory codes must each be known to the data; a territory for which the
// language has no data of its own takes the language's rules ("ru_US" reads
// like "ru_RU"). Anything else, "bogus", "xx_YY.UTF-8", "/etc/passwd", is
// Unknown: it is not silently taken as C.
LocaleNumbers numbersOfLocale(std::string_view name);

// The name of the locale that governs numbers for this process, by POSIX
// precedence: LC_ALL, then LC_NUMERIC, then LANG, an empty variable counting
// as unset; "C" when none is set. `source` receives the variable's name
// (empty for the default).
std::string environmentLocaleName(std::string* source = nullptr);

}  // namespace steamcalc::platform
