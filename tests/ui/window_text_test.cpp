// The window's values as text: label captions taken apart into name and unit,
// the copy of given values and results for a spreadsheet, and the comparison
// rows with IAPWS-IF97 for the state last shown, against what
// `steamcalc-cli --reference` finds for the same request.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/reference.h"
#include "cli/single_run.h"
#include "ui/comparison_rows.h"
#include "ui/form1_model.h"
#include "ui/result_text.h"

namespace steamcalc {
namespace {

using F = InputField;
using OF = OutputField;

class RecordingSink : public MessageSink {
  public:
    void showMessage(const Message& message) override { shown.push_back(message); }
    std::vector<Message> shown;
};

// A window after its load handler, driven as a user drives it.
class Window {
  public:
    explicit Window(char decimal = '.') : model(sink, NumberLocale{decimal}) { model.load(); }
    void enter(F f, const std::string& text) {
        model.setInputText(f, text);
        model.lostFocus(f);
    }
    RecordingSink sink;
    Form1Model model;
};

TEST(LabelCaption, SplitsIntoNameAndUnitAsTheLabelShowsThem) {
    struct Case {
        std::string_view caption;
        NameAndUnit expected;
    };
    const Case cases[] = {
        {labelCaption(F::TxtPin), {"Давление Р", "МПа"}},  // Cyrillic Р, as the label has it
        {labelCaption(F::TxtTin), {"Температура Т", "С"}},
        {labelCaption(F::TxtHin), {"Энтальпия h", "кДж/кг"}},
        {labelCaption(F::TxtXin), {"Степень сухости Х", ""}},
        {labelCaption(OF::TxtPout), {"Давление P", "МПа"}},
        {labelCaption(OF::TxtSout), {"Энтропия s", "кДж/(кг*К)"}},
        {labelCaption(OF::TxtVout), {"Уд. объём v", "м^3/кг"}},
        {labelCaption(OF::TxtH2out), {"h''", "кДж/кг"}},
        {labelCaption(OF::TxtS1out), {"s'", "кДж/(кг*К)"}},
        {labelCaption(OF::TxtRout), {"r", "кДж/кг"}},
        {labelCaption(OF::TxtXout), {"X", "-"}},
        {"", {"", ""}},
        {"  a  b  ", {"a b", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption));
        const NameAndUnit got = splitCaption(c.caption);
        EXPECT_EQ(got.name, c.expected.name);
        EXPECT_EQ(got.unit, c.expected.unit);
    }
}

// The names of the copy: every quantity with its Latin symbol (the labels
// write P, T and X of the given values with Cyrillic letters that look the
// same), the given values marked as such, one unit per quantity.
TEST(CopiedName, LatinSymbolsGivenValuesMarkedOneUnitPerQuantity) {
    struct InputCase {
        F field;
        NameAndUnit expected;
    };
    const InputCase inputs[] = {
        {F::TxtPin, {"Давление P (задано)", "МПа"}},
        {F::TxtTin, {"Температура T (задано)", "°C"}},
        {F::TxtHin, {"Энтальпия h (задано)", "кДж/кг"}},
        {F::TxtXin, {"Степень сухости X (задано)", ""}},
    };
    for (const InputCase& c : inputs) {
        SCOPED_TRACE(c.expected.name);
        EXPECT_EQ(copiedName(c.field), c.expected);
    }
    struct OutputCase {
        OF field;
        NameAndUnit expected;
    };
    const OutputCase outputs[] = {
        {OF::TxtPout, {"Давление P", "МПа"}},
        {OF::TxtTout, {"Температура T", "°C"}},
        {OF::TxtHout, {"Энтальпия h", "кДж/кг"}},
        {OF::TxtSout, {"Энтропия s", "кДж/(кг*К)"}},
        {OF::TxtVout, {"Уд. объём v", "м^3/кг"}},
        {OF::TxtH1out, {"h'", "кДж/кг"}},
        {OF::TxtH2out, {"h''", "кДж/кг"}},
        {OF::TxtS1out, {"s'", "кДж/(кг*К)"}},
        {OF::TxtS2out, {"s''", "кДж/(кг*К)"}},
        {OF::TxtV1out, {"v'", "м^3/кг"}},
        {OF::TxtV2out, {"v''", "м^3/кг"}},
        {OF::TxtRout, {"r", "кДж/кг"}},
        {OF::TxtXout, {"X", ""}},
    };
    for (const OutputCase& c : outputs) {
        SCOPED_TRACE(c.expected.name);
        EXPECT_EQ(copiedName(c.field), c.expected);
    }
}

// Given values first (those the results were calculated from, as typed),
// then the results in the window's order; empty results are left out.
TEST(ClipboardText, TabSeparatedNameValueUnitLines) {
    struct Case {
        const char* name;
        char decimal;
        Option medium, combination;
        std::vector<std::pair<F, std::string>> typed;
        std::string expected;
    };
    const Case cases[] = {
        {"superheated P,T",
         '.',
         Option::OptVs1,
         Option::OptPT,
         {{F::TxtPin, "1"}, {F::TxtTin, "200"}},
         "Давление P (задано)\t1\tМПа\n"
         "Температура T (задано)\t200\t°C\n"
         "Давление P\t1\tМПа\n"
         "Температура T\t200\t°C\n"
         "Энтальпия h\t2827.786\tкДж/кг\n"
         "Энтропия s\t6.699538\tкДж/(кг*К)\n"
         "Уд. объём v\t0.20593\tм^3/кг\n"},
        {"wet steam P,X with a comma",
         ',',
         Option::OptVs2,
         Option::OptPX,
         {{F::TxtPin, "1"}, {F::TxtXin, "0,9"}},
         "Давление P (задано)\t1\tМПа\n"
         "Степень сухости X (задано)\t0,9\t\n"
         "Давление P\t1\tМПа\n"
         "Температура T\t179,88848563817\t°C\n"
         "Энтальпия h\t2575,401\tкДж/кг\n"
         "Энтропия s\t6,13754625105206\tкДж/(кг*К)\n"
         "Уд. объём v\t0,174969\tм^3/кг\n"
         "h'\t763,608104160767\tкДж/кг\n"
         "s'\t2,13834385303322\tкДж/(кг*К)\n"
         "v'\t0,001092\tм^3/кг\n"
         "r\t2013,103\tкДж/кг\n"
         "h''\t2776,71104594196\tкДж/кг\n"
         "s''\t6,58461243102374\tкДж/(кг*К)\n"
         "v''\t0,194288\tм^3/кг\n"
         "X\t0,9\t\n"},
        // A blank and a tab around the number are typed text: the tab becomes
        // a blank so that the columns hold.
        {"saturated T typed with blanks",
         '.',
         Option::OptVs2,
         Option::OptT,
         {{F::TxtTin, "\t100 "}},
         "Температура T (задано)\t 100 \t°C\n"
         "Давление P\t0.101338\tМПа\n"
         "Температура T\t100\t°C\n"
         "h'\t419.34\tкДж/кг\n"
         "s'\t1.306355\tкДж/(кг*К)\n"
         "v'\t0.001011\tм^3/кг\n"
         "r\t2257.738\tкДж/кг\n"
         "h''\t2677.079\tкДж/кг\n"
         "s''\t7.355955\tкДж/(кг*К)\n"
         "v''\t1.673213\tм^3/кг\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(c.decimal);
        w.model.clickOption(c.medium);
        w.model.clickOption(c.combination);
        for (const auto& [field, text] : c.typed) w.enter(field, text);
        w.model.clickCalculate();
        ASSERT_TRUE(w.sink.shown.empty());
        EXPECT_TRUE(resultsCopyable(w.model));
        EXPECT_EQ(clipboardText(w.model), c.expected);
    }
}

// The copy holds only results calculated from the inputs on show, with the
// given values they were calculated from: nothing before a calculation,
// after a refused one, or once an input has changed (a new P, a P the field
// refused, another combination) until the next calculation.
TEST(ClipboardText, OnlyResultsOfTheInputsShown) {
    struct Case {
        const char* name;
        std::function<void(Window&)> act;
        const char* firstLine;  // nullptr: nothing to copy
    };
    const Case cases[] = {
        {"nothing calculated", [](Window&) {}, nullptr},
        {"calculated", [](Window& w) { w.model.clickCalculate(); }, "Давление P (задано)\t1\tМПа"},
        {"refused",
         [](Window& w) {
             w.enter(F::TxtTin, "100");
             w.model.clickCalculate();
         },
         nullptr},
        {"P typed after the calculation",
         [](Window& w) {
             w.model.clickCalculate();
             w.enter(F::TxtPin, "2");
         },
         nullptr},
        {"P refused after the calculation",
         [](Window& w) {
             w.model.clickCalculate();
             w.enter(F::TxtPin, "1e39");
             w.model.clickCalculate();  // calculates nothing
         },
         nullptr},
        {"another combination",
         [](Window& w) {
             w.model.clickCalculate();
             w.model.clickOption(Option::OptPh);
         },
         nullptr},
        {"a new P, calculated",
         [](Window& w) {
             w.model.clickCalculate();
             w.enter(F::TxtPin, "1.5");
             w.model.clickCalculate();
         },
         "Давление P (задано)\t1.5\tМПа"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.enter(F::TxtPin, "1");
        w.enter(F::TxtTin, "200");
        c.act(w);
        const std::string text = clipboardText(w.model);
        EXPECT_EQ(resultsCopyable(w.model), c.firstLine != nullptr);
        if (c.firstLine == nullptr) {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
        }
    }
}

// One state of each medium: the rows hold the very numbers that
// `steamcalc-cli --reference` finds for the same request, with the shown texts
// as the window shows them and the numbers in the window's decimal separator.
TEST(ComparisonTable, RowsMatchTheCommandLineReference) {
    struct Case {
        const char* name;
        char decimal;
        cli::Medium medium;
        cli::Given given;
        Option mediumOption, givenOption;
        std::vector<std::pair<F, std::string>> typed;
        const char* region;
        std::vector<OF> fields;  // the compared fields, in order
    };
    const std::vector<OF> saturation = {OF::TxtH1out, OF::TxtH2out, OF::TxtS1out, OF::TxtS2out,
                                        OF::TxtV1out, OF::TxtV2out, OF::TxtRout};
    auto with = [&](std::vector<OF> head) {
        head.insert(head.end(), saturation.begin(), saturation.end());
        return head;
    };
    const Case cases[] = {
        {"superheated 1 MPa 200 °C",
         '.',
         cli::Medium::Superheated,
         cli::Given::PT,
         Option::OptVs1,
         Option::OptPT,
         {{F::TxtPin, "1"}, {F::TxtTin, "200"}},
         "область 2 (пар)",
         {OF::TxtHout, OF::TxtSout, OF::TxtVout}},
        {"wet steam 1 MPa X 0,9",
         ',',
         cli::Medium::Saturated,
         cli::Given::PX,
         Option::OptVs2,
         Option::OptPX,
         {{F::TxtPin, "1"}, {F::TxtXin, "0,9"}},
         "линия насыщения",
         with({OF::TxtTout, OF::TxtHout, OF::TxtSout, OF::TxtVout})},
        {"water 5 MPa 100 °C",
         '.',
         cli::Medium::Water,
         cli::Given::PT,
         Option::OptVs3,
         Option::OptPT,
         {{F::TxtPin, "5"}, {F::TxtTin, "100"}},
         "область 1 (вода)",
         {OF::TxtHout, OF::TxtSout, OF::TxtVout}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(c.decimal);
        w.model.clickOption(c.mediumOption);
        w.model.clickOption(c.givenOption);
        cli::RunRequest request;
        request.medium = c.medium;
        request.given = c.given;
        request.locale = NumberLocale{c.decimal};
        for (const auto& [field, text] : c.typed) {
            w.enter(field, text);
            if (field == F::TxtPin) request.pressure = text;
            if (field == F::TxtTin) request.temperature = text;
            if (field == F::TxtXin) request.dryness = text;
        }
        w.model.clickCalculate();
        ASSERT_TRUE(w.sink.shown.empty());

        const ComparisonTable table = comparisonTable(w.model);
        const cli::RunResult run = cli::runSingle(request);
        const comparison::Comparison expected = cli::compareWithReference(request, run);
        ASSERT_TRUE(expected.available);
        ASSERT_TRUE(table.available) << table.note;
        EXPECT_EQ(table.region, c.region);
        EXPECT_EQ(table.note, "");
        ASSERT_EQ(table.rows.size(), c.fields.size());
        ASSERT_EQ(expected.fields.size(), c.fields.size());
        // What the command line prints for the same request holds the same
        // IF97 values and deviations, digit for digit.
        const std::string printed = cli::renderReferenceText(expected, request.locale);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            const ComparisonRow& row = table.rows[i];
            const comparison::FieldDeviation& d = expected.fields[i];
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.field, c.fields[i]);
            EXPECT_EQ(d.field, c.fields[i]);
            EXPECT_EQ(row.shown, run.output(row.field));
            EXPECT_EQ(row.shown, w.model.output(row.field));
            EXPECT_EQ(row.values.if97, d.if97);
            EXPECT_EQ(row.values.abs, d.abs);
            EXPECT_EQ(std::isnan(row.values.rel), std::isnan(d.rel));
            if (!std::isnan(d.rel)) {
                EXPECT_EQ(row.values.rel, d.rel);
            }
            EXPECT_NE(printed.find(row.reference + " "), std::string::npos) << printed;
            EXPECT_NE(printed.find(row.deviation + " "), std::string::npos) << printed;
            if (!std::isnan(d.rel)) {
                EXPECT_NE(printed.find(row.relative + " %"), std::string::npos) << printed;
            }
            // The numbers are written with the window's separator.
            const char other = c.decimal == '.' ? ',' : '.';
            EXPECT_EQ(row.reference.find(other), std::string::npos);
            EXPECT_EQ(row.deviation.find(other), std::string::npos);
        }
    }
}

TEST(ComparisonTable, WordedStateAndRegionForWetSteam) {
    Window w;
    w.model.clickOption(Option::OptVs2);
    w.model.clickOption(Option::OptPX);
    w.enter(F::TxtPin, "1");
    w.enter(F::TxtXin, "0.9");
    w.model.clickCalculate();
    const ComparisonTable table = comparisonTable(w.model);
    ASSERT_TRUE(table.available);
    EXPECT_EQ(table.state.rfind("P = 1 МПа, T = ", 0), 0u) << table.state;
    EXPECT_NE(table.state.find(", X = 0.9"), std::string::npos) << table.state;
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.rows.front().name, "Температура Т");
    EXPECT_EQ(table.rows.front().unit, "С");
    // The two lines above the table, as both views show them.
    EXPECT_EQ(table.stateLine(), "Состояние по IAPWS-IF97: " + table.state + "; линия насыщения.");
    EXPECT_EQ(table.noteLine(), "");
    // A small deviation writes its exponent as the output fields do (1.5E-05),
    // not in printf's lower case.
    bool exponent = false;
    for (const ComparisonRow& row : table.rows) {
        for (const std::string& cell : row.cells()) {
            SCOPED_TRACE(row.name + ": " + cell);
            EXPECT_EQ(cell.find('e'), std::string::npos);
            exponent = exponent || cell.find("E-0") != std::string::npos;
        }
    }
    EXPECT_TRUE(exponent) << "no deviation below 1E-04 at 1 MPa, X 0.9";
}

// The table belongs to the results in the output fields: a later change of
// medium keeps it (the results stay), a refused calculation or none at all
// leaves nothing to compare, and a state beyond IF97 is said to be one.
TEST(ComparisonTable, FollowsTheResultsShown) {
    Window w;
    EXPECT_FALSE(comparisonTable(w.model).available);
    EXPECT_EQ(comparisonTable(w.model).note, "Нет результатов расчёта: сравнивать нечего.");
    EXPECT_EQ(comparisonTable(w.model).stateLine(), comparisonTable(w.model).note);

    w.model.clickOption(Option::OptVs2);
    w.model.clickOption(Option::OptPX);
    w.enter(F::TxtPin, "1");
    w.enter(F::TxtXin, "0.5");
    w.model.clickCalculate();
    w.model.clickOption(Option::OptVs3);  // water, P,T: the wet-steam results stay
    ComparisonTable table = comparisonTable(w.model);
    ASSERT_TRUE(table.available);
    EXPECT_EQ(table.region, "линия насыщения");
    EXPECT_EQ(table.rows.size(), 11u);

    w.enter(F::TxtPin, "1");
    w.enter(F::TxtTin, "300");  // water above its boiling point: refused
    w.model.clickCalculate();
    ASSERT_EQ(w.sink.shown.size(), 1u);
    table = comparisonTable(w.model);
    EXPECT_FALSE(table.available);
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.note, "Нет результатов расчёта: сравнивать нечего.");

    // Below IF97's triple-point pressure (0.000611213 MPa) its saturation
    // line has no point; the calculator's goes down to 0.000611 MPa.
    w.model.clickOption(Option::OptVs2);
    w.model.clickOption(Option::OptP);
    w.enter(F::TxtPin, "0.000611");
    w.model.clickCalculate();
    ASSERT_EQ(w.sink.shown.size(), 1u);
    table = comparisonTable(w.model);
    EXPECT_FALSE(table.available);
    EXPECT_EQ(table.note,
              "Показанное состояние лежит вне области IAPWS-IF97: сравнивать не с чем.");
}

}  // namespace
}  // namespace steamcalc
