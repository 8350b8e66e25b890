"""steamcalc.calculate and steamcalc.reference: one state, against steamcalc-cli."""

import math

import numpy as np
import pytest

import steamcalc
from steamcalc import Icon, Outcome
from support import cli_json

# A typical request in every combination each medium offers (the table covers
# OFFERED; test_every_offered_combination_has_a_typical_request checks that).
TYPICAL = {
    ("superheated", "PT"): {"P": "1", "T": "200"},
    ("superheated", "Ph"): {"P": "1", "h": "3000"},
    ("superheated", "Th"): {"T": "300", "h": "3000"},
    ("water", "PT"): {"P": "1", "T": "20"},
    ("water", "Ph"): {"P": "5", "h": "400"},
    ("water", "Th"): {"T": "50", "h": "210"},
    ("saturated", "P"): {"P": "1"},
    ("saturated", "T"): {"T": "100"},
    ("saturated", "PX"): {"P": "1", "X": "0.5"},
    ("saturated", "TX"): {"T": "100", "X": "0.9"},
    ("saturated", "Ph"): {"P": "1", "h": "2000"},
    ("saturated", "Th"): {"T": "150", "h": "2000"},
}


def assert_same_as_cli(result: steamcalc.Result, texts: dict, locale: str = "C") -> None:
    expected = cli_json(result.medium, result.given, texts, locale)
    assert result.texts == expected["fields"]
    assert [b._asdict() for b in result.boxes] == expected["messages"]


def assert_values_read_texts(result: steamcalc.Result) -> None:
    for key in steamcalc.OUTPUT_KEYS:
        text = result.texts[key].replace(result.decimal, ".")
        if text:
            assert result.values[key] == float(text), key
        else:
            assert math.isnan(result.values[key]), key


def test_every_offered_combination_has_a_typical_request():
    offered = {(m, g) for m, combos in steamcalc.OFFERED.items() for g in combos}
    assert offered == set(TYPICAL)


@pytest.mark.parametrize("medium,given", sorted(TYPICAL))
def test_typical_request(medium, given):
    texts = TYPICAL[(medium, given)]
    r = steamcalc.calculate(medium, given, **texts)
    assert r.outcome == Outcome.SHOWN and r.ok
    assert r.box is None and r.field is None and r.boxes == ()
    assert r.typed == texts
    assert r.texts["p"] and r.texts["t"]
    assert_same_as_cli(r, texts)
    assert_values_read_texts(r)


def test_superheated_steam_at_1_mpa_and_200_c():
    r = steamcalc.calculate("superheated", "PT", P=1, T=200)
    assert (r.texts["p"], r.texts["t"], r.texts["h"], r.texts["s"], r.texts["v"]) == (
        "1", "200", "2827.786", "6.699538", "0.20593")
    assert r.values["h"] == 2827.786


@pytest.mark.parametrize("medium,given,texts", [
    ("superheated", "PT", {"P": "1", "T": "150"}),   # below the saturation temperature
    ("saturated", "P", {"P": "25"}),                  # above the saturated-steam limit
    ("water", "PT", {"P": "1", "T": "200"}),          # steam, not water
    ("superheated", "Ph", {"P": "1", "h": "500"}),    # the enthalpy of water
])
def test_refusal(medium, given, texts):
    r = steamcalc.calculate(medium, given, **texts)
    assert r.outcome == Outcome.REFUSED and not r.ok
    assert r.box == r.boxes[-1] and r.box.icon == Icon.STOP
    assert all(t == "" for t in r.texts.values())
    assert all(math.isnan(v) for v in r.values.values())
    assert_same_as_cli(r, texts)


def test_range_warning_is_a_box_and_the_results_follow():
    r = steamcalc.calculate("superheated", "PT", P=35, T=500)
    assert r.outcome == Outcome.SHOWN and r.box is None
    assert [b.icon for b in r.boxes] == [Icon.INFORMATION]
    assert "P <= 30" in r.boxes[0].text
    assert r.texts["h"] != ""
    assert_same_as_cli(r, {"P": "35", "T": "500"})


@pytest.mark.parametrize("medium,given,values,field", [
    ("superheated", "PT", {"P": "abc", "T": "200"}, "P"),
    ("superheated", "PT", {"P": "1", "T": "1e39"}, "T"),       # too large for the field
    ("superheated", "PT", {"P": "1,5", "T": "200"}, "P"),      # the other separator
    ("saturated", "PX", {"P": "", "X": "0.5"}, "P"),           # an empty text typed
    ("saturated", "TX", {"T": "100", "X": math.inf}, "X"),     # typed "inf"
    ("water", "Th", {"T": "ten", "h": "1e39"}, "T"),           # the first field not taken
])
def test_text_not_accepted_calculates_nothing(medium, given, values, field):
    r = steamcalc.calculate(medium, given, **values)
    assert r.outcome == Outcome.TEXT_NOT_ACCEPTED and r.field == field
    assert r.box is not None and r.box.icon == Icon.STOP and r.box in r.boxes
    assert all(t == "" for t in r.texts.values())
    assert_same_as_cli(r, {k: v if isinstance(v, str) else "inf" for k, v in values.items()})


