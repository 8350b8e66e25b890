#include "cli/batch_rows.h"

#include "cli/args.h"
#include "cli/utf8.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace steamcalc::cli {

namespace {

std::string trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string expectedHeader() {
    std::string names;
    for (const char* n : kInputNames) {
        if (!names.empty()) names += ',';
        names += n;
    }
    return names;
}

}  // namespace

ColumnMap readHeader(const csv::Record& header) {
    const std::string where = "line " + std::to_string(header.line) + ": the header ";
    const std::string wanted =
        std::string(" (it must name the columns ") + expectedHeader() + ", in any order)";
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
            name.size() <= kShownValueChars &&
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

namespace {

// nullptr when the cell is text a person could type: valid UTF-8 (shortest
// forms, no surrogates, at most U+10FFFF) without control characters, C0, DEL
// or C1 (U+0080 to U+009F, which a terminal takes as CSI and the like). A tab
// is a blank the number reader skips.
const char* cellProblem(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    // Printable ASCII (0x20 to 0x7E) eight bytes at a time: no byte below
    // 0x20, none with the top bit set, none equal to 0x7F. (Subtracting a
    // value from every byte borrows into a byte's top bit only from a byte
    // below it or one whose top bit is set already, which ~w masks out.)
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kTops = 0x8080808080808080ULL;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        const std::uint64_t del = w ^ (kOnes * 0x7F);
        if (((w - kOnes * 0x20) & ~w & kTops) != 0 || (w & kTops) != 0 ||
            ((del - kOnes) & ~del & kTops) != 0) {
            break;
        }
    }
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t') || c == 0x7F) return "control character";
            ++i;
            continue;
        }
        std::uint32_t cp;
        const std::size_t len = utf8Length(s, i, cp);
        if (len == 0) return "invalid UTF-8";
        if (cp <= 0x9F) return "control character";
        i += len;
    }
    return nullptr;
}

// A cell quoted in an error text as the single form quotes a value: escaped,
// and cut after a readable length.
std::string quoted(std::string_view cell) {
    return quoteValue(cell);
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        out += names[i];
    }
    return out;
}

}  // namespace

void RowCalculator::calculate(const Chunk& chunk, const InRow& in, RowResult& row) const {
    row.line = in.line;
    row.inputShown = false;
    row.cells.fill({});
    row.messages.clear();
    row.calculation = CalcOutcome{};
    row.ok = false;
    row.ran = false;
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
    if (!in.endsLine && options_.strict) {
        row.outcome = where() +
                      "the input ends in the middle of this line: the record may have been cut "
                      "off (refused by --strict)";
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
            if (problem.empty()) problem = "column " + std::string(kInputNames[c]) + ": " + what;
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
        row.outcome = where() + "unknown combination " + quoted(row.cells[kGiven]) + " (expected " +
                      joinNames(givenNames()) + ")";
        return;
    }

    if (!row.window || row.window->locale.decimal != options_.locale.decimal) {
        row.window = std::make_unique<RowWindow>(options_.locale);
    }
    RowWindow& window = *row.window;
    SessionRequest& request = window.request;
    request.medium = *medium;
    request.given = *given;
    const auto type = [&](InputField f, Column c) {
        std::optional<std::string>& text = request.text(f);
        if (row.cells[c].empty()) {
            text.reset();  // an empty cell: field left alone
        } else if (text) {
            text->assign(row.cells[c]);
        } else {
            text.emplace(row.cells[c]);
        }
    };
    type(InputField::TxtPin, kP);
    type(InputField::TxtTin, kT);
    type(InputField::TxtHin, kH);
    type(InputField::TxtXin, kX);
    try {
        window.session.restart();
        window.session.run(request, window.result);
    } catch (const RequestError& e) {
        // The single form names its options ("--P is not used by ..."); here
        // they are columns.
        std::string what = usageMessage(e);
        if (what.rfind("--", 0) == 0) what = "column " + what.substr(2) + " (leave the cell empty)";
        row.outcome = where() + what;
        return;
    } catch (const std::exception& e) {
        row.outcome = where() + "internal error: " + e.what();
        return;
    }
    const SessionOutcome& result = window.result;
    row.ran = true;
    // Most rows show no box.
    for (const std::vector<Message>* boxes : {&result.inputBoxes, &result.calculationBoxes}) {
        if (!boxes->empty()) row.messages.insert(row.messages.end(), boxes->begin(), boxes->end());
    }
    row.calculation = result.outcome;
    row.ok = row.calculation.shown();
    if (row.ok) {
        row.outcome = "ok";
        return;
    }
    const CalcOutcome& outcome = row.calculation;
    if (outcome.kind == CalcOutcome::Kind::NoValue) {
        // An empty cell of a field the combination uses: nothing to calculate with.
        row.outcome = "refused: " + std::string(fieldName(*outcome.field)) + ": no value";
        return;
    }
    if (outcome.kind == CalcOutcome::Kind::TextNotAccepted) {
        // "refused: T: <the box>": which value kept the row from being calculated.
        row.outcome = "refused: " + std::string(fieldName(*outcome.field));
        if (outcome.box) row.outcome += ": " + outcome.box->text;
        return;
    }
    // The refusal: the box the calculation ended with.
    row.outcome = outcome.box ? outcome.box->text : "no results";
}

}  // namespace steamcalc::cli
