// steamcalc-cli --reference: for every combination of the window, which
// shown values are compared with IAPWS-IF97, in text and in JSON.

#include "cli/reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace steamcalc::cli {
namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kSingle = {"h", "s", "v"};
const std::vector<std::string> kSaturation = {"h_liq", "h_vap", "s_liq", "s_vap",
                                              "v_liq", "v_vap", "r"};

std::vector<std::string> keys(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct Case {
    const char* name;
    Medium medium;
    Given given;
    std::optional<std::string> p, t, h, x;
    std::vector<std::string> compared;  // keys under "reference", in order
    int region;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The values typed with the locale's decimal separator.
RunRequest requestOf(const Case& c, NumberLocale locale = NumberLocale{'.'}) {
    const auto typed = [&](std::optional<std::string> text) {
        if (text) std::replace(text->begin(), text->end(), '.', locale.decimal);
        return text;
    };
    RunRequest r;
    r.medium = c.medium;
    r.given = c.given;
    r.pressure = typed(c.p);
    r.temperature = typed(c.t);
    r.enthalpy = typed(c.h);
    r.dryness = typed(c.x);
    r.locale = locale;
    return r;
}

class ReferenceTest : public ::testing::TestWithParam<Case> {};

// The JSON document keeps "fields" and "messages" as without --reference and
// adds, after "fields", each compared value with its IF97 value and the
// deviation of the shown text from it.
TEST_P(ReferenceTest, JsonHasTheComparedFieldsOfTheCombination) {
    const Case& c = GetParam();
    const RunRequest request = requestOf(c);
    const RunResult result = runSingle(request);
    ASSERT_EQ(result.exitStatus(), kExitResults);
    const Json plain = Json::parse(renderJson(result));
    const Json doc =
        Json::parse(renderJsonWithReference(result, compareWithReference(request, result)));

    std::vector<std::string> top;
    for (auto it = doc.begin(); it != doc.end(); ++it) top.push_back(it.key());
    EXPECT_EQ(top,
              (std::vector<std::string>{"fields", "reference", "reference_state", "messages"}));
    EXPECT_EQ(doc["fields"], plain["fields"]);
    EXPECT_EQ(doc["messages"], plain["messages"]);

    std::vector<std::string> compared;
    for (auto it = doc["reference"].begin(); it != doc["reference"].end(); ++it) {
        compared.push_back(it.key());
    }
    EXPECT_EQ(compared, c.compared);
    for (const std::string& key : compared) {
        SCOPED_TRACE(key);
        const Json& r = doc["reference"][key];
        const double shown =
            parseFloat64(doc["fields"][key].get<std::string>(), request.locale).value;
        const double if97 = r["if97"].get<double>();
        EXPECT_EQ(r["abs"].get<double>(), shown - if97);
        ASSERT_TRUE(r["rel"].is_number());
        // Within 5 %: a wrong unit or a swapped field would be off by far more.
        EXPECT_LT(std::fabs(r["rel"].get<double>()), 0.05)
            << "shown " << shown << ", IF97 " << if97;
    }
    EXPECT_EQ(doc["reference_state"]["region"], c.region);
    EXPECT_EQ(doc["reference_state"].contains("x"), !doc["fields"]["x"].get<std::string>().empty());
}

// The text lists the IF97 state, then one line per compared value, with the
// locale's decimal separator.
TEST_P(ReferenceTest, TextListsEveryComparedField) {
    const Case& c = GetParam();
    const RunRequest request = requestOf(c, NumberLocale{','});
    const RunResult result = runSingle(request);
    const comparison::Comparison cmp = compareWithReference(request, result);
    ASSERT_TRUE(cmp.available) << cmp.note;
    const std::string text = renderReferenceText(cmp, request.locale);
    EXPECT_EQ(text.rfind("IF97 reference: ", 0), 0u) << text;
    for (const comparison::FieldDeviation& d : cmp.fields) {
        const auto col = std::find_if(kOutputColumns.begin(), kOutputColumns.end(),
                                      [&](const OutputColumn& oc) { return oc.field == d.field; });
        char value[48];
        std::snprintf(value, sizeof value, "%.9G", d.if97);
        std::string expected = value;
        std::replace(expected.begin(), expected.end(), '.', ',');
        const std::size_t line = text.find(std::string("\n") + col->label + ":");
        ASSERT_NE(line, std::string::npos) << col->label << "\n" << text;
        const std::size_t end = text.find('\n', line + 1);
        EXPECT_NE(text.substr(line, end - line).find(expected), std::string::npos)
            << col->label << " without " << expected << "\n"
            << text;
    }
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCombination, ReferenceTest,
    ::testing::Values(
        Case{"SuperheatedPT", Medium::Superheated, Given::PT, "1", "200", {}, {}, kSingle, 2},
        Case{"SuperheatedPh", Medium::Superheated, Given::Ph, "5", {}, "3200", {}, kSingle, 2},
        Case{"SuperheatedTh", Medium::Superheated, Given::Th, {}, "400", "3200", {}, kSingle, 2},
        Case{"WaterPT", Medium::Water, Given::PT, "1", "100", {}, {}, kSingle, 1},
        Case{"WaterPh", Medium::Water, Given::Ph, "10", {}, "800", {}, kSingle, 1},
        Case{"WaterTh", Medium::Water, Given::Th, {}, "300", "1335", {}, kSingle, 1},
        Case{"SaturatedP",
             Medium::Saturated,
             Given::P,
             "1",
             {},
             {},
             {},
             keys({"t"}, kSaturation),
             4},
        Case{"SaturatedT",
             Medium::Saturated,
             Given::T,
             {},
             "150",
             {},
             {},
             keys({"p"}, kSaturation),
             4},
        Case{"WetPh",
             Medium::Saturated,
             Given::Ph,
             "2",
             {},
             "2000",
             {},
             keys(keys({"t"}, kSingle), kSaturation),
             4},
        Case{"WetPX",
             Medium::Saturated,
             Given::PX,
             "1",
             {},
             {},
             "0.3",
             keys(keys({"t"}, kSingle), kSaturation),
             4},
        Case{"WetTh",
             Medium::Saturated,
             Given::Th,
             {},
             "120",
             "1500",
             {},
             keys(keys({"p"}, kSingle), kSaturation),
             4},
        Case{"WetTX",
             Medium::Saturated,
             Given::TX,
             {},
             "200",
             {},
             "0.75",
             keys(keys({"p"}, kSingle), kSaturation),
             4}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Reference, RefusedCalculationHasNoComparisonAndSaysWhy) {
    RunRequest request;
    request.medium = Medium::Superheated;
    request.given = Given::PT;
    request.pressure = "1";
    request.temperature = "100";  // below the saturation temperature
    const RunResult result = runSingle(request);
    ASSERT_EQ(result.exitStatus(), kExitRefused);
    const comparison::Comparison cmp = compareWithReference(request, result);
    const Json doc = Json::parse(renderJsonWithReference(result, cmp));
    EXPECT_EQ(doc["reference"], Json::object());
    EXPECT_EQ(doc["reference_note"], "the calculation showed no results");
    EXPECT_FALSE(doc.contains("reference_state"));
    EXPECT_EQ(renderReferenceText(cmp, request.locale),
              "IF97 reference: none, the calculation showed no results\n");
}

TEST(Reference, NoRelativeDeviationNearTheZeroOfEnthalpy) {
    RunRequest request;
    request.medium = Medium::Water;
    request.given = Given::PT;
    request.pressure = "1";
    request.temperature = "1";
    const RunResult result = runSingle(request);
    const comparison::Comparison cmp = compareWithReference(request, result);
    const Json doc = Json::parse(renderJsonWithReference(result, cmp));
    EXPECT_TRUE(doc["reference"]["h"]["rel"].is_null());
    EXPECT_TRUE(doc["reference"]["h"]["abs"].is_number());
    EXPECT_TRUE(doc["reference"]["v"]["rel"].is_number());
    const std::string text = renderReferenceText(cmp, request.locale);
    const std::size_t h = text.find("\nh, ");
    ASSERT_NE(h, std::string::npos);
    EXPECT_EQ(text.substr(h + 1, text.find('\n', h + 1) - h - 1).back(), '-') << text;
}

}  // namespace
}  // namespace steamcalc::cli
