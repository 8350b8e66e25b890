// Every medium and combination over a grid of the input fields' ranges and
// 10 % beyond them, plus texts that a user may type by mistake: each
// calculation must keep the invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/invariants.h"

namespace steamcalc::testing_support {
namespace {

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// n values spread over [lo, hi]; geometric when asked (pressures).
std::vector<std::string> grid(double lo, double hi, int n, bool geometric) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / (n - 1);
        out.push_back(num(geometric ? lo * std::pow(hi / lo, f) : lo + (hi - lo) * f));
    }
    return out;
}

const std::vector<std::string> kSpecial = {"0",    "-1", "-273.15", "-50", "-63.15",
                                           "1e39", "",   "abc",     "1,5", "1e-30"};

std::vector<std::string> withSpecial(std::vector<std::string> v) {
    v.insert(v.end(), kSpecial.begin(), kSpecial.end());
    return v;
}

struct Combination {
    Option medium, combination;
    bool p, t, h, x;
};

const Combination kCombinations[] = {
    {Option::OptVs1, Option::OptPT, true, true, false, false},
    {Option::OptVs1, Option::OptPh, true, false, true, false},
    {Option::OptVs1, Option::OptTh, false, true, true, false},
    {Option::OptVs2, Option::OptP, true, false, false, false},
    {Option::OptVs2, Option::OptT, false, true, false, false},
    {Option::OptVs2, Option::OptPh, true, false, true, false},
    {Option::OptVs2, Option::OptPX, true, false, false, true},
    {Option::OptVs2, Option::OptTh, false, true, true, false},
    {Option::OptVs2, Option::OptTX, false, true, false, true},
    {Option::OptVs3, Option::OptPT, true, true, false, false},
    {Option::OptVs3, Option::OptPh, true, false, true, false},
    {Option::OptVs3, Option::OptTh, false, true, true, false},
};

TEST(Sweep, EveryCalculationKeepsTheInvariants) {
    // The fields' ranges, 10 % beyond them at both ends.
    const auto ps = withSpecial(grid(0.000611 * 0.9, 30 * 1.1, 60, true));
    const auto ts = withSpecial(grid(0.01 - 80, 800 * 1.1, 60, false));
    const auto hs = withSpecial(grid(-400, 4400, 60, false));
    const auto xs = withSpecial(grid(-0.1, 1.1, 25, false));
    const std::vector<std::string> none = {""};

    long states = 0, refused = 0;
    for (const Combination& c : kCombinations) {
        long shown = 0;
        for (const auto& p : c.p ? ps : none) {
            for (const auto& t : c.t ? ts : none) {
                for (const auto& h : c.h ? hs : none) {
                    for (const auto& x : c.x ? xs : none) {
                        Session session(NumberLocale{'.'});
                        const Request req{c.medium, c.combination, p, t, h, x};
                        const Snapshot snap = runRequest(session, req);
                        const std::string broken = checkInvariants(session.model(), req, snap);
                        ASSERT_EQ(broken, "")
                            << "medium " << static_cast<int>(c.medium) << ", combination "
                            << static_cast<int>(c.combination) << ": P='" << p << "' T='" << t
                            << "' h='" << h << "' X='" << x << "'";
                        ++states;
                        refused += snap.calcMessages.empty() ? 0 : 1;
                        shown += snap.calcMessages.empty() ? 1 : 0;
                    }
                }
            }
        }
        // Every combination has results somewhere on the grid.
        EXPECT_GT(shown, 0) << "combination " << static_cast<int>(c.combination);
    }
    std::printf("sweep: %ld states checked, %ld refused with a message\n", states, refused);
    RecordProperty("states", static_cast<int>(states));
}

}  // namespace
}  // namespace steamcalc::testing_support
