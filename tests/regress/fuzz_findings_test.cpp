// What the fuzz targets found, kept as ordinary tests: each input goes through
// the very check that the target runs (tests/support/fuzz_checks.h), so the
// fault it once showed stays fixed. The seed corpora are replayed the same
// way, which also keeps the checks honest in the g++ build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fuzz_checks.h"

namespace steamcalc::fuzzing {
namespace {

using namespace std::string_view_literals;

struct Finding {
    const char* what;
    std::string_view bytes;
};

// Inputs of the number-text target.
const Finding kNumberTextFindings[] = {
    // A float just above 1e28 writes "1E+28"; the float nearest 1e28 lies
    // below it and writes "9.999999E+27". Found by the first run: the check
    // wrongly demanded the same text after reading back.
    {"power of ten read back from below", "10000000100080000000000001000"sv},
};

TEST(NumberTextFindings, KeepTheChecks) {
    for (const Finding& f : kNumberTextFindings) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(checkNumberText(f.bytes), "");
    }
}

// The decade boundary that the number-text check allows for: 7 digits do not
// identify every float, and where a power of ten is no float the text of a
// value read back may drop into the decade beneath, never farther.
TEST(NumberTextFindings, SevenDigitsAtAPowerOfTen) {
    const NumberLocale point{'.'};
    const ParsedFloat32 above = parseFloat32("10000000100080000000000001000", point);
    ASSERT_EQ(above.status, ParseStatus::Ok);
    EXPECT_EQ(formatFloat(above.value, point), "1E+28");
    const ParsedFloat32 back = parseFloat32("1E+28", point);
    ASSERT_EQ(back.status, ParseStatus::Ok);
    EXPECT_LT(back.value, 1e28);
    EXPECT_EQ(formatFloat(back.value, point), "9.999999E+27");
    // Read back once more, the text stays put.
    EXPECT_EQ(formatFloat(parseFloat32("9.999999E+27", point).value, point), "9.999999E+27");
}

// The calculation target's byte layout: a header of five mode bytes, then the
// field texts. A decoding fault would leave the fuzzer typing nothing.
TEST(CalculationInputLayout, DecodesModesLocaleAndTexts) {
    using testing_support::Request;
    const auto decode = [](std::string_view bytes) {
        return decodeCalculation(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    // Saturated P,X then water T,h with a comma; NUL and invalid UTF-8 survive.
    const CalculationInput a = decode(
        "13122"
        "1,5||\xff|0\0,5|"
        "|100|500|"sv);
    EXPECT_EQ(a.locale.decimal, ',');
    EXPECT_EQ(a.first.medium, Option::OptVs2);
    EXPECT_EQ(a.first.combination, Option::OptPX);
    EXPECT_EQ(a.first.p, "1,5");
    EXPECT_EQ(a.first.t, "");
    EXPECT_EQ(a.first.h, "\xff");
    EXPECT_EQ(a.first.x, "0\0,5"sv);
    EXPECT_EQ(a.second.medium, Option::OptVs3);
    EXPECT_EQ(a.second.combination, Option::OptTh);
    EXPECT_EQ(a.second.t, "100");
    EXPECT_EQ(a.second.h, "500");

    // Four fields or fewer: the second calculation types the same texts.
    const CalculationInput b = decode(
        "02010"
        "|400|3200"sv);
    EXPECT_EQ(b.locale.decimal, '.');
    EXPECT_EQ(b.first.combination, Option::OptTh);
    EXPECT_EQ(b.second.combination, Option::OptP);
    EXPECT_EQ(b.second.t, "400");
    EXPECT_EQ(b.second.h, "3200");
    EXPECT_EQ(b.second.x, "");

    // Too short for the header: water (5 mod 3), P,T, nothing typed.
    const CalculationInput c = decode("\x05"sv);
    EXPECT_EQ(c.first.medium, Option::OptVs3);
    EXPECT_EQ(c.first.combination, Option::OptPT);
    EXPECT_EQ(c.first.p, "");
}

// Inputs of the calculation target.
const Finding kCalculationFindings[] = {
    // Saturated T,h then T,X at 0 °C with X = 4.5e35 (comma locale): h' + r*X
    // fits a float in kcal/kg, the display refuses the state, and the way back
    // to kJ/kg made the form's enthalpy infinite. As the fuzzer found it:
    {"absurd dryness, as found",
     "14115|0000000000000000|;00\xcf"
     "0\xcf\xcc\x17\xcf\xcf\xcf"
     "888\xc3\xc7\x83\xce"
     "14125|450000000000400008739219433243924473"sv},
    // The same in short, for T,X and for P,X.
    {"absurd dryness, T,X",
     "15015"
     "|0||4.5e35"sv},
    {"absurd dryness, P,X",
     "13013"
     "0.1|||4.5e35"sv},
};

TEST(CalculationFindings, KeepTheInvariants) {
    for (const Finding& f : kCalculationFindings) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(checkCalculationBytes(reinterpret_cast<const std::uint8_t*>(f.bytes.data()),
                                        f.bytes.size()),
                  "");
    }
}

// The refused calculation leaves the enthalpy at the largest float, in kJ/kg:
// still a number that the next calculation can convert and refuse.
TEST(CalculationFindings, EnthalpyBeyondTheFloatRangeIsHeldAtTheLargestFloat) {
    Session session(NumberLocale{'.'});
    const testing_support::Request request{Option::OptVs2, Option::OptPX, "0.1", "", "", "4.5e35"};
    const testing_support::Snapshot snap = testing_support::runRequest(session, request);
    ASSERT_EQ(snap.calcMessages.size(), 1u);
    EXPECT_EQ(snap.calcMessages[0].text, msg::kNoMedium);
    EXPECT_EQ(session.model().values().I, std::numeric_limits<float>::max());
}

std::vector<std::filesystem::path> corpusFiles(const char* target) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(STEAMCALC_FUZZ_CORPUS) / target)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzCorpus, NumberTextSeedsKeepTheChecks) {
    const auto files = corpusFiles("numtext");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(checkNumberText(readBytes(file)), "");
    }
}

TEST(FuzzCorpus, CalculationSeedsKeepTheChecks) {
    const auto files = corpusFiles("calculation");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = readBytes(file);
        EXPECT_EQ(checkCalculationBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size()),
                  "");
    }
}

}  // namespace
}  // namespace steamcalc::fuzzing
