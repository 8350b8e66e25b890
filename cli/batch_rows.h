#pragma once
// The batch's mapping between the table and the window: the header names the
// input columns, and each record becomes one row of results, a calculation
// made as in a freshly started window or the reason why there is none.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "cli/batch_chunk.h"
#include "cli/csv.h"
#include "cli/single_run.h"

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

// What a row holds once calculated; cells point into the chunk's input text.
struct RowResult {
    std::uint64_t line = 0;
    bool inputShown = false;  // the record had the six fields
    std::array<std::string_view, kColumnCount> cells{};
    RunResult run;
    std::string outcome;  // "ok", the refusal text, "error: line N: ..."
    bool ok = false;
};

class RowCalculator {
  public:
    RowCalculator(const ColumnMap& columns, const BatchOptions& options)
        : columns_(columns), options_(options) {}

    // Calculates one record of the chunk into `row`, whose storage is reused.
    void calculate(const Chunk& chunk, const InRow& in, RowResult& row) const;

  private:
    ColumnMap columns_;
    const BatchOptions& options_;
};

}  // namespace steamcalc::cli
