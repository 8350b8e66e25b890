#include "ui/result_text.h"

#include <vector>

namespace steamcalc {

namespace {

// In the order of InputField.
constexpr std::string_view kInputCaptions[kInputFieldCount] = {
    "Давление             Р,  МПа",
    "Температура       Т,  С",
    "Энтальпия            h, кДж/кг",
    "Степень сухости  Х",
};

// In the order of OutputField.
constexpr std::string_view kOutputCaptions[kOutputFieldCount] = {
    "h'  кДж/кг",
    "h''  кДж/кг",
    "s'  кДж/(кг*К)",
    "s''  кДж/(кг*К)",
    "v'  м^3/кг",
    "v''  м^3/кг",
    " r   кДж/кг",
    " X -",
    "Давление         P, МПа",
    "Температура   Т, С",
    "Энтальпия        h, кДж/кг",
    "Уд. объём        v, м^3/кг",
    "Энтропия          s, кДж/(кг*К)",
};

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

}  // namespace

std::string_view labelCaption(InputField field) {
    return kInputCaptions[static_cast<int>(field)];
}

std::string_view labelCaption(OutputField field) {
    return kOutputCaptions[static_cast<int>(field)];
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

std::string clipboardText(const Form1Model& model) {
    std::string out;
    for (int i = 0; i < kInputFieldCount; ++i) {
        const auto field = static_cast<InputField>(i);
        const InputState& in = model.input(field);
        if (!in.enabled || in.text.empty()) continue;
        appendLine(out, splitCaption(labelCaption(field)), in.text);
    }
    for (OutputField field : kOutputsAsShown) {
        const std::string& text = model.output(field);
        if (text.empty()) continue;
        appendLine(out, splitCaption(labelCaption(field)), text);
    }
    return out;
}

}  // namespace steamcalc
