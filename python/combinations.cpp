#include "python/combinations.h"

#include <string>

#include "ui/form1_model.h"

namespace steamcalc::python {

namespace {

constexpr int kMedia = 3;
constexpr int kGiven = 7;
using Table = std::array<std::array<Combination, kGiven>, kMedia>;

const Table& table() {
    static const Table built = [] {
        Table t{};
        for (const std::string& m : mediumNames()) {
            const Medium medium = *mediumFromName(m);
            for (const std::string& g : givenNames()) {
                const Given given = *givenFromName(g);
                BoxRecorder boxes;
                Form1Model window(boxes, NumberLocale{});
                window.load();
                window.clickOption(optionOf(medium));
                window.clickOption(optionOf(given));
                Combination& c = t[static_cast<int>(medium)][static_cast<int>(given)];
                c.offered = window.option(optionOf(given)).selected;
                for (int f = 0; f < kInputFieldCount; ++f) {
                    c.uses[f] = c.offered && window.input(static_cast<InputField>(f)).enabled;
                }
            }
        }
        return t;
    }();
    return built;
}

}  // namespace

const Combination& combination(Medium medium, Given given) {
    return table()[static_cast<int>(medium)][static_cast<int>(given)];
}

std::vector<Given> offeredCombinations(Medium medium) {
    std::vector<Given> offered;
    for (const std::string& g : givenNames()) {
        const Given given = *givenFromName(g);
        if (combination(medium, given).offered) offered.push_back(given);
    }
    return offered;
}

}  // namespace steamcalc::python
