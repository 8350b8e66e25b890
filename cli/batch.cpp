#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/single_run.h"

namespace steamcalc::cli {

namespace {

// The input columns, in the order in which rows echo them.
enum Column { kMedium, kGiven, kP, kT, kH, kX, kColumnCount };
constexpr std::array<const char*, kColumnCount> kInputNames = {"medium", "given", "P",
                                                               "T",      "h",     "X"};
constexpr std::array<const char*, kColumnCount> kEchoNames = {"medium", "given", "P_in",
                                                              "T_in",   "h_in",  "X_in"};

// A chunk stops taking rows at this many input bytes, so that long records
// cannot make a chunk large.
constexpr std::size_t kChunkInputBytes = 256 * 1024;

// Longest piece of a cell quoted back in an error text.
constexpr std::size_t kQuotedValueBytes = 40;

using ColumnMap = std::array<std::size_t, kColumnCount>;  // column -> field index

std::string trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string expectedHeader() {
    std::string names;
    for (const char* n : kInputNames) names += (names.empty() ? "" : ",") + std::string(n);
    return names;
}

ColumnMap readHeader(const csv::Record& header) {
    const std::string where = "line " + std::to_string(header.line) + ": the header ";
    const std::string wanted = " (it must name the columns " + expectedHeader() + ", in any order)";
    if (header.error != csv::RecordError::None) {
        throw BatchInputError(where + "cannot be read: " + std::string(describe(header.error)));
    }
    ColumnMap map;
    map.fill(SIZE_MAX);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = trimBlanks(header.field(i));
        const auto it = std::find_if(kInputNames.begin(), kInputNames.end(),
                                     [&](const char* n) { return name == n; });
        // Names are printed only when they are plain: the header may be garbage.
        const bool printable =
            name.size() <= kQuotedValueBytes &&
            std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
        const std::string shown =
            printable ? "\"" + name + "\"" : "number " + std::to_string(i + 1);
        if (it == kInputNames.end()) {
            if (const std::string_view why = csv::nameProblem(header.field(i)); !why.empty())
                throw BatchInputError(where + "column number " + std::to_string(i + 1) + " " +
                                      std::string(why));
            throw BatchInputError(where + "has an unknown column " + shown + wanted);
        }
        std::size_t& slot = map[static_cast<std::size_t>(it - kInputNames.begin())];
        if (slot != SIZE_MAX) throw BatchInputError(where + "names " + shown + " twice" + wanted);
        slot = i;
    }
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        if (map[c] == SIZE_MAX) {
            throw BatchInputError(where + "lacks the column \"" + std::string(kInputNames[c]) +
                                  "\"" + wanted);
        }
    }
    return map;
}

// nullptr when the cell is text a person could type: valid UTF-8 (shortest
// forms, no surrogates, at most U+10FFFF) without control characters (a tab
// is a blank the number reader skips).
const char* cellProblem(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7F) return "control character";
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        std::uint32_t min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1Fu, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0Fu, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07u, min = 0x10000;
        } else {
            return "invalid UTF-8";
        }
        if (n - i < len) return "invalid UTF-8";
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return "invalid UTF-8";
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "invalid UTF-8";
        i += len;
    }
    return nullptr;
}

// A valid cell quoted in an error text, cut at a character boundary.
std::string quoted(std::string_view cell) {
    if (cell.size() <= kQuotedValueBytes) return "\"" + std::string(cell) + "\"";
    std::size_t cut = kQuotedValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(cell.substr(0, cut)) + "...\"";
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        out += names[i];
    }
    return out;
}

// What a row holds once calculated; cells point into the chunk's input text.
struct RowResult {
    std::uint64_t line = 0;
    bool inputShown = false;  // the record had the six fields
    std::array<std::string_view, kColumnCount> cells{};
    RunResult run;
    std::string outcome;  // "ok", the refusal text, "error: line N: ..."
    bool ok = false;
};

struct InRow {
    std::uint64_t line;
    csv::RecordError error;
    std::size_t firstField;  // index into Chunk::ends
    std::size_t fieldCount;
};

struct Chunk {
    std::uint64_t seq = 0;
    std::string text;               // the fields' bytes of all rows
    std::vector<std::size_t> ends;  // end of each field in text
    std::vector<InRow> rows;
    std::string out;
    std::uint64_t ok = 0;
    std::uint64_t failed = 0;

    void clear() {
        text.clear();
        ends.clear();
        rows.clear();
        out.clear();
        ok = failed = 0;
    }
    void add(const csv::Record& r) {
        const std::size_t base = text.size();
        rows.push_back({r.line, r.error, ends.size(), r.size()});
        text += r.text;
        for (std::size_t e : r.ends) ends.push_back(base + e);
    }
    std::string_view field(const InRow& row, std::size_t i) const {
        const std::size_t k = row.firstField + i;
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        return std::string_view(text).substr(begin, ends[k] - begin);
    }
};

