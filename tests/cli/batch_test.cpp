// Batch calculation through the library: rows identical to the single form,
// bad records answered with error rows while the batch goes on, input order
// kept by the parallel pipeline, comma-locale quoting, empty inputs, header
// errors, and failures of the input or output that stop it without a hang.

#include "cli/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/csv.h"
#include "cli/single_run.h"

namespace steamcalc::cli {
namespace {

const NumberLocale kPoint{'.'};
const NumberLocale kComma{','};
constexpr std::size_t kColumns = 22;  // line, 6 inputs, 13 outputs, outcome, messages

struct Batch {
    std::string out;
    BatchSummary summary;
};

BatchOptions options(BatchFormat format = BatchFormat::Csv, NumberLocale locale = kPoint,
                     unsigned jobs = 2, std::size_t chunkRows = 3) {
    BatchOptions o;
    o.format = format;
    o.locale = locale;
    o.jobs = jobs;
    o.chunkRows = chunkRows;
    return o;
}

Batch run(std::string_view input, const BatchOptions& o = options()) {
    csv::StringSource source(input, 4093);
    StringSink sink;
    Batch b;
    b.summary = runBatch(source, sink, o);
    b.out = std::move(sink.text);
    return b;
}

// The CSV output read back, header checked and dropped.
std::vector<std::vector<std::string>> csvRows(const std::string& out) {
    csv::StringSource source(out);
    csv::Reader reader(source);
    csv::Record r;
    std::vector<std::vector<std::string>> rows;
    bool header = true;
    while (reader.next(r)) {
        EXPECT_EQ(r.error, csv::RecordError::None) << "output line " << r.line;
        EXPECT_EQ(r.size(), kColumns) << "output line " << r.line;
        std::vector<std::string> row;
        for (std::size_t i = 0; i < r.size(); ++i) row.emplace_back(r.field(i));
        if (header) {
            EXPECT_EQ(std::string(out, 0, out.find('\n') + 1), batchCsvHeader());
            header = false;
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<nlohmann::json> jsonRows(const std::string& out) {
    std::vector<nlohmann::json> rows;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        EXPECT_NE(end, std::string::npos) << "a row without its line break";
        if (end == std::string::npos) break;
        rows.push_back(nlohmann::json::parse(out.substr(at, end - at)));
        at = end + 1;
    }
    return rows;
}

struct State {
    const char* medium;
    const char* given;
    const char* p;
    const char* t;
    const char* h;
    const char* x;
};

RunRequest requestOf(const State& s, NumberLocale locale) {
    const auto typed = [](const char* v) {
        return *v == '\0' ? std::nullopt : std::optional<std::string>(v);
    };
    RunRequest r;
    r.medium = *mediumFromName(s.medium);
    r.given = *givenFromName(s.given);
    r.pressure = typed(s.p);
    r.temperature = typed(s.t);
    r.enthalpy = typed(s.h);
    r.dryness = typed(s.x);
    r.locale = locale;
    return r;
}

// Every medium with every combination it offers, plus a refusal, a range
// warning with results, letters typed into a field, and a field left out
// that the rows above typed into (each row has a window of its own).
const State kStates[] = {
    {"superheated", "PT", "1", "200", "", ""},    {"superheated", "Ph", "1", "", "2827.786", ""},
    {"superheated", "Th", "", "300", "3000", ""}, {"water", "PT", "1", "20", "", ""},
    {"water", "Ph", "1", "", "84.795", ""},       {"water", "Th", "", "250", "1080", ""},
    {"saturated", "Ph", "1", "", "1770.16", ""},  {"saturated", "Th", "", "150", "1500", ""},
    {"saturated", "P", "1", "", "", ""},          {"saturated", "T", "", "150", "", ""},
    {"saturated", "PX", "1", "", "", "0.5"},      {"saturated", "TX", "", "150", "", "0.25"},
    {"superheated", "PT", "", "", "", ""},        {"superheated", "PT", "1", "850", "", ""},
    {"saturated", "T", "", "abc", "", ""},        {"water", "PT", "", "25", "", ""},
};

std::string lastStopText(const RunResult& r) {
    std::string text;
    for (const Message& m : r.messages) {
        if (m.icon == MessageIcon::Stop) text = m.text;
    }
    return text;
}

// The input columns in a shuffled order, to show that the header decides.
std::string shuffledTable(NumberLocale locale) {
    std::string in = "X,h,T,P,given,medium\n";
    for (const State& s : kStates) {
        const auto cell = [&](const char* v) {
            std::string text = v;
            if (locale.decimal == ',') std::replace(text.begin(), text.end(), '.', ',');
            std::string field;
            csv::appendField(field, text);
            return field;
        };
        in += cell(s.x) + "," + cell(s.h) + "," + cell(s.t) + "," + cell(s.p) + "," + s.given +
              "," + s.medium + "\n";
    }
    return in;
}

// Each row of both formats holds what runSingle shows for the same request.
void expectSameAsSingleForm(NumberLocale locale) {
    const std::string input = shuffledTable(locale);
    const Batch csvBatch = run(input, options(BatchFormat::Csv, locale));
    const Batch jsonBatch = run(input, options(BatchFormat::JsonLines, locale));
    const auto rows = csvRows(csvBatch.out);
    const auto objects = jsonRows(jsonBatch.out);
    ASSERT_EQ(rows.size(), std::size(kStates));
    ASSERT_EQ(objects.size(), std::size(kStates));

    std::uint64_t ok = 0;
    for (std::size_t i = 0; i < std::size(kStates); ++i) {
        const State& s = kStates[i];
        SCOPED_TRACE(std::string(s.medium) + " " + s.given + " " + s.p + " " + s.t + " " + s.h +
                     " " + s.x);
        RunRequest request = requestOf(s, locale);
        for (std::optional<std::string>* v :
             {&request.pressure, &request.temperature, &request.enthalpy, &request.dryness}) {
            if (*v && locale.decimal == ',') std::replace((*v)->begin(), (*v)->end(), '.', ',');
        }
        const RunResult single = runSingle(request);
        ok += single.hasResults();
        // A field that did not take its text is named before its box; a field
        // left out has no value to calculate with.
        std::string refusal = lastStopText(single);
        if (single.outcome.kind == CalcOutcome::Kind::TextNotAccepted) {
            refusal = "refused: " + std::string(fieldName(*single.outcome.field)) + ": " + refusal;
        } else if (single.outcome.kind == CalcOutcome::Kind::NoValue) {
            refusal = "refused: " + std::string(fieldName(*single.outcome.field)) + ": no value";
        }
        const std::string outcome = single.hasResults() ? "ok" : refusal;

        const std::vector<std::string>& row = rows[i];
        EXPECT_EQ(row[0], std::to_string(i + 2));
        EXPECT_EQ(row[1], s.medium);
        EXPECT_EQ(row[2], s.given);
        EXPECT_EQ(row[3], request.pressure.value_or(""));
        EXPECT_EQ(row[6], request.dryness.value_or(""));
        const nlohmann::json& obj = objects[i];
        EXPECT_EQ(obj.at("line"), i + 2);
        EXPECT_EQ(obj.at("input").at("T"), request.temperature.value_or(""));
        for (std::size_t c = 0; c < kOutputColumns.size(); ++c) {
            SCOPED_TRACE(kOutputColumns[c].jsonKey);
            EXPECT_EQ(row[7 + c], single.output(kOutputColumns[c].field));
            EXPECT_EQ(obj.at("fields").at(kOutputColumns[c].jsonKey),
                      single.output(kOutputColumns[c].field));
        }
        EXPECT_EQ(row[20], outcome);
        EXPECT_EQ(obj.at("outcome"), outcome);
        std::string texts;
        ASSERT_EQ(obj.at("messages").size(), single.messages.size());
        for (std::size_t m = 0; m < single.messages.size(); ++m) {
            texts += (m == 0 ? "" : " | ") + single.messages[m].text;
            EXPECT_EQ(obj.at("messages")[m].at("title"), single.messages[m].title);
            EXPECT_EQ(obj.at("messages")[m].at("text"), single.messages[m].text);
            EXPECT_EQ(obj.at("messages")[m].at("icon"), static_cast<int>(single.messages[m].icon));
        }
        EXPECT_EQ(row[21], texts);
    }
    // Most states have results: the comparison is not one of empty rows.
    EXPECT_GE(ok, std::size(kStates) - 4);
    EXPECT_EQ(csvBatch.summary.rows, std::size(kStates));
    EXPECT_EQ(csvBatch.summary.ok, ok);
    EXPECT_EQ(csvBatch.summary.failed, std::size(kStates) - ok);
}

TEST(Batch, RowsAreThoseOfTheSingleForm) {
    expectSameAsSingleForm(kPoint);
}

TEST(Batch, CommaLocaleRowsAreThoseOfTheSingleForm) {
    expectSameAsSingleForm(kComma);
}

// Output fields that hold the comma separator are quoted; the rest are not.
TEST(Batch, CommaLocaleQuotesFieldsWithTheSeparator) {
    const Batch b =
        run("medium,given,P,T,h,X\nsaturated,PX,1,,,\"0,5\"\n", options(BatchFormat::Csv, kComma));
    const std::string row = b.out.substr(batchCsvHeader().size());
    EXPECT_EQ(row.rfind("2,saturated,PX,1,,,\"0,5\",1,\"179,88848563817\",\"1770,16\",", 0), 0u)
        << row;
    EXPECT_NE(row.find(",ok,\n"), std::string::npos) << row;
    ASSERT_EQ(csvRows(b.out).size(), 1u);
}

struct BadLine {
    std::string text;     // the record, with its line break(s)
    std::string outcome;  // what the outcome must contain ("" for a good row)
};

// Every kind of bad record, each followed by a good one: every record gets its
// row, on its own line number, and the batch reads to the end.
TEST(Batch, BadRecordsGiveErrorRowsAndTheBatchGoesOn) {
    const std::string good = "superheated,PT,1,200,,\n";
    const BadLine cases[] = {
        {"superheated,PT,1,200,,,\n", "7 fields, expected 6"},
        {"superheated,PT,1\n", "3 fields, expected 6"},
        {"steam,PT,1,200,,\n", "unknown medium \"steam\""},
        {"water,hs,1,20,,\n", "unknown combination \"hs\""},
        {"water,PX,1,,,0.5\n", "the combination PX is not offered for water"},
        {"superheated,PT,1,200,2800,\n", "column h is not used by the combination PT"},
        {"ab\"c,PT,1,200,,\n", "quote inside an unquoted field"},
        {"\"water\"x,PT,1,20,,\n", "text after a closing quote"},
        {std::string("\x00\x01\x02,PT,\xff\xfe,\x7f,,\n", 14), "column medium: control character"},
        {"\x89PNG\r\n", "1 field, expected 6"},
        {"water,PT,1\xC3,20,,\n", "column P: invalid UTF-8"},
        {"water,PT,\xC0\xB1,20,,\n", "column P: invalid UTF-8"},     // overlong form
        {"water,PT,1,\xED\xA0\x80,,\n", "column T: invalid UTF-8"},  // surrogate
        {"water,PT,\"1\n\",20,,\n", "column P: control character"},  // two lines
        // C1 controls (CSI, OSC) are control characters too: not echoed.
        {"water,PT,1\xC2\x9B"
         "2J,20,,\n",
         "column P: control character"},
        {"wa\xC2\x9Dter,PT,1,20,,\n", "column medium: control character"},
        // Inside a long cell (read eight bytes at a time), each kind of byte.
        {"super\x7fheated,PT,1,20,,\n", "column medium: control character"},
        {"superhe\x01"
         "ated,PT,1,20,,\n",
         "column medium: control character"},
        {"water,PT,1.000000000\x1b[2J000000,20,,\n", "column P: control character"},
        {"water,PT,1234\xC2\x9B"
         "5678,20,,\n",
         "column P: control character"},
        {"water,PT,1,20.00000000000\xC3"
         "000000,,\n",
         "column T: invalid UTF-8"},
        {"water,PT,1," + std::string(70000, '7') + ",,\n", "record too long (over 65536 bytes)"},
    };
    std::string input = "medium,given,P,T,h,X\n";
    struct Want {
        std::uint64_t line;
        std::string outcome;
    };
    std::vector<Want> want;
    std::uint64_t line = 2;
    const auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    for (const BadLine& c : cases) {
        input += c.text;
        want.push_back({line, "error: line " + std::to_string(line) + ": " + c.outcome});
        line += lines(c.text);
        input += good;
        want.push_back({line, "ok"});
        line += 1;
    }
    input += "water,PT,\"1,20,,";  // a quote still open at the end of the input
    want.push_back({line, "error: line " + std::to_string(line) + ": unterminated quote"});

    for (BatchFormat format : {BatchFormat::Csv, BatchFormat::JsonLines}) {
        SCOPED_TRACE(format == BatchFormat::Csv ? "csv" : "jsonl");
        const Batch b = run(input, options(format));
        EXPECT_EQ(b.summary.rows, want.size());
        EXPECT_EQ(b.summary.failed, std::size(cases) + 1);
        std::vector<Want> got;
        if (format == BatchFormat::Csv) {
            for (const auto& row : csvRows(b.out)) got.push_back({std::stoull(row[0]), row[20]});
        } else {
            for (const auto& obj : jsonRows(b.out)) {
                got.push_back({obj.at("line").get<std::uint64_t>(), obj.at("outcome")});
            }
        }
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].line, want[i].line);
            EXPECT_EQ(got[i].outcome.rfind(want[i].outcome, 0), 0u) << got[i].outcome;
        }
    }

