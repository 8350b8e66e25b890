#include "cli/csv.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace steamcalc::cli::csv {

namespace {

// Bytes asked from the source at a time. The buffer holds one block plus one
// record, so a record that straddles two blocks is always whole in memory.
constexpr std::size_t kBlockBytes = 1 << 20;

bool endsUnquotedRun(char c) {
    return c == ',' || c == '\n' || c == '\r' || c == '"';
}

// The first byte at or after i (before end) that ends an unquoted run, or
// end. Eight bytes at a time while none is below '-' (which the comma, LF,
// CR and quote are): subtracting '-' from every byte borrows into a byte's
// top bit only from a byte below '-' or one whose top bit is set already
// (masked out), and a borrow reaches higher bytes only after such a byte, so
// the lowest byte flagged is the first one below '-'; from there byte by byte.
std::size_t unquotedRunEnd(const char* b, std::size_t i, std::size_t end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kTops = 0x8080808080808080ULL;
    for (;;) {
        if (end - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, b + i, 8);
            if constexpr (std::endian::native == std::endian::little) {
                const std::uint64_t below = (w - kOnes * '-') & ~w & kTops;
                if (below == 0) {
                    i += 8;
                    continue;
                }
                i += static_cast<std::size_t>(std::countr_zero(below)) / 8;
            }
        }
        if (i == end || endsUnquotedRun(b[i])) return i;
        ++i;
    }
}

}  // namespace

std::size_t FdSource::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw ReadError(errno, std::generic_category(), "cannot read " + name_);
        if (stop_ != nullptr && stop_->load() != 0) throw ReadStopped();
    }
}

std::size_t StringSource::read(char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, piece_, text_.size()});
    std::memcpy(buffer, text_.data(), n);
    text_.remove_prefix(n);
    return n;
}

std::string_view describe(RecordError error) {
    switch (error) {
        case RecordError::None:
            return "no error";
        case RecordError::QuoteInUnquotedField:
            return "quote inside an unquoted field (enclose the field in quotes and double the "
                   "quote)";
        case RecordError::TextAfterClosingQuote:
            return "text after a closing quote";
        case RecordError::UnterminatedQuote:
            return "unterminated quote";
        case RecordError::TooLong:
            return "record too long";
        case RecordError::TooLongCrLines:
            return "record too long; its lines seem to end in CR alone (use LF or CR LF line "
                   "endings)";
    }
    return "unknown error";
}

Reader::Reader(ByteSource& source, std::size_t maxRecordBytes)
    : source_(source), maxRecord_(maxRecordBytes), buffer_(kBlockBytes + maxRecordBytes + 16) {}

bool Reader::fill() {
    if (begin_ == end_) begin_ = end_ = 0;
    if (end_ == buffer_.size()) compact();
    const std::size_t n = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    end_ += n;
    return true;
}

void Reader::compact() {
    if (begin_ == 0) return;
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
}

void Reader::skipToNextLine(std::size_t from) {
    begin_ = from;
    for (;;) {
        const void* lf = std::memchr(buffer_.data() + begin_, '\n', end_ - begin_);
        if (lf != nullptr) {
            begin_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
            return;
        }
        begin_ = end_;  // the rest of the line is dropped as it streams by
        if (eof_ || !fill()) return;
    }
}