class RowCalculator {
  public:
    RowCalculator(const ColumnMap& columns, const BatchOptions& options)
        : columns_(columns), options_(options) {}

    void calculate(const Chunk& chunk, const InRow& in, RowResult& row) const {
        row.line = in.line;
        row.inputShown = false;
        row.cells.fill({});
        row.run = RunResult{};
        row.ok = false;
        // Built only for a failing row: most rows succeed.
        const auto where = [&] { return "error: line " + std::to_string(in.line) + ": "; };
        if (in.error != csv::RecordError::None) {
            row.outcome = where() + std::string(describe(in.error));
            if (in.error == csv::RecordError::UnterminatedQuote) {
                row.outcome += " (not closed before the end of the input or within " +
                               std::to_string(options_.maxRecordBytes) + " bytes)";
            } else if (in.error == csv::RecordError::TooLong) {
                row.outcome += " (over " + std::to_string(options_.maxRecordBytes) + " bytes)";
            }
            row.outcome += "; reading goes on at the next line";
            return;
        }
        if (in.fieldCount != kColumnCount) {
            row.outcome = where() + std::to_string(in.fieldCount) + " field" +
                          (in.fieldCount == 1 ? "" : "s") + ", expected " +
                          std::to_string(kColumnCount);
            return;
        }
        row.inputShown = true;
        std::string problem;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            const std::string_view cell = chunk.field(in, columns_[c]);
            if (const char* what = cellProblem(cell)) {
                if (problem.empty())
                    problem = "column " + std::string(kInputNames[c]) + ": " + what;
                continue;  // not echoed: the output stays valid UTF-8
            }
            row.cells[c] = cell;
        }
        if (!problem.empty()) {
            row.outcome = where() + problem;
            return;
        }

        const std::optional<Medium> medium = mediumFromName(row.cells[kMedium]);
        if (!medium) {
            row.outcome = where() + "unknown medium " + quoted(row.cells[kMedium]) + " (expected " +
                          joinNames(mediumNames()) + ")";
            return;
        }
        const std::optional<Given> given = givenFromName(row.cells[kGiven]);
        if (!given) {
            row.outcome = where() + "unknown combination " + quoted(row.cells[kGiven]) +
                          " (expected " + joinNames(givenNames()) + ")";
            return;
        }

        RunRequest request;
        request.medium = *medium;
        request.given = *given;
        request.locale = options_.locale;
        const auto typed = [&](Column c) -> std::optional<std::string> {
            if (row.cells[c].empty()) return std::nullopt;  // an empty cell: field left alone
            return std::string(row.cells[c]);
        };
        request.pressure = typed(kP);
        request.temperature = typed(kT);
        request.enthalpy = typed(kH);
        request.dryness = typed(kX);
        try {
            row.run = runSingle(request);
        } catch (const UsageError& e) {
            // The single form names its options ("--P is not used by ..."); here
            // they are columns.
            std::string what = e.what();
            if (what.rfind("--", 0) == 0)
                what = "column " + what.substr(2) + " (leave the cell empty)";
            row.outcome = where() + what;
            return;
        } catch (const std::exception& e) {
            row.outcome = where() + "internal error: " + e.what();
            return;
        }
        row.ok = row.run.hasResults();
        if (row.ok) {
            row.outcome = "ok";
            return;
        }
        // The refusal: the last stop box the window showed.
        row.outcome.clear();
        for (const Message& m : row.run.messages) {
            if (m.icon == MessageIcon::Stop) row.outcome = m.text;
        }
        if (row.outcome.empty()) row.outcome = "no results";
    }

  private:
    ColumnMap columns_;
    const BatchOptions& options_;
};

void appendCsvRow(std::string& out, const RowResult& row) {
    out += std::to_string(row.line);
    for (std::string_view cell : row.cells) {
        out += ',';
        csv::appendField(out, cell);
    }
    for (const OutputColumn& c : kOutputColumns) {
        out += ',';
        csv::appendField(out, row.run.output(c.field));
    }
    out += ',';
    csv::appendField(out, row.outcome);
    out += ',';
    std::string messages;
    for (const Message& m : row.run.messages) {
        if (!messages.empty()) messages += " | ";
        messages += m.text;
    }
    csv::appendField(out, messages);
    out += '\n';
}

