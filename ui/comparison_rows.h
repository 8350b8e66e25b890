#pragma once
// The comparison of the results the window shows with IAPWS-IF97 at the same
// state, as rows of text for a table: each shown value, the IF97 value, and
// the deviation, absolute and in per cent. The measuring is the one of
// `steamcalc-cli --reference`; this only reads the window's state and words the
// outcome for the window's users. No Qt: the web page shows the same table.

#include <string>
#include <vector>

#include "comparison/compare.h"
#include "ui/form1_model.h"

namespace steamcalc {

struct ComparisonRow {
    OutputField field;
    std::string name;       // as the field's label shows it ("h'", "Энтальпия h")
    std::string unit;       // as the label shows it; empty for the dryness
    std::string shown;      // the output text, exactly as shown
    std::string reference;  // the IF97 value
    std::string deviation;  // shown - IF97, signed
    std::string relative;   // in %, signed; "—" where a ratio says nothing
    accuracy::FieldDeviation values;  // the numbers behind the texts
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
};

// The table for the results now in the output fields, measured for the medium
// and combination they were calculated with. Numbers use the window's
// decimal separator.
ComparisonTable comparisonTable(const Form1Model& model);

}  // namespace steamcalc