    // No control character of any kind reaches the output.
    for (BatchFormat format : {BatchFormat::Csv, BatchFormat::JsonLines}) {
        const std::string out = run(input, options(format)).out;
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(out[i]);
            const auto next = static_cast<unsigned char>(out[i + 1]);
            ASSERT_FALSE(c == 0xC2 && next >= 0x80 && next <= 0x9F) << "C1 at byte " << i;
        }
    }

    // A cell that cannot be shown is left empty; the others are echoed.
    const auto rows = csvRows(run("medium,given,P,T,h,X\nwater,PT,1\xC3,20,,\n").out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "water");
    EXPECT_EQ(rows[0][3], "");
    EXPECT_EQ(rows[0][4], "20");
}

// Many rows of uneven cost in tiny chunks on several threads come out in
// input order, byte for byte as one thread writes them.
TEST(Batch, ParallelChunksKeepTheInputOrder) {
    std::string input = "medium,given,P,T,h,X\n";
    for (int i = 0; i < 3000; ++i) {
        const State& s = kStates[static_cast<std::size_t>(i * 7) % std::size(kStates)];
        const std::string p = *s.p != '\0' ? std::to_string(1 + i % 13) : "";
        input += std::string(s.medium) + "," + s.given + "," + p + "," + s.t + "," + s.h + "," +
                 s.x + "\n";
        if (i % 500 == 0) input += "bad row\n";
    }
    for (BatchFormat format : {BatchFormat::Csv, BatchFormat::JsonLines}) {
        const Batch serial = run(input, options(format, kPoint, 1, 100000));
        ASSERT_EQ(serial.summary.rows, 3006u);
        for (auto [jobs, chunk] : {std::pair{2u, 1u}, {2u, 7u}, {4u, 3u}, {3u, 64u}}) {
            SCOPED_TRACE("jobs " + std::to_string(jobs) + " chunk " + std::to_string(chunk));
            const Batch parallel = run(input, options(format, kPoint, jobs, chunk));
            EXPECT_TRUE(parallel.out == serial.out);
            EXPECT_EQ(parallel.summary.ok, serial.summary.ok);
            EXPECT_EQ(parallel.summary.failed, serial.summary.failed);
        }
    }
    // And the serial order is the input's: line numbers rise with every row.
    const auto rows = csvRows(run(input, options(BatchFormat::Csv, kPoint, 2, 5)).out);
    ASSERT_EQ(rows.size(), 3006u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(std::stoull(rows[i][0]), std::stoull(rows[i - 1][0]) + 1) << i;
    }
}

