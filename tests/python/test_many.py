"""steamcalc.calculate_many and steamcalc.frame: arrays and tables of states."""

import math

import numpy as np
import pandas as pd
import pytest

import steamcalc
from steamcalc import Outcome
from support import random_rows


def test_broadcast_grid_matches_calculate_element_by_element():
    P = np.array([[0.5], [1.0], [22.0], [35.0]])          # (4, 1)
    T = np.array([100.0, 180.5, 250.0, 374.0, 900.0])     # (5,)
    many = steamcalc.calculate_many("superheated", "PT", P=P, T=T, texts=True, jobs=2)
    assert many.outcome.shape == (4, 5) and many["h"].shape == (4, 5)
    outcomes = set()
    for i in range(4):
        for j in range(5):
            one = steamcalc.calculate("superheated", "PT", P=P[i, 0], T=T[j])
            outcomes.add(one.outcome)
            assert many.outcome[i, j] == one.outcome
            assert {k: many.texts[k][i, j] for k in steamcalc.OUTPUT_KEYS} == one.texts
            for k in steamcalc.OUTPUT_KEYS:
                assert many[k][i, j] == one.values[k] or (
                    math.isnan(many[k][i, j]) and math.isnan(one.values[k]))
            box = many.boxes[many.box[i, j]] if many.box[i, j] >= 0 else None
            assert box == one.box
    assert outcomes == {Outcome.SHOWN, Outcome.REFUSED}


def test_not_accepted_rows_name_the_field_and_box():
    many = steamcalc.calculate_many(
        "saturated", "PX", P=np.array(["1", "abc", "1", "1e39"], dtype=object),
        X=np.array([0.5, 0.5, "x", 0.5], dtype=object), texts=True)
    assert list(many.outcome) == [Outcome.SHOWN] + [Outcome.TEXT_NOT_ACCEPTED] * 3
    assert [steamcalc.FIELDS[f] if f >= 0 else None for f in many.field] == [None, "P", "X", "P"]
    assert list(many.box) == [-1, 0, 0, 0]
    assert many.boxes[0].text == "Проверьте цифры и десятичный разделитель"
    assert list(many.outcome_text[1:]) == [
        "refused: P: Проверьте цифры и десятичный разделитель",
        "refused: X: Проверьте цифры и десятичный разделитель",
        "refused: P: Проверьте цифры и десятичный разделитель"]


def test_cells_of_every_kind_type_the_same_texts():
    # The same pressure as float64, float32, int, str, object; empty cells as
    # NaN, None, pd.NA and "".
    P = [1.5, np.float32(1.5), "1.5", 2, np.int16(2), "2"]
    arrays = [np.array(P, dtype=object), np.array([1.5, 1.5, 1.5, 2, 2, 2], dtype=np.float32),
              np.array(["1.5", "1.5", "1.5", "2", "2", "2"])]
    results = [steamcalc.calculate_many("saturated", "P", P=a, texts=True) for a in arrays]
    for r in results[1:]:
        assert all((r.texts[k] == results[0].texts[k]).all() for k in steamcalc.OUTPUT_KEYS)
    assert (results[0].outcome == Outcome.SHOWN).all()
    empty = steamcalc.calculate_many(
        "water", "PT", P=1, T=np.array([20, math.nan, None, pd.NA, ""], dtype=object), texts=True)
    assert empty.outcome[0] == Outcome.SHOWN
    # An empty cell leaves the field alone: the same as leaving the argument out.
    alone = steamcalc.calculate_many("water", "PT", P=np.ones(4), texts=True)
    for k in steamcalc.OUTPUT_KEYS:
        assert list(empty.texts[k][1:]) == list(alone.texts[k])
    assert list(empty.outcome_text[1:]) == list(alone.outcome_text)
    # A field the combination uses, left out, holds no value: nothing is calculated.
    assert list(empty.outcome[1:]) == [Outcome.NO_VALUE] * 4
    assert list(empty.outcome_text[1:]) == ["refused: T: no value"] * 4
    assert [steamcalc.FIELDS[f] for f in empty.field[1:]] == ["T"] * 4


def test_threads_do_not_change_anything():
    rows = pd.DataFrame(random_rows(6000, seed=11, sep=".", mistakes=False))
    args = {c: rows[c].to_numpy() for c in steamcalc.INPUT_COLUMNS}
    one = steamcalc.calculate_many(**args, jobs=1, texts=True)
    three = steamcalc.calculate_many(**args, jobs=3, texts=True)
    assert one.boxes == three.boxes and len(one.boxes) > 1
    for name in ("outcome", "field", "box", "outcome_text", "messages"):
        assert (getattr(one, name) == getattr(three, name)).all(), name
    for k in steamcalc.OUTPUT_KEYS:
        np.testing.assert_array_equal(one[k], three[k])
        assert (one.texts[k] == three.texts[k]).all()
    assert steamcalc.frame(rows, jobs=1).equals(steamcalc.frame(rows, jobs=3))


