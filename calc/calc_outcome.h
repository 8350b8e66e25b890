#pragma once
// What one press of "Расчёт" came to. The calculate command records it, so
// that whoever drives the window (the command-line tool, the batch, the
// accuracy survey, the tests) reads it instead of working it out from the
// boxes and the output texts.

#include <optional>
#include <utility>

#include "calc/window_port.h"

namespace steamcalc {

struct CalcOutcome {
    enum class Kind {
        // The results are in the output fields; no stop box was shown.
        Shown,
        // The given state was refused (outside the medium's region, or no
        // medium has such parameters): `box` was shown, the outputs are empty.
        Refused,
        // A field's text is not a number the field takes: `field` names the
        // field, `box` is what was shown about it. Nothing was calculated.
        TextNotAccepted,
        // A field the combination uses holds no value anybody gave it (it was
        // never typed into, or a change of mode emptied it): `field` names
        // it, `box` is what was shown about it, if anything. Nothing was
        // calculated.
        NoValue,
        // No medium is selected, or none of its combinations: no handler
        // calculated anything, nothing is shown.
        NothingSelected,
    };

    Kind kind = Kind::NothingSelected;
    std::optional<Message> box;
    std::optional<InputField> field;

    static CalcOutcome results() { return {Kind::Shown, std::nullopt, std::nullopt}; }
    static CalcOutcome refused(Message box) {
        return {Kind::Refused, std::move(box), std::nullopt};
    }
    static CalcOutcome textNotAccepted(InputField field, std::optional<Message> box) {
        return {Kind::TextNotAccepted, std::move(box), field};
    }
    static CalcOutcome noValue(InputField field, std::optional<Message> box) {
        return {Kind::NoValue, std::move(box), field};
    }
    static CalcOutcome nothingSelected() {
        return {Kind::NothingSelected, std::nullopt, std::nullopt};
    }

    bool shown() const { return kind == Kind::Shown; }
    bool operator==(const CalcOutcome&) const = default;
};

}  // namespace steamcalc
