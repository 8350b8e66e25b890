#include "ui/result_text.h"

#include <optional>
#include <vector>

#include "ui/form1_layout.h"

namespace steamcalc {

namespace {

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::string word;
    for (char c : s) {
        if (c == ' ') {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

std::string join(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) {
        if (!s.empty()) s += ' ';
        s += w[i];
    }
    return s;
}

void appendLine(std::string& out, const NameAndUnit& label, std::string value) {
    for (char& c : value) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    out += label.name;
    out += '\t';
    out += value;
    out += '\t';
    out += label.unit;
    out += '\n';
}

// A name whose last word, the symbol as the label writes it, is replaced by
// the quantity's own.
std::string withSymbol(std::string_view labelName, const char* symbol) {
    std::vector<std::string> w = words(labelName);
    if (!w.empty()) w.pop_back();
    w.emplace_back(symbol);
    return join(w, 0, w.size());
}

// The output field that shows the state's value of a given quantity.
OutputField stateField(InputField field) {
    switch (field) {
        case InputField::TxtPin:
            return OutputField::TxtPout;
        case InputField::TxtTin:
            return OutputField::TxtTout;
        case InputField::TxtHin:
            return OutputField::TxtHout;
        case InputField::TxtXin:
            break;
    }
    return OutputField::TxtXout;
}

std::optional<OutputField> outputNamed(std::string_view name) {
    for (int i = 0; i < kOutputFieldCount; ++i) {
        const auto field = static_cast<OutputField>(i);
        if (name == layout::outputControl(field).name) return field;
    }
    return std::nullopt;
}

}  // namespace

std::string_view labelCaption(InputField field) {
    const layout::Control* label = layout::labelFor(layout::inputControl(field).name);
    return label != nullptr ? label->caption : "";
}

std::string_view labelCaption(OutputField field) {
    const layout::Control* label = layout::labelFor(layout::outputControl(field).name);
    return label != nullptr ? label->caption : "";
}

NameAndUnit splitCaption(std::string_view caption) {
    const std::size_t comma = caption.rfind(',');
    if (comma != std::string_view::npos) {
        const std::vector<std::string> name = words(caption.substr(0, comma));
        const std::vector<std::string> unit = words(caption.substr(comma + 1));
        return {join(name, 0, name.size()), join(unit, 0, unit.size())};
    }
    const std::vector<std::string> w = words(caption);
    if (w.size() > 1 && (w.back().find('/') != std::string::npos || w.back() == "-")) {
        return {join(w, 0, w.size() - 1), w.back()};
    }
    return {join(w, 0, w.size()), ""};
}

NameAndUnit copiedName(InputField field) {
    const layout::Quantity& q = layout::quantity(stateField(field));
    return {withSymbol(splitCaption(labelCaption(field)).name, q.symbol) + " (задано)", q.unit};
}

NameAndUnit copiedName(OutputField field) {
    const layout::Quantity& q = layout::quantity(field);
    return {withSymbol(splitCaption(labelCaption(field)).name, q.symbol), q.unit};
}

bool resultsCopyable(const Form1Model& model) {
    for (int i = 0; i < kOutputFieldCount; ++i) {
        if (!model.output(static_cast<OutputField>(i)).empty()) return !model.resultsStale();
    }
    return false;
}

std::string clipboardText(const Form1Model& model) {
    std::string out;
    if (!resultsCopyable(model)) return out;
    // The given values of the calculation, which are those on show (the
    // results are not stale); the fields the combination did not use are empty.
    for (int i = 0; i < kInputFieldCount; ++i) {
        const std::string& given = model.calculatedTexts()[i];
        if (given.empty()) continue;
        appendLine(out, copiedName(static_cast<InputField>(i)), given);
    }
    // The results in the order the Tab key visits them: the state of steam or
    // water, then the saturation line column by column.
    for (const char* name : layout::tabOrder()) {
        const std::optional<OutputField> field = outputNamed(name);
        if (!field) continue;
        const std::string& text = model.output(*field);
        if (text.empty()) continue;
        appendLine(out, copiedName(*field), text);
    }
    return out;
}

}  // namespace steamcalc
