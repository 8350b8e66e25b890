// The batch end to end: the header, the rows through the ordered pipeline,
// and the output file descriptor.

#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "cli/args.h"
#include "cli/batch_rows.h"
#include "cli/batch_writers.h"
#include "cli/ordered_pipeline.h"
#include "cli/single_run.h"

namespace steamcalc::cli {

namespace {

void calculateChunk(Chunk& chunk, const RowCalculator& calculator, BatchFormat format) {
    RowResult row;
    for (const InRow& in : chunk.rows) {
        calculator.calculate(chunk, in, row);
        (row.ok ? chunk.ok : chunk.failed) += 1;
        if (format == BatchFormat::Csv) {
            appendCsvRow(chunk.out, row);
        } else {
            appendJsonRow(chunk.out, row);
        }
    }
}

}  // namespace

void FdSink::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw WriteError(errno, std::generic_category(), "cannot write the output");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

BatchFailure describeBatchFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const BatchInputError& e) {
        return {kExitUsage, escapedText(e.what())};
    } catch (const csv::ReadError& e) {
        return {kExitWriteFailed, escapedText(e.what())};
    } catch (const WriteError& e) {
        return {kExitWriteFailed, escapedText(e.what())};
    } catch (const std::bad_alloc&) {
        return {kExitInternal, "internal error: out of memory"};
    } catch (const std::system_error& e) {
        // Not the input or the output: the system refused the program
        // something it needs (a thread, a lock).
        return {kExitInternal, "internal error: " + escapedText(e.what())};
    } catch (const std::exception& e) {
        // BatchInternalError included.
        return {kExitInternal, "internal error: " + escapedText(e.what())};
    } catch (...) {
        return {kExitInternal, "internal error: an unknown exception"};
    }
}

BatchSummary runBatch(csv::ByteSource& input, ByteSink& output, const BatchOptions& options) {
    csv::Reader reader(input, options.maxRecordBytes);
    csv::Record record;
    // An empty input is no empty table: a table names its columns. (A
    // producer that failed before writing anything leaves one.)
    if (!reader.next(record)) {
        throw BatchInputError(
            "the input is empty (or blank): it has no header naming the columns "
            "medium,given,P,T,h,X");
    }
    const ColumnMap columns = readHeader(record);
    if (options.strict && !record.endsLine) {
        throw BatchInputError("line " + std::to_string(record.line) +
                              ": the input ends in the middle of the header (--strict)");
    }
    const std::uint64_t headerLine = record.endsLine ? 0 : record.line;
    if (options.format == BatchFormat::Csv) output.write(batchCsvHeader());

    PipelineOptions pipeline;
    pipeline.jobs = options.jobs != 0 ? options.jobs : std::thread::hardware_concurrency();
    pipeline.jobs = std::clamp(pipeline.jobs, 1u, 64u);
    pipeline.chunkRows = options.chunkRows;
    pipeline.progress = options.progress;
    pipeline.stop = options.stop;
    const RowCalculator calculator(columns, options);
    const ChunkFunction process = [&](Chunk& chunk) {
        calculateChunk(chunk, calculator, options.format);
    };
    BatchSummary summary = runOrdered(reader, output, process, pipeline);
    if (summary.unterminatedLine == 0) summary.unterminatedLine = headerLine;
    return summary;
}

std::string unterminatedWarning(const BatchSummary& summary, bool strict) {
    if (summary.unterminatedLine == 0) return {};
    return "line " + std::to_string(summary.unterminatedLine) +
           ": the input ends in the middle of a line: the last record may have been cut off " +
           (strict ? "and was refused" : "(calculated all the same; --strict refuses it)");
}

}  // namespace steamcalc::cli
