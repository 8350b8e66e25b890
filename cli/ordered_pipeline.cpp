#include "cli/ordered_pipeline.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace steamcalc::cli {

namespace {

// A chunk stops taking rows at this many input bytes, so that long records
// cannot make a chunk large.
constexpr std::size_t kChunkInputBytes = 256 * 1024;

// "\r<rows> rows, <rate> rows/s" on standard error, at most five times a
// second, once the batch has run for a second.
class Progress {
  public:
    explicit Progress(bool enabled) : enabled_(enabled), start_(Clock::now()) {}
    void update(std::uint64_t rows) {
        if (!enabled_) return;
        const Clock::time_point now = Clock::now();
        if (now - start_ < std::chrono::seconds(1) ||
            now - last_ < std::chrono::milliseconds(200)) {
            return;
        }
        last_ = now;
        print(rows, now);
    }
    void finish(std::uint64_t rows) {
        if (!shown_) return;
        print(rows, Clock::now());
        std::fputc('\n', stderr);
    }

  private:
    using Clock = std::chrono::steady_clock;
    void print(std::uint64_t rows, Clock::time_point now) {
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\rsteamcalc-cli: %llu rows, %.0f rows/s ",
                     static_cast<unsigned long long>(rows), seconds > 0 ? rows / seconds : 0.0);
        std::fflush(stderr);
        shown_ = true;
    }
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point last_{};
};

// Processes one chunk; an exception leaves as BatchInternalError.
void processChunk(const ChunkFunction& process, Chunk& chunk) {
    try {
        process(chunk);
    } catch (const std::bad_alloc&) {
        throw BatchInternalError("a calculating thread ran out of memory");
    } catch (const std::exception& e) {
        throw BatchInternalError(std::string("a calculating thread failed: ") + e.what());
    } catch (...) {
        throw BatchInternalError("a calculating thread failed with an unknown exception");
    }
}

bool stopRequested(const PipelineOptions& options) {
    return options.stop != nullptr && options.stop->load() != 0;
}

// SIGINT and SIGTERM blocked in the threads started while it lives: the
// calling thread takes them, and its waiting read returns.
class StopSignalsBlocked {
  public:
    StopSignalsBlocked() {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, &old_);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    StopSignalsBlocked(const StopSignalsBlocked&) = delete;
    StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

  private:
    sigset_t old_;
};

// Reader (the calling thread) -> chunks -> calculating threads -> writer
// thread, which writes the chunks in input order. A fixed pool of chunks
// bounds what is in flight: the reader waits for a free chunk.
class Pipeline {
  public:
    Pipeline(const ChunkFunction& process, ByteSink& sink, const PipelineOptions& options)
        : process_(process), sink_(sink), progress_(options.progress) {
        const unsigned jobs = options.jobs;
        const std::size_t poolSize = 2 * static_cast<std::size_t>(jobs) + 2;
        for (std::size_t i = 0; i < poolSize; ++i) {
            pool_.push_back(std::make_unique<Chunk>());
            free_.push_back(pool_.back().get());
        }
        ready_.assign(poolSize, nullptr);
        workers_.reserve(jobs);  // no allocation once threads run
        const ThreadStarter start =
            options.startThread ? options.startThread
                                : [](std::function<void()> f) { return std::thread(std::move(f)); };
        // A thread the system does not start (no memory for its stack, too
        // many processes) is no reason to end the program: those started run.
        const StopSignalsBlocked blocked;
        try {
            writer_ = start([this] { writeLoop(); });
            for (unsigned i = 0; i < jobs; ++i) workers_.push_back(start([this] { workLoop(); }));
        } catch (const std::system_error& e) {
            startError_ = e.code().message();
        } catch (const std::bad_alloc&) {
            startError_ = "out of memory";
        }
        if (workers_.empty()) finish();  // the writer alone is of no use
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() { finish(); }

    // A free chunk to fill; nullptr when the pipeline stopped (a write or a
    // calculating thread failed).
    Chunk* take() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !free_.empty() || stopped_; });
        if (stopped_) return nullptr;
        Chunk* c = free_.back();
        free_.pop_back();
        lock.unlock();
        c->clear();
        return c;
    }
    void submit(Chunk* c) {
        std::lock_guard lock(mutex_);
        c->seq = submitted_++;
        work_.push_back(c);
        workAdded_.notify_one();
    }
    void giveBack(Chunk* c) {
        std::lock_guard lock(mutex_);
        free_.push_back(c);
    }
    // No more chunks; waits for every thread. Idempotent.
    void finish() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            workAdded_.notify_all();
            chunkDone_.notify_all();
        }
        for (std::thread& t : workers_) {
            if (t.joinable()) t.join();
        }
        if (writer_.joinable()) writer_.join();
    }
    // Stops everything without writing the rest (the reader failed).
    void abort() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        workAdded_.notify_all();
        chunkDone_.notify_all();
        freed_.notify_all();
    }
    // The first failure of a thread, if any: a write error as it was thrown,
    // a calculating thread's as BatchInternalError.
    void rethrowFailure() {
        if (failure_) std::rethrow_exception(failure_);
    }
    const BatchSummary& summary() const { return summary_; }
    unsigned workers() const { return static_cast<unsigned>(workers_.size()); }
    const std::string& startError() const { return startError_; }

  private:
    void workLoop() {
        for (;;) {
            std::unique_lock lock(mutex_);
            workAdded_.wait(lock, [&] { return !work_.empty() || closed_ || stopped_; });
            if (stopped_ || work_.empty()) return;
            Chunk* c = work_.front();
            work_.pop_front();
            lock.unlock();
            // An exception must not leave the thread (that would end the
            // program): it stops the pipeline and is reported by the caller.
            try {
                processChunk(process_, *c);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            lock.lock();
            ready_[c->seq % ready_.size()] = c;
            chunkDone_.notify_all();
        }
    }

    void writeLoop() {
        std::uint64_t next = 0;
        for (;;) {
            std::unique_lock lock(mutex_);
            Chunk*& slot = ready_[next % ready_.size()];
            chunkDone_.wait(lock, [&] {
                return slot != nullptr || stopped_ || (closed_ && next == submitted_);
            });
            if (stopped_ || slot == nullptr) break;
            Chunk* c = slot;
            slot = nullptr;
            lock.unlock();
            try {
                sink_.write(c->out);
            } catch (...) {
                fail(std::current_exception());
                break;
            }
            summary_.rows += c->rows.size();
            summary_.ok += c->ok;
            summary_.failed += c->failed;
            progress_.update(summary_.rows);
            lock.lock();
            free_.push_back(c);
            ++next;
            freed_.notify_one();
        }
        progress_.finish(summary_.rows);
    }

    // Stops every thread; the first failure is the one reported.
    void fail(std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::move(error);
        stopped_ = true;
        workAdded_.notify_all();
        chunkDone_.notify_all();
        freed_.notify_all();
    }

    const ChunkFunction& process_;
    ByteSink& sink_;
    Progress progress_;

    std::mutex mutex_;
    std::condition_variable workAdded_;
    std::condition_variable chunkDone_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Chunk>> pool_;
    std::vector<Chunk*> free_;
    std::deque<Chunk*> work_;
    std::vector<Chunk*> ready_;  // calculated chunks by seq modulo the pool size
    std::uint64_t submitted_ = 0;
    bool closed_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
    BatchSummary summary_;    // the writer's; read after finish()
    std::string startError_;  // why not every thread started

    std::thread writer_;
    std::vector<std::thread> workers_;
};

}  // namespace

