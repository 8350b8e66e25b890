#pragma once
// The batch's ordered pipeline: the calling thread reads records into
// chunks, calculating threads process whole chunks, and a writer thread writes
// their output in input order. A fixed pool of chunks bounds what is in flight,
// so memory stays flat whatever the input size.

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>

#include "cli/batch.h"
#include "cli/batch_chunk.h"
#include "cli/csv.h"

namespace steamcalc::cli {

// Starts a thread running the function; throws std::system_error (or
// std::bad_alloc) when it cannot.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

struct PipelineOptions {
    unsigned jobs = 1;            // calculating threads, at least one
    std::size_t chunkRows = 512;  // rows handed to a thread at a time
    bool progress = false;        // a progress line on standard error after one second
    // Non-zero (the number of a signal) once the batch is to stop.
    const std::atomic<int>* stop = nullptr;
    // How threads are started; empty: std::thread.
    ThreadStarter startThread = {};
};

// Fills chunk.out with the chunk's rows and counts them in chunk.ok and
// chunk.failed. Runs on the calculating threads, several chunks at a time.
using ChunkFunction = std::function<void(Chunk&)>;

// Reads every record left in `reader`, processes them and writes the output
// of each chunk, in input order, to `sink`. When processing a chunk throws,
// nothing after the rows already written is written, every thread ends, and
// BatchInternalError is thrown here. A failing read or write stops it all the
// same and its exception is thrown here.
//
// Once `stop` is set, no more records are taken, the chunks not yet written
// are dropped, and the summary says which signal stopped it: the output holds
// whole chunks, so whole rows. The calling thread alone receives SIGINT and
// SIGTERM while the pipeline's threads run, so that a read it waits in is
// interrupted.
//
// When the system does not start every thread, it runs with those that
// started; when not the writer or not one calculating thread, the calling
// thread reads, calculates and writes by itself (the summary tells).
BatchSummary runOrdered(csv::Reader& reader, ByteSink& sink, const ChunkFunction& process,
                        const PipelineOptions& options);

}  // namespace steamcalc::cli
