#pragma once
// Batch calculation: a table of states in, one row of results per state out.
//
// Input: a comma-separated table whose first record names the columns
// medium, given, P, T, h and X (in any order). Each further record is one
// calculation made as in a freshly started window (runSingle): the medium and
// combination by their command-line names, the values as a user types them
// (MPa, °C, kJ/kg, dryness, the locale's decimal separator), an empty cell for
// a field that is left alone.
//
// Output, one row per input record and in input order: the input line, the
// inputs, the thirteen output texts, the outcome and the message boxes shown.
// The outcome is "ok" when the window shows results, the text of the stop box
// when the calculation refused the input, "refused: F: <box>" when the field
// of F (P, T, h or X) did not take its text (no number, or too large), so
// that nothing was calculated, or "error: line N: ..." when the
// record cannot be calculated at all (unreadable record, wrong number of
// fields, unknown medium or combination, a value for a field the combination
// does not use, a field with invalid UTF-8 or control characters). Range
// warnings do not make a row fail; they are listed with the messages.
//
// Rows are calculated in parallel in chunks and written in order; the number
// of chunks in flight is bounded, so memory stays flat whatever the input size.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/numtext.h"
#include "cli/csv.h"

namespace steamcalc::cli {

enum class BatchFormat { Csv, JsonLines };

struct BatchOptions {
    BatchFormat format = BatchFormat::Csv;
    NumberLocale locale;
    unsigned jobs = 0;            // calculating threads; 0: one per hardware thread
    std::size_t chunkRows = 512;  // rows handed to a thread at a time
    std::size_t maxRecordBytes = csv::kMaxRecordBytes;
    bool progress = false;  // a progress line on standard error after one second
};

struct BatchSummary {
    std::uint64_t rows = 0;    // output rows: one per input record after the header
    std::uint64_t ok = 0;      // rows with results
    std::uint64_t failed = 0;  // refused by the calculation or not calculable
};

// Where the output goes. write() throws std::system_error when writing fails.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// A POSIX file descriptor (standard output). Not closed by this class.
class FdSink : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;

  private:
    int fd_;
};

class StringSink : public ByteSink {
  public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// The input cannot be read as a table of states at all: its header does not
// name the six columns. No row is written.
class BatchInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A calculating thread failed (a fault of the program, not of the input): the
// rows after those already written are lost.
class BatchInternalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What stopped a batch, as the command reports it: the exit status and one
// line, safe to print, without the program's name. A header that does not
// name the columns is a usage error, a failing read or write a read or write
// failure, a calculating thread that failed (or any other exception) an
// internal error.
struct BatchFailure {
    int status;
    std::string message;
};
BatchFailure describeBatchFailure(std::exception_ptr failure);

// The CSV output's header: line, medium, given, P_in, T_in, h_in, X_in, the
// thirteen JSON keys of the single form (p, t, h, ...), outcome, messages.
// The typed values carry "_in" so that the input h and the result h differ.
std::string batchCsvHeader();

// Reads the whole input, calculates, writes every row. Throws BatchInputError
// (bad header), std::system_error (reading or writing failed),
// BatchInternalError (a calculating thread failed).
BatchSummary runBatch(csv::ByteSource& input, ByteSink& output, const BatchOptions& options);

}  // namespace steamcalc::cli
