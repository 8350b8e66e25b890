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

Survey runSurvey(const Plan& plan) {
    // Texts are typed with a decimal point; the window model reads them by
    // the same rules in every run, whatever the machine's locale.
    const NumberLocale locale{'.'};
    Survey survey{plan, {}};
    const int nx = survey.nx();
    const int ny = survey.ny();
    survey.samples.resize(static_cast<std::size_t>(nx) * ny);
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            std::vector<std::pair<InputField, std::string>> typed = {
                {plan.x.field, plan.x.texts[ix]}};
            if (plan.y.size() > 0) typed.emplace_back(plan.y.field, plan.y.texts[iy]);
            const WindowRun run = runInWindow(plan.medium, plan.combination, typed, locale);

            Sample& s = survey.samples[ix + iy * nx];
            s.abs.fill(kNaN);
            s.rel.fill(kNaN);
            s.if97.fill(kNaN);
            s.shown = run.outcome.shown();
            if (!s.shown) continue;
            const Comparison c = compare(plan.medium, plan.combination, run.outputs, locale);
            if (!c.available) continue;
            s.referenced = true;
            s.otherPhase = c.state.otherPhase;
            for (const FieldDeviation& d : c.fields) {
                const int f = static_cast<int>(d.field);
                s.abs[f] = d.abs;
                s.rel[f] = d.rel;
                s.if97[f] = d.if97;
            }
        }
    }
    return survey;
}

Stats statsOf(const Survey& survey, OutputField field) {
    return statsOf(survey, field, [](int) { return true; });
}

double median(std::vector<double> v) {
    if (v.empty()) return kNaN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace steamcalc::accuracy
