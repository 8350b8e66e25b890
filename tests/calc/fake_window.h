#pragma once
// A window stand-in for the calculation: selected options, the temperature
// field's text, and a record of the output texts and message boxes.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/window_port.h"

namespace steamcalc {

class FakeWindow : public WindowPort {
  public:
    std::set<Option> selected;
    std::string tin;
    std::array<std::string, kOutputFieldCount> out{};
    std::vector<Message> messages;

    bool isSelected(Option o) const override { return selected.count(o) != 0; }
    std::string temperatureText() const override { return tin; }
    void setOutputText(OutputField f, std::string_view t) override { out[static_cast<int>(f)] = t; }
    void showMessage(const Message& m) override { messages.push_back(m); }
    const std::string& operator[](OutputField f) const { return out[static_cast<int>(f)]; }
    bool allOutputsEmpty() const {
        for (const auto& s : out)
            if (!s.empty()) return false;
        return true;
    }
};

}  // namespace steamcalc