namespace {

// The whole batch on the calling thread, when no thread could be started:
// read a chunk, calculate it, write it.
BatchSummary runAlone(csv::Reader& reader, ByteSink& sink, const ChunkFunction& process,
                      const PipelineOptions& options, std::size_t chunkRows) {
    BatchSummary summary;
    Progress progress(options.progress);
    Chunk chunk;
    csv::Record record;
    bool more = true;
    while (more) {
        chunk.clear();
        try {
            while (chunk.rows.size() < chunkRows && chunk.text.size() < kChunkInputBytes &&
                   !stopRequested(options) && (more = reader.next(record))) {
                chunk.add(record);
                if (!record.endsLine) summary.unterminatedLine = record.line;
            }
        } catch (const csv::ReadStopped&) {
        }
        if (stopRequested(options)) break;
        if (chunk.rows.empty()) break;
        processChunk(process, chunk);
        sink.write(chunk.out);
        summary.rows += chunk.rows.size();
        summary.ok += chunk.ok;
        summary.failed += chunk.failed;
        progress.update(summary.rows);
    }
    progress.finish(summary.rows);
    return summary;
}

}  // namespace

BatchSummary runOrdered(csv::Reader& reader, ByteSink& sink, const ChunkFunction& process,
                        const PipelineOptions& options) {
    const std::size_t chunkRows = std::max<std::size_t>(options.chunkRows, 1);
    PipelineOptions checked = options;
    checked.jobs = std::max(options.jobs, 1u);
    Pipeline pipeline(process, sink, checked);
    const auto withThreads = [&](BatchSummary summary) {
        summary.threadsWanted = checked.jobs;
        summary.threadsStarted = pipeline.workers();
        summary.threadError = pipeline.startError();
        if (stopRequested(options)) summary.stoppedBy = options.stop->load();
        return summary;
    };
    if (pipeline.workers() == 0) {
        return withThreads(runAlone(reader, sink, process, checked, chunkRows));
    }

    csv::Record record;
    Chunk* chunk = nullptr;
    std::uint64_t unterminatedLine = 0;
    try {
        while (!stopRequested(options) && reader.next(record)) {
            if (!record.endsLine) unterminatedLine = record.line;
            if (chunk == nullptr && (chunk = pipeline.take()) == nullptr) break;
            chunk->add(record);
            if (chunk->rows.size() >= chunkRows || chunk->text.size() >= kChunkInputBytes) {
                pipeline.submit(chunk);
                chunk = nullptr;
            }
        }
    } catch (const csv::ReadStopped&) {
        // The stop below: a read that waited for input was interrupted.
    } catch (...) {
        if (chunk != nullptr) pipeline.giveBack(chunk);
        pipeline.abort();
        pipeline.finish();
        throw;
    }
    if (stopRequested(options)) {
        // No more records; what is not written yet is dropped, and the writer
        // ends after the chunk it is writing, so the output ends with a whole row.
        if (chunk != nullptr) pipeline.giveBack(chunk);
        pipeline.abort();
        pipeline.finish();
        pipeline.rethrowFailure();
        return withThreads(pipeline.summary());
    }
    if (chunk != nullptr) {
        if (chunk->rows.empty()) {
            pipeline.giveBack(chunk);
        } else {
            pipeline.submit(chunk);
        }
    }
    pipeline.finish();
    pipeline.rethrowFailure();
    BatchSummary summary = pipeline.summary();
    summary.unterminatedLine = unterminatedLine;
    return withThreads(summary);
}

}  // namespace steamcalc::cli
