// The batch's ordered pipeline with a stand-in row function: output in input
// order whatever the threads, and a row function that throws stops the batch
// with an internal error instead of ending the program.

#include "cli/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/single_run.h"

namespace steamcalc::cli {
namespace {

constexpr int kRecords = 100;

// "1\n2\n...\n100\n": one record per line, the line number its only field.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

struct PipelineCase {
    const char* name;
    unsigned jobs;
    std::size_t chunkRows;
    int throwAt;          // the record whose row throws; 0: none
    bool throwsStdError;  // std::runtime_error, else a bare int
};

void PrintTo(const PipelineCase& c, std::ostream* os) {
    *os << c.name;
}

class OrderedPipelineTest : public testing::TestWithParam<PipelineCase> {};

TEST_P(OrderedPipelineTest, WritesInInputOrderOrReportsTheFailingRow) {
    const PipelineCase& c = GetParam();
    const std::string input = numberedLines(kRecords);
    csv::StringSource source(input, 7);
    csv::Reader reader(source);
    StringSink sink;
    const ChunkFunction process = [&](Chunk& chunk) {
        for (const InRow& row : chunk.rows) {
            const std::string_view field = chunk.field(row, 0);
            if (field == std::to_string(c.throwAt)) {
                if (c.throwsStdError) throw std::runtime_error("row " + std::string(field));
                throw 42;
            }
            chunk.out += field;
            chunk.out += '\n';
            ++chunk.ok;
        }
    };
    const PipelineOptions options{c.jobs, c.chunkRows, false};

    if (c.throwAt == 0) {
        const BatchSummary summary = runOrdered(reader, sink, process, options);
        EXPECT_EQ(sink.text, input);
        EXPECT_EQ(summary.rows, static_cast<std::uint64_t>(kRecords));
        EXPECT_EQ(summary.ok, static_cast<std::uint64_t>(kRecords));
        return;
    }

    std::exception_ptr failure;
    try {
        runOrdered(reader, sink, process, options);
        ADD_FAILURE() << "no exception";
    } catch (...) {
        failure = std::current_exception();
    }
    // Only whole chunks before the failing one, in order, reach the output.
    const std::size_t chunkOfFailure = (c.throwAt - 1) / c.chunkRows;
    EXPECT_EQ(sink.text, input.substr(0, sink.text.size()));
    const int written = static_cast<int>(std::count(sink.text.begin(), sink.text.end(), '\n'));
    EXPECT_EQ(written % c.chunkRows, 0u);
    EXPECT_LE(static_cast<std::size_t>(written), chunkOfFailure * c.chunkRows);

    const BatchFailure reported = describeBatchFailure(failure);
    EXPECT_EQ(reported.status, kExitInternal);
    EXPECT_EQ(reported.message,
              c.throwsStdError
                  ? "internal error: a calculating thread failed: row " + std::to_string(c.throwAt)
                  : std::string("internal error: a calculating thread failed with an unknown "
                                "exception"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedPipelineTest,
    testing::Values(PipelineCase{"one thread, in order", 1, 3, 0, true},
                    PipelineCase{"four threads, in order", 4, 2, 0, true},
                    PipelineCase{"first row throws", 3, 5, 1, true},
                    PipelineCase{"a middle row throws", 3, 5, 53, true},
                    PipelineCase{"the last row throws", 2, 5, kRecords, true},
                    PipelineCase{"one thread, a middle row throws", 1, 5, 53, true},
                    PipelineCase{"something that is no exception class", 4, 1, 40, false}),
    [](const testing::TestParamInfo<PipelineCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p != '\0'; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        }
        return name;
    });

// A thread the system does not start ends nothing: the pipeline runs with
// the threads that started, or on the calling thread alone, and the output is
// the same.
TEST(OrderedPipeline, RunsWithTheThreadsThatCouldStart) {
    const std::string input = numberedLines(kRecords);
    const ChunkFunction process = [](Chunk& chunk) {
        for (const InRow& row : chunk.rows) {
            chunk.out += chunk.field(row, 0);
            chunk.out += '\n';
            ++chunk.ok;
        }
    };
    struct Case {
        const char* name;
        int threadsThatStart;  // the writer first, then the calculating threads
        unsigned calculating;
        bool throwsBadAlloc;
    };
    const Case cases[] = {
        {"every thread", 5, 4, false},
        {"two of four calculating threads", 3, 2, false},
        {"the writer, no calculating thread", 1, 0, false},
        {"not even the writer", 0, 0, false},
        {"no memory for a thread", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        csv::StringSource source(input, 7);
        csv::Reader reader(source);
        StringSink sink;
        PipelineOptions options{4, 3, false};
        int started = 0;
        options.startThread = [&](std::function<void()> f) {
            if (started == c.threadsThatStart) {
                if (c.throwsBadAlloc) throw std::bad_alloc();
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            ++started;
            return std::thread(std::move(f));
        };
        const BatchSummary summary = runOrdered(reader, sink, process, options);
        EXPECT_EQ(sink.text, input);
        EXPECT_EQ(summary.rows, static_cast<std::uint64_t>(kRecords));
        EXPECT_EQ(summary.threadsWanted, 4u);
        EXPECT_EQ(summary.threadsStarted, c.calculating);
        EXPECT_EQ(summary.threadError.empty(), c.calculating == 4);
    }
}

// Once the stop flag is set, no more records are taken: the output holds
// whole rows of the input, from its start, and the summary names the signal.
TEST(OrderedPipeline, AStopRequestEndsAfterWholeRows) {
    const std::string input = numberedLines(20000);
    for (unsigned jobs : {0u, 1u, 3u}) {
        SCOPED_TRACE(jobs);
        std::atomic<int> stop{0};
        std::atomic<int> rowsSeen{0};
        const ChunkFunction process = [&](Chunk& chunk) {
            for (const InRow& row : chunk.rows) {
                chunk.out += chunk.field(row, 0);
                chunk.out += '\n';
                if (++rowsSeen == 5000) stop.store(SIGTERM);
            }
        };
        csv::StringSource source(input, 64);
        csv::Reader reader(source);
        StringSink sink;
        PipelineOptions options{std::max(jobs, 1u), 10, false};
        options.stop = &stop;
        if (jobs == 0) {  // no thread: the calling thread alone
            options.startThread = [](std::function<void()>) -> std::thread {
                throw std::system_error(std::make_error_code(std::errc::not_enough_memory));
            };
        }
        const BatchSummary summary = runOrdered(reader, sink, process, options);
        EXPECT_EQ(summary.stoppedBy, SIGTERM);
        EXPECT_LT(summary.rows, 20000u);
        EXPECT_EQ(sink.text, input.substr(0, sink.text.size()));
        EXPECT_TRUE(sink.text.empty() || sink.text.back() == '\n');
        EXPECT_EQ(static_cast<std::uint64_t>(std::count(sink.text.begin(), sink.text.end(), '\n')),
                  summary.rows);
    }
}

// A read that a signal interrupted while it waited for input: the batch
// stops there, with the rows before it.
TEST(OrderedPipeline, AnInterruptedReadStopsTheBatch) {
    class StoppedAfter : public csv::ByteSource {
      public:
        StoppedAfter(std::string text, std::atomic<int>& stop)
            : text_(std::move(text)), stop_(stop) {}
        std::size_t read(char* buffer, std::size_t size) override {
            if (given_ == text_.size()) {
                stop_.store(SIGINT);
                throw csv::ReadStopped();
            }
            const std::size_t n = std::min(size, text_.size() - given_);
            std::copy_n(text_.data() + given_, n, buffer);
            given_ += n;
            return n;
        }

      private:
        std::string text_;
        std::atomic<int>& stop_;
        std::size_t given_ = 0;
    };
    std::atomic<int> stop{0};
    StoppedAfter source(numberedLines(7) + "8", stop);  // 8 is still being written
    csv::Reader reader(source);
    StringSink sink;
    PipelineOptions options{2, 2, false};
    options.stop = &stop;
    const ChunkFunction process = [](Chunk& chunk) {
        for (const InRow& row : chunk.rows) {
            chunk.out += chunk.field(row, 0);
            chunk.out += '\n';
        }
    };
    const BatchSummary summary = runOrdered(reader, sink, process, options);
    EXPECT_EQ(summary.stoppedBy, SIGINT);
    EXPECT_EQ(sink.text, numberedLines(7).substr(0, sink.text.size()));
    EXPECT_EQ(sink.text.find('8'), std::string::npos);
}

// The other failures keep their statuses: a header that names no columns is
// a usage error, a failing write a read or write failure.
TEST(BatchFailure, EachFailureHasItsStatusAndMessage) {
    struct Case {
        std::exception_ptr failure;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {std::make_exception_ptr(BatchInputError("line 1: the header has an unknown column")),
         kExitUsage, "line 1: the header has an unknown column"},
        {std::make_exception_ptr(WriteError(std::make_error_code(std::errc::no_space_on_device),
                                            "cannot write the output")),
         kExitWriteFailed, "cannot write the output: No space left on device"},
        {std::make_exception_ptr(csv::ReadError(std::make_error_code(std::errc::io_error),
                                                "cannot read \"states.csv\"")),
         kExitWriteFailed, "cannot read \"states.csv\": Input/output error"},
        // The system refusing a thread or memory is no failing read or write.
        {std::make_exception_ptr(std::system_error(
             std::make_error_code(std::errc::resource_unavailable_try_again), "thread")),
         kExitInternal, "internal error: thread: Resource temporarily unavailable"},
        {std::make_exception_ptr(std::bad_alloc()), kExitInternal, "internal error: out of memory"},
        {std::make_exception_ptr(std::logic_error("\x1b]0;x\x07")), kExitInternal,
         "internal error: \\x1B]0;x\\x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const BatchFailure reported = describeBatchFailure(c.failure);
        EXPECT_EQ(reported.status, c.status);
        EXPECT_EQ(reported.message, c.message);
    }
}

}  // namespace
}  // namespace steamcalc::cli