// Scans one record from begin_. `final`: the bytes up to end_ are the last of
// the input. A record is only ever taken whole: when the bytes run out before
// its end, the caller reads more and the record is scanned again from its
// start (at most once per block).
Reader::ScanResult Reader::scan(Record& record, bool final) const {
    record.text.clear();
    record.ends.clear();
    const char* b = buffer_.data();
    const std::size_t s = begin_;
    std::size_t i = s;
    std::uint64_t lineBreaks = 0;

    // lineBreak: an LF ends the record; a CR alone at the very end of the
    // input counts as a line end too.
    const auto complete = [&](std::size_t next, bool lineBreak) {
        record.ends.push_back(record.text.size());
        const bool endsLine = lineBreak || b[next - 1] == '\r';
        return ScanResult{Scan::Complete, RecordError::None, next, lineBreaks + (lineBreak ? 1 : 0),
                          false,          endsLine};
    };
    const auto bad = [](RecordError e) { return ScanResult{Scan::Bad, e}; };
    const ScanResult needMore{Scan::NeedMore};

    // An empty line: LF, CR LF, or a lone CR at the very end.
    if (b[i] == '\n') return {Scan::Complete, RecordError::None, i + 1, 1, true};
    if (b[i] == '\r') {
        if (i + 1 == end_) {
            if (!final) return needMore;
            return {Scan::Complete, RecordError::None, i + 1, 0, true};
        }
        if (b[i + 1] == '\n') return {Scan::Complete, RecordError::None, i + 2, 1, true};
    }

    for (;;) {  // at the start of a field
        if (i == end_) return final ? complete(i, false) : needMore;

        if (i - s > maxRecord_) return bad(RecordError::TooLong);
        if (b[i] == '"') {
            ++i;
            // The closing quote must come within the limit: past it the
            // reader cannot tell a long field from a quote that never closes.
            const std::size_t limit = s + maxRecord_;
            for (;;) {
                const void* q = i < std::min(end_, limit)
                                    ? std::memchr(b + i, '"', std::min(end_, limit) - i)
                                    : nullptr;
                if (q == nullptr) {
                    if (end_ >= limit || final) return bad(RecordError::UnterminatedQuote);
                    return needMore;
                }
                const auto stop = static_cast<std::size_t>(static_cast<const char*>(q) - b);
                lineBreaks += static_cast<std::uint64_t>(std::count(b + i, b + stop, '\n'));
                record.text.append(b + i, stop - i);
                i = stop;
                if (i + 1 == end_ && !final) return needMore;  // "" or a closing quote?
                if (i + 1 < end_ && b[i + 1] == '"') {
                    record.text.push_back('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            if (i == end_) return final ? complete(i, false) : needMore;
            const char c = b[i];
            if (c == ',') {
                record.ends.push_back(record.text.size());
                ++i;
                continue;
            }
            if (c == '\n') return complete(i + 1, true);
            if (c == '\r') {
                if (i + 1 == end_) return final ? complete(i + 1, false) : needMore;
                if (b[i + 1] == '\n') return complete(i + 2, true);
            }
            return bad(RecordError::TextAfterClosingQuote);
        }

        // Unquoted: runs of ordinary bytes, a lone CR being one of them.
        const std::size_t fieldStart = i;
        std::size_t j = i;
        for (;;) {
            j = unquotedRunEnd(b, j, end_);
            if (j - s > maxRecord_) return bad(RecordError::TooLong);
            if (j == end_) {
                if (!final) return needMore;
                record.text.append(b + fieldStart, j - fieldStart);
                return complete(j, false);
            }
            const char c = b[j];
            if (c == '\r') {
                if (j + 1 == end_) {
                    if (!final) return needMore;
                    record.text.append(b + fieldStart, j - fieldStart);
                    return complete(j + 1, false);
                }
                if (b[j + 1] != '\n') {
                    ++j;
                    continue;
                }
                record.text.append(b + fieldStart, j - fieldStart);
                return complete(j + 2, true);
            }
            if (c == '"') return bad(RecordError::QuoteInUnquotedField);
            record.text.append(b + fieldStart, j - fieldStart);
            if (c == '\n') return complete(j + 1, true);
            break;  // a comma
        }
        record.ends.push_back(record.text.size());
        i = j + 1;
    }
}

bool Reader::next(Record& record) {
    if (skipPending_) {
        skipPending_ = false;
        skipToNextLine(begin_);
    }
    for (;;) {
        if (begin_ == end_ && (eof_ || !fill())) return false;
        if (atStart_) {
            while (end_ - begin_ < 3 && !eof_ && fill()) {
            }
            if (end_ - begin_ >= 3 &&
                std::memcmp(buffer_.data() + begin_, "\xEF\xBB\xBF", 3) == 0) {
                begin_ += 3;
            }
            atStart_ = false;
            continue;
        }
        const ScanResult r = scan(record, eof_);
        switch (r.scan) {
            case Scan::NeedMore:
                compact();
                fill();
                continue;
            case Scan::Complete: {
                begin_ = r.next;
                const std::uint64_t line = line_;
                line_ += r.lineBreaks;
                if (r.blank) continue;
                record.line = line;
                record.error = RecordError::None;
                record.endsLine = r.endsLine;
                return true;
            }
            case Scan::Bad:
                record.line = line_;
                record.error = r.error;
                record.endsLine = true;
                if (r.error == RecordError::TooLong && hasLoneCr()) {
                    record.error = RecordError::TooLongCrLines;
                }
                record.text.clear();
                record.ends.clear();
                skipPending_ = true;
                line_ += 1;
                return true;
        }
    }
}

bool Reader::hasLoneCr() const {
    const char* b = buffer_.data();
    const std::size_t stop = std::min(end_, begin_ + maxRecord_);
    for (std::size_t i = begin_; i < stop; ++i) {
        if (b[i] == '\r' && (i + 1 == end_ || b[i + 1] != '\n')) return true;
    }
    return false;
}

std::string_view nameProblem(std::string_view field) {
    if (field.find('\r') != std::string_view::npos) {
        return "holds a carriage return: the lines seem to end in CR alone, so the whole input "
               "reads as one line (use LF or CR LF line endings)";
    }
    if (field.find("\xEF\xBB\xBF") != std::string_view::npos) {
        return "holds a byte-order mark: the input starts with two, or has one inside its first "
               "line";
    }
    return {};
}

void appendField(std::string& out, std::string_view field, char delimiter) {
    const std::size_t start = out.size();
    out.resize(start + maxFieldBytes(field.size()));
    char* const first = out.data() + start;
    out.resize(start + static_cast<std::size_t>(writeField(first, field, delimiter) - first));
}

}  // namespace steamcalc::cli::csv
