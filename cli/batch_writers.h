#pragma once
// The rows of a batch as text: CSV (RFC 4180) or JSON lines.

#include <string>

#include "cli/batch_rows.h"

namespace steamcalc::cli {

// One row: line, inputs, the thirteen output texts, outcome, the boxes' texts.
void appendCsvRow(std::string& out, const RowResult& row);
// {"line":N,"input":{...}|null,"fields":{"p":...},"outcome":...,"messages":[...]},
// keys in this order; "fields" and "messages" as in the single form's JSON.
void appendJsonRow(std::string& out, const RowResult& row);

}  // namespace steamcalc::cli
