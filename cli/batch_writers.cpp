#include "cli/batch_writers.h"

#include <algorithm>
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
    for (std::size_t i = 0; i < row.run.messages.size(); ++i) {
        if (i != 0) out += " | ";
        out += row.run.messages[i].text;
    }
}

void appendCsvRow(std::string& out, const RowResult& row) {
    out += std::to_string(row.line);
    std::string scratch;
    forEachRowText(row, scratch, [&out](std::string_view text) {
        out += ',';
        csv::appendField(out, text);
    });
    out += '\n';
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

}  // namespace steamcalc::cli
