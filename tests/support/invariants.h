#pragma once
// What every calculation must keep, whatever the input: it ends either with
// results and no stop-icon box, or with exactly one stop-icon box and all
// thirteen outputs empty, and its recorded outcome says which; no shown text is nan, inf or empty
// where a value is shown; P and I are back in MPa and kJ/kg; nothing typed is changed; the steam
// equation is evaluated a bounded number of times.

#include <optional>
#include <string>
#include <vector>

#include "calc/calculator.h"
#include "calc/window_port.h"
#include "correlations/steam.h"
#include "ui/form1_model.h"
#include "ui/session.h"

namespace steamcalc::testing_support {

// One calculation as a user makes it in a freshly started window.
struct Request {
    Option medium = Option::OptVs1;
    Option combination = Option::OptPT;
    std::string p, t, h, x;  // texts typed into the enabled fields
};

struct Snapshot {
    FormValues before;                  // form values just before "Расчёт"
    std::vector<Message> calcMessages;  // boxes shown by the calculation itself
    // Set when "Расчёт" was not pressed (a field did not take its text, or
    // holds no value): the outcome reported instead.
    std::optional<CalcOutcome> notCalculated;
};

// Selects the mode, types and leaves each field of the combination (P, T, h,
// X), then presses "Расчёт". The session's first run starts the window; later
// runs go on from what the earlier calculations left in the form values and
// the calculation state. Returns what the invariants need.
Snapshot runRequest(Session& session, const Request& request);

// An empty text when every invariant holds, else a description of the first
// one broken.
std::string checkInvariants(const Form1Model& model, const Request& request,
                            const Snapshot& snapshot);

// Upper bound of the steam-equation evaluations of one calculation: the T,h
// pressure search's trials and the one evaluation after them, each a
// temperature search, and a few single evaluations besides.
inline constexpr int kMaxEvaluationsPerCalculation =
    (kMaxPressureTrials + 1) * kTempFromPIMaxEvaluations + 16;

}  // namespace steamcalc::testing_support