// A row whose text a field does not take (no number, or too large for the
// field), or that leaves a field of the combination empty, is not calculated:
// no results, and the outcome names the field. A range warning is no failure.
TEST(Batch, ARowWithATextAFieldDoesNotTakeIsNotCalculated) {
    struct Case {
        const char* row;
        const char* outcome;  // what it starts with
    };
    const Case cases[] = {
        {"water,PT,abc,20,,", "refused: P: Проверьте цифры и десятичный разделитель"},
        {"saturated,T,,abc,,", "refused: T: Проверьте цифры и десятичный разделитель"},
        {"superheated,Ph,1,,12x,", "refused: h: Проверьте цифры и десятичный разделитель"},
        {"water,PT,1,1e39,,", "refused: T"},
        {"saturated,PX,1,,,1e39", "refused: X"},
        {"superheated,Ph,-1e39,,2800,", "refused: P"},
        {"saturated,TX,,1e400,,0.5", "refused: T"},
        // An empty cell of a field the combination uses: no value to calculate
        // with (the window would use 0 there), and no box about it.
        {"water,PT,1,,,", "refused: T: no value"},
        {"saturated,PX,1,,,", "refused: X: no value"},
        {"saturated,TX,,100,,", "refused: X: no value"},
        {"superheated,PT,1,,,", "refused: T: no value"},
        {"water,Th,,,,", "refused: T: no value"},
        {"saturated,Ph,abc,,,", "refused: h: no value"},
        {"superheated,PT,35,600,,", "ok"},
    };
    std::string input = "medium,given,P,T,h,X\n";
    for (const Case& c : cases) input += std::string(c.row) + "\n";
    const Batch batch = run(input);
    const auto rows = csvRows(batch.out);
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].row);
        const std::vector<std::string>& row = rows[i];
        const std::string& outcome = row[20];
        const std::string& messages = row[21];
        EXPECT_EQ(outcome.rfind(cases[i].outcome, 0), 0u) << outcome;
        const bool ok = outcome == "ok";
        if (ok) {
            EXPECT_NE(row[7], "");  // p
        } else {
            for (std::size_t c = 7; c < 20; ++c) EXPECT_EQ(row[c], "") << c;
        }
        if (outcome.find("no value") != std::string::npos) {
            EXPECT_EQ(outcome, cases[i].outcome);
        } else if (!ok) {
            // The outcome ends with the box that was shown about the field, if any.
            const std::size_t last = messages.rfind(" | ");
            const std::string box =
                last == std::string::npos ? messages : messages.substr(last + 3);
            EXPECT_EQ(outcome, box.empty() ? std::string(cases[i].outcome).substr(0, 10)
                                           : outcome.substr(0, 10) + ": " + box);
        }
    }
    EXPECT_EQ(batch.summary.ok, 1u);
    EXPECT_EQ(batch.summary.failed, std::size(cases) - 1);
}

