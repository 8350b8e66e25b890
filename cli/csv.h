#pragma once
// Comma-separated tables: a streaming record reader and a field writer.
//
// Quoting follows RFC 4180: a field may be enclosed in double quotes, inside
// which commas, line breaks and doubled quotes ("") are data. Records end at
// LF or CR LF. The reader is strict, because every record of a batch is
// answered with a row of its own, and a record that cannot be read must not
// swallow the records after it:
//   - a quote inside an unquoted field, or anything but a comma or the end of
//     the record after a closing quote, is an error;
//   - a quote that is not closed by the end of the input, or within the record
//     limit (past it a long field and a quote that never closes look the
//     same), is an error;
//   - a record longer than the limit (raw bytes, line break excluded) is an
//     error.
// After an error the reader starts again at the line that follows the first
// line of the bad record. So every physical line that starts a record gets a
// record (good or bad) and a line number that points at it, and the memory
// held never exceeds one input block plus one record, whatever the input.
//
// Lines are counted at LF. A quoted line break inside a field belongs to one
// record; the line numbers of the records after it stay right. Empty lines are
// skipped. A UTF-8 byte-order mark at the very start is skipped.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace steamcalc::cli::csv {

// 64 KiB: far more than a row of a state table needs (six short fields), small
// enough that a runaway quote or a binary file costs little memory.
inline constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// Where the reader gets its bytes. read() returns 0 only at the end of the
// input; it throws std::system_error when reading fails.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// Reading the input failed; what() names what was read ("cannot read
// \"states.csv\": Input/output error").
class ReadError : public std::system_error {
  public:
    using std::system_error::system_error;
};

// A signal asked the program to stop while a read waited for input.
class ReadStopped : public std::runtime_error {
  public:
    ReadStopped() : std::runtime_error("reading stopped by a signal") {}
};

// A POSIX file descriptor (a file, standard input). Not closed by this class.
// `name` is what a ReadError calls it (a quoted file name, "standard input").
// While `stop` (set by a signal handler) is 0, a read that a signal interrupts
// is made again; once it is not, the read throws ReadStopped.
class FdSource : public ByteSource {
  public:
    explicit FdSource(int fd, std::string name = "the input",
                      const std::atomic<int>* stop = nullptr)
        : fd_(fd), name_(std::move(name)), stop_(stop) {}
    std::size_t read(char* buffer, std::size_t size) override;

  private:
    int fd_;
    std::string name_;
    const std::atomic<int>* stop_;
};

// Bytes in memory, handed out in pieces of at most `piece` bytes, so that tests
// can make records straddle the reader's refills.
class StringSource : public ByteSource {
  public:
    explicit StringSource(std::string_view text, std::size_t piece = SIZE_MAX)
        : text_(text), piece_(piece == 0 ? 1 : piece) {}
    std::size_t read(char* buffer, std::size_t size) override;

  private:
    std::string_view text_;
    std::size_t piece_;
};

enum class RecordError {
    None,
    QuoteInUnquotedField,   // a"b
    TextAfterClosingQuote,  // "a"b
    UnterminatedQuote,      // "a... to the end of the input or past the limit
    TooLong,                // more than the limit without a line break
    TooLongCrLines,         // the same, with a lone CR inside: CR-only line endings
};

// A short English description: "unterminated quote", ...
std::string_view describe(RecordError error);

struct Record {
    std::uint64_t line = 0;  // physical line (from 1) on which the record starts
    RecordError error = RecordError::None;
    // The fields' bytes one after another; ends[i] is where field i ends.
    // Both are empty for a record with an error.
    std::string text;
    std::vector<std::size_t> ends;
    // False for a last record that the input ends without a line break:
    // legal, but also what a producer that died mid-record leaves.
    bool endsLine = true;

    std::size_t size() const { return ends.size(); }
    std::string_view field(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
};

class Reader {
  public:
    explicit Reader(ByteSource& source, std::size_t maxRecordBytes = kMaxRecordBytes);

    // The next record, good or bad; false at the end of the input. The
    // record's storage is reused from call to call.
    bool next(Record& record);

  private:
    enum class Scan { Complete, NeedMore, Bad };
    struct ScanResult {
        Scan scan;
        RecordError error = RecordError::None;
        std::size_t next = 0;          // index after the record's line break
        std::uint64_t lineBreaks = 0;  // LFs consumed, the terminating one included
        bool blank = false;            // an empty line
        bool endsLine = true;          // ended by a line break, not by the end of the input
    };

