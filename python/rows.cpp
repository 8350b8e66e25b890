#include "python/rows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "cli/args.h"
#include "cli/batch_chunk.h"
#include "cli/batch_rows.h"
#include "cli/batch_writers.h"
#include "python/combinations.h"

namespace steamcalc::python {

namespace {

using cli::Chunk;
using cli::InRow;
using cli::RowResult;

// Rows handed to a thread at a time, as in the batch.
constexpr std::size_t kChunkRows = 512;
// The texts of a row: six typed cells, thirteen outputs, outcome, messages.
constexpr int kRowTexts = kCellCount + kResultCount + 2;

OutcomeCode outcomeCode(const RowResult& row) {
    if (std::string_view(row.outcome).substr(0, 7) == "error: ") return OutcomeCode::Error;
    switch (row.calculation.kind) {
        case CalcOutcome::Kind::Shown:
            return OutcomeCode::Shown;
        case CalcOutcome::Kind::Refused:
            return OutcomeCode::Refused;
        case CalcOutcome::Kind::TextNotAccepted:
            return OutcomeCode::TextNotAccepted;
        case CalcOutcome::Kind::NoValue:
            return OutcomeCode::NoValue;
        case CalcOutcome::Kind::NothingSelected:
            break;
    }
    return OutcomeCode::NothingSelected;
}

std::string joinGiven(const std::vector<Given>& given) {
    std::string out;
    for (Given g : given) {
        out += out.empty() ? "" : ", ";
        out += givenName(g);
    }
    return out;
}

std::string expectedNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        out += names[i];
    }
    return out;
}

// The request checks of the window, for strict mode: the problem with a
// row's medium, combination and fields, if any.
std::optional<RowError> requestProblem(const Chunk& chunk, const InRow& in, std::size_t row) {
    const std::string_view mediumCell = chunk.field(in, 0);
    const std::optional<Medium> medium = mediumFromName(mediumCell);
    if (!medium) {
        return RowError{false, "medium", row,
                        "unknown medium " + cli::quoteValue(mediumCell) + " (expected " +
                            expectedNames(mediumNames()) + ")"};
    }
    const std::string_view givenCell = chunk.field(in, 1);
    const std::optional<Given> given = givenFromName(givenCell);
    if (!given) {
        return RowError{false, "given", row,
                        "unknown combination " + cli::quoteValue(givenCell) + " (expected " +
                            expectedNames(givenNames()) + ")"};
    }
    const Combination& c = combination(*medium, *given);
    if (!c.offered) {
        return RowError{false, "given", row,
                        "the combination " + std::string(givenName(*given)) +
                            " is not offered for " + std::string(mediumName(*medium)) +
                            " (offered: " + joinGiven(offeredCombinations(*medium)) + ")"};
    }
    for (int f = 0; f < kInputFieldCount; ++f) {
        if (!chunk.field(in, 2 + static_cast<std::size_t>(f)).empty() && !c.uses[f]) {
            const std::string name(fieldName(static_cast<InputField>(f)));
            return RowError{false, name, row,
                            name + " is not used by the combination " +
                                std::string(givenName(*given)) + " (leave it empty: NaN or None)"};
        }
    }
    return std::nullopt;
}

// The distinct boxes that outcomes rest on, shared by the threads.
class BoxTable {
  public:
    std::int16_t index(const Message& box, std::size_t row) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (boxes_[i] == box) {
                firstRow_[i] = std::min(firstRow_[i], row);
                return static_cast<std::int16_t>(i);
            }
        }
        if (boxes_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
            throw std::runtime_error("more distinct boxes than the box index can hold");
        }
        boxes_.push_back(box);
        firstRow_.push_back(row);
        return static_cast<std::int16_t>(boxes_.size() - 1);
    }

    // The boxes in the order of their first row, and the new index of each.
    std::vector<Message> ordered(std::vector<std::int16_t>& renumber) const {
        std::vector<std::size_t> order(boxes_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return firstRow_[a] < firstRow_[b]; });
        std::vector<Message> boxes;
        renumber.assign(boxes_.size(), -1);
        for (std::size_t i = 0; i < order.size(); ++i) {
            boxes.push_back(boxes_[order[i]]);
            renumber[order[i]] = static_cast<std::int16_t>(i);
        }
        return boxes;
    }

  private:
    std::mutex mutex_;
    std::vector<Message> boxes_;
    std::vector<std::size_t> firstRow_;
};

