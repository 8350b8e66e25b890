"""frame and calculate_many against steamcalc-cli --batch: 100,000 random rows,
half with each decimal separator, every text the same."""

import math

import numpy as np
import pandas as pd
import pytest

import steamcalc
from steamcalc import Outcome
from support import LOCALES, cli_batch, float_of, random_rows

COLUMN = {name: i for i, name in enumerate(steamcalc.BATCH_COLUMNS)}


def first_differences(got: list, expected: list, limit: int = 3) -> list:
    return [(i, g, e) for i, (g, e) in enumerate(zip(got, expected)) if g != e][:limit]


@pytest.mark.parametrize("sep,seed", [(".", 21), (",", 22)])
def test_frame_and_calculate_many_write_the_texts_of_steamcalc_cli(sep, seed):
    locale = LOCALES[sep]
    rows = random_rows(50_000, seed=seed, sep=sep)
    expected = cli_batch(rows, locale)
    assert len(expected) == len(rows)

    # Every kind of row is in the sample.
    outcomes = [e[COLUMN["outcome"]] for e in expected]
    assert "ok" in outcomes
    for prefix in ("refused: ", "error: line ", "Введённое значение"):
        assert any(o.startswith(prefix) for o in outcomes), prefix

    df = pd.DataFrame(rows, columns=steamcalc.INPUT_COLUMNS)
    out = steamcalc.frame(df, locale=locale, jobs=2)
    got = out.astype(str).values.tolist()
    assert first_differences(got, expected) == []

    # calculate_many raises for the rows no batch can calculate; the others.
    calculable = [i for i, o in enumerate(outcomes) if not o.startswith("error: ")]
    part = df.iloc[calculable]
    many = steamcalc.calculate_many(**{c: part[c].to_numpy() for c in steamcalc.INPUT_COLUMNS},
                                    locale=locale, jobs=2, texts=True)
    want = [expected[i] for i in calculable]
    for key in steamcalc.OUTPUT_KEYS:
        texts = [e[COLUMN[key]] for e in want]
        assert first_differences(many.texts[key].tolist(), texts) == [], key
        values = [float_of(t, sep) for t in texts]
        assert first_differences(
            [None if math.isnan(v) else v for v in many[key].tolist()], values) == [], key
    assert first_differences(many.outcome_text.tolist(), [e[COLUMN["outcome"]] for e in want]) == []
    assert first_differences(many.messages.tolist(), [e[COLUMN["messages"]] for e in want]) == []

    # The outcome codes and boxes say what the outcome texts say.
    for i, code in enumerate(many.outcome.tolist()):
        text = want[i][COLUMN["outcome"]]
        box = many.boxes[many.box[i]].text if many.box[i] >= 0 else None
        if code == Outcome.SHOWN:
            assert text == "ok" and box is None
        elif code == Outcome.REFUSED:
            assert text == box
        elif code == Outcome.NO_VALUE:
            assert text == f"refused: {steamcalc.FIELDS[many.field[i]]}: no value" and box is None
        else:
            assert code == Outcome.TEXT_NOT_ACCEPTED
            field = steamcalc.FIELDS[many.field[i]]
            assert text == f"refused: {field}: {box}" if box else text.startswith(f"refused: {field}")
    assert set(np.unique(many.outcome)) == {Outcome.SHOWN, Outcome.REFUSED,
                                            Outcome.TEXT_NOT_ACCEPTED, Outcome.NO_VALUE}