// No header is no table: an empty input, or one of blank lines (what a
// producer that failed before writing leaves), is a header error and nothing
// is written. A header alone is an empty table.
TEST(Batch, AnInputWithoutAHeaderIsRefusedAHeaderAloneIsAnEmptyTable) {
    for (const char* input : {"", "\n", "\r\n\r\n\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF\n\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(input)));
        for (BatchFormat format : {BatchFormat::Csv, BatchFormat::JsonLines}) {
            csv::StringSource source(input);
            StringSink sink;
            try {
                runBatch(source, sink, options(format));
                ADD_FAILURE() << "no error";
            } catch (const BatchInputError& e) {
                EXPECT_NE(std::string(e.what()).find("the input is empty"), std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(sink.text, "");
        }
    }
    for (const char* input :
         {"medium,given,P,T,h,X\n", "\xEF\xBB\xBFmedium,given,P,T,h,X\r\n\r\n"}) {
        SCOPED_TRACE(input);
        const Batch csvBatch = run(input);
        EXPECT_EQ(csvBatch.out, batchCsvHeader());
        EXPECT_EQ(csvBatch.summary.rows, 0u);
        EXPECT_EQ(csvBatch.summary.unterminatedLine, 0u);
        EXPECT_EQ(run(input, options(BatchFormat::JsonLines)).out, "");
    }
}

// A last record without a line break is legal CSV and is calculated, but the
// summary names its line (the command warns), and --strict refuses it: an
// error row, or for a header a header error.
TEST(Batch, ALastRecordWithoutALineBreakIsNamedAndRefusedWhenStrict) {
    const std::string header = "medium,given,P,h,X,T\n";
    struct Case {
        const char* name;
        std::string input;
        std::uint64_t unterminatedLine;  // 0: every record ends its line
    };
    const Case cases[] = {
        {"whole", header + "water,PT,1,,,20\nwater,PT,10,,,250\n", 0},
        {"cut off", header + "water,PT,1,,,20\nwater,PT,10,,,2", 3},
        {"cut off in a quoted field", header + "water,PT,1,,,20\nwater,PT,10,,,\"2\"", 3},
        {"CR at the end", header + "water,PT,1,,,20\r\nwater,PT,10,,,250\r", 0},
        {"blank lines after the last", header + "water,PT,1,,,20\n\n\n", 0},
        {"cut off after a blank line", header + "\nwater,PT,10,,,2", 3},
        {"one record", header + "water,PT,10,,,2", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Batch lax = run(c.input);
        EXPECT_EQ(lax.summary.unterminatedLine, c.unterminatedLine);
        EXPECT_EQ(lax.summary.failed, 0u) << lax.out;
        EXPECT_EQ(unterminatedWarning(lax.summary, false).empty(), c.unterminatedLine == 0);

        BatchOptions o = options();
        o.strict = true;
        const Batch strict = run(c.input, o);
        const auto rows = csvRows(strict.out);
        ASSERT_FALSE(rows.empty());
        const std::string& outcome = rows.back()[20];
        if (c.unterminatedLine == 0) {
            EXPECT_EQ(strict.out, lax.out);
        } else {
            EXPECT_EQ(outcome, "error: line " + std::to_string(c.unterminatedLine) +
                                   ": the input ends in the middle of this line: the record may "
                                   "have been cut off (refused by --strict)");
            EXPECT_EQ(strict.summary.failed, 1u);
            EXPECT_EQ(rows.back()[7], "");  // no results
        }
    }
    // The header itself, cut off or not.
    EXPECT_EQ(run("medium,given,P,T,h,X").summary.unterminatedLine, 1u);
    BatchOptions o = options();
    o.strict = true;
    EXPECT_THROW(run("medium,given,P,T,h,X", o), BatchInputError);
}

TEST(Batch, AHeaderThatDoesNotNameTheColumnsIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"medium,given,P,T,h\n", "lacks the column \"X\""},
        {"medium,given,P,T,h,X,Q\n", "unknown column \"Q\""},
        {"medium,given,P,P,h,X\n", "names \"P\" twice"},
        {"medium,given,p,T,h,X\n", "unknown column \"p\""},
        {"medium,\"given,P,T,h,X\n", "cannot be read: unterminated quote"},
        {"\x7f\x45LF\x02\x01\n", "unknown column number 1"},
    };
    for (const auto& [input, what] : cases) {
        SCOPED_TRACE(input);
        try {
            run(std::string(input) + "water,PT,1,20,,\n");
            ADD_FAILURE() << "no error";
        } catch (const BatchInputError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("line 1: the header ", 0), 0u) << message;
            EXPECT_NE(message.find(what), std::string::npos) << message;
        }
    }
    // Blanks around the names are allowed.
    EXPECT_EQ(run(" medium , given,P,T,h,X\nwater,PT,1,20,,\n").summary.ok, 1u);
}

class FailingSink : public ByteSink {
  public:
    explicit FailingSink(int okWrites) : left_(okWrites) {}
    void write(std::string_view) override {
        if (left_-- <= 0) throw std::system_error(EPIPE, std::generic_category(), "write");
    }

  private:
    int left_;
};

class FailingSource : public csv::ByteSource {
  public:
    FailingSource(std::string_view text, std::size_t failAt) : text_(text), failAt_(failAt) {}
    std::size_t read(char* buffer, std::size_t size) override {
        if (given_ >= failAt_) throw std::system_error(EIO, std::generic_category(), "read");
        const std::size_t n = std::min({size, failAt_ - given_, std::size_t{1000}});
        std::copy_n(text_.data() + given_, n, buffer);
        given_ += n;
        return n;
    }

  private:
    std::string_view text_;
    std::size_t failAt_;
    std::size_t given_ = 0;
};

// A failing output or input ends the batch with the error, every thread
// joined (a hang here would time the test out).
TEST(Batch, FailingOutputOrInputStopsTheBatch) {
    std::string input = "medium,given,P,T,h,X\n";
    for (int i = 0; i < 20000; ++i) input += "water,PT,1,20,,\n";
    for (int okWrites : {0, 1, 5}) {
        csv::StringSource source(input);
        FailingSink sink(okWrites);
        EXPECT_THROW(runBatch(source, sink, options(BatchFormat::Csv, kPoint, 2, 10)),
                     std::system_error);
    }
    for (std::size_t failAt : {std::size_t{10}, input.size() / 2}) {
        FailingSource source(input, failAt);
        StringSink sink;
        EXPECT_THROW(runBatch(source, sink, options(BatchFormat::Csv, kPoint, 2, 10)),
                     std::system_error);
    }
}

// Random bytes, rich in delimiters, quotes and line breaks, after a good
// header: the batch reads to the end, every row is well formed, the line
// numbers rise, and the JSON lines are valid (so valid UTF-8).
TEST(Batch, RandomBytesNeverStopTheBatch) {
    std::uint64_t state = 42;
    const auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    };
    std::string input = "medium,given,P,T,h,X\n";
    const char common[] = {',', '"', '\n', '\r', 'a', '1', '.', ' '};
    for (int i = 0; i < 300000; ++i) {
        const unsigned r = next();
        input += (r & 1) ? common[(r >> 1) % sizeof common] : static_cast<char>(r >> 8);
        if (i % 997 == 0) input += "\nsaturated,T,,150,,\n";
    }
    const Batch csvBatch = run(input);
    const Batch jsonBatch = run(input, options(BatchFormat::JsonLines));
    const auto rows = csvRows(csvBatch.out);
    const auto objects = jsonRows(jsonBatch.out);
    ASSERT_EQ(rows.size(), objects.size());
    EXPECT_GT(rows.size(), 1000u);
    // Nearly all of the 301 good rows in between are calculated (a quote left
    // open by the noise before one may take it into a field).
    EXPECT_GE(csvBatch.summary.ok, 250u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_GT(std::stoull(rows[i][0]), std::stoull(rows[i - 1][0]));
        ASSERT_EQ(objects[i].at("line"), std::stoull(rows[i][0]));
    }
}

}  // namespace
}  // namespace steamcalc::cli
