// The batch's ordered pipeline with a stand-in row function: output in input
// order whatever the threads, and a row function that throws stops the batch
// with an internal error instead of ending the program.

#include "cli/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <system_error>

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
        {std::make_exception_ptr(
             std::system_error(std::make_error_code(std::errc::no_space_on_device), "write")),
         kExitWriteFailed, "write: No space left on device"},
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
