#include "ui/session.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace steamcalc {

namespace {

struct MediumRow {
    Medium medium;
    const char* name;
    Option option;
};
constexpr MediumRow kMedia[] = {
    {Medium::Superheated, "superheated", Option::OptVs1},
    {Medium::Saturated, "saturated", Option::OptVs2},
    {Medium::Water, "water", Option::OptVs3},
};

struct GivenRow {
    Given given;
    const char* name;
    Option option;
};
constexpr GivenRow kGiven[] = {
    {Given::PT, "PT", Option::OptPT}, {Given::Ph, "Ph", Option::OptPh},
    {Given::Th, "Th", Option::OptTh}, {Given::P, "P", Option::OptP},
    {Given::T, "T", Option::OptT},    {Given::PX, "PX", Option::OptPX},
    {Given::TX, "TX", Option::OptTX},
};

const MediumRow& row(Medium m) {
    return *std::find_if(std::begin(kMedia), std::end(kMedia),
                         [m](const MediumRow& r) { return r.medium == m; });
}
const GivenRow& row(Given g) {
    return *std::find_if(std::begin(kGiven), std::end(kGiven),
                         [g](const GivenRow& r) { return r.given == g; });
}

constexpr InputField kFields[] = {InputField::TxtPin, InputField::TxtTin, InputField::TxtHin,
                                  InputField::TxtXin};

std::string describeRequestError(RequestError::Kind kind, const SessionRequest& request,
                                 std::optional<InputField> field) {
    if (kind == RequestError::Kind::FieldNotUsed) {
        return std::string(fieldName(*field)) + " is not used by the combination " +
               std::string(givenName(request.given));
    }
    return "the combination " + std::string(givenName(request.given)) + " is not offered for " +
           std::string(mediumName(request.medium));
}

}  // namespace

std::string_view mediumName(Medium medium) {
    return row(medium).name;
}
std::string_view givenName(Given given) {
    return row(given).name;
}

std::optional<Medium> mediumFromName(std::string_view name) {
    for (const MediumRow& r : kMedia) {
        if (name == r.name) return r.medium;
    }
    return std::nullopt;
}

std::optional<Given> givenFromName(std::string_view name) {
    for (const GivenRow& r : kGiven) {
        if (name == r.name) return r.given;
    }
    return std::nullopt;
}

std::vector<std::string> mediumNames() {
    std::vector<std::string> names;
    for (const MediumRow& r : kMedia) names.emplace_back(r.name);
    return names;
}

std::vector<std::string> givenNames() {
    std::vector<std::string> names;
    for (const GivenRow& r : kGiven) names.emplace_back(r.name);
    return names;
}

Option optionOf(Medium medium) {
    return row(medium).option;
}
Option optionOf(Given given) {
    return row(given).option;
}

std::optional<Medium> mediumOf(Option option) {
    for (const MediumRow& r : kMedia) {
        if (r.option == option) return r.medium;
    }
    return std::nullopt;
}

std::optional<Given> givenOf(Option option) {
    for (const GivenRow& r : kGiven) {
        if (r.option == option) return r.given;
    }
    return std::nullopt;
}

std::string_view fieldName(InputField field) {
    switch (field) {
        case InputField::TxtPin:
            return "P";
        case InputField::TxtTin:
            return "T";
        case InputField::TxtHin:
            return "h";
        case InputField::TxtXin:
            break;
    }
    return "X";
}

RequestError::RequestError(Kind kind, const SessionRequest& request,
                           std::optional<InputField> field, std::vector<Given> offered)
    : std::runtime_error(describeRequestError(kind, request, field)),
      kind(kind),
      medium(request.medium),
      given(request.given),
      field(field),
      offered(std::move(offered)) {}

std::vector<Message> SessionResult::boxes() const {
    std::vector<Message> all = inputBoxes;
    all.insert(all.end(), calculationBoxes.begin(), calculationBoxes.end());
    return all;
}

Session::Session(NumberLocale locale) : model_(recorder_, locale) {}

std::vector<Message> Session::takeBoxes() {
    return std::exchange(recorder_.boxes, {});
}

SessionResult Session::run(const SessionRequest& request) {
    if (!loaded_) {
        model_.load();
        loaded_ = true;
    }
    takeBoxes();  // nothing before this run belongs to it

    // The window is the judge of what can be chosen: a combination that the
    // medium does not offer is a disabled button, which ignores the click.
    model_.clickOption(optionOf(request.medium));
    const Option combination = optionOf(request.given);
    model_.clickOption(combination);
    if (!model_.option(combination).selected) {
        std::vector<Given> offered;
        for (const GivenRow& r : kGiven) {
            if (model_.option(r.option).enabled) offered.push_back(r.given);
        }
        throw RequestError(RequestError::Kind::CombinationNotOffered, request, std::nullopt,
                           std::move(offered));
    }
    for (InputField f : kFields) {
        if (request.text(f) && !model_.input(f).enabled) {
            throw RequestError(RequestError::Kind::FieldNotUsed, request, f, {});
        }
    }

    SessionResult result;
    // The box each field showed when it did not take its text.
    std::array<std::optional<Message>, kInputFieldCount> notTakenBox;
    for (InputField f : kFields) {
        if (!request.text(f)) continue;
        model_.setInputText(f, *request.text(f));
        const TextEntry entry = model_.lostFocus(f);
        std::vector<Message> shown = takeBoxes();
        if (entry == TextEntry::NotAccepted && !shown.empty()) {
            notTakenBox[static_cast<int>(f)] = shown.back();
        }
        result.inputBoxes.insert(result.inputBoxes.end(), shown.begin(), shown.end());
    }
    result.valuesAtCalculate = model_.values();
    // A field of the combination without a value of its text: pressing
    // "Расчёт" would calculate with 0, the field's previous value or what an
    // earlier calculation left. Every field is still typed and left, so that
    // each one's boxes are seen, but "Расчёт" is not pressed. A field left
    // out (and not typed into by an earlier run) is named before one that
    // did not take its text, as the window names it.
    if (const std::optional<InputField> f = model_.fieldWithoutValue()) {
        result.outcome = model_.input(*f).entry == FieldEntry::NotGiven
                             ? CalcOutcome::noValue(*f, std::nullopt)
                             : CalcOutcome::textNotAccepted(*f, notTakenBox[static_cast<int>(*f)]);
    } else {
        model_.clickCalculate();
        result.calculated = true;
        result.calculationBoxes = takeBoxes();
        result.outcome = model_.lastOutcome();
    }
    for (int i = 0; i < kOutputFieldCount; ++i) {
        result.outputs[i] = model_.output(static_cast<OutputField>(i));
    }
    return result;
}

SessionResult runInFreshWindow(const SessionRequest& request, NumberLocale locale) {
    Session session(locale);
    return session.run(request);
}

}  // namespace steamcalc
