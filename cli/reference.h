#pragma once
// steamcalc-cli --reference: the IAPWS-IF97 values of the state the window
// shows and the deviation of each shown value, absolute and relative. The
// comparison itself is the library in comparison/, shared with the accuracy
// survey.

#include <string>

#include "cli/single_run.h"
#include "comparison/compare.h"

namespace steamcalc::cli {

// The comparison of a result of runSingle with IF97.
comparison::Comparison compareWithReference(const RunRequest& request, const RunResult& result);

// Text lines to print after renderText(result): the IF97 state, then one line
// per compared field (label, IF97 value, deviation, relative deviation in %),
// or one line saying why there is no comparison. Numbers use the locale's
// decimal separator.
std::string renderReferenceText(const comparison::Comparison& comparison,
                                const NumberLocale& locale);

// renderJson(result) with, after "fields", the keys
//   "reference": {"<field key>": {"if97": x, "abs": x, "rel": x or null}, ...}
//   "reference_state": {"p": MPa, "t": °C, ["x": dryness,] "region": n, "other_phase": bool}
// or, without a comparison, "reference": {} and "reference_note": "why".
// rel is a fraction (temperatures: of the absolute temperature).
std::string renderJsonWithReference(const RunResult& result,
                                    const comparison::Comparison& comparison);

}  // namespace steamcalc::cli