// A Python error fetched in one thread, raised again in the caller.
struct PythonError {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
};

struct Shared {
    const std::array<const Column*, kCellCount>& columns;
    std::size_t rows;
    const RowOptions& options;
    const RowOutputs& outputs;
    cli::BatchOptions batch;
    cli::RowCalculator calculator;
    bool anyObjectColumn = false;
    bool wantTexts = false;
    std::size_t chunks = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    BoxTable boxes;

    std::mutex failureMutex;
    std::optional<RowError> rowError;
    std::optional<PythonError> pythonError;
    std::string internalError;

    Shared(const std::array<const Column*, kCellCount>& c, std::size_t n, const RowOptions& o,
           const RowOutputs& out)
        : columns(c),
          rows(n),
          options(o),
          outputs(out),
          batch(makeBatchOptions(o)),
          calculator(identityColumns(), batch) {}

    static cli::BatchOptions makeBatchOptions(const RowOptions& o) {
        cli::BatchOptions b;
        b.locale = o.locale;
        return b;
    }
    static cli::ColumnMap identityColumns() {
        cli::ColumnMap map;
        for (std::size_t i = 0; i < map.size(); ++i) map[i] = i;
        return map;
    }

    void fail(RowError error) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!rowError || error.row < rowError->row) rowError = std::move(error);
        stop = true;
    }
    // With the GIL held and a Python error set.
    void failPython() {
        PythonError e;
        PyErr_Fetch(&e.type, &e.value, &e.traceback);
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (pythonError) {
            Py_XDECREF(e.type);
            Py_XDECREF(e.value);
            Py_XDECREF(e.traceback);
        } else {
            pythonError = e;
        }
        stop = true;
    }
    void failInternal(const std::string& what) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (internalError.empty()) internalError = what.empty() ? "unknown failure" : what;
        stop = true;
    }
};

class Worker {
  public:
    Worker(Shared& shared, bool caller) : s_(shared), caller_(caller) {}

    void run() {
        try {
            for (;;) {
                if (s_.stop) break;
                const std::size_t c = s_.next.fetch_add(1);
                if (c >= s_.chunks) break;
                const std::size_t begin = c * kChunkRows;
                const std::size_t end = std::min(s_.rows, begin + kChunkRows);
                if (!readObjectCells(begin, end)) break;
                buildChunk(begin, end);
                if (!calculateChunk(begin)) break;
                if (s_.wantTexts) writeTexts(begin);
                if (caller_) checkSignals();
            }
        } catch (const RowError& e) {
            s_.fail(e);
        } catch (const std::exception& e) {
            s_.failInternal(e.what());
        } catch (...) {
            s_.failInternal("");
        }
        if (!cache_.empty() || empty_ != nullptr) {
            py::gil_scoped_acquire gil;
            for (auto& [text, object] : cache_) Py_DECREF(object);
            Py_XDECREF(empty_);
        }
    }

  private:
    // The texts of the object columns, read with the GIL held.
    bool readObjectCells(std::size_t begin, std::size_t end) {
        if (!s_.anyObjectColumn) return true;
        py::gil_scoped_acquire gil;
        for (int k = 0; k < kCellCount; ++k) {
            const Column& column = *s_.columns[k];
            objectText_[k].clear();
            objectEnds_[k].clear();
            if (!column.needsGil()) continue;
            for (std::size_t r = begin; r < end; ++r) {
                try {
                    column.appendText(r, objectText_[k], s_.options.locale.decimal, s_.options.na);
                } catch (const CellTypeError& e) {
                    s_.fail(RowError{true, e.argument, e.row, e.message});
                    return false;
                } catch (py::error_already_set& e) {
                    e.restore();
                    s_.failPython();
                    return false;
                }
                objectEnds_[k].push_back(objectText_[k].size());
            }
        }
        return true;
    }