    ScanResult scan(Record& record, bool final) const;
    bool fill();  // reads more bytes after end_; false at the end of the input
    void compact();
    void skipToNextLine(std::size_t from);
    bool hasLoneCr() const;  // a CR without LF in the bad record's first bytes

    ByteSource& source_;
    std::size_t maxRecord_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // start of the unread bytes
    std::size_t end_ = 0;    // end of the bytes read so far
    bool eof_ = false;
    bool atStart_ = true;
    // After a bad record the rest of its line is skipped on the next call, not
    // at once: a caller that stops at the bad record (a header that cannot be
    // read) must not wait for a line break that may never come.
    bool skipPending_ = false;
    std::uint64_t line_ = 1;
};

// Why a field that should hold a plain column name holds bytes that no name
// has: a carriage return (the lines end in CR alone, so the whole input reads
// as one line) or a byte-order mark (the input starts with two, or has one
// inside). Empty when neither.
std::string_view nameProblem(std::string_view field);

// Appends `field` to `out` as writeField below writes it.
void appendField(std::string& out, std::string_view field, char delimiter = ',');

// The most bytes appendField or writeField can write for a field of `size`
// bytes: every byte a quote (doubled), and the two enclosing quotes.
constexpr std::size_t maxFieldBytes(std::size_t size) {
    return 2 * size + 2;
}

namespace detail {

// Eight copies of a byte.
inline constexpr std::uint64_t broadcast(unsigned char c) {
    return 0x0101010101010101ULL * c;
}

// Whether one of the eight bytes of `word` is below `n` (at most 0x80):
// subtracting n from each byte borrows into its top bit only from a byte
// below n or from one whose top bit is set already (which ~word masks out);
// a borrow into a higher byte comes only after a byte below n, so the answer
// is exact.
inline constexpr bool hasByteBelow(std::uint64_t word, unsigned char n) {
    return ((word - broadcast(n)) & ~word & broadcast(0x80)) != 0;
}

}  // namespace detail

// Writes `field` at `at`, enclosed in quotes when it holds the delimiter, a
// quote, CR or LF (quotes inside are doubled); `at` has room for
// maxFieldBytes(field.size()) bytes. Returns the end of what was written. For
// a writer that makes room for a whole row once (inline: it runs for every
// field of every row).
inline char* writeField(char* at, std::string_view field, char delimiter = ',') {
    // Copied as it is checked, a word at a time (a byte below '-', which the
    // quote, CR, LF and ',' are, or the delimiter makes a word suspect, and
    // only a suspect word is looked at byte by byte): whole words while eight
    // bytes remain, then the last bytes as one word read again from the
    // field's end, or, for a field shorter than a word, as its two halves of
    // four or its first, middle and last byte, the rest of the word copies of
    // the last. Only a field that holds a byte that needs quotes is written
    // again, quoted, over what was copied.
    const auto d = static_cast<unsigned char>(delimiter);
    const std::uint64_t ds = detail::broadcast(d);
    const bool delimiterAbove = d >= '-';
    const auto suspect = [&](std::uint64_t w) {
        return detail::hasByteBelow(w, '-') || (delimiterAbove && detail::hasByteBelow(w ^ ds, 1));
    };
    const auto special = [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\r' || c == '\n';
    };
    const char* const p = field.data();
    const std::size_t size = field.size();
    bool quote = false;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        std::memcpy(at + i, &w, 8);
        if (suspect(w) && std::any_of(p + i, p + i + 8, special)) {
            quote = true;
            break;
        }
    }
    if (!quote && i < size) {
        std::uint64_t w;
        if (size >= 8) {
            std::memcpy(&w, p + size - 8, 8);
            std::memcpy(at + size - 8, &w, 8);
        } else if (size >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, p, 4);
            std::memcpy(&last, p + size - 4, 4);
            std::memcpy(at, &first, 4);
            std::memcpy(at + size - 4, &last, 4);
            w = first | std::uint64_t{last} << 32;
        } else {
            const auto first = static_cast<unsigned char>(p[0]);
            const auto middle = static_cast<unsigned char>(p[size / 2]);
            const auto last = static_cast<unsigned char>(p[size - 1]);
            at[0] = p[0];
            at[size / 2] = p[size / 2];
            at[size - 1] = p[size - 1];
            w = (detail::broadcast(last) << 24) | first | std::uint64_t{middle} << 8 |
                std::uint64_t{last} << 16;
        }
        quote = suspect(w) && std::any_of(p + i, p + size, special);
    }
    if (!quote) return at + size;
    *at++ = '"';
    for (char c : field) {
        if (c == '"') *at++ = '"';
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

}  // namespace steamcalc::cli::csv
