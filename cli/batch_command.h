#pragma once
// The batch form of steamcalc-cli: `steamcalc-cli --batch FILE|- [options]`.

#include <exception>
#include <ostream>

namespace steamcalc::cli {

// True when the command line asks for the batch form (it holds --batch).
bool isBatchInvocation(int argc, const char* const* argv);

// Parses the batch options, runs the batch on the file or standard input and
// writes the rows to standard output. Returns the exit status: 0 every row has
// results, 1 some row was refused or could not be calculated, 2 usage error
// (bad option, unreadable file, a header that does not name the columns),
// 3 reading or writing failed mid-way, or an internal error.
int batchCommand(int argc, const char* const* argv);

// The message on `err` and the exit status for an exception that stopped a
// batch: a bad header is a usage error, a failing read or write and a fault of
// the program (an exception in a calculating thread included) end it.
int reportBatchFailure(std::exception_ptr failure, std::ostream& err);

}  // namespace steamcalc::cli
