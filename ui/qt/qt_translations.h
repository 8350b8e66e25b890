#pragma once
// Qt's own texts (the context menu of a text field, the buttons of standard
// boxes) in the user's language, from the translations that Qt installs.

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace steamcalc {

// The translation of Qt's base texts for the locale's languages, or null
// where none is installed (the texts then stay in English). The caller
// installs it into the application and keeps it alive while the
// application runs.
std::unique_ptr<QTranslator> loadQtTranslations(const QLocale& locale);

}  // namespace steamcalc