    void buildChunk(std::size_t begin, std::size_t end) {
        chunk_.clear();
        for (std::size_t r = begin; r < end; ++r) {
            const std::uint64_t line =
                static_cast<std::uint64_t>(s_.options.firstLine + static_cast<std::int64_t>(r));
            chunk_.rows.push_back({line, cli::csv::RecordError::None, chunk_.ends.size(),
                                   static_cast<std::size_t>(kCellCount), true});
            for (int k = 0; k < kCellCount; ++k) {
                const Column& column = *s_.columns[k];
                if (column.needsGil()) {
                    const std::size_t i = r - begin;
                    const std::size_t from = i == 0 ? 0 : objectEnds_[k][i - 1];
                    chunk_.text.append(objectText_[k], from, objectEnds_[k][i] - from);
                } else {
                    column.appendText(r, chunk_.text, s_.options.locale.decimal, nullptr);
                }
                chunk_.ends.push_back(chunk_.text.size());
            }
        }
    }

    bool calculateChunk(std::size_t begin) {
        const RowOutputs& out = s_.outputs;
        texts_.clear();
        textEnds_.clear();
        for (std::size_t i = 0; i < chunk_.rows.size(); ++i) {
            const InRow& in = chunk_.rows[i];
            const std::size_t r = begin + i;
            if (s_.options.strict) {
                if (std::optional<RowError> problem = requestProblem(chunk_, in, r)) {
                    s_.fail(std::move(*problem));
                    return false;
                }
            }
            s_.calculator.calculate(chunk_, in, row_);
            const OutcomeCode code = outcomeCode(row_);
            if (s_.options.strict && code == OutcomeCode::Error) {
                // "error: line N: column P: control character" without the line.
                std::string_view why = row_.outcome;
                const std::size_t colon = why.find(": ", 7);
                if (colon != std::string_view::npos) why.remove_prefix(colon + 2);
                s_.fail(RowError{false, "", r, std::string(why)});
                return false;
            }
            if (out.outcome != nullptr) out.outcome[r] = static_cast<std::int8_t>(code);
            if (out.field != nullptr) {
                const auto& f = row_.calculation.field;
                out.field[r] =
                    (code == OutcomeCode::TextNotAccepted || code == OutcomeCode::NoValue) && f
                        ? static_cast<std::int8_t>(*f)
                        : std::int8_t{-1};
            }
            if (out.box != nullptr) {
                const auto& box = row_.calculation.box;
                out.box[r] =
                    code != OutcomeCode::Error && box ? s_.boxes.index(*box, r) : std::int16_t{-1};
            }
            for (int k = 0; k < kResultCount; ++k) {
                if (out.values[k] == nullptr) continue;
                const std::string_view text = row_.output(cli::kOutputColumns[k].field);
                double v = std::numeric_limits<double>::quiet_NaN();
                if (!text.empty()) {
                    const ParsedFloat64 parsed = parseFloat64(text, s_.options.locale);
                    if (parsed.status == ParseStatus::Ok) v = parsed.value;
                }
                out.values[k][r] = v;
            }
            if (out.line != nullptr) out.line[r] = static_cast<std::int64_t>(row_.line);
            if (s_.wantTexts) {
                cli::forEachRowText(row_, scratch_, [this](std::string_view text) {
                    texts_.append(text);
                    textEnds_.push_back(texts_.size());
                });
            }
        }
        return true;
    }

    // A str for a text. Empty texts, the medium and combination, outcomes
    // and messages repeat from row to row: those are made once per thread.
    PyObject* object(std::string_view text, bool repeats) {
        if (text.empty()) {
            if (empty_ == nullptr) empty_ = PyUnicode_FromStringAndSize("", 0);
            Py_XINCREF(empty_);
            return empty_;
        }
        if (repeats) {
            for (const auto& [cached, o] : cache_) {
                if (cached == text) {
                    Py_INCREF(o);
                    return o;
                }
            }
        }
        PyObject* o = newString(text);
        if (o != nullptr && repeats && cache_.size() < kCacheSize) {
            Py_INCREF(o);
            cache_.emplace_back(std::string(text), o);
        }
        return o;
    }

