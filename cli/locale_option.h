#pragma once
// The decimal separator for the command line: from --locale, else from the
// environment, by the locale's number rules.

#include <string>

#include "calc/numtext.h"

namespace steamcalc::cli {

// `name` as given to --locale; empty: the environment's locale (LC_ALL, then
// LC_NUMERIC, then LANG). Throws ArgumentError, naming the locale and where
// it came from, when no locale data knows it or its numbers are not written
// with ASCII digits and '.' or ','.
NumberLocale chooseNumberLocale(const std::string& name);

}  // namespace steamcalc::cli