// A JSON string. The texts of a row are nearly always plain (digits,
// separators, the program's own messages): those are written as they are.
// Anything with a quote, a backslash or a control character goes through the
// JSON library's own escaping. Cells are valid UTF-8 by then (checked above).
void appendJsonString(std::string& out, std::string_view text) {
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// {"line":N,"input":{...}|null,"fields":{"p":...},"outcome":...,"messages":[...]},
// keys in this order; "fields" and "messages" as in the single form's JSON.
void appendJsonRow(std::string& out, const RowResult& row) {
    out += "{\"line\":";
    out += std::to_string(row.line);
    out += ",\"input\":";
    if (row.inputShown) {
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            out += c == 0 ? "{\"" : ",\"";
            out += kInputNames[c];
            out += "\":";
            appendJsonString(out, row.cells[c]);
        }
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"fields\":";
    for (std::size_t i = 0; i < kOutputColumns.size(); ++i) {
        out += i == 0 ? "{\"" : ",\"";
        out += kOutputColumns[i].jsonKey;
        out += "\":";
        appendJsonString(out, row.run.output(kOutputColumns[i].field));
    }
    out += "},\"outcome\":";
    appendJsonString(out, row.outcome);
    out += ",\"messages\":[";
    for (std::size_t i = 0; i < row.run.messages.size(); ++i) {
        const Message& m = row.run.messages[i];
        out += i == 0 ? "{\"title\":" : ",{\"title\":";
        appendJsonString(out, m.title);
        out += ",\"text\":";
        appendJsonString(out, m.text);
        out += ",\"icon\":";
        out += std::to_string(static_cast<int>(m.icon));
        out += '}';
    }
    out += "]}\n";
}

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

// Reader (the calling thread) -> chunks -> calculating threads -> writer
// thread, which writes the chunks in input order. A fixed pool of chunks
// bounds what is in flight: the reader waits for a free chunk.
class Pipeline {
  public:
    Pipeline(const RowCalculator& calculator, ByteSink& sink, const BatchOptions& options,
             unsigned jobs)
        : calculator_(calculator), sink_(sink), options_(options), progress_(options.progress) {
        const std::size_t poolSize = 2 * static_cast<std::size_t>(jobs) + 2;
        for (std::size_t i = 0; i < poolSize; ++i) {
            pool_.push_back(std::make_unique<Chunk>());
            free_.push_back(pool_.back().get());
        }
        ready_.assign(poolSize, nullptr);
        writer_ = std::thread([this] { writeLoop(); });
        for (unsigned i = 0; i < jobs; ++i) workers_.emplace_back([this] { workLoop(); });
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() { finish(); }

    // A free chunk to fill; nullptr when the pipeline stopped (a write failed).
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
    void rethrowWriteError() {
        if (writeError_) std::rethrow_exception(writeError_);
    }
    const BatchSummary& summary() const { return summary_; }

  private:
    void workLoop() {
        for (;;) {
            std::unique_lock lock(mutex_);
            workAdded_.wait(lock, [&] { return !work_.empty() || closed_ || stopped_; });
            if (stopped_ || work_.empty()) return;
            Chunk* c = work_.front();
            work_.pop_front();
            lock.unlock();
            calculateChunk(*c, calculator_, options_.format);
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
                lock.lock();
                writeError_ = std::current_exception();
                stopped_ = true;
                workAdded_.notify_all();
                freed_.notify_all();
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

    const RowCalculator& calculator_;
    ByteSink& sink_;
    const BatchOptions& options_;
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
    std::exception_ptr writeError_;
    BatchSummary summary_;  // the writer's; read after finish()

    std::thread writer_;
    std::vector<std::thread> workers_;
};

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

std::string batchCsvHeader() {
    std::string header = "line";
    for (const char* n : kEchoNames) header += std::string(",") + n;
    for (const OutputColumn& c : kOutputColumns) header += std::string(",") + c.jsonKey;
    header += ",outcome,messages\n";
    return header;
}

BatchSummary runBatch(csv::ByteSource& input, ByteSink& output, const BatchOptions& options) {
    csv::Reader reader(input, options.maxRecordBytes);
    csv::Record record;
    const bool any = reader.next(record);
    const ColumnMap columns = any ? readHeader(record) : ColumnMap{};
    if (options.format == BatchFormat::Csv) output.write(batchCsvHeader());
    if (!any) return {};

    unsigned jobs = options.jobs != 0 ? options.jobs : std::thread::hardware_concurrency();
    jobs = std::clamp(jobs, 1u, 64u);
    const std::size_t chunkRows = std::max<std::size_t>(options.chunkRows, 1);
    const RowCalculator calculator(columns, options);
    Pipeline pipeline(calculator, output, options, jobs);

    Chunk* chunk = nullptr;
    try {
        while (reader.next(record)) {
            if (chunk == nullptr && (chunk = pipeline.take()) == nullptr) break;
            chunk->add(record);
            if (chunk->rows.size() >= chunkRows || chunk->text.size() >= kChunkInputBytes) {
                pipeline.submit(chunk);
                chunk = nullptr;
            }
        }
    } catch (...) {
        if (chunk != nullptr) pipeline.giveBack(chunk);
        pipeline.abort();
        pipeline.finish();
        throw;
    }
    if (chunk != nullptr) {
        if (chunk->rows.empty()) {
            pipeline.giveBack(chunk);
        } else {
            pipeline.submit(chunk);
        }
    }
    pipeline.finish();
    pipeline.rethrowWriteError();
    return pipeline.summary();
}

}  // namespace steamcalc::cli
