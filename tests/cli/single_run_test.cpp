// One calculation run as the command-line program runs it: the window's
// message boxes and output texts, exit statuses, usage errors, text and JSON.

#include "cli/single_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace steamcalc::cli {
namespace {

using OF = OutputField;

const NumberLocale kPoint{'.'};
const NumberLocale kComma{','};

RunRequest request(Medium medium, Given given, std::optional<std::string> p,
                   std::optional<std::string> t, std::optional<std::string> h,
                   std::optional<std::string> x, NumberLocale locale = kPoint) {
    RunRequest r;
    r.medium = medium;
    r.given = given;
    r.pressure = std::move(p);
    r.temperature = std::move(t);
    r.enthalpy = std::move(h);
    r.dryness = std::move(x);
    r.locale = locale;
    return r;
}

const std::vector<OF> kStateFields = {OF::TxtPout, OF::TxtTout, OF::TxtHout, OF::TxtSout,
                                      OF::TxtVout};
const std::vector<OF> kAllOutputs = {
    OF::TxtH1out, OF::TxtH2out, OF::TxtS1out, OF::TxtS2out, OF::TxtV1out, OF::TxtV2out, OF::TxtRout,
    OF::TxtXout,  OF::TxtPout,  OF::TxtTout,  OF::TxtHout,  OF::TxtVout,  OF::TxtSout};

const Message kNoMediumBox{"Отсутствует среда с такими параметрами", "Ошибка ввода данных",
                           MessageIcon::Stop};
const Message kCheckDigitsBox{"Проверьте цифры и десятичный разделитель", "Ошибка ввода",
                              MessageIcon::Stop};

struct RunCase {
    const char* name;
    RunRequest request;
    int exitStatus;
    std::vector<Message> messages;
    std::vector<OF> filled;  // every other output stays empty
    std::vector<std::pair<OF, std::string>> exact;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class RunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTest, ShowsTheBoxesAndFieldsOfTheWindow) {
    const RunCase& c = GetParam();
    const RunResult r = runSingle(c.request);
    EXPECT_EQ(r.exitStatus(), c.exitStatus);
    EXPECT_EQ(r.messages, c.messages);
    for (OF f : kAllOutputs) {
        SCOPED_TRACE(static_cast<int>(f));
        const bool filled = std::find(c.filled.begin(), c.filled.end(), f) != c.filled.end();
        EXPECT_EQ(r.output(f).empty(), !filled) << r.output(f);
    }
    for (const auto& [field, text] : c.exact) EXPECT_EQ(r.output(field), text);
}

INSTANTIATE_TEST_SUITE_P(
    Media, RunTest,
    ::testing::Values(
        RunCase{"SuperheatedPT",
                request(Medium::Superheated, Given::PT, "1", "200", {}, {}),
                kExitResults,
                {},
                kStateFields,
                {{OF::TxtPout, "1"}, {OF::TxtTout, "200"}}},
        RunCase{"SaturatedPX",
                request(Medium::Saturated, Given::PX, "1", {}, {}, "0.5"),
                kExitResults,
                {},
                kAllOutputs,
                {{OF::TxtPout, "1"}, {OF::TxtXout, "0.5"}}},
        RunCase{"WaterPT",
                request(Medium::Water, Given::PT, "1", "20", {}, {}),
                kExitResults,
                {},
                kStateFields,
                {{OF::TxtPout, "1"}, {OF::TxtTout, "20"}}},
        // Nothing typed: no box, nothing calculated (the program makes it a
        // usage error naming the first field left out).
        RunCase{"NothingTyped",
                request(Medium::Superheated, Given::PT, {}, {}, {}, {}),
                kExitRefused,
                {},
                {},
                {}},
        // A state no medium has: one stop box, no results.
        RunCase{"NoMedium",
                request(Medium::Superheated, Given::PT, "0", "200", {}, {}),
                kExitRefused,
                {{"Давление должно быть: 0.000611 <= P <= 30 МПа", "Параметры пара и воды",
                  MessageIcon::Information},
                 kNoMediumBox},
                {},
                {}},
        // A range warning does not stop the value: the results follow it.
        RunCase{"WarningThenResults",
                request(Medium::Superheated, Given::PT, "1", "850", {}, {}),
                kExitResults,
                {{"Температура должна быть: 0.01 <= T <= 800 град.С", "Параметры пара и воды",
                  MessageIcon::Information}},
                kStateFields,
                {{OF::TxtTout, "850"}}},
        // The boxes come in the order shown: the field's own warning first,
        // then the calculation's refusal.
        RunCase{"WarningThenRefusal",
                request(Medium::Superheated, Given::Ph, "1", {}, "-5", {}),
                kExitRefused,
                {{"Энтальпия должна быть: 0 < h <= 4000 кДж/кг", "Параметры пара и воды",
                  MessageIcon::Information},
                 {"Введённое значение энтальпии лежит в области воды или насыщенного пара",
                  "Ошибка ввода данных", MessageIcon::Stop}},
                {},
                {}},
        // A field that does not take its text keeps a value nobody typed:
        // its box is shown and "Расчёт" is not pressed (the saturated-steam
        // calculation, which reads the temperature text itself, would show
        // the box a second time).
        RunCase{"SaturatedTemperatureLetters",
                request(Medium::Saturated, Given::T, {}, "abc", {}, {}),
                kExitRefused,
                {kCheckDigitsBox},
                {},
                {}},
        RunCase{"WaterPressureLetters",
                request(Medium::Water, Given::PT, "1.5.", "20", {}, {}),
                kExitRefused,
                {kCheckDigitsBox},
                {},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a comma locale the same request, typed with commas, shows the same
// digits with commas.
TEST(CommaLocale, SameDigitsWithCommaSeparator) {
    struct Pair {
        RunRequest point;
        RunRequest comma;
    };
    const Pair pairs[] = {
        {request(Medium::Water, Given::PT, "1", "20.5", {}, {}),
         request(Medium::Water, Given::PT, "1", "20,5", {}, {}, kComma)},
        {request(Medium::Saturated, Given::PX, "1", {}, {}, "0.5"),
         request(Medium::Saturated, Given::PX, "1", {}, {}, "0,5", kComma)},
    };
    for (const Pair& p : pairs) {
        const RunResult point = runSingle(p.point);
        const RunResult comma = runSingle(p.comma);
        ASSERT_TRUE(point.messages.empty());
        ASSERT_TRUE(comma.messages.empty());
        int withSeparator = 0;
        for (OF f : kAllOutputs) {
            SCOPED_TRACE(static_cast<int>(f));
            std::string expected = point.output(f);
            std::replace(expected.begin(), expected.end(), '.', ',');
            EXPECT_EQ(comma.output(f), expected);
            withSeparator += expected.find(',') != std::string::npos;
        }
        EXPECT_GT(withSeparator, 0);
    }
    EXPECT_EQ(
        runSingle(request(Medium::Water, Given::PT, "1", "20", {}, {}, kComma)).output(OF::TxtHout),
        "84,795");
}

TEST(CommaLocale, APointIsRefusedWhenTheFieldIsLeft) {
    const RunResult r = runSingle(request(Medium::Water, Given::PT, "1", "20.5", {}, {}, kComma));
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages[0], kCheckDigitsBox);
}

// Every medium against every combination: the window offers P,T, P,h and T,h
// for superheated steam and water, and all but P,T for saturated steam.
TEST(Usage, CombinationsOfferedByEachMedium) {
    const Given all[] = {Given::PT, Given::Ph, Given::Th, Given::P, Given::T, Given::PX, Given::TX};
    struct Row {
        Medium medium;
        std::set<Given> offered;
    };
    const Row rows[] = {
        {Medium::Superheated, {Given::PT, Given::Ph, Given::Th}},
        {Medium::Saturated, {Given::Ph, Given::Th, Given::P, Given::T, Given::PX, Given::TX}},
        {Medium::Water, {Given::PT, Given::Ph, Given::Th}},
    };
    for (const Row& row : rows) {
        for (Given g : all) {
            SCOPED_TRACE(std::string(mediumName(row.medium)) + " " + std::string(givenName(g)));
            const RunRequest r = request(row.medium, g, {}, {}, {}, {});
            if (row.offered.count(g) != 0) {
                EXPECT_NO_THROW(runSingle(r));
            } else {
                EXPECT_THROW(runSingle(r), UsageError);
            }
        }
    }
}

TEST(Usage, AValueForAFieldThatTheCombinationDoesNotUse) {
    const RunRequest refused[] = {
        request(Medium::Superheated, Given::PT, "1", "200", "2800", {}),
        request(Medium::Superheated, Given::Ph, "1", "200", "2800", {}),
        request(Medium::Saturated, Given::P, "1", {}, {}, "0.5"),
        request(Medium::Saturated, Given::TX, "1", "150", {}, "0.5"),
        request(Medium::Water, Given::Th, "1", "20", "80", {}),
    };
    for (const RunRequest& r : refused) {
        SCOPED_TRACE(std::string(mediumName(r.medium)) + " " + std::string(givenName(r.given)));
        EXPECT_THROW(runSingle(r), UsageError);
    }
}

TEST(Usage, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const std::string& name : mediumNames()) {
        ASSERT_TRUE(mediumFromName(name).has_value()) << name;
        EXPECT_EQ(mediumName(*mediumFromName(name)), name);
    }
    for (const std::string& name : givenNames()) {
        ASSERT_TRUE(givenFromName(name).has_value()) << name;
        EXPECT_EQ(givenName(*givenFromName(name)), name);
    }
    EXPECT_EQ(mediumNames().size(), 3u);
    EXPECT_EQ(givenNames().size(), 7u);
    EXPECT_FALSE(mediumFromName("steam").has_value());
    EXPECT_FALSE(givenFromName("pt").has_value());  // names are case-sensitive: P,h is not p,H
}

TEST(Render, JsonHasTheThirteenFieldsAndTheMessagesInOrder) {
    const RunResult r = runSingle(request(Medium::Superheated, Given::PT, "1", "850", {}, {}));
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(renderJson(r));
    ASSERT_TRUE(doc.is_object());
    std::vector<std::string> top;
    for (const auto& [key, value] : doc.items()) top.push_back(key);
    EXPECT_EQ(top, (std::vector<std::string>{"fields", "messages"}));

    const std::vector<std::pair<std::string, OF>> expected = {
        {"p", OF::TxtPout},      {"t", OF::TxtTout},      {"h", OF::TxtHout},
        {"s", OF::TxtSout},      {"v", OF::TxtVout},      {"h_liq", OF::TxtH1out},
        {"h_vap", OF::TxtH2out}, {"s_liq", OF::TxtS1out}, {"s_vap", OF::TxtS2out},
        {"v_liq", OF::TxtV1out}, {"v_vap", OF::TxtV2out}, {"r", OF::TxtRout},
        {"x", OF::TxtXout}};
    const auto& fields = doc.at("fields");
    ASSERT_EQ(fields.size(), expected.size());
    std::size_t i = 0;
    for (const auto& [key, value] : fields.items()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(key, expected[i].first);
        ASSERT_TRUE(value.is_string());
        EXPECT_EQ(value.get<std::string>(), r.output(expected[i].second));
        ++i;
    }
    EXPECT_EQ(fields.at("t"), "850");
    EXPECT_EQ(fields.at("x"), "");

    const auto& messages = doc.at("messages");
    ASSERT_TRUE(messages.is_array());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at("title"), "Параметры пара и воды");
    EXPECT_EQ(messages[0].at("text"), "Температура должна быть: 0.01 <= T <= 800 град.С");
    ASSERT_TRUE(messages[0].at("icon").is_number_integer());
    EXPECT_EQ(messages[0].at("icon"), 64);
    EXPECT_EQ(messages[0].size(), 3u);
}

TEST(Render, JsonOfARefusalHasEmptyFieldsAndAStopIcon) {
    const RunResult r = runSingle(request(Medium::Water, Given::PT, "1", "300", {}, {}));
    const auto doc = nlohmann::json::parse(renderJson(r));
    for (const auto& [key, value] : doc.at("fields").items()) EXPECT_EQ(value, "") << key;
    ASSERT_EQ(doc.at("messages").size(), 1u);
    EXPECT_EQ(doc.at("messages")[0].at("icon"), 16);
    EXPECT_EQ(doc.at("messages")[0].at("text"),
              "Введённое значение энтальпии лежит в области перегретого пара");
}

TEST(Render, TextHasOneLinePerBoxThenOneLabelledLinePerField) {
    const RunResult r = runSingle(request(Medium::Superheated, Given::PT, "1", "850", {}, {}));
    std::istringstream in(renderText(r));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u + kOutputFieldCount);
    EXPECT_EQ(lines[0],
              "message [icon 64] Параметры пара и воды: Температура должна быть: 0.01 <= T <= 800 "
              "град.С");
    // "P, МПа:", blanks that align the values, the value.
    EXPECT_EQ(lines[1].rfind("P, МПа:", 0), 0u) << lines[1];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), " 1");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 4), " 850");
    // The values start in one column (counted in characters, not bytes).
    auto valueColumn = [](const std::string& line) {
        const std::size_t at = line.find_last_of(' ') + 1;
        return std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at),
                             [](char c) { return (c & 0xC0) != 0x80; });
    };
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(valueColumn(lines[i]), valueColumn(lines[1])) << i;
    EXPECT_EQ(lines.back(), "X:");  // empty field: the label alone
}

}  // namespace
}  // namespace steamcalc::cli
