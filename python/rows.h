#pragma once
// Rows of states through the batch's own row code (cli/batch_rows.h), each
// calculated as in a freshly started window, on a pool of threads with the
// GIL released. The texts of a row are those of steamcalc-cli --batch on the
// same cells; the numbers are those texts read back.

#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "calc/window_port.h"
#include "python/columns.h"

namespace steamcalc::python {

inline constexpr int kResultCount = kOutputFieldCount;
inline constexpr int kCellCount = 6;  // medium, given, P, T, h, X

// What a row came to, as the module's Outcome codes.
enum class OutcomeCode : std::int8_t {
    Shown = 0,            // results shown
    Refused = 1,          // the calculation refused the state (its box)
    TextNotAccepted = 2,  // a field did not take its text; nothing calculated
    NothingSelected = 3,  // no handler ran
    Error = 4,            // the row cannot be calculated (unknown medium, ...)
    NoValue = 5,          // a field the combination uses was left out; nothing calculated
};

// Where each row's results go, row by row; null pointers are not written.
// Object arrays hold None (or anything) before and a str after.
struct RowOutputs {
    std::array<double*, kResultCount> values{};  // the output texts as numbers, NaN when empty
    std::int8_t* outcome = nullptr;              // OutcomeCode
    std::int8_t* field = nullptr;                // the field not taken: 0 P, 1 T, 2 h, 3 X; -1
    std::int16_t* box = nullptr;                 // the outcome's box in RowSummary::boxes; -1
    std::array<PyObject**, kResultCount> texts{};
    PyObject** outcomeText = nullptr;  // "ok", the refusal, "refused: F: ...", "error: ..."
    PyObject** messages = nullptr;     // the boxes' texts joined by " | "
    std::array<PyObject**, kCellCount> typed{};  // the cells as the batch echoes them
    std::int64_t* line = nullptr;
};

struct RowOptions {
    NumberLocale locale;
    unsigned jobs = 1;
    std::int64_t firstLine = 2;  // the line number of row 0, as in a table with a header
    // A row that the batch could not calculate (unknown medium or combination,
    // a value for a field the combination does not use, a text with control
    // characters) raises RowError instead of becoming an error row.
    bool strict = false;
    PyObject* na = nullptr;  // pandas' NA, an empty cell like None
};

struct RowSummary {
    // The boxes that outcomes rest on, in the order of their first row.
    std::vector<Message> boxes;
};

// A row that strict mode refuses, or a cell that is neither a number nor a
// text. `argument` is empty when the message names the column itself.
struct RowError {
    bool typeError;
    std::string argument;
    std::size_t row;
    std::string message;
};

// Calculates `rows` rows from the six columns. Called with the GIL held;
// releases it while the threads run. Throws RowError, py::error_already_set
// (a Python error while reading a cell, KeyboardInterrupt) or
// std::runtime_error.
RowSummary runRows(const std::array<const Column*, kCellCount>& columns, std::size_t rows,
                   const RowOptions& options, const RowOutputs& outputs);

}  // namespace steamcalc::python
