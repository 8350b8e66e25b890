// The batch end to end: the header, the rows through the ordered pipeline,
// and the output file descriptor.

#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
            throw std::system_error(errno, std::generic_category(), "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

BatchFailure describeBatchFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const BatchInputError& e) {
        return {kExitUsage, escapedText(e.what())};
    } catch (const std::system_error& e) {
        return {kExitWriteFailed, e.what()};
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
    const bool any = reader.next(record);
    const ColumnMap columns = any ? readHeader(record) : ColumnMap{};
    if (options.format == BatchFormat::Csv) output.write(batchCsvHeader());
    if (!any) return {};

    PipelineOptions pipeline;
    pipeline.jobs = options.jobs != 0 ? options.jobs : std::thread::hardware_concurrency();
    pipeline.jobs = std::clamp(pipeline.jobs, 1u, 64u);
    pipeline.chunkRows = options.chunkRows;
    pipeline.progress = options.progress;
    const RowCalculator calculator(columns, options);
    const ChunkFunction process = [&](Chunk& chunk) {
        calculateChunk(chunk, calculator, options.format);
    };
    return runOrdered(reader, output, process, pipeline);
}

}  // namespace steamcalc::cli
