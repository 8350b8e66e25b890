// exp, log and pow on the public lists of hard-to-round arguments
// (data/hard-to-round/README.md: their origin and licence), each result bit
// for bit against GNU MPFR. Their results come as close as 2^-112 (exp),
// 2^-115 (log) and 2^-122 (pow) to a midpoint between two doubles, far closer
// than random samples ever come: a wrong neighbour here means a rounding
// test, an error bound or an evaluation that promises more than it holds.
#include <gtest/gtest.h>
#include <lzma.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "correlations/rounded_math.h"
#include "tests/correlations/mpfr_oracle.h"

namespace steamcalc {
namespace {

using test::Fn;

// The whole text of an xz-compressed file.
std::string readXz(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    const std::string packed((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_stream_decoder(&stream, std::numeric_limits<std::uint64_t>::max(), 0) != LZMA_OK) {
        throw std::runtime_error("xz decoder");
    }
    std::string text;
    char buffer[1 << 16];
    stream.next_in = reinterpret_cast<const std::uint8_t*>(packed.data());
    stream.avail_in = packed.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        stream.next_out = reinterpret_cast<std::uint8_t*>(buffer);
        stream.avail_out = sizeof buffer;
        ret = lzma_code(&stream, LZMA_FINISH);
        text.append(buffer, sizeof buffer - stream.avail_out);
    }
    lzma_end(&stream);
    if (ret != LZMA_STREAM_END) throw std::runtime_error("corrupt xz data in " + path);
    return text;
}

// One number as the lists write it: C hexadecimal notation, or +-inf, +-0,
// +-nan, +-snan (a NaN all the same for these functions).
double parseNumber(std::string token) {
    const auto first = token.find_first_not_of(" \t\r");
    const auto last = token.find_last_not_of(" \t\r");
    if (first == std::string::npos) throw std::runtime_error("empty number");
    token = token.substr(first, last - first + 1);
    if (token.find("nan") != std::string::npos) {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), token[0] == '-' ? -1 : 1);
    }
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (end != token.c_str() + token.size()) throw std::runtime_error("not a number: " + token);
    return v;
}

struct Args {
    double x, y;
};

// The arguments of a list: one a line, "x" or "x, y"; '#' starts a comment.
// In the lists of exp and log a second field is the error the C library
// sets ("0x0p+0, ERANGE"), not an argument.
std::vector<Args> parseList(const std::string& text, Fn fn) {
    std::vector<Args> args;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const auto comma = line.find(',');
        const std::string first = line.substr(0, comma);
        const std::string second = comma == std::string::npos ? "" : line.substr(comma + 1);
        if (fn == Fn::Pow) {
            if (comma == std::string::npos)
                throw std::runtime_error("one argument of pow: " + line);
            args.push_back({parseNumber(first), parseNumber(second)});
        } else {
            if (comma != std::string::npos && second.find('E') == std::string::npos) {
                throw std::runtime_error("two arguments: " + line);
            }
            args.push_back({parseNumber(first), 0});
        }
    }
    return args;
}

struct List {
    const char* name;
    Fn fn;
    const char* file;
    std::size_t arguments;  // as the README says: a truncated file must not pass
};

void PrintTo(const List& list, std::ostream* out) {
    *out << list.name;
}

class HardToRound : public testing::TestWithParam<List> {};

TEST_P(HardToRound, EveryArgumentExactlyRounded) {
    const List& list = GetParam();
    const std::vector<Args> args =
        parseList(readXz(std::string(STEAMCALC_HARD_TO_ROUND_DIR) + "/" + list.file), list.fn);
    ASSERT_EQ(args.size(), list.arguments);

    test::Oracle oracle;
    std::vector<double> expected;
    expected.reserve(args.size());
    for (const Args& a : args) expected.push_back(oracle(list.fn, a.x, a.y));

    // Both ways of forming exact products, where the processor has both.
    const bool initial = rounded::fusedProducts();
    for (const bool fused : {false, true}) {
        if (rounded::setFusedProducts(fused) != fused) continue;
        SCOPED_TRACE(fused ? "products by fused multiply-add" : "products by Dekker's split");
        test::Tally tally;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Args& a = args[i];
            tally.check(list.fn, a.x, a.y, expected[i], test::call(list.fn, a.x, a.y));
        }
        EXPECT_EQ(tally.mismatches(), 0) << "of " << tally.calls() << " arguments; the first:\n"
                                         << tally.report();
    }
    rounded::setFusedProducts(initial);
}

INSTANTIATE_TEST_SUITE_P(Lists, HardToRound,
                         testing::Values(List{"Exp", Fn::Exp, "exp.txt.xz", 140866},
                                         List{"Log", Fn::Log, "log.txt.xz", 134956},
                                         List{"Pow", Fn::Pow, "pow.txt.xz", 9419}),
                         [](const testing::TestParamInfo<List>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace steamcalc
