#pragma once
// The window's values as text for other programs: the copy of the given values
// and results that a paste into a spreadsheet splits into three columns, and
// the name and unit of each field as its label shows them. No Qt: the web page
// offers the same copy.

#include <string>
#include <string_view>

#include "ui/form1_model.h"

namespace steamcalc {

// The caption of the label in front of each field, as the window shows it
// (runs of blanks line the units up); empty for a field without a label.
std::string_view labelCaption(InputField field);
std::string_view labelCaption(OutputField field);

// A label caption taken apart. With a comma the unit follows it ("Давление
// P, МПа"); without one the last word is the unit when it reads as one (it
// has a '/' or is a lone '-': "h'  кДж/кг", " X -"), otherwise there is no
// unit ("Степень сухости  Х"). Runs of blanks become one blank.
struct NameAndUnit {
    std::string name;
    std::string unit;
    bool operator==(const NameAndUnit&) const = default;
};
NameAndUnit splitCaption(std::string_view caption);

// The name and unit under which a copy gives a given value or a result: the
// label's words with the quantity's own Latin symbol (the labels write some
// symbols with the Cyrillic Р, Т and Х) and the quantity's unit; a given value
// is marked "(задано)", so that it cannot pass for the result of the same
// quantity. "Давление P (задано)", "МПа"; "Температура T", "°C"; "X", "".
NameAndUnit copiedName(InputField field);
NameAndUnit copiedName(OutputField field);

// Whether there are results to copy: results are on show and were calculated
// from the inputs on show (not stale). Otherwise "Копировать результаты" is
// disabled and leaves the clipboard as it is.
bool resultsCopyable(const Form1Model& model);

// One line "name<TAB>value<TAB>unit\n" for every given value the results on
// show were calculated from (the fields' texts at that calculation, as typed),
// then for every output field that is not empty, in the order the window shows
// them (the state of steam or water, then the saturation line column by
// column). Values are the texts as shown; a tab inside a typed text becomes a
// blank so that the columns hold. Empty when there is nothing to copy.
std::string clipboardText(const Form1Model& model);

}  // namespace steamcalc
