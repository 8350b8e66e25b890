#include "cli/batch_writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace steamcalc::cli {

namespace {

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

}  // namespace

std::vector<std::string> batchCsvColumns() {
    std::vector<std::string> names = {"line"};
    for (const char* n : kEchoNames) names.emplace_back(n);
    for (const OutputColumn& c : kOutputColumns) names.emplace_back(c.jsonKey);
    names.emplace_back("outcome");
    names.emplace_back("messages");
    return names;
}

std::string batchCsvHeader() {
    std::string header;
    for (const std::string& name : batchCsvColumns()) {
        if (!header.empty()) header += ',';
        header += name;
    }
    return header + "\n";
}

void appendMessagesText(std::string& out, const RowResult& row) {
    for (std::size_t i = 0; i < row.messages.size(); ++i) {
        if (i != 0) out += " | ";
        out += row.messages[i].text;
    }
}

void appendCsvRow(std::string& out, const RowResult& row) {
    // The row's texts first, then room for the longest row they can make,
    // made once: the fields are written without a capacity check each.
    std::array<std::string_view, kRowTextCount> texts;
    std::size_t count = 0;
    std::size_t most = std::numeric_limits<std::uint64_t>::digits10 + 2;  // the line, '\n'
    std::string scratch;
    forEachRowText(row, scratch, [&](std::string_view text) {
        texts[count++] = text;
        most += 1 + csv::maxFieldBytes(text.size());
    });
    const std::size_t start = out.size();
    out.resize(start + most);
    char* const first = out.data() + start;
    char* at = std::to_chars(first, first + most, row.line).ptr;
    for (std::size_t i = 0; i < count; ++i) {
        *at++ = ',';
        at = csv::writeField(at, texts[i]);
    }
    *at++ = '\n';
    out.resize(start + static_cast<std::size_t>(at - first));
}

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
        appendJsonString(out, row.output(kOutputColumns[i].field));
    }
    out += "},\"outcome\":";
    appendJsonString(out, row.outcome);
    out += ",\"messages\":[";
    for (std::size_t i = 0; i < row.messages.size(); ++i) {
        const Message& m = row.messages[i];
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

}  // namespace steamcalc::cli
