#pragma once
// The unit of work of a batch: the records of a run of input lines, copied
// out of the reader, and the output text of their rows once calculated.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv.h"

namespace steamcalc::cli {

// One record of a chunk: its fields are Chunk::field(row, i).
struct InRow {
    std::uint64_t line;
    csv::RecordError error;
    std::size_t firstField;  // index into Chunk::ends
    std::size_t fieldCount;
    bool endsLine;  // see csv::Record::endsLine
};

struct Chunk {
    std::uint64_t seq = 0;          // position in the input, from 0
    std::string text;               // the fields' bytes of all rows
    std::vector<std::size_t> ends;  // end of each field in text
    std::vector<InRow> rows;
    std::string out;       // the rows written for these records
    std::uint64_t ok = 0;  // rows with results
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
        rows.push_back({r.line, r.error, ends.size(), r.size(), r.endsLine});
        text += r.text;
        for (std::size_t e : r.ends) ends.push_back(base + e);
    }
    std::string_view field(const InRow& row, std::size_t i) const {
        const std::size_t k = row.firstField + i;
        const std::size_t begin = k == 0 ? 0 : ends[k - 1];
        return std::string_view(text).substr(begin, ends[k] - begin);
    }
};

}  // namespace steamcalc::cli
