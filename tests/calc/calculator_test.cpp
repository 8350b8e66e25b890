// The calculate command and the three medium handlers, driven through a
// window stand-in that records what a user would see.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculator.h"
#include "tests/calc/fake_window.h"

namespace steamcalc {
namespace {

using F = OutputField;

// A window in a given mode, with values stored as the input fields store them.
class Calc : public testing::Test {
  protected:
    FormValues form;
    CalcState state;
    FakeWindow win;
    NumberLocale loc{'.'};

    void mode(Option medium, Option combination) { win.selected = {medium, combination}; }
    // What leaving a field does with a well-formed number.
    static float typed(const char* text, NumberLocale l = NumberLocale{'.'}) {
        const ParsedFloat32 p = parseFloat32(text, l);
        EXPECT_EQ(p.status, ParseStatus::Ok) << text;
        return p.value;
    }
    CalcOutcome outcome;
    void run() {
        win.messages.clear();
        Calculator calculator(form, state, win, loc);
        outcome = calculator.Cmd1_Click();
        EXPECT_EQ(calculator.lastOutcome(), outcome);
    }
    void expectRefused(const char* text, const char* title = msg::kInputErrorTitle) {
        const Message box{text, title, MessageIcon::Stop};
        ASSERT_EQ(win.messages.size(), 1u);
        EXPECT_EQ(win.messages[0], box);
        EXPECT_TRUE(win.allOutputsEmpty());
        // The conversion box is the temperature text's; every other one refuses the state.
        if (std::string(title) == msg::kConversionTitle) {
            EXPECT_EQ(outcome, CalcOutcome::textNotAccepted(InputField::TxtTin, box));
        } else {
            EXPECT_EQ(outcome, CalcOutcome::refused(box));
        }
    }
    void expectShown() {
        EXPECT_TRUE(win.messages.empty()) << win.messages[0].text;
        EXPECT_FALSE(win[F::TxtPout].empty());
        EXPECT_EQ(outcome, CalcOutcome::results());
    }
};

TEST_F(Calc, SuperheatedPT_WorkedExample) {
    mode(Option::OptVs1, Option::OptPT);
    form.P = typed("1");
    form.T = typed("200");
    run();
    expectShown();
    EXPECT_EQ(win[F::TxtPout], "1");
    EXPECT_EQ(win[F::TxtTout], "200");
    // The steam equation at 200 °C and 10.1972 kgf/cm2, cut to 3 and 6 decimals
    // (within 0.2 kJ/kg of the international standard's 2827.9).
    EXPECT_EQ(win[F::TxtHout], "2827.786");
    EXPECT_EQ(win[F::TxtVout], "0.20593");
    EXPECT_EQ(win[F::TxtSout], "6.699538");
    for (F f : {F::TxtH1out, F::TxtH2out, F::TxtS1out, F::TxtS2out, F::TxtV1out, F::TxtV2out,
                F::TxtRout, F::TxtXout}) {
        EXPECT_EQ(win[f], "");
    }
    EXPECT_EQ(form.P, 1.0f);
    EXPECT_EQ(form.I, 0.0f);
}

TEST_F(Calc, PressureDisplayIsCutNotRounded) {
    struct Case {
        const char* p;
        const char* shown;
        float after;
    } cases[] = {
        {"3", "2.999999", 3.0f},    {"0.1", "0.099999", 0.099999994f},
        {"30", "29.999999", 30.0f}, {"1", "1", 1.0f},
        {"10", "10", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        mode(Option::OptVs1, Option::OptPT);
        form.P = typed(c.p);
        form.T = 500;
        run();
        expectShown();
        EXPECT_EQ(win[F::TxtPout], c.shown);
        EXPECT_EQ(form.P, c.after);
    }
}

TEST_F(Calc, TypedTemperatureShownCutToFourDecimals) {
    struct Case {
        const char* t;
        const char* shown;
    } cases[] = {{"150.7", "150.6999"}, {"200.3", "200.3"}, {"374.14", "374.14"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        mode(Option::OptVs1, Option::OptPT);
        form.P = typed("0.1");
        form.T = typed(c.t);
        run();
        expectShown();
        EXPECT_EQ(win[F::TxtTout], c.shown);
    }
}

TEST_F(Calc, EnthalpyConvertedThroughKcalAndBack) {
    // 3000 kJ/kg is 716.5377197265625 kcal/kg while the handler runs and comes
    // back as the next float above 3000; 2000 comes back exactly.
    mode(Option::OptVs2, Option::OptPh);
    form.P = typed("1");
    form.I = typed("2000");
    run();
    EXPECT_EQ(form.I, 2000.0f);
    form.I = typed("3000");
    run();  // above h'': refused, but converted all the same
    expectRefused(msg::kEnthalpyNotSaturated);
    EXPECT_EQ(form.I, 3000.000244140625f);
    EXPECT_EQ(form.P, 1.0f);
}

TEST_F(Calc, RefusalEmptiesEarlierResults) {
    mode(Option::OptVs1, Option::OptPT);
    form.P = typed("1");
    form.T = typed("200");
    run();
    expectShown();
    form.T = typed("150");
    run();
    expectRefused(msg::kTemperatureInSaturated);
}

TEST_F(Calc, SaturatedPressureAndTemperatureLimits) {
    struct Case {
        Option opt;
        const char* value;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {Option::OptP, "22.129", nullptr},
        {Option::OptP, "22.13", msg::kSatPressureLimit},
        {Option::OptP, "22.12901", msg::kSatPressureLimit},
        {Option::OptT, "374.14", nullptr},
        {Option::OptT, "374.15", msg::kSatTemperatureLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        mode(Option::OptVs2, c.opt);
        if (c.opt == Option::OptP) form.P = typed(c.value);
        win.tin = c.opt == Option::OptT ? c.value : "";
        run();
        if (c.refusal) {
            expectRefused(c.refusal);
        } else {
            expectShown();
        }
    }
    // At the pressure limit the saturation temperature is above the limit of
    // the temperature branches.
    mode(Option::OptVs2, Option::OptP);
    form.P = typed("22.129");
    run();
    EXPECT_EQ(win[F::TxtTout], "375.6878");
}

TEST_F(Calc, SaturatedPX_MixtureOfOneMpaHalfDry) {
    mode(Option::OptVs2, Option::OptPX);
    form.P = typed("1");
    form.X = typed("0.5");
    run();
    expectShown();
    EXPECT_NEAR(state.ResT.toDouble(loc), 179.8885, 5e-5);
    EXPECT_NEAR(form.TPO, 480.82138, 5e-5);
    EXPECT_NEAR(form.I / 4.1868f, 422.79535, 1e-3);  // I is back in kJ/kg
    EXPECT_NEAR(state.ResS, 1.041397, 5e-7);
    // v'' from the steam equation at the saturation point (about 0.1946 m3/kg,
    // where the high-pressure fit gives 0.1087); the mixture volume follows.
    EXPECT_NEAR(state.OutV2, 0.1946, 5e-4);
    EXPECT_NEAR(state.ResV, 0.5 * state.OutV2 + 0.5 * state.OutV1, 1e-12);
    EXPECT_EQ(win[F::TxtXout], "0.5");
    EXPECT_EQ(win[F::TxtPout], "1");
    EXPECT_EQ(win[F::TxtTout], "179.88848563817");  // 15 digits, last zero dropped
}

TEST_F(Calc, SaturatedTh_HundredDegreesTwoThousand) {
    mode(Option::OptVs2, Option::OptTh);
    win.tin = "100";
    form.I = typed("2000");
    run();
    expectShown();
    EXPECT_NEAR(form.P * 10.1972f, 1.0333729, 2e-6);  // the saturation pressure stays in P
    EXPECT_NEAR(form.X, 0.70010734, 5e-9);
    EXPECT_NEAR(state.ResS, 1.323766, 5e-7);
    EXPECT_EQ(win[F::TxtTout], "100");  // the typed text itself
}

// The text as typed, but a tab (a blank to the number reader) is shown as a
// blank: no control character reaches the output field, or a table row.
TEST_F(Calc, SaturatedTemperatureTextIsShownAsTyped) {
    loc = NumberLocale{','};
    const std::pair<const char*, const char*> cases[] = {
        {"100,0", "100,0"}, {"\t100,0", " 100,0"}, {" 1e2\t\t", " 1e2  "}};
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        for (Option opt : {Option::OptTh, Option::OptTX}) {
            mode(Option::OptVs2, opt);
            win.tin = text;
            form.X = typed("0,5", loc);
            form.I = typed("2000", loc);
            run();
            expectShown();
            EXPECT_EQ(win[F::TxtTout], shown);
            EXPECT_NE(win[F::TxtSout].find(','), std::string::npos);
        }
    }
}

TEST_F(Calc, SaturatedTemperatureTextThatIsNoNumberOrTooLarge) {
    // The slot tells the two kinds apart; the handler shows the one box for both.
    const struct {
        const char* text;
        ParseStatus kind;
    } cases[] = {
        {"", ParseStatus::NotANumber},       {"abc", ParseStatus::NotANumber},
        {"100.0x", ParseStatus::NotANumber}, {"1e400", ParseStatus::Overflow},
        {"-1e400", ParseStatus::Overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempSlot slot;
        slot = std::string(c.text);
        try {
            slot.toDouble(loc);
            ADD_FAILURE() << "no conversion error";
        } catch (const TextConversionError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
        for (Option opt : {Option::OptT, Option::OptTh, Option::OptTX}) {
            mode(Option::OptVs2, opt);
            win.tin = c.text;
            form.P = 0;
            run();
            expectRefused(msg::kCheckDigits, msg::kConversionTitle);
            EXPECT_EQ(form.P, 0.0f);
        }
    }
}

TEST_F(Calc, SaturatedEnthalpyAtTheEndsOfTheWetRegion) {
    mode(Option::OptVs2, Option::OptPh);
    form.P = typed("1");
    form.I = 0;
    run();  // below h': refused
    expectRefused(msg::kEnthalpyNotSaturated);
    // Exactly h' (as a 32-bit value that is not below it): X = 0, v = v', s = s'.
    form.P = typed("1");
    const double h_liq_kj = state.OutI1 * 4.1868f;
    float i = static_cast<float>(h_liq_kj);
    while (static_cast<float>(i / 4.1868f) < state.OutI1) i = std::nextafter(i, 1e9f);
    form.I = i;
    run();
    expectShown();
    EXPECT_LT(form.X, 1e-6f);
}

TEST_F(Calc, SaturatedThRefusedKeepsTheSaturationPressure) {
    mode(Option::OptVs2, Option::OptTh);
    win.tin = "150";
    form.I = typed("3000");
    run();
    expectRefused(msg::kEnthalpyNotSaturated);
    EXPECT_NEAR(form.P, 0.4761, 5e-4);  // MPa
}

TEST_F(Calc, WetPressureShownWithSevenDigits) {
    struct Case {
        const char* p;
        const char* shown;
    } cases[] = {{"3", "3"}, {"0.1", "0.09999999"}, {"10", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        mode(Option::OptVs2, Option::OptPX);
        form.P = typed(c.p);
        form.X = typed("0.5");
        run();
        expectShown();
        EXPECT_EQ(win[F::TxtPout], c.shown);
    }
}

TEST_F(Calc, SuperheatedPhAndThRefuseStatesOnTheSaturationLine) {
    // 10 MPa, 2750 kJ/kg lies above h'' of the saturation fit but not above the
    // steam equation's saturated vapour: it would show 2769.42 kJ/kg.
    mode(Option::OptVs1, Option::OptPh);
    form.P = typed("10");
    form.I = typed("2750");
    run();
    expectRefused(msg::kEnthalpyInWaterOrSaturated);
    EXPECT_EQ(form.T, 0.0f);  // untouched: refused before the end

    mode(Option::OptVs1, Option::OptTh);
    form.T = typed("150");
    form.I = typed("2700");
    run();
    expectRefused(msg::kEnthalpyInWaterOrSaturated);
}

TEST_F(Calc, SuperheatedThSearch) {
    struct Case {
        const char* t;
        const char* h;
        const char* refusal;
    } cases[] = {
        {"300", "3000", nullptr},
        {"100", "3000", msg::kNoMedium},  // every trial overshoots down to 0.001 kgf/cm2
        {"0.01", "2600", msg::kNoMedium},
        {"800", "2800", msg::kNoMedium},  // would climb past the range for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " °C, " << c.h << " kJ/kg");
        mode(Option::OptVs1, Option::OptTh);
        form.T = typed(c.t);
        form.I = typed(c.h);
        run();
        if (c.refusal) {
            expectRefused(c.refusal);
            continue;
        }
        expectShown();
        EXPECT_EQ(form.P, 0.0f);
        EXPECT_EQ(win[F::TxtPout].substr(0, 4), "2.80");
        EXPECT_NEAR(std::stod(win[F::TxtTout]), 300, 0.001);
        EXPECT_NEAR(std::stod(win[F::TxtHout]), 3000, 0.01);
    }
}

TEST_F(Calc, SuperheatedPhBelowTheTriplePointShowsNoEarlierState) {
    mode(Option::OptVs1, Option::OptPh);
    form.P = typed("0.0005");
    form.I = typed("3000");
    run();
    expectRefused(msg::kNoMedium);
}

TEST_F(Calc, SuperheatedPhMatchesTheGivenEnthalpy) {
    mode(Option::OptVs1, Option::OptPh);
    form.P = typed("1");
    form.I = typed("2827.786");
    run();
    expectShown();
    EXPECT_NEAR(std::stod(win[F::TxtTout]), 200, 0.001);
    EXPECT_EQ(form.T, 0.0f);
}

TEST_F(Calc, WaterPT) {
    mode(Option::OptVs3, Option::OptPT);
    form.P = typed("1");
    form.T = typed("20");
    run();
    expectShown();
    EXPECT_EQ(win[F::TxtHout], "84.795");
    // Saturated-water entropy and volume at 20 °C, not the steam equation's
    // negative values.
    // (the v' fit gives 0.0010008 at that low saturation pressure, cut to 0.001).
    EXPECT_NEAR(std::stod(win[F::TxtSout]), 0.2963, 2e-3);
    EXPECT_EQ(win[F::TxtVout], "0.001");
    EXPECT_EQ(form.I, 0.0f);
}

TEST_F(Calc, WaterPTRegionChecks) {
    struct Case {
        const char* p;
        const char* t;
        const char* refusal;
    } cases[] = {
        {"5", "300", msg::kEnthalpyInSuperheated},
        {"25", "500", nullptr},  // above the critical pressure: no check
        {"25", "100", nullptr},
        {"22.129", "380", msg::kEnthalpyInSuperheated},
        {"1", "-50", msg::kNoMedium},  // the water equation has a zero divisor there
        {"0", "20", msg::kNoMedium},
        {"-1", "20", msg::kNoMedium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " MPa, " << c.t << " °C");
        mode(Option::OptVs3, Option::OptPT);
        form.P = typed(c.p);
        form.T = typed(c.t);
        run();
        if (c.refusal) {
            expectRefused(c.refusal);
        } else {
            expectShown();
        }
        EXPECT_EQ(form.P, typed(c.p));  // back in MPa
    }
}

TEST_F(Calc, WaterPhFindsTheTemperatureOnTheWaterEquation) {
    mode(Option::OptVs3, Option::OptPh);
    form.P = typed("1");
    form.I = typed("400");
    run();
    expectShown();
    const double t = std::stod(win[F::TxtTout]);
    EXPECT_NEAR(t, 95.5, 0.5);
    EXPECT_NEAR(std::stod(win[F::TxtHout]), 400, 0.005);
    EXPECT_EQ(form.T, 0.0f);

    form.I = typed("800");  // above h' at 1 MPa (762.6 kJ/kg)
    run();
    expectRefused(msg::kEnthalpyInSaturatedOrSuperheated);
}

TEST_F(Calc, WaterThFindsThePressureOnTheWaterEquation) {
    // At 300 °C the water equation falls from 1345.3 kJ/kg at the saturation
    // pressure to 1329.3 at 30 MPa, all below h' (1347.0).
    mode(Option::OptVs3, Option::OptTh);
    form.T = typed("300");
    form.I = typed("1335");
    run();
    expectShown();
    EXPECT_NEAR(std::stod(win[F::TxtHout]), 1335, 0.005);
    EXPECT_EQ(win[F::TxtTout], "300");
    const double p_found = std::stod(win[F::TxtPout]);
    EXPECT_GT(p_found, 8.59);  // above the saturation pressure, below 30 MPa
    EXPECT_LT(p_found, 30);
    EXPECT_EQ(form.P, 0.0f);

    // Compressed water at 20 °C lies above h' of the saturation fit (83.968
    // kJ/kg): the state that P,T shows for 1 MPa is found again from T and h.
    form.T = typed("20");
    form.I = typed("84.795");
    run();
    expectShown();
    EXPECT_NEAR(std::stod(win[F::TxtPout]), 1.0, 0.01);
    EXPECT_EQ(win[F::TxtHout].substr(0, 5), "84.79");

    struct Case {
        const char* t;
        const char* h;
        const char* refusal;
    } cases[] = {
        {"150", "2700", msg::kEnthalpyInSaturatedOrSuperheated},
        {"20", "120", msg::kEnthalpyInSaturatedOrSuperheated},  // above 30 MPa's 111.9
        {"100", "300", msg::kNoMedium},  // no pressure up to 30 MPa gives 300 at 100 °C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        form.T = typed(c.t);
        form.I = typed(c.h);
        run();
        expectRefused(c.refusal);
    }
    // A refused region check leaves the saturation pressure of 150 °C in P... as
    // the last case left it: 100 °C's.
    EXPECT_NEAR(form.P, 0.10134, 1e-4);
}

TEST_F(Calc, ClickRightAfterStartHasNoMedium) {
    for (Option medium : {Option::OptVs1, Option::OptVs3}) {
        form = FormValues{};
        mode(medium, Option::OptPT);
        run();
        expectRefused(msg::kNoMedium);
        EXPECT_EQ(form.P, 0.0f);
        EXPECT_EQ(form.I, 0.0f);
    }
}

// Without a medium, or with a combination that the medium's handler does not
// know, nothing is calculated, nothing is shown and nothing is said; earlier
// results are gone all the same.
TEST_F(Calc, NothingSelectedShowsNothing) {
    const std::set<Option> selections[] = {
        {},
        {Option::OptPT},
        {Option::OptVs1, Option::OptP},
        {Option::OptVs2, Option::OptPT},
        {Option::OptVs3, Option::OptTX},
    };
    for (const std::set<Option>& selected : selections) {
        SCOPED_TRACE(selected.size());
        form = FormValues{};
        form.P = typed("1");
        form.T = typed("200");
        form.X = typed("0.5");
        win.out.fill("earlier");
        win.selected = selected;
        run();
        EXPECT_TRUE(win.messages.empty());
        EXPECT_TRUE(win.allOutputsEmpty());
        EXPECT_EQ(outcome, CalcOutcome::nothingSelected());
        EXPECT_EQ(form.T, 200.0f);
    }
}

TEST_F(Calc, HugePressureOverflowsIntoTheFailureChannel) {
    mode(Option::OptVs1, Option::OptPT);
    form.P = 1e38f;
    form.T = 200;
    form.I = 5;
    run();
    expectRefused(msg::kNoMedium);
    EXPECT_EQ(form.P, 1e38f);
    EXPECT_EQ(form.I, 5.0f);
}

TEST_F(Calc, SecondClickStartsFromWhatTheFirstLeft) {
    mode(Option::OptVs1, Option::OptPT);
    form.P = typed("0.1");
    form.T = typed("200");
    run();
    EXPECT_EQ(form.P, 0.099999994f);
    // The second click converts what the first one left, not the typed 0.1.
    const float kgf = static_cast<float>(double{0.099999994f} * double{10.1972f});
    const float expected = static_cast<float>(double{kgf} / double{10.1972f});
    run();
    expectShown();
    EXPECT_EQ(form.P, expected);
}

}  // namespace
}  // namespace steamcalc

namespace steamcalc {
namespace {

TEST_F(Calc, ComputedValuesStayInTheFormValues) {
    // P,X leaves the mixture enthalpy in I, P,h the dryness in X (both back in
    // user units), and a temperature-given branch the saturation pressure in P.
    mode(Option::OptVs2, Option::OptPX);
    form.P = typed("1");
    form.X = typed("0.5");
    run();
    EXPECT_NEAR(form.I, 422.79535 * 4.1868, 2e-3);

    mode(Option::OptVs2, Option::OptPh);
    form.I = typed("2000");
    run();
    EXPECT_GT(form.X, 0.0f);
    EXPECT_LT(form.X, 1.0f);

    mode(Option::OptVs2, Option::OptTX);
    win.tin = "100";
    form.P = 0;
    form.X = typed("0.5");
    run();
    EXPECT_NEAR(form.P, 0.101339, 1e-6);
}

TEST_F(Calc, SuperheatedPhWhereTheSecantCannotEnd) {
    // 30 MPa and 2600 kJ/kg: the estimate lands near 2500 °C and the first
    // correction below absolute zero; the bracket still finds the temperature.
    mode(Option::OptVs1, Option::OptPh);
    form.P = typed("30");
    form.I = typed("2600");
    run();
    expectShown();
    EXPECT_NEAR(std::stod(win[F::TxtHout]), 2600, 0.005);
    EXPECT_NEAR(std::stod(win[F::TxtTout]), 406.25, 0.01);
}

}  // namespace
}  // namespace steamcalc
