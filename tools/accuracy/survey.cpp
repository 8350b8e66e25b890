#include "tools/accuracy/survey.h"

#include <algorithm>
#include <cstdio>

namespace steamcalc::accuracy {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The text typed for a grid value: six significant digits, as a user would
// type them; the calculator reads the text, not the value.
std::string typedText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

Axis makeAxis(InputField field, std::vector<double> values) {
    Axis a{field, {}, {}};
    for (double v : values) {
        a.texts.push_back(typedText(v));
        a.values.push_back(v);
    }
    return a;
}

const char* fieldUnit(InputField f) {
    switch (f) {
        case InputField::TxtPin:
            return " MPa";
        case InputField::TxtTin:
            return " °C";
        case InputField::TxtHin:
            return " kJ/kg";
        case InputField::TxtXin:
            break;
    }
    return "";
}

std::string describe(const Axis& a, int i) {
    return std::string(fieldName(a.field)) + " " + a.texts[i] + fieldUnit(a.field);
}

}  // namespace

Axis Axis::linear(InputField field, double lo, double hi, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(lo + (hi - lo) * i / (n - 1));
    return makeAxis(field, std::move(v));
}

Axis Axis::logarithmic(InputField field, double lo, double hi, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        // The ends exactly as given; between them geometric steps.
        v.push_back(i == 0 ? lo : i == n - 1 ? hi : lo * std::pow(hi / lo, double(i) / (n - 1)));
    }
    return makeAxis(field, std::move(v));
}

std::string Survey::where(int index) const {
    const int ix = index % nx();
    const int iy = index / nx();
    std::string s = describe(plan.x, ix);
    if (plan.y.size() > 0) s += ", " + describe(plan.y, iy);
    return s;
}

int Survey::count(bool Sample::*flag) const {
    return static_cast<int>(
        std::count_if(samples.begin(), samples.end(), [flag](const Sample& s) { return s.*flag; }));
}

WindowRun runInWindow(Option medium, Option combination,
                      const std::vector<std::pair<InputField, std::string>>& typed,
                      const NumberLocale& locale) {
    SessionRequest request;
    request.medium = *mediumOf(medium);
    request.given = *givenOf(combination);
    for (const auto& [field, text] : typed) request.text(field) = text;
    SessionResult result = runInFreshWindow(request, locale);
    WindowRun run;
    run.outputs = std::move(result.outputs);
    run.outcome = std::move(result.outcome);
    // Range warnings while typing are no refusal; a stop box from the
    // calculation is.
    run.refused = run.outcome.box.has_value();
    return run;
}

namespace {

// Texts are typed with a decimal point; the window model reads them by the
// same rules in every run, whatever the machine's locale.
const NumberLocale kTyping{'.'};

Deviations none() {
    Deviations d;
    d.abs.fill(kNaN);
    d.rel.fill(kNaN);
    d.if97.fill(kNaN);
    return d;
}

Deviations deviationsOf(Option medium, Option combination, const comparison::OutputTexts& outputs,
                        bool* otherPhase) {
    Deviations d = none();
    const comparison::Comparison c = comparison::compare(medium, combination, outputs, kTyping);
    if (!c.available) return d;
    d.referenced = true;
    if (otherPhase) *otherPhase = c.state.otherPhase;
    for (const comparison::FieldDeviation& f : c.fields) {
        const int k = static_cast<int>(f.field);
        d.abs[k] = f.abs;
        d.rel[k] = f.rel;
        d.if97[k] = f.if97;
    }
    return d;
}

// The shown texts with the given P, T and X shown exactly as typed: the
// comparison then takes its state from the typed values. None of these three
// is compared where it is given, so no deviation is lost.
comparison::OutputTexts withTypedState(
    comparison::OutputTexts outputs, const std::vector<std::pair<InputField, std::string>>& typed) {
    for (const auto& [field, text] : typed) {
        switch (field) {
            case InputField::TxtPin:
                outputs[static_cast<int>(OutputField::TxtPout)] = text;
                break;
            case InputField::TxtTin:
                outputs[static_cast<int>(OutputField::TxtTout)] = text;
                break;
            case InputField::TxtXin:
                outputs[static_cast<int>(OutputField::TxtXout)] = text;
                break;
            case InputField::TxtHin:
                break;  // h is a result to compare, not a coordinate of the state
        }
    }
    return outputs;
}

}  // namespace

Example runExample(Option medium, Option combination,
                   const std::vector<std::pair<InputField, std::string>>& typed) {
    const WindowRun run = runInWindow(medium, combination, typed, kTyping);
    Example e{run.outputs, {}};
    Sample& s = e.sample;
    s.atShown = none();
    s.atTyped = none();
    s.shown = run.outcome.shown();
    if (!s.shown) return e;
    s.atShown = deviationsOf(medium, combination, run.outputs, &s.otherPhase);
    s.atTyped = deviationsOf(medium, combination, withTypedState(run.outputs, typed), nullptr);
    return e;
}

Survey runSurvey(const Plan& plan) {
    Survey survey{plan, {}};
    const int nx = survey.nx();
    const int ny = survey.ny();
    survey.samples.resize(static_cast<std::size_t>(nx) * ny);
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            std::vector<std::pair<InputField, std::string>> typed = {
                {plan.x.field, plan.x.texts[ix]}};
            if (plan.y.size() > 0) typed.emplace_back(plan.y.field, plan.y.texts[iy]);
            survey.samples[ix + iy * nx] = runExample(plan.medium, plan.combination, typed).sample;
        }
    }
    return survey;
}

int Survey::referenced(Basis basis) const {
    return static_cast<int>(std::count_if(samples.begin(), samples.end(), [basis](const Sample& s) {
        return s.at(basis).referenced;
    }));
}

}  // namespace steamcalc::accuracy
