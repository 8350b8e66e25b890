#include "tests/support/invariants.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace steamcalc::testing_support {

namespace {

bool uses(Option combination, InputField field) {
    switch (field) {
        case InputField::TxtPin:
            return combination == Option::OptPT || combination == Option::OptPh ||
                   combination == Option::OptP || combination == Option::OptPX;
        case InputField::TxtTin:
            return combination == Option::OptPT || combination == Option::OptTh ||
                   combination == Option::OptT || combination == Option::OptTX;
        case InputField::TxtHin:
            return combination == Option::OptPh || combination == Option::OptTh;
        case InputField::TxtXin:
            return combination == Option::OptPX || combination == Option::OptTX;
    }
    return false;
}

const std::string& typedText(const Request& r, InputField f) {
    switch (f) {
        case InputField::TxtPin:
            return r.p;
        case InputField::TxtTin:
            return r.t;
        case InputField::TxtHin:
            return r.h;
        case InputField::TxtXin:
            return r.x;
    }
    return r.p;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The value after the calculate command's conversion there and back.
float roundTrip(float v, float factor, bool divide_first) {
    if (divide_first) {
        const float w = static_cast<float>(double{v} / factor);
        return static_cast<float>(double{w} * factor);
    }
    const double w = double{v} * factor;
    if (std::fabs(w) > 3.4028234663852886e38) return v;  // overflowed: never converted
    return static_cast<float>(static_cast<double>(static_cast<float>(w)) / factor);
}

}  // namespace

Snapshot runRequest(Session& session, const Request& request) {
    SessionRequest typed;
    typed.medium = *mediumOf(request.medium);
    typed.given = *givenOf(request.combination);
    for (InputField f :
         {InputField::TxtPin, InputField::TxtTin, InputField::TxtHin, InputField::TxtXin}) {
        if (uses(request.combination, f)) typed.text(f) = typedText(request, f);
    }
    const SessionResult result = session.run(typed);
    Snapshot snap{result.valuesAtCalculate, result.calculationBoxes, std::nullopt};
    if (!result.calculated) snap.notCalculated = result.outcome;
    return snap;
}

// A run that stopped before "Расчёт": a field of the combination did not
// take its text, which is no number or one too large, and said so when it is
// no number.
std::string checkNotCalculated(const Form1Model& model, const Request& request,
                               const Snapshot& snap) {
    const CalcOutcome& outcome = *snap.notCalculated;
    if (!snap.calcMessages.empty()) return "boxes from a calculation that did not run";
    // Every field of the combination is typed into.
    if (outcome.kind != CalcOutcome::Kind::TextNotAccepted) {
        return "not calculated, though every field of the combination was typed into";
    }
    if (!outcome.field || !uses(request.combination, *outcome.field)) {
        return "not calculated, naming no field of the combination";
    }
    const ParsedFloat32 parsed = parseFloat32(typedText(request, *outcome.field), model.locale());
    if (parsed.status == ParseStatus::Ok && !std::isnan(parsed.value)) {
        return "not calculated, though the named field's text is a number: '" +
               typedText(request, *outcome.field) + "'";
    }
    if (parsed.status == ParseStatus::NotANumber && !outcome.box) {
        return "a text that is no number, and no box about it";
    }
    return {};
}

std::string checkInvariants(const Form1Model& model, const Request& request, const Snapshot& snap) {
    if (snap.notCalculated) return checkNotCalculated(model, request, snap);
    std::ostringstream why;
    int shown = 0;
    for (int i = 0; i < kOutputFieldCount; ++i) {
        const std::string& text = model.output(static_cast<OutputField>(i));
        if (text.empty()) continue;
        ++shown;
        const std::string l = lower(text);
        if (l.find("nan") != std::string::npos || l.find("inf") != std::string::npos) {
            why << "output " << i << " shows '" << text << "'";
            return why.str();
        }
        if (parseFloat64(text, model.locale()).status != ParseStatus::Ok) {
            why << "output " << i << " is no number: '" << text << "'";
            return why.str();
        }
    }
    const auto& msgs = snap.calcMessages;
    const long stops = std::count_if(msgs.begin(), msgs.end(),
                                     [](const Message& m) { return m.icon == MessageIcon::Stop; });
    const CalcOutcome& outcome = model.lastOutcome();
    if (stops == 0) {
        // A display writes 5, 9 or 13 fields, every one of them with a value.
        if (!msgs.empty()) return "a calculation with results showed a box: " + msgs[0].text;
        if (shown != 5 && shown != 9 && shown != 13) {
            why << shown << " output fields written";
            return why.str();
        }
        if (!outcome.shown() || outcome.box || outcome.field) {
            return "results shown, but the outcome does not say so";
        }
    } else {
        if (msgs.size() != 1) {
            why << msgs.size() << " boxes from one calculation";
            return why.str();
        }
        if (shown != 0) return "outputs shown next to a stop box: " + msgs[0].text;
        if (outcome.box != msgs[0])
            return "the outcome does not hold the box shown: " + msgs[0].text;
        // "Расчёт" is pressed only when every field took its text, so the
        // saturated handler, which reads the temperature's text itself,
        // never meets one that does not convert: a calculation that runs is
        // refused only for the state.
        if (outcome.kind != CalcOutcome::Kind::Refused || outcome.field) {
            return "a refusal with the wrong outcome: " + msgs[0].text;
        }
    }
    const FormValues& after = model.values();
    for (float v : {after.P, after.T, after.I, after.X, after.TPO}) {
        if (!std::isfinite(v)) return "a form value is not finite";
    }
    // P and I are back in user units: where the calculation does not compute
    // them, they are the typed value after the conversion there and back, or 0.
    const bool p_input = uses(request.combination, InputField::TxtPin);
    const bool p_computed =
        request.medium == Option::OptVs2 &&
        (request.combination == Option::OptT || request.combination == Option::OptTh ||
         request.combination == Option::OptTX);
    if (p_input && !p_computed) {
        const float expected = roundTrip(snap.before.P, 10.1972f, false);
        if (after.P != expected && after.P != 0) {
            why << "P is " << after.P << " after the calculation, expected " << expected;
            return why.str();
        }
    }
    const bool i_input = uses(request.combination, InputField::TxtHin);
    if (i_input && request.medium == Option::OptVs2) {
        const float expected = roundTrip(snap.before.I, 4.1868f, true);
        if (after.I != expected) {
            why << "I is " << after.I << " after the calculation, expected " << expected;
            return why.str();
        }
    }
    for (InputField f :
         {InputField::TxtPin, InputField::TxtTin, InputField::TxtHin, InputField::TxtXin}) {
        if (uses(request.combination, f) && model.input(f).text != typedText(request, f)) {
            return "a typed text was changed";
        }
    }
    if (model.lastEvaluations() > kMaxEvaluationsPerCalculation) {
        why << model.lastEvaluations() << " steam-equation evaluations";
        return why.str();
    }
    return {};
}

}  // namespace steamcalc::testing_support