    // Most texts are numbers: ASCII, copied straight into a new str.
    static PyObject* newString(std::string_view text) {
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) {
            return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                        "replace");
        }
        PyObject* o = PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127);
        if (o != nullptr) std::memcpy(PyUnicode_1BYTE_DATA(o), text.data(), text.size());
        return o;
    }

    static void put(PyObject** array, std::size_t r, PyObject* o) {
        PyObject* old = array[r];
        array[r] = o;
        Py_XDECREF(old);
    }

    void writeTexts(std::size_t begin) {
        const RowOutputs& out = s_.outputs;
        py::gil_scoped_acquire gil;
        std::size_t t = 0;
        std::size_t from = 0;
        const auto nextText = [&] {
            const std::string_view text(texts_.data() + from, textEnds_[t] - from);
            from = textEnds_[t++];
            return text;
        };
        for (std::size_t i = 0; i < chunk_.rows.size(); ++i) {
            const std::size_t r = begin + i;
            for (int k = 0; k < kCellCount; ++k) {
                const std::string_view text = nextText();
                if (out.typed[k] != nullptr) put(out.typed[k], r, object(text, k < 2));
            }
            for (int k = 0; k < kResultCount; ++k) {
                const std::string_view text = nextText();
                if (out.texts[k] != nullptr) put(out.texts[k], r, object(text, false));
            }
            const std::string_view outcome = nextText();
            if (out.outcomeText != nullptr) put(out.outcomeText, r, object(outcome, true));
            const std::string_view messages = nextText();
            if (out.messages != nullptr) put(out.messages, r, object(messages, true));
        }
        if (PyErr_Occurred()) s_.failPython();
    }

    void checkSignals() {
        py::gil_scoped_acquire gil;
        if (PyErr_CheckSignals() != 0) s_.failPython();
    }

    // Few distinct outcomes and messages repeat: a short list is searched.
    static constexpr std::size_t kCacheSize = 64;

    Shared& s_;
    bool caller_;
    Chunk chunk_;
    RowResult row_;
    std::array<std::string, kCellCount> objectText_;
    std::array<std::vector<std::size_t>, kCellCount> objectEnds_;
    std::string texts_;
    std::vector<std::size_t> textEnds_;
    std::string scratch_;
    std::vector<std::pair<std::string, PyObject*>> cache_;
    PyObject* empty_ = nullptr;
};

}  // namespace

RowSummary runRows(const std::array<const Column*, kCellCount>& columns, std::size_t rows,
                   const RowOptions& options, const RowOutputs& outputs) {
    Shared shared(columns, rows, options, outputs);
    shared.chunks = (rows + kChunkRows - 1) / kChunkRows;
    for (const Column* c : columns) shared.anyObjectColumn |= c->needsGil();
    shared.wantTexts = outputs.outcomeText != nullptr || outputs.messages != nullptr ||
                       std::any_of(outputs.texts.begin(), outputs.texts.end(),
                                   [](PyObject** p) { return p != nullptr; }) ||
                       std::any_of(outputs.typed.begin(), outputs.typed.end(),
                                   [](PyObject** p) { return p != nullptr; });
    const std::size_t threads =
        std::max<std::size_t>(1, std::min<std::size_t>(options.jobs, shared.chunks));
    {
        py::gil_scoped_release released;
        std::vector<std::thread> helpers;
        for (std::size_t i = 1; i < threads; ++i) {
            try {
                helpers.emplace_back([&shared] { Worker(shared, false).run(); });
            } catch (const std::system_error&) {
                break;  // go on with the threads that did start
            }
        }
        Worker(shared, true).run();
        for (std::thread& t : helpers) t.join();
    }

    if (shared.pythonError) {
        PyErr_Restore(shared.pythonError->type, shared.pythonError->value,
                      shared.pythonError->traceback);
        throw py::error_already_set();
    }
    if (!shared.internalError.empty()) throw std::runtime_error(shared.internalError);
    if (shared.rowError) throw *shared.rowError;

    RowSummary summary;
    std::vector<std::int16_t> renumber;
    summary.boxes = shared.boxes.ordered(renumber);
    if (outputs.box != nullptr) {
        for (std::size_t r = 0; r < rows; ++r) {
            if (outputs.box[r] >= 0) outputs.box[r] = renumber[outputs.box[r]];
        }
    }
    return summary;
}

}  // namespace steamcalc::python
