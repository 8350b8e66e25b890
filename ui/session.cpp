#include "ui/session.h"

#include <iterator>
#include <utility>

namespace steamcalc {

namespace {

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

RequestError::RequestError(Kind kind, const SessionRequest& request,
                           std::optional<InputField> field, std::vector<Given> offered)
    : std::runtime_error(describeRequestError(kind, request, field)),
      kind(kind),
      medium(request.medium),
      given(request.given),
      field(field),
      offered(std::move(offered)) {}

std::vector<Message> SessionOutcome::boxes() const {
    std::vector<Message> all = inputBoxes;
    all.insert(all.end(), calculationBoxes.begin(), calculationBoxes.end());
    return all;
}

Session::Session(NumberLocale locale) : model_(recorder_, locale) {}

void Session::restart() {
    model_.restart();
    recorder_.boxes.clear();
    loaded_ = false;
}

SessionResult Session::run(const SessionRequest& request) {
    SessionResult result;
    run(request, result);
    for (int i = 0; i < kOutputFieldCount; ++i) {
        result.outputs[i] = model_.output(static_cast<OutputField>(i));
    }
    return result;
}

void Session::run(const SessionRequest& request, SessionOutcome& result) {
    if (!loaded_) {
        model_.load();
        loaded_ = true;
    }
    std::vector<Message>& shown = recorder_.boxes;
    shown.clear();  // nothing before this run belongs to it

    // The window is the judge of what can be chosen: a combination that the
    // medium does not offer is a disabled button, which ignores the click.
    model_.clickOption(optionOf(request.medium));
    const Option combination = optionOf(request.given);
    model_.clickOption(combination);
    if (!model_.option(combination).selected) {
        std::vector<Given> offered;
        for (int i = static_cast<int>(Given::PT); i <= static_cast<int>(Given::TX); ++i) {
            const auto g = static_cast<Given>(i);
            if (model_.option(optionOf(g)).enabled) offered.push_back(g);
        }
        throw RequestError(RequestError::Kind::CombinationNotOffered, request, std::nullopt,
                           std::move(offered));
    }
    for (InputField f : kFields) {
        if (request.text(f) && !model_.input(f).enabled) {
            throw RequestError(RequestError::Kind::FieldNotUsed, request, f, {});
        }
    }

    result.inputBoxes.clear();
    result.calculationBoxes.clear();
    result.calculated = false;
    // The box each field showed when it did not take its text.
    std::array<std::optional<Message>, kInputFieldCount> notTakenBox;
    for (InputField f : kFields) {
        if (!request.text(f)) continue;
        model_.setInputText(f, *request.text(f));
        const TextEntry entry = model_.lostFocus(f);
        if (entry == TextEntry::NotAccepted && !shown.empty()) {
            notTakenBox[static_cast<int>(f)] = shown.back();
        }
        result.inputBoxes.insert(result.inputBoxes.end(), std::make_move_iterator(shown.begin()),
                                 std::make_move_iterator(shown.end()));
        shown.clear();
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
        result.calculationBoxes.swap(shown);
        shown.clear();
        result.outcome = model_.lastOutcome();
    }
}

SessionResult runInFreshWindow(const SessionRequest& request, NumberLocale locale) {
    Session session(locale);
    return session.run(request);
}

}  // namespace steamcalc
