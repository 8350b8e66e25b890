// The comparison's numbers with Qt's application object alive under a comma
// locale. QCoreApplication sets the C library's locale from the environment
// (LC_ALL=ru_RU.UTF-8, compiled into the build folder and found through
// LOCPATH), after which printf writes "0,5" for 0.5: the numbers of the
// comparison must still carry the window's own separator and the digits they
// have in the C locale.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "comparison/compare.h"
#include "tests/support/separators.h"
#include "ui/comparison_rows.h"
#include "ui/form1_model.h"

namespace steamcalc {
namespace {

using testing_support::swapSeparators;

class RecordingSink : public MessageSink {
  public:
    void showMessage(const Message& message) override { shown.push_back(message); }
    std::vector<Message> shown;
};

// What printf writes in the C locale; the program's own locale is restored.
std::string printfInCLocale(const char* format, double v) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    std::setlocale(LC_NUMERIC, saved.c_str());
    return buf;
}

// Without a comma locale in force the test could not tell the old fault from
// the fix.
void expectCommaLocaleInForce() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 0.5);
    ASSERT_STREQ(buf, "0,5") << "the C library's locale is " << std::setlocale(LC_ALL, nullptr)
                             << ": ru_RU.UTF-8 is missing (LOCPATH, LC_ALL)";
}

struct Case {
    const char* name;
    char decimal;
    Option medium, combination;
    std::vector<std::pair<InputField, std::string>> typed;
};

TEST(ComparisonUnderCommaLocale, NumbersCarryTheWindowsSeparator) {
    expectCommaLocaleInForce();
    const Case cases[] = {
        {"point window, superheated 1 MPa 200 °C",
         '.',
         Option::OptVs1,
         Option::OptPT,
         {{InputField::TxtPin, "1"}, {InputField::TxtTin, "200"}}},
        {"point window, wet steam 1 MPa X 0.5",
         '.',
         Option::OptVs2,
         Option::OptPX,
         {{InputField::TxtPin, "1"}, {InputField::TxtXin, "0.5"}}},
        {"comma window, water 5 MPa 100 °C",
         ',',
         Option::OptVs3,
         Option::OptPT,
         {{InputField::TxtPin, "5"}, {InputField::TxtTin, "100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        Form1Model model(sink, NumberLocale{c.decimal});
        model.load();
        model.clickOption(c.medium);
        model.clickOption(c.combination);
        for (const auto& [field, text] : c.typed) {
            model.setInputText(field, text);
            model.lostFocus(field);
        }
        model.clickCalculate();
        ASSERT_TRUE(sink.shown.empty());

        const ComparisonTable table = comparisonTable(model);
        ASSERT_TRUE(table.available) << table.note;
        const auto inWindow = [&](const std::string& cText) {
            return c.decimal == '.' ? cText : swapSeparators(cText);
        };
        comparison::OutputTexts outputs;
        for (int i = 0; i < kOutputFieldCount; ++i) {
            outputs[i] = model.output(static_cast<OutputField>(i));
        }
        const comparison::Comparison raw =
            comparison::compare(model.calculatedMedium(), model.calculatedCombination(), outputs,
                                NumberLocale{c.decimal});
        std::string state = "P = " + inWindow(printfInCLocale("%.9G", raw.state.p_mpa)) +
                            " МПа, T = " + inWindow(printfInCLocale("%.9G", raw.state.t_c)) + " °C";
        if (!std::isnan(raw.state.x)) {
            state += ", X = " + inWindow(printfInCLocale("%.9G", raw.state.x));
        }
        EXPECT_EQ(table.state, state);
        ASSERT_FALSE(table.rows.empty());
        for (const ComparisonRow& row : table.rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.reference, inWindow(printfInCLocale("%.9G", row.values.if97)));
            EXPECT_EQ(row.deviation, inWindow(printfInCLocale("%+.3G", row.values.abs)));
            if (!std::isnan(row.values.rel)) {
                EXPECT_EQ(row.relative, inWindow(printfInCLocale("%+.3G", row.values.rel * 100)));
            }
        }
    }
}

}  // namespace
}  // namespace steamcalc

int main(int argc, char** argv) {
    // As the window does: the application object first. It takes the C
    // library's locale from the environment.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
