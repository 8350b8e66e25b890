#pragma once
// The batch's mapping between the table and the window: the header names the
// input columns, and each record becomes one row of results, a calculation
// made as in a freshly started window or the reason why there is none.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_chunk.h"
#include "cli/csv.h"
#include "cli/single_run.h"
#include "ui/session.h"

namespace steamcalc::cli {

// The input columns, in the order in which rows echo them.
enum Column { kMedium, kGiven, kP, kT, kH, kX, kColumnCount };
inline constexpr std::array<const char*, kColumnCount> kInputNames = {"medium", "given", "P",
                                                                      "T",      "h",     "X"};
inline constexpr std::array<const char*, kColumnCount> kEchoNames = {"medium", "given", "P_in",
                                                                     "T_in",   "h_in",  "X_in"};

using ColumnMap = std::array<std::size_t, kColumnCount>;  // column -> field index

// The header record: where each of the six columns is. Throws BatchInputError.
ColumnMap readHeader(const csv::Record& header);

// The window that calculates the rows handed to one RowResult, one after the
// other: restarted before each row, so that every row is calculated as in a
// freshly started window, without a window being built for each.
struct RowWindow {
    explicit RowWindow(NumberLocale locale) : locale(locale), session(locale) {}
    NumberLocale locale;
    Session session;
    SessionRequest request;  // the row's texts, storage reused
    SessionOutcome result;
};

// What a row holds once calculated; cells point into the chunk's input text.
struct RowResult {
    std::uint64_t line = 0;
    bool inputShown = false;  // the record had the six fields
    std::array<std::string_view, kColumnCount> cells{};
    std::vector<Message> messages;  // every box of the row, in order
    CalcOutcome calculation;        // what "Расчёт" came to; empty when the row was not run
    std::string outcome;            // "ok", the refusal text, "error: line N: ..."
    bool ok = false;
    // The output text of f: the window's own, which it holds until the next
    // row is calculated into this RowResult; empty for a row not run.
    std::string_view output(OutputField f) const {
        return ran ? std::string_view(window->session.model().output(f)) : std::string_view();
    }
    // Not part of the result: the window the row was calculated in, kept for
    // the next row calculated into this RowResult (one per thread).
    std::unique_ptr<RowWindow> window;
    bool ran = false;  // the window ran the row: its outputs are the row's
};

class RowCalculator {
  public:
    RowCalculator(const ColumnMap& columns, const BatchOptions& options)
        : columns_(columns), options_(options) {}

    // Calculates one record of the chunk into `row`, whose storage (and
    // window) is reused. Rows calculated into one RowResult do not depend on
    // each other. Several threads may calculate at once, each into its own
    // RowResult.
    void calculate(const Chunk& chunk, const InRow& in, RowResult& row) const;

  private:
    ColumnMap columns_;
    const BatchOptions& options_;
};

}  // namespace steamcalc::cli
