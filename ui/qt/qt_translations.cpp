#include "ui/qt/qt_translations.h"

#include <QLibraryInfo>

namespace steamcalc {

std::unique_ptr<QTranslator> loadQtTranslations(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    // Tries each of the locale's UI languages in turn ("qtbase_ru_RU", then
    // "qtbase_ru"); a language Qt has no file for gives no translator.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    return translator;
}

}  // namespace steamcalc