@pytest.mark.parametrize("value,typed", [
    (200.0, "200"),
    (0.1, "0.1"),
    (1.5, "1.5"),
    (123.456, "123.456"),
    (1e-05, "1e-05"),
    (0.0001, "0.0001"),
    (1e16, "1e+16"),
    (1234567.0, "1234567"),
    (-0.0, "-0"),
    (7, "7"),
    (10**30, "1000000000000000000000000000000"),
    (np.int64(7), "7"),
    (np.float32(0.1), "0.1"),
    (np.float64(2.675), "2.675"),
])
def test_number_is_typed_as_its_shortest_exact_text(value, typed):
    r = steamcalc.calculate("saturated", "P", P=value)
    assert r.typed == {"P": typed}
    assert r.texts == steamcalc.calculate("saturated", "P", P=typed).texts


def test_comma_locale_types_and_shows_a_comma():
    r = steamcalc.calculate("saturated", "TX", T=100.5, X="0,25", locale="ru_RU.UTF-8")
    assert r.typed == {"T": "100,5", "X": "0,25"} and r.decimal == ","
    assert r.texts["t"] == "100,5" and "," in r.texts["h"]
    assert_same_as_cli(r, r.typed, "ru_RU.UTF-8")
    assert_values_read_texts(r)


@pytest.mark.parametrize("args,kwargs,error,message", [
    (("steam", "PT"), {"P": 1, "T": 200}, ValueError, "medium: unknown medium \"steam\""),
    (("water", "XY"), {"P": 1}, ValueError, "given: unknown combination"),
    (("water", "PX"), {"P": 1, "X": 0.5}, ValueError, "given: the combination PX is not offered "
                                                        "for water (offered: PT, Ph, Th)"),
    (("saturated", "P"), {"P": 1, "T": 100}, ValueError, "T: T is not used by the combination P"),
    (("water", "PT"), {"P": 1}, ValueError, "T: the combination PT uses T"),
    (("water", "PT"), {"P": 1, "T": math.nan}, ValueError, "T: the combination PT uses T"),
    (("water", "PT"), {"P": True, "T": 20}, TypeError, "P: expected a number or a text"),
    (("water", "PT"), {"P": [1], "T": 20}, TypeError, "P: expected a number or a text"),
    ((1, "PT"), {"P": 1, "T": 20}, TypeError, "medium: expected a str"),
    (("water", "PT"), {"P": 1, "T": 20, "locale": "bogus"}, ValueError,
     "locale: unknown locale \"bogus\""),
    (("water", "PT"), {"P": 1, "T": 20, "locale": None}, TypeError, "locale: expected"),
])
def test_errors_name_the_argument(args, kwargs, error, message):
    with pytest.raises(error) as caught:
        steamcalc.calculate(*args, **kwargs)
    assert str(caught.value).startswith(message)


@pytest.mark.parametrize("medium,given,texts", [
    ("superheated", "PT", {"P": "1", "T": "200"}),
    ("saturated", "PX", {"P": "1", "X": "0.5"}),
    ("water", "Th", {"T": "50", "h": "210"}),
    ("saturated", "PX", {"P": "abc", "X": "0.5"}),  # nothing to compare
])
def test_reference_compare_as_steamcalc_cli(medium, given, texts):
    result = steamcalc.calculate(medium, given, **texts)
    comparison = steamcalc.reference.compare(result)
    expected = cli_json(medium, given, texts, reference=True)
    assert comparison.available == bool(expected["reference"])
    if not comparison.available:
        assert comparison.note == expected["reference_note"] and comparison.fields == {}
        return
    assert set(comparison.fields) == set(expected["reference"])
    for key, deviation in comparison.fields.items():
        want = expected["reference"][key]
        assert (deviation.if97, deviation.abs) == (want["if97"], want["abs"])
        assert (math.isnan(deviation.rel) and want["rel"] is None) or deviation.rel == want["rel"]
    state = expected["reference_state"]
    assert (comparison.state.p, comparison.state.t, comparison.state.region) == (
        state["p"], state["t"], state["region"])


def test_reference_state_and_saturation():
    # IAPWS-IF97's own check values: region 1 at 3 MPa, 300 K; saturation at 300 K.
    s = steamcalc.reference.state(3, 300 - 273.15)
    assert s.region == 1
    assert s.v == pytest.approx(0.00100215168, rel=1e-9)
    assert s.h == pytest.approx(115.331273, rel=1e-9)
    sat = steamcalc.reference.saturation(T=300 - 273.15)
    assert sat.p == pytest.approx(0.00353658941, rel=1e-8)
    assert steamcalc.reference.saturation(P=sat.p).t == pytest.approx(300 - 273.15, abs=1e-6)
    with pytest.raises(ValueError, match="^P, T: "):
        steamcalc.reference.state(200, 20)
    with pytest.raises(ValueError, match="give exactly one"):
        steamcalc.reference.saturation(P=1, T=100)
    with pytest.raises(TypeError, match="^result: "):
        steamcalc.reference.compare({"texts": {}})
