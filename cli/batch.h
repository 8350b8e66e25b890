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

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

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
    // A last record that the input ends without a line break (a producer that
    // died mid-row leaves one) is refused as an error row, not calculated.
    bool strict = false;
    // Set by a signal handler to the signal's number: the batch stops taking
    // records and ends after the rows written so far (see BatchSummary).
    const std::atomic<int>* stop = nullptr;
};

struct BatchSummary {
    std::uint64_t rows = 0;    // output rows: one per input record after the header
    std::uint64_t ok = 0;      // rows with results
    std::uint64_t failed = 0;  // refused by the calculation or not calculable
    // The line of a last record that the input ends without a line break (0:
    // none); it is calculated unless BatchOptions::strict.
    std::uint64_t unterminatedLine = 0;
    // The signal that stopped the batch (0: none). Only whole rows were
    // written, `rows` of them.
    int stoppedBy = 0;
    // Calculating threads asked for and started; fewer started when the
    // system would not start more (why in threadError). With none, the
    // calling thread calculated the rows itself.
    unsigned threadsWanted = 0;
    unsigned threadsStarted = 0;
    std::string threadError;
};

// Where the output goes. write() throws std::system_error when writing fails.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// Writing the output failed; what() says so ("cannot write the output: No
// space left on device").
class WriteError : public std::system_error {
  public:
    using std::system_error::system_error;
};

// A POSIX file descriptor (standard output). Not closed by this class. write()
// throws WriteError.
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

// The input cannot be read as a table of states at all: it is empty, or its
// header does not name the six columns. No row is written.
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
// line, safe to print, without the program's name. An input without a header
// or with one that does not name the columns is a usage error, a failing read
// (csv::ReadError) or write (WriteError) a read or write failure; a
// calculating thread that failed, memory that ran out, a thread the system
// would not start, any other exception an internal error that says which.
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
// (no header, or a bad one), std::system_error (reading or writing failed),
// BatchInternalError (a calculating thread failed).
BatchSummary runBatch(csv::ByteSource& input, ByteSink& output, const BatchOptions& options);

// The warning about a last record without a line break: "line N: the input
// ends in the middle of a line: ...". Empty when there is none.
std::string unterminatedWarning(const BatchSummary& summary, bool strict);

}  // namespace steamcalc::cli
