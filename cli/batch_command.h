#pragma once
// The batch form of steamcalc-cli: `steamcalc-cli --batch FILE|- [options]`.

namespace steamcalc::cli {

// True when the command line asks for the batch form (it holds --batch).
bool isBatchInvocation(int argc, const char* const* argv);

// Parses the batch options, runs the batch on the file or standard input and
// writes the rows to standard output. Returns the exit status: 0 every row has
// results, 1 some row was refused or could not be calculated, 2 usage error
// (bad option, unknown locale, unreadable file, a header that does not name
// the columns), 3 reading or writing failed mid-way, 4 an internal error.
int batchCommand(int argc, const char* const* argv);

}  // namespace steamcalc::cli
