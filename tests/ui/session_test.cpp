// The scripted session: what one run types, which boxes it collects, whether
// it presses "Расчёт", and the outcome it reports.

#include "ui/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace steamcalc {
namespace {

using IF = InputField;
using Kind = CalcOutcome::Kind;

const NumberLocale kPoint{'.'};
const Message kCheckDigitsBox{"Проверьте цифры и десятичный разделитель", "Ошибка ввода",
                              MessageIcon::Stop};
const Message kPressureWarning{"Давление должно быть: 0.000611 <= P <= 30 МПа",
                               "Параметры пара и воды", MessageIcon::Information};
const Message kEnthalpyInWater{
    "Введённое значение энтальпии лежит в области воды или "
    "насыщенного пара",
    "Ошибка ввода данных", MessageIcon::Stop};

SessionRequest request(Medium medium, Given given,
                       std::vector<std::pair<InputField, std::string>> texts) {
    SessionRequest r;
    r.medium = medium;
    r.given = given;
    for (auto& [field, text] : texts) r.text(field) = std::move(text);
    return r;
}

struct RunCase {
    const char* name;
    SessionRequest request;
    Kind kind;
    std::optional<InputField> field;  // the field named by the outcome
    std::vector<Message> inputBoxes;  // exactly these, in order
    std::vector<Message> calculationBoxes;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(SessionRunTest, ReportsWhatTheWindowShowsAndWhatItCameTo) {
    const RunCase& c = GetParam();
    const SessionResult r = runInFreshWindow(c.request, kPoint);
    EXPECT_EQ(r.outcome.kind, c.kind);
    EXPECT_EQ(r.outcome.field, c.field);
    EXPECT_EQ(r.calculated, c.kind != Kind::TextNotAccepted && c.kind != Kind::NoValue);
    EXPECT_EQ(r.inputBoxes, c.inputBoxes);
    EXPECT_EQ(r.calculationBoxes, c.calculationBoxes);
    // The outcome's box is the one the run ended with: the calculation's, or
    // the last one about the field that kept it from being pressed.
    if (c.kind == Kind::Refused) {
        EXPECT_EQ(r.outcome.box, c.calculationBoxes.back());
    } else if (c.kind == Kind::TextNotAccepted) {
        EXPECT_TRUE(c.calculationBoxes.empty());
        EXPECT_EQ(r.outcome.box, kCheckDigitsBox);
    } else if (c.kind == Kind::NoValue) {
        EXPECT_TRUE(c.calculationBoxes.empty());
        EXPECT_EQ(r.outcome.box, std::nullopt);  // nothing was shown about the field
    } else {
        EXPECT_EQ(r.outcome.box, std::nullopt);
    }
    std::vector<Message> all = c.inputBoxes;
    all.insert(all.end(), c.calculationBoxes.begin(), c.calculationBoxes.end());
    EXPECT_EQ(r.boxes(), all);
    if (c.kind == Kind::Shown) {
        EXPECT_NE(r.output(OutputField::TxtPout), "");
    } else {
        for (const std::string& text : r.outputs) EXPECT_EQ(text, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SessionRunTest,
    testing::Values(
        RunCase{"Results",
                request(Medium::Water, Given::PT, {{IF::TxtPin, "1"}, {IF::TxtTin, "20"}}),
                Kind::Shown,
                std::nullopt,
                {},
                {}},
        // A range warning keeps the value: the calculation runs and shows results.
        RunCase{"WarningThenResults",
                request(Medium::Superheated, Given::PT, {{IF::TxtPin, "35"}, {IF::TxtTin, "600"}}),
                Kind::Shown,
                std::nullopt,
                {kPressureWarning},
                {}},
        RunCase{"Refused",
                request(Medium::Superheated, Given::Ph, {{IF::TxtPin, "1"}, {IF::TxtHin, "500"}}),
                Kind::Refused,
                std::nullopt,
                {},
                {kEnthalpyInWater}},
        // Not a number, in each field: "Расчёт" is not pressed.
        RunCase{"LettersForP",
                request(Medium::Water, Given::PT, {{IF::TxtPin, "abc"}, {IF::TxtTin, "20"}}),
                Kind::TextNotAccepted,
                IF::TxtPin,
                {kCheckDigitsBox},
                {}},
        RunCase{"EmptyT",
                request(Medium::Saturated, Given::T, {{IF::TxtTin, ""}}),
                Kind::TextNotAccepted,
                IF::TxtTin,
                {kCheckDigitsBox},
                {}},
        RunCase{"CommaInAPointLocaleForH",
                request(Medium::Water, Given::Th, {{IF::TxtTin, "100"}, {IF::TxtHin, "400,5"}}),
                Kind::TextNotAccepted,
                IF::TxtHin,
                {kCheckDigitsBox},
                {}},
        RunCase{"LettersForX",
                request(Medium::Saturated, Given::TX, {{IF::TxtTin, "100"}, {IF::TxtXin, "x"}}),
                Kind::TextNotAccepted,
                IF::TxtXin,
                {kCheckDigitsBox},
                {}},
        // Every field is still left, and the first one that kept its value is named.
        RunCase{"WarningThenLetters",
                request(Medium::Superheated, Given::PT, {{IF::TxtPin, "35"}, {IF::TxtTin, "?"}}),
                Kind::TextNotAccepted,
                IF::TxtTin,
                {kPressureWarning, kCheckDigitsBox},
                {}},
        RunCase{"BothFieldsNotAccepted",
                request(Medium::Superheated, Given::PT, {{IF::TxtPin, "p"}, {IF::TxtTin, "t"}}),
                Kind::TextNotAccepted,
                IF::TxtPin,
                {kCheckDigitsBox, kCheckDigitsBox},
                {}},
        // A field of the combination left out: the window would calculate
        // with 0 there. Not pressed, whatever the other fields did.
        RunCase{"WaterPTWithoutT",
                request(Medium::Water, Given::PT, {{IF::TxtPin, "1"}}),
                Kind::NoValue,
                IF::TxtTin,
                {},
                {}},
        RunCase{"SaturatedPXWithoutX",
                request(Medium::Saturated, Given::PX, {{IF::TxtPin, "1"}}),
                Kind::NoValue,
                IF::TxtXin,
                {},
                {}},
        RunCase{"SaturatedTXWithoutX",
                request(Medium::Saturated, Given::TX, {{IF::TxtTin, "100"}}),
                Kind::NoValue,
                IF::TxtXin,
                {},
                {}},
        // Not "the temperature lies in the saturated region" about a T nobody typed.
        RunCase{"SuperheatedPTWithoutT",
                request(Medium::Superheated, Given::PT, {{IF::TxtPin, "1"}}),
                Kind::NoValue,
                IF::TxtTin,
                {},
                {}},
        RunCase{"NothingTyped",
                request(Medium::Saturated, Given::Th, {}),
                Kind::NoValue,
                IF::TxtTin,
                {},
                {}},
        // The left-out field is named before one that did not take its text.
        RunCase{"LeftOutAndNotAccepted",
                request(Medium::Superheated, Given::PT, {{IF::TxtPin, "abc"}}),
                Kind::NoValue,
                IF::TxtTin,
                {kCheckDigitsBox},
                {}},
        RunCase{"WarningThenLeftOut",
                request(Medium::Superheated, Given::Ph, {{IF::TxtPin, "35"}}),
                Kind::NoValue,
                IF::TxtHin,
                {kPressureWarning},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A number too large for a 32-bit float is no value for the field either:
// whatever the field says about it, nothing is calculated.
TEST(SessionRun, ANumberTooLargeForTheFieldIsNotCalculated) {
    for (const char* text : {"1e39", "-1e39", "1e39999"}) {
        for (InputField field : {IF::TxtPin, IF::TxtTin}) {
            SCOPED_TRACE(std::string(text) + " in " + std::string(fieldName(field)));
            SessionRequest r =
                request(Medium::Water, Given::PT, {{IF::TxtPin, "1"}, {IF::TxtTin, "20"}});
            r.text(field) = text;
            const SessionResult result = runInFreshWindow(r, kPoint);
            EXPECT_EQ(result.outcome.kind, Kind::TextNotAccepted);
            EXPECT_EQ(result.outcome.field, field);
            EXPECT_TRUE(result.calculationBoxes.empty());
            EXPECT_EQ(result.outcome.box, result.inputBoxes.empty()
                                              ? std::nullopt
                                              : std::optional<Message>(result.inputBoxes.back()));
            for (const std::string& out : result.outputs) EXPECT_EQ(out, "");
        }
    }
}

// Later runs go on in the same window: a run that is not calculated leaves
// the earlier results on show, and the next one calculates again.
TEST(SessionRun, LaterRunsGoOnInTheSameWindow) {
    Session session(kPoint);
    const SessionResult first =
        session.run(request(Medium::Water, Given::PT, {{IF::TxtPin, "1"}, {IF::TxtTin, "20"}}));
    ASSERT_TRUE(first.outcome.shown());

    const SessionResult second =
        session.run(request(Medium::Water, Given::PT, {{IF::TxtTin, "abc"}}));
    EXPECT_EQ(second.outcome, CalcOutcome::textNotAccepted(IF::TxtTin, kCheckDigitsBox));
    EXPECT_EQ(second.outputs, first.outputs);
    EXPECT_EQ(session.model().values().P, first.valuesAtCalculate.P);

    // T is not typed again: it still holds the text it did not take.
    const SessionResult again = session.run(request(Medium::Water, Given::PT, {}));
    EXPECT_EQ(again.outcome, CalcOutcome::textNotAccepted(IF::TxtTin, std::nullopt));
    EXPECT_FALSE(again.calculated);
    EXPECT_TRUE(again.boxes().empty());

    // P is not typed again: the text the first run typed, and its value, are used.
    const SessionResult third =
        session.run(request(Medium::Water, Given::PT, {{IF::TxtTin, "30"}}));
    EXPECT_TRUE(third.outcome.shown());
    EXPECT_EQ(third.output(OutputField::TxtPout), "1");
    EXPECT_EQ(third.output(OutputField::TxtTout), "30");

    // Superheated P,h empties T; back to water P,T, T holds nothing.
    session.run(request(Medium::Superheated, Given::Ph, {{IF::TxtHin, "3000"}}));
    const SessionResult fourth = session.run(request(Medium::Water, Given::PT, {}));
    EXPECT_EQ(fourth.outcome, CalcOutcome::noValue(IF::TxtTin, std::nullopt));
}

// A restarted session runs a request exactly as a freshly started window
// does, whatever the runs before the restart left: texts and values (P typed
// before, T not taken before), results, a saturated mode, a request that was
// refused after its medium had been clicked. run() into a result that holds
// an earlier run's boxes overwrites all of it, and the texts the window then
// shows are the fresh window's.
TEST(SessionRun, ARestartedSessionRunsAsAFreshWindow) {
    const std::vector<SessionRequest> earlier = {
        request(Medium::Water, Given::PT, {{IF::TxtPin, "1"}, {IF::TxtTin, "20"}}),
        request(Medium::Saturated, Given::TX, {{IF::TxtTin, "150"}, {IF::TxtXin, "0.5"}}),
        request(Medium::Superheated, Given::PT, {{IF::TxtPin, "50"}, {IF::TxtTin, "1e40"}}),
        request(Medium::Superheated, Given::PT, {{IF::TxtPin, "1"}, {IF::TxtTin, "100"}}),
        request(Medium::Saturated, Given::PT, {}),  // refused after the medium's click
    };
    const std::vector<SessionRequest> probes = {
        request(Medium::Water, Given::PT, {{IF::TxtTin, "20"}}),
        request(Medium::Superheated, Given::PT, {{IF::TxtPin, "1"}}),
        request(Medium::Superheated, Given::Ph, {{IF::TxtPin, "1"}, {IF::TxtHin, "3000"}}),
        request(Medium::Saturated, Given::T, {{IF::TxtTin, "100"}}),
        request(Medium::Saturated, Given::PX, {{IF::TxtPin, "1"}, {IF::TxtXin, "abc"}}),
        request(Medium::Superheated, Given::PT, {{IF::TxtPin, "1"}, {IF::TxtTin, "100"}}),
    };
    for (std::size_t before = 0; before <= earlier.size(); ++before) {
        for (const SessionRequest& probe : probes) {
            SCOPED_TRACE(testing::Message()
                         << "after " << before << " earlier runs, probe "
                         << mediumName(probe.medium) << " " << givenName(probe.given));
            Session session(kPoint);
            SessionOutcome result;
            for (std::size_t i = 0; i < before; ++i) {
                try {
                    session.run(earlier[i], result);
                } catch (const RequestError&) {
                }
            }
            session.restart();
            session.run(probe, result);
            const SessionResult fresh = runInFreshWindow(probe, kPoint);
            EXPECT_EQ(result.inputBoxes, fresh.inputBoxes);
            EXPECT_EQ(result.calculationBoxes, fresh.calculationBoxes);
            for (int i = 0; i < kOutputFieldCount; ++i) {
                const auto f = static_cast<OutputField>(i);
                EXPECT_EQ(session.model().output(f), fresh.output(f));
            }
            EXPECT_EQ(result.outcome, fresh.outcome);
            EXPECT_EQ(result.calculated, fresh.calculated);
            EXPECT_EQ(result.valuesAtCalculate, fresh.valuesAtCalculate);
        }
    }
}

TEST(SessionRun, RequestsTheWindowDoesNotAllowAreRefusedBeforeTyping) {
    struct Case {
        const char* name;
        SessionRequest request;
        RequestError::Kind kind;
        std::optional<InputField> field;
        std::vector<Given> offered;
        const char* what;
    };
    const Case cases[] = {
        {"combination not offered",
         request(Medium::Water, Given::PX, {{IF::TxtPin, "1"}}),
         RequestError::Kind::CombinationNotOffered,
         std::nullopt,
         {Given::PT, Given::Ph, Given::Th},
         "the combination PX is not offered for water"},
        {"saturated offers no P,T",
         request(Medium::Saturated, Given::PT, {}),
         RequestError::Kind::CombinationNotOffered,
         std::nullopt,
         {Given::Ph, Given::Th, Given::P, Given::T, Given::PX, Given::TX},
         "the combination PT is not offered for saturated"},
        {"field not used",
         request(Medium::Superheated, Given::PT, {{IF::TxtHin, "2800"}}),
         RequestError::Kind::FieldNotUsed,
         IF::TxtHin,
         {},
         "h is not used by the combination PT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(kPoint);
        try {
            session.run(c.request);
            ADD_FAILURE() << "no RequestError";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.kind, c.kind);
            EXPECT_EQ(e.field, c.field);
            EXPECT_EQ(e.offered, c.offered);
            EXPECT_STREQ(e.what(), c.what);
        }
        // Nothing was typed.
        for (InputField f : {IF::TxtPin, IF::TxtTin, IF::TxtHin, IF::TxtXin}) {
            EXPECT_EQ(session.model().input(f).text, "");
        }
    }
}

TEST(SessionNames, EveryNameRoundTrips) {
    for (const std::string& name : mediumNames()) {
        const std::optional<Medium> m = mediumFromName(name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(mediumName(*m), name);
        EXPECT_EQ(mediumOf(optionOf(*m)), m);
    }
    for (const std::string& name : givenNames()) {
        const std::optional<Given> g = givenFromName(name);
        ASSERT_TRUE(g) << name;
        EXPECT_EQ(givenName(*g), name);
        EXPECT_EQ(givenOf(optionOf(*g)), g);
    }
    EXPECT_EQ(mediumFromName("steam"), std::nullopt);
    EXPECT_EQ(givenFromName("pt"), std::nullopt);
    EXPECT_EQ(mediumOf(Option::OptPT), std::nullopt);
    EXPECT_EQ(givenOf(Option::OptVs1), std::nullopt);
}

}  // namespace
}  // namespace steamcalc
