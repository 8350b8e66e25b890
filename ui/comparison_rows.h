#pragma once
// The comparison of the results the window shows with IAPWS-IF97 at the same
// state, as rows of text for a table: each shown value, the IF97 value, and
// the deviation, absolute and in per cent. The measuring is the one of
// `steamcalc-cli --reference`; this only reads the window's state and words the
// outcome for the window's users. No Qt: the web page shows the same table.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "comparison/compare.h"
#include "ui/form1_model.h"

namespace steamcalc {

// The comparison window as every view builds it: the names of its parts (a Qt
// object name, the page's element id), its title, the table's column
// captions, and the spoken names of the parts whose own text does not say
// what they are. The two lines above the table have no fixed name: a screen
// reader reads what they say.
struct ComparisonColumn {
    const char* caption;
    bool numeric;  // numbers, aligned right so that their digits line up
};
inline constexpr int kComparisonColumnCount = 6;

struct ComparisonWindowTexts {
    const char* name;  // the window
    const char* title;
    const char* stateName;  // the line naming the state compared at
    const char* noteName;   // the line under it
    const char* gridName;   // the table
    const char* gridAccessibleName;
    const char* closeName;  // the button that closes the window
    const char* closeCaption;
    const char* closeAccessibleName;
    std::array<ComparisonColumn, kComparisonColumnCount> columns;
};
const ComparisonWindowTexts& comparisonWindow();

struct ComparisonRow {
    OutputField field;
    std::string name;       // as the field's label shows it ("h'", "Энтальпия h")
    std::string unit;       // as the label shows it; empty for the dryness
    std::string shown;      // the output text, exactly as shown
    std::string reference;  // the IF97 value
    std::string deviation;  // shown - IF97, signed
    std::string relative;   // in %, signed; "—" where a ratio says nothing
    comparison::FieldDeviation values;  // the numbers behind the texts

    // The texts in the order of the window's columns.
    std::array<std::string, kComparisonColumnCount> cells() const;
};

struct ComparisonTable {
    bool available = false;
    // Without a comparison: why, in a sentence. With one: empty.
    std::string note;
    // With a comparison: the state IF97 was evaluated at ("P = 1 МПа, T = 200 °C")
    // and its region ("область 2 (пар)", "линия насыщения").
    std::string state;
    std::string region;
    // IF97 puts (P, T) on the other side of its saturation line: said in a
    // sentence, else empty.
    std::string phaseNote;
    std::vector<ComparisonRow> rows;

    // The two lines above the table, as shown: the state and its region
    // ("Состояние по IAPWS-IF97: P = 1 МПа, T = 200 °C; область 2 (пар).") or,
    // without a comparison, why; and under it the phase note, or nothing.
    std::string stateLine() const;
    std::string noteLine() const;
};

// The table for the results now in the output fields, measured for the medium
// and combination they were calculated with. Numbers use the window's
// decimal separator.
ComparisonTable comparisonTable(const Form1Model& model);

}  // namespace steamcalc
