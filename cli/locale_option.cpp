#include "cli/locale_option.h"

#include "cli/args.h"
#include "platform/number_locale.h"

namespace steamcalc::cli {

NumberLocale chooseNumberLocale(const std::string& name) {
    using namespace steamcalc::platform;
    std::string source = "--locale";
    const std::string wanted = name.empty() ? environmentLocaleName(&source) : name;
    const LocaleNumbers numbers = numbersOfLocale(wanted);
    switch (numbers.status) {
        case LocaleStatus::Ok:
            return NumberLocale{numbers.decimal};
        case LocaleStatus::Unknown:
            throw ArgumentError("unknown locale " + quoteValue(wanted) + " (from " + source +
                                "): no locale data knows it; use a name such as ru_RU.UTF-8, "
                                "de_CH or C");
        case LocaleStatus::Unsupported:
            break;
    }
    throw ArgumentError("the locale " + quoteValue(wanted) + " (from " + source +
                        ") writes numbers with other digits or another decimal separator than "
                        "'.' and ','; steamcalc-cli reads only those");
}

}  // namespace steamcalc::cli
