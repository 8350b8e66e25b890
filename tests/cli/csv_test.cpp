// The batch's CSV reader and field writer: RFC 4180 quoting, LF and CR LF,
// line numbers across quoted line breaks, and recovery from bad records at
// the next line, whatever the sizes in which the input arrives.

#include "cli/csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace steamcalc::cli::csv {
namespace {

struct Expected {
    std::uint64_t line;
    RecordError error;
    std::vector<std::string> fields;
};

std::vector<Expected> readAll(std::string_view text, std::size_t piece,
                              std::size_t limit = kMaxRecordBytes) {
    StringSource source(text, piece);
    Reader reader(source, limit);
    Record r;
    std::vector<Expected> out;
    while (reader.next(r)) {
        Expected e{r.line, r.error, {}};
        for (std::size_t i = 0; i < r.size(); ++i) e.fields.emplace_back(r.field(i));
        out.push_back(std::move(e));
    }
    return out;
}

std::string show(const std::vector<Expected>& records) {
    std::string s;
    for (const Expected& e : records) {
        s += std::to_string(e.line) + " " + std::string(describe(e.error)) + ":";
        for (const std::string& f : e.fields) s += " [" + f + "]";
        s += "\n";
    }
    return s;
}

struct ReadCase {
    const char* name;
    std::string input;
    std::vector<Expected> records;
    std::size_t limit = kMaxRecordBytes;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr RecordError kOk = RecordError::None;

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

// Every case is read whole, and in pieces of 1, 2, 3 and 7 bytes, which puts
// a refill at every position of every record.
TEST_P(ReadTest, RecordsLinesAndErrors) {
    const ReadCase& c = GetParam();
    const std::string want = show(c.records);
    for (std::size_t piece :
         {SIZE_MAX, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        EXPECT_EQ(show(readAll(c.input, piece, c.limit)), want);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, ReadTest,
    ::testing::Values(
        ReadCase{
            "LfAndMissingFinalBreak", "a,b\nc,d", {{1, kOk, {"a", "b"}}, {2, kOk, {"c", "d"}}}},
        ReadCase{"CrLf", "a,b\r\nc,d\r\n", {{1, kOk, {"a", "b"}}, {2, kOk, {"c", "d"}}}},
        ReadCase{"EmptyFieldsAndTrailingComma",
                 ",a,,\n\"\",\"\"\n",
                 {{1, kOk, {"", "a", "", ""}}, {2, kOk, {"", ""}}}},
        ReadCase{"QuotedDelimiterQuoteAndBreaks",
                 "\"1,5\",\"say \"\"hi\"\"\",\"x\ny\r\nz\"\nnext,1\n",
                 {{1, kOk, {"1,5", "say \"hi\"", "x\ny\r\nz"}}, {4, kOk, {"next", "1"}}}},
        ReadCase{"BlankLinesAreSkippedButCounted",
                 "\n\r\na\n\n\nb\n\r",
                 {{3, kOk, {"a"}}, {6, kOk, {"b"}}}},
        ReadCase{"ByteOrderMarkAtTheStartOnly",
                 "\xEF\xBB\xBF"
                 "a,b\n\xEF\xBB\xBF",
                 {{1, kOk, {"a", "b"}}, {2, kOk, {"\xEF\xBB\xBF"}}}},
        ReadCase{"LoneCrIsData", "a\rb,c\r", {{1, kOk, {"a\rb", "c"}}}},
        ReadCase{"EmptyInput", "", {}},
        // Bad records: each is reported on the line where it starts, and
        // reading starts again on the next line.
        ReadCase{"QuoteInUnquotedField",
                 "ab\"c,d\ne,f\n",
                 {{1, RecordError::QuoteInUnquotedField, {}}, {2, kOk, {"e", "f"}}}},
        ReadCase{"TextAfterClosingQuote",
                 "\"ab\"c,d\ne,f\n",
                 {{1, RecordError::TextAfterClosingQuote, {}}, {2, kOk, {"e", "f"}}}},
        // The stray quote of line 1 pairs with the one on line 2; the record
        // is bad, and line 2 is still read as a record of its own.
        ReadCase{"StrayQuoteDoesNotSwallowTheNextLine",
                 "a,\"b\nc,\"d\"\ne,f\n",
                 {{1, RecordError::TextAfterClosingQuote, {}},
                  {2, kOk, {"c", "d"}},
                  {3, kOk, {"e", "f"}}}},
        ReadCase{
            "UnterminatedQuoteInTheMiddle",
            "a,\"b\nc,d\r\ne,f",
            {{1, RecordError::UnterminatedQuote, {}}, {2, kOk, {"c", "d"}}, {3, kOk, {"e", "f"}}}},
        ReadCase{"UnterminatedQuoteOnTheLastLine",
                 "a,b\n\"c",
                 {{1, kOk, {"a", "b"}}, {2, RecordError::UnterminatedQuote, {}}}},
        // Limit 8: eight bytes pass, nine do not; a quoted field must close
        // within the limit, or it counts as unterminated.
        ReadCase{"RecordLimit",
                 "1234,678\n123456789,1\n\"123456\"\n\"1234567\"\nok\n",
                 {{1, kOk, {"1234", "678"}},
                  {2, RecordError::TooLong, {}},
                  {3, kOk, {"123456"}},
                  {4, RecordError::UnterminatedQuote, {}},
                  {5, kOk, {"ok"}}},
                 8},
        // Lines that end in CR alone read as one line; when it passes the
        // limit the error says why.
        ReadCase{"RecordLimitWithCrOnlyLines",
                 "ab,c\rde\rfgh\nok\n",
                 {{1, RecordError::TooLongCrLines, {}}, {2, kOk, {"ok"}}},
                 8},
        // A quote that never closes within the limit, over many lines.
        ReadCase{"QuoteNotClosedWithinTheLimit",
                 "\"a\nb\nc\nd\ne\nf\n",
                 {{1, RecordError::UnterminatedQuote, {}},
                  {2, kOk, {"b"}},
                  {3, kOk, {"c"}},
                  {4, kOk, {"d"}},
                  {5, kOk, {"e"}},
                  {6, kOk, {"f"}}},
                 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A line far longer than the limit and than the reader's block is dropped as
// it streams by; the lines around it are read.
TEST(Reader, SkipsAHugeLineWithoutHoldingIt) {
    const std::string huge(3 << 20, 'x');
    const std::string input = "a\n" + huge + "\nb\n";
    const std::vector<Expected> got = readAll(input, 4096, 64);
    ASSERT_EQ(got.size(), 3u) << show(got);
    EXPECT_EQ(got[1].line, 2u);
    EXPECT_EQ(got[1].error, RecordError::TooLong);
    EXPECT_EQ(got[2].line, 3u);
    EXPECT_EQ(got[2].fields, std::vector<std::string>{"b"});
}

// A source that never ends and has no line break, like /dev/zero. A reader
// that goes on reading far past the limit fails the test instead of hanging.
class EndlessSource : public ByteSource {
  public:
    std::size_t read(char* buffer, std::size_t size) override {
        if (bytes > (std::size_t{16} << 20)) throw std::runtime_error("read on and on");
        std::memset(buffer, 0, size);
        bytes += size;
        return size;
    }
    std::size_t bytes = 0;
};

// The bad record comes back as soon as the limit is passed; the rest of its
// line is skipped only when the caller asks for the next record, so a caller
// that stops at a bad header is not kept waiting for a line break.
TEST(Reader, ReportsAnOverlongRecordWithoutReadingOn) {
    EndlessSource source;
    Reader reader(source);
    Record record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(record.line, 1u);
    EXPECT_EQ(record.error, RecordError::TooLong);
    EXPECT_LE(source.bytes, 2 * (std::size_t{1} << 20) + kMaxRecordBytes);
}

// What appendField appends; writeField must write the same bytes into room of
// exactly maxFieldBytes (its own allocation, so that a sanitizer sees a byte
// written past it).
std::string fieldText(std::string_view field, char delimiter = ',') {
    std::string out;
    appendField(out, field, delimiter);
    const std::size_t room = maxFieldBytes(field.size());
    const auto buffer = std::make_unique<char[]>(room);
    const char* const end = writeField(buffer.get(), field, delimiter);
    EXPECT_LE(static_cast<std::size_t>(end - buffer.get()), room);
    EXPECT_EQ(std::string_view(buffer.get(), static_cast<std::size_t>(end - buffer.get())), out)
        << "writeField differs for " << field;
    return out;
}

TEST(Writer, QuotesOnlyWhatNeedsItAndReadsBack) {
    struct Case {
        std::string field;
        std::string written;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"84,795", "\"84,795\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"Ошибка ввода", "Ошибка ввода"},
        {"long enough \"to\" span words", "\"long enough \"\"to\"\" span words\""},
        {"\"\"\"\"\"\"\"\"\"", "\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\"\""},
    };
    std::string row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string out = fieldText(c.field);
        EXPECT_EQ(out, c.written);
        row += (row.empty() ? "" : ",") + out;
    }
    const std::vector<Expected> back = readAll(row + "\n", 3);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].fields.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(back[0].fields[i], cases[i].field);
}

// The check for a byte that needs quotes goes eight bytes at a time: a
// special byte anywhere in a field of any length is found, and bytes next to
// the special ones in value (or with the top bit set, as in UTF-8) are not
// taken for them.
TEST(Writer, FindsTheByteThatNeedsQuotesAtEveryPosition) {
    for (const char delimiter : {',', ';'}) {
        const std::string special = std::string(1, delimiter) + "\"\r\n";
        const std::string near = std::string(1, static_cast<char>(delimiter - 1)) +
                                 static_cast<char>(delimiter + 1) +
                                 "!#\x0b\x0c\x0e\t\xd0\xa0"
                                 "0.E";
        for (std::size_t length = 1; length <= 25; ++length) {
            for (const char filler : near) {
                const std::string plain(length, filler);
                EXPECT_EQ(fieldText(plain, delimiter), plain)
                    << "length " << length << ", byte " << int(filler);
                for (std::size_t at = 0; at < length; ++at) {
                    for (const char c : special) {
                        std::string field = plain;
                        field[at] = c;
                        const std::string out = fieldText(field, delimiter);
                        EXPECT_TRUE(out.size() > field.size() + 1 && out.front() == '"' &&
                                    out.back() == '"')
                            << "length " << length << ", byte " << int(c) << " at " << at;
                    }
                }
            }
        }
    }
}

// Unquoted fields are read eight bytes at a time while no byte is below '-':
// a field of every length from 0 to 20, made of bytes below '-' that end
// nothing (a blank, '+', '!', a lone CR), bytes above it and UTF-8, ends
// exactly at its comma or line end wherever that falls in a word, whatever
// the size of the pieces the input comes in.
TEST(Reader, UnquotedFieldsEndAtTheirDelimiterAtEveryOffset) {
    const std::string bytes = "1.5E+3 !\rx-9\xd0\xa0z";
    std::string input;
    std::vector<std::vector<std::string>> want;
    for (std::size_t lead = 0; lead < 9; ++lead) {
        std::vector<std::string> fields;
        std::string line;
        for (std::size_t length = 0; length <= 20; ++length) {
            std::string field;
            for (std::size_t k = 0; k < length; ++k) field += bytes[(lead + k) % bytes.size()];
            // A CR right before the comma or the line end would end the line.
            if (!field.empty() && field.back() == '\r') field.back() = 'r';
            fields.push_back(field);
            line += (length == 0 ? std::string(lead, 'a') : ",") + field;
        }
        fields.front() = std::string(lead, 'a') + fields.front();
        want.push_back(fields);
        input += line + (lead % 2 == 0 ? "\n" : "\r\n");
    }
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        SCOPED_TRACE(piece);
        const std::vector<Expected> got = readAll(input, piece);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t r = 0; r < want.size(); ++r) {
            EXPECT_EQ(got[r].error, RecordError::None);
            EXPECT_EQ(got[r].fields, want[r]) << "record " << r;
        }
    }
}

}  // namespace
}  // namespace steamcalc::cli::csv
