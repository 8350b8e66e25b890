#pragma once
// The rows of a batch as text: CSV (RFC 4180) or JSON lines.

#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_rows.h"

namespace steamcalc::cli {

// The CSV output's column names, in order (batchCsvHeader() joins them).
std::vector<std::string> batchCsvColumns();

// The messages cell: the texts of the boxes shown, in order, joined by " | ".
void appendMessagesText(std::string& out, const RowResult& row);

// The texts of a row after its line number (forEachRowText's).
inline constexpr std::size_t kRowTextCount = kColumnCount + kOutputFieldCount + 2;

// Calls f(text) with each CSV field of a row after its line number, in the
// header's order: the six typed inputs, the thirteen output texts, the
// outcome and the messages. `scratch` holds the messages while f reads them.
// The CSV writer and every other door that hands out batch rows as texts (the
// Python module) go through here, so that their texts are the same.
template <class F>
void forEachRowText(const RowResult& row, std::string& scratch, F&& f) {
    for (std::string_view cell : row.cells) f(cell);
    for (const OutputColumn& c : kOutputColumns) f(row.output(c.field));
    f(std::string_view(row.outcome));
    scratch.clear();
    appendMessagesText(scratch, row);
    f(std::string_view(scratch));
}

// One row: line, inputs, the thirteen output texts, outcome, the boxes' texts.
void appendCsvRow(std::string& out, const RowResult& row);
// {"line":N,"input":{...}|null,"fields":{"p":...},"outcome":...,"messages":[...]},
// keys in this order; "fields" and "messages" as in the single form's JSON.
void appendJsonRow(std::string& out, const RowResult& row);

}  // namespace steamcalc::cli