@pytest.mark.parametrize("kwargs,error,message", [
    (dict(medium=np.array(["water", "water", "steam"]), given="PT", P=1, T=20),
     ValueError, "medium[2]: unknown medium \"steam\""),
    (dict(medium="water", given=["PT", "PX"], P=1, T=20),
     ValueError, "given[1]: the combination PX is not offered for water"),
    (dict(medium="saturated", given=["P", "T"], P=[1, math.nan], T=[100, 100]),
     ValueError, "T[0]: T is not used by the combination P"),
    (dict(medium="water", given="PT", P=[[1], [2]], T=[[20, 30], [40, "\x1b"]]),
     ValueError, "row [1, 1]: column T: control character"),
    (dict(medium="water", given="PT", P=[1, 2, 3], T=[20, 30]),
     ValueError, "P, T: the shapes (3,) and (2,) do not broadcast together"),
    (dict(medium="water", given="PT", P=np.array([True, False]), T=20),
     TypeError, "P: expected numbers or texts (str), not an array of dtype bool"),
    (dict(medium="water", given="PT", P=np.array([1, [2], 3], dtype=object), T=20),
     TypeError, "P[1]: expected a number or a text (str), not list"),
    (dict(medium=np.array([1.0]), given="PT", P=1, T=20),
     TypeError, "medium: expected texts (str), not an array of dtype float64"),
    (dict(medium="water", given="PT", P=1, T=20, jobs=0), ValueError, "jobs: expected"),
    (dict(medium="water", given="PT", P=1, T=20, locale="xx_YY"), ValueError, "locale: unknown"),
    (dict(medium="water", given=None, P=1), TypeError, "given: required"),
])
def test_many_errors_name_the_argument_and_element(kwargs, error, message):
    with pytest.raises(error) as caught:
        steamcalc.calculate_many(**kwargs)
    assert str(caught.value).startswith(message), str(caught.value)


def test_scalar_arguments_give_scalar_arrays():
    r = steamcalc.calculate_many("saturated", "T", T=100)
    assert r.outcome.shape == () and r["p"].shape == ()
    assert float(r["p"]) == steamcalc.calculate("saturated", "T", T=100).values["p"]
    empty = steamcalc.calculate_many("saturated", "T", T=np.zeros(0))
    assert empty["p"].shape == (0,) and empty.boxes == ()


def test_frame_keeps_the_index_and_ignores_other_columns():
    df = pd.DataFrame({"id": ["a", "b"], "medium": ["water", "saturated"], "given": ["PT", "P"],
                       "P": [1.0, 2.0], "T": [20.0, math.nan], "h": math.nan, "X": math.nan},
                      index=[10, 7])
    out = steamcalc.frame(df, first_line=5)
    assert list(out.columns) == list(steamcalc.BATCH_COLUMNS)
    assert list(out.index) == [10, 7]
    assert list(out["line"]) == [5, 6]
    assert list(out["P_in"]) == ["1", "2"] and list(out["T_in"]) == ["20", ""]
    assert list(out["outcome"]) == ["ok", "ok"]


@pytest.mark.parametrize("df,error,message", [
    (pd.DataFrame({"medium": ["water"], "given": ["PT"], "P": [1]}), ValueError,
     "df: lacks the columns T, h, X"),
    ({"medium": ["water"]}, TypeError, "df: expected a pandas DataFrame"),
    (pd.DataFrame([["water", "PT", 1, 20, None, None, 1]],
                  columns=["medium", "given", "P", "T", "h", "X", "P"]),
     ValueError, "df: names the column P more than once"),
    (pd.DataFrame({"medium": ["water"], "given": ["PT"], "P": [pd.Timestamp(0)], "T": [20],
                   "h": [None], "X": [None]}),
     TypeError, "P[0]: expected a number or a text (str), not Timestamp"),
])
def test_frame_errors(df, error, message):
    with pytest.raises(error) as caught:
        steamcalc.frame(df)
    assert str(caught.value).startswith(message), str(caught.value)


def test_frame_error_rows_are_rows():
    df = pd.DataFrame({"medium": ["steam", "water"], "given": ["PT", "PT"], "P": ["1", "1"],
                       "T": ["20", "\x1b"], "h": "", "X": ""})
    out = steamcalc.frame(df)
    assert list(out["outcome"]) == [
        'error: line 2: unknown medium "steam" (expected superheated, saturated or water)',
        "error: line 3: column T: control character"]
    assert list(out["T_in"]) == ["20", ""]


def test_random_numbers_are_typed_as_python_repr():
    # Python's repr is another implementation of the shortest round-trip
    # digits; the module writes them in the same notation, without ".0".
    r = np.random.default_rng(5)
    values = np.concatenate([
        r.uniform(-1, 1, 300) * 10.0 ** r.integers(-8, 22, 300),
        np.array([round(v, d) for v, d in zip(r.uniform(0, 1000, 300), r.integers(0, 6, 300))]),
        r.integers(-10**6, 10**6, 300).astype(float),
    ])
    df = pd.DataFrame({"medium": "saturated", "given": "P", "P": values, "T": "", "h": "", "X": ""})
    typed = steamcalc.frame(df)["P_in"].tolist()
    expected = [repr(v)[:-2] if repr(v).endswith(".0") else repr(v) for v in values.tolist()]
    assert typed == expected
    comma = steamcalc.frame(df.head(50), locale="ru_RU.UTF-8")["P_in"].tolist()
    assert comma == [t.replace(".", ",") for t in expected[:50]]
