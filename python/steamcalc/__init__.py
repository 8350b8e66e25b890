"""Thermodynamic properties of water and steam, for heat engineers.

steamcalc calculates as its calculator window does: choose the medium
("superheated", "saturated" or "water") and the given values ("PT", "Ph",
"Th", "P", "T", "PX" or "TX"), type the values into their fields, press
"Расчёт" and read the thirteen results, with every message box the window
shows. Pressure in MPa, temperature in °C, enthalpy in kJ/kg, entropy in
kJ/(kg K), specific volume in m3/kg, dryness X as a fraction.

Three entry points:

- calculate(medium, given, P=..., T=...): one state, a Result.
- calculate_many(medium, given, P=array, T=array, ...): numpy arrays in and
  out, on a pool of threads.
- frame(df): a pandas DataFrame of states (the columns of
  ``steamcalc-cli --batch``: medium, given, P, T, h, X) in, the batch's
  output columns out, every text as steamcalc-cli writes it.

steamcalc.dask.frame(ddf) does what frame does over a Dask DataFrame, and
steamcalc.reference compares results with IAPWS-IF97.

Values are typed as a person types them. A text is typed as it is, with the
locale's decimal separator ("1,5" with locale="ru_RU.UTF-8"). A number is
typed as its shortest exact decimal text: the digits of Python's repr, in
fixed notation from 0.0001 up to 1e16 and in exponent form outside, without
".0" after a whole number (200.0 is typed "200", 0.1 "0.1", 1e-05 "1e-05"; a
numpy.float32 with the shortest digits of its 32-bit value). The field then
rounds that text to its 32-bit value exactly as it rounds what a person
types. Infinities are typed "inf" and "-inf", which no field takes.

Library code never prints; results do not depend on the number of threads or
on the Dask scheduler.
"""

from __future__ import annotations

import enum
import functools
import numbers
import sys
from dataclasses import dataclass
from typing import Any, Mapping, NamedTuple, Optional

import numpy as np

from . import _core

__all__ = [
    "BATCH_COLUMNS",
    "Box",
    "FIELDS",
    "GIVEN",
    "INPUT_COLUMNS",
    "Icon",
    "MEDIA",
    "ManyResult",
    "OFFERED",
    "OUTPUT_KEYS",
    "OUTPUT_LABELS",
    "Outcome",
    "Result",
    "calculate",
    "calculate_many",
    "frame",
    "reference",
]

#: The media, as requests name them.
MEDIA: tuple[str, ...] = tuple(_core.MEDIA)
#: The combinations of given values.
GIVEN: tuple[str, ...] = tuple(_core.COMBINATIONS)
#: The input fields: pressure (MPa), temperature (°C), enthalpy (kJ/kg), dryness.
FIELDS: tuple[str, ...] = tuple(_core.FIELDS)
#: What each medium offers: {medium: {given: fields used}}, as the window
#: enables its option buttons and fields.
OFFERED: Mapping[str, Mapping[str, tuple[str, ...]]] = _core.combinations()
#: The thirteen results, in the order the window lists them: p, t, h, s, v,
#: h_liq, h_vap, s_liq, s_vap, v_liq, v_vap, r, x (as steamcalc-cli --json).
OUTPUT_KEYS: tuple[str, ...] = tuple(_core.OUTPUT_KEYS)
#: The window's label of each result ("P, МПа", ...), in the order of OUTPUT_KEYS.
OUTPUT_LABELS: Mapping[str, str] = dict(zip(_core.OUTPUT_KEYS, _core.OUTPUT_LABELS))
#: The columns of a table of states (frame's input).
INPUT_COLUMNS: tuple[str, ...] = ("medium", "given") + FIELDS
#: The columns frame returns, those of steamcalc-cli --batch.
BATCH_COLUMNS: tuple[str, ...] = tuple(_core.BATCH_COLUMNS)


class Outcome(enum.IntEnum):
    """What a calculation came to (calculate_many's outcome codes)."""

    #: The results are shown; range warnings may have been shown before.
    SHOWN = 0
    #: The calculation refused the state (outside the medium's region, or no
    #: such medium): its stop box was shown, no results.
    REFUSED = 1
    #: A field did not take its text (no number, or too large): its box was
    #: shown and nothing was calculated, since the window would have used a
    #: value nobody typed.
    TEXT_NOT_ACCEPTED = 2
    #: No handler calculated anything.
    NOTHING_SELECTED = 3
    #: frame only: the row cannot be calculated at all (unknown medium or
    #: combination, a value for a field the combination does not use, a text
    #: with control characters); the outcome text says why.
    ERROR = 4
    #: calculate_many and frame: a field the combination uses was left out
    #: (None or NaN); nothing was calculated, as the window would have used a
    #: value nobody typed. The batch's outcome text is "refused: T: no value".
    NO_VALUE = 5


class Icon(enum.IntEnum):
    """The icon of a message box."""

    STOP = 16
    INFORMATION = 64


class Box(NamedTuple):
    """A message box the window showed: its title, its text and its icon."""

    title: str
    text: str
    icon: Icon


def _box(raw: Any) -> Box:
    title, text, icon = raw
    return Box(title, text, Icon(icon))


@dataclass(frozen=True)
class Result:
    """One calculation, as the window shows it.

    Attributes:
        medium, given: the request.
        typed: the text typed into each field, {"P": "1", "T": "200"}.
        decimal: the decimal separator of the locale, "." or ",".
        outcome: what the calculation came to (Outcome).
        field: the field whose text was not taken ("P", "T", "h", "X") when
            outcome is TEXT_NOT_ACCEPTED, else None.
        box: the box the outcome rests on (the refusal, or the box of the
            field not taken), else None.
        boxes: every box shown, in order (range warnings included).
        texts: the thirteen output texts exactly as the window shows them,
            by OUTPUT_KEYS ("" for a field left empty).
        values: the same thirteen as floats, NaN where a field is empty.
    """

    medium: str
    given: str
    typed: Mapping[str, str]
    decimal: str
    outcome: Outcome
    field: Optional[str]
    box: Optional[Box]
    boxes: tuple[Box, ...]
    texts: Mapping[str, str]
    values: Mapping[str, float]

    @property
    def ok(self) -> bool:
        """Whether results are shown."""
        return self.outcome == Outcome.SHOWN


@dataclass(frozen=True)
class ManyResult:
    """The results of calculate_many, arrays of the broadcast shape.

    Attributes:
        values: the thirteen results as float64 arrays, by OUTPUT_KEYS, NaN
            where the window leaves a field empty; result["h"] is values["h"].
        outcome: int8 Outcome codes.
        field: int8, the index into FIELDS of the field whose text was not
            taken (TEXT_NOT_ACCEPTED) or that was left out (NO_VALUE), else -1.
        box: int16, the index into boxes of the box the outcome rests on (the
            refusal, or the box of the field not taken), else -1.
        boxes: the distinct boxes, in the order of the first row showing each.
        texts: with texts=True, the thirteen output texts (object arrays of
            str, by OUTPUT_KEYS) exactly as steamcalc-cli --batch writes them;
            else None.
        outcome_text: with texts=True, the batch's outcome column: "ok", the
            refusal's text, or "refused: F: <box>" for a field F not taken.
        messages: with texts=True, the texts of every box shown, in order,
            joined by " | " (the batch's messages column).
    """

    values: Mapping[str, np.ndarray]
    outcome: np.ndarray
    field: np.ndarray
    box: np.ndarray
    boxes: tuple[Box, ...]
    texts: Optional[Mapping[str, np.ndarray]] = None
    outcome_text: Optional[np.ndarray] = None
    messages: Optional[np.ndarray] = None

    def __getitem__(self, key: str) -> np.ndarray:
        return self.values[key]

    @property
    def ok(self) -> np.ndarray:
        """Where results are shown (a bool array)."""
        return self.outcome == Outcome.SHOWN


@functools.lru_cache(maxsize=64)
def _decimal_of(locale: str) -> str:
    return _core.locale_decimal(locale)


def _decimal(locale: Any) -> str:
    if not isinstance(locale, str):
        raise TypeError(f"locale: expected a locale name (str), not {type(locale).__name__}")
    return _decimal_of(locale)


def _jobs(jobs: Any) -> int:
    if jobs is None:
        return _core.hardware_threads()
    if isinstance(jobs, bool) or not isinstance(jobs, numbers.Integral) or jobs < 1:
        raise ValueError(f"jobs: expected a whole number of threads, at least 1, not {jobs!r}")
    return int(jobs)


def _na() -> Any:
    # pandas' missing value, when pandas is in use: an empty cell like None.
    pandas = sys.modules.get("pandas")
    return getattr(pandas, "NA", None)


def _name(argument: str, value: Any) -> str:
    if not isinstance(value, str):
        raise TypeError(f"{argument}: expected a str, not {type(value).__name__}")
    return value


def calculate(
    medium: str,
    given: str,
    *,
    P: Any = None,
    T: Any = None,
    h: Any = None,
    X: Any = None,
    locale: str = "C",
) -> Result:
    """Calculate one state, as a person does in a freshly started window.

    Chooses the medium and the combination of given values, types each value
    into its field and leaves the field (range warnings are shown then, and
    the value is kept), presses "Расчёт" and collects what the window shows.
    When a field does not take its text, nothing is calculated: the result's
    outcome is TEXT_NOT_ACCEPTED and no value nobody typed is used.

    Args:
        medium: "superheated", "saturated" or "water" (MEDIA).
        given: the given values: "PT", "Ph", "Th", "P", "T", "PX" or "TX";
            OFFERED says which a medium offers and which fields each uses.
        P: pressure, MPa.
        T: temperature, °C.
        h: specific enthalpy, kJ/kg.
        X: dryness, a fraction.
            Each value is the text a person types ("1,5" in a comma locale;
            "" types an empty text) or a number, typed as its shortest exact
            decimal text (see the module's documentation). Give exactly the
            fields the combination uses; None or NaN leaves a field out.
        locale: the locale whose decimal separator the texts use, typed and
            shown: "C" (a point, the default), "ru_RU.UTF-8" (a comma),
            "de_CH", ... whether or not it is installed.

    Returns:
        A Result: the outcome, every box shown, the thirteen output texts and
        their values.

    Raises:
        ValueError: an unknown medium, combination or locale, a combination
            the medium does not offer, a value for a field the combination does
            not use, or a field it uses left out.
        TypeError: a value that is neither a number nor a text (a bool, a list).
    """
    medium = _name("medium", medium)
    given = _name("given", given)
    decimal = _decimal(locale)
    code, field, box, boxes, texts, values, typed = _core.calculate(
        medium, given, P, T, h, X, decimal, _na()
    )
    return Result(
        medium=medium,
        given=given,
        typed=dict(typed),
        decimal=decimal,
        outcome=Outcome(code),
        field=field,
        box=None if box is None else _box(box),
        boxes=tuple(_box(b) for b in boxes),
        texts=dict(zip(OUTPUT_KEYS, texts)),
        values=dict(zip(OUTPUT_KEYS, values)),
    )


def _as_array(argument: str, value: Any) -> np.ndarray:
    try:
        array = np.asarray(value)
    except (ValueError, TypeError) as e:
        raise TypeError(f"{argument}: cannot be read as an array: {e}") from None
    if array.dtype.kind == "U" and array.dtype.byteorder == ">":
        array = array.astype(array.dtype.newbyteorder("="))
    return array


def _broadcast_shape(arrays: Mapping[str, np.ndarray]) -> tuple[int, ...]:
    try:
        return np.broadcast_shapes(*(a.shape for a in arrays.values()))
    except ValueError:
        pass
    names = list(arrays)
    for i, first in enumerate(names):
        for second in names[i + 1 :]:
            try:
                np.broadcast_shapes(arrays[first].shape, arrays[second].shape)
            except ValueError:
                raise ValueError(
                    f"{first}, {second}: the shapes {arrays[first].shape} and "
                    f"{arrays[second].shape} do not broadcast together"
                ) from None
    raise ValueError("the arguments' shapes do not broadcast together")


def _row_error(error: Exception, shape: tuple[int, ...]) -> Exception:
    type_error, argument, row, message = error.args
    if shape:
        index = ", ".join(str(i) for i in np.unravel_index(row, shape))
        where = f"{argument}[{index}]" if argument else f"row [{index}]"
    else:
        where = argument or "row"
    return (TypeError if type_error else ValueError)(f"{where}: {message}")


def calculate_many(
    medium: Any,
    given: Any,
    *,
    P: Any = None,
    T: Any = None,
    h: Any = None,
    X: Any = None,
    locale: str = "C",
    jobs: Optional[int] = None,
    texts: bool = False,
) -> ManyResult:
    """Calculate many states at once: numpy arrays in, numpy arrays out.

    Each element is calculated as calculate() calculates one state, in a
    freshly started window, by the same row code as steamcalc-cli --batch.
    The arguments broadcast against each other as numpy arrays do: a single
    medium and combination with arrays of values, or an array of each (a
    table of mixed states). The results have the broadcast shape.

    Args:
        medium: a medium or an array of media (str).
        given: a combination or an array of combinations (str).
        P: pressure, MPa.
        T: temperature, °C.
        h: specific enthalpy, kJ/kg.
        X: dryness.
            Each a number, a text or an array of them: float or integer
            arrays are typed as their shortest exact decimal texts, str or
            object arrays as texts (objects may mix texts and numbers). As in
            a batch table, an empty cell leaves the field alone: NaN, None,
            pandas' NA and the empty text. A field a row's combination does not
            use must be empty in that row; an argument left out is empty in
            every row.
        locale: the locale whose decimal separator the texts use ("C", a point,
            by default).
        jobs: the number of calculating threads (default: one per processor).
            The GIL is released while they run; the results do not depend on it.
        texts: also return the output, outcome and messages texts of each row,
            exactly as steamcalc-cli --batch writes them.

    Returns:
        A ManyResult: the thirteen results as float64 arrays (NaN where the
        window leaves a field empty), the Outcome code, the field not taken and
        the box of each element, and with texts=True the texts.

    Raises:
        ValueError: an unknown medium, combination or locale, a combination a
            medium does not offer, a value for a field a combination does not
            use, a text with control characters (naming the argument and the
            element), shapes that do not broadcast, jobs below 1.
        TypeError: an array of bools, complex numbers, dates or bytes, or an
            object that is neither a number nor a text.
    """
    decimal = _decimal(locale)
    jobs = _jobs(jobs)
    given_arrays = {"medium": medium, "given": given, "P": P, "T": T, "h": h, "X": X}
    arrays: dict[str, np.ndarray] = {}
    for argument, value in given_arrays.items():
        if value is None:
            if argument in ("medium", "given"):
                raise TypeError(f"{argument}: required")
            continue
        arrays[argument] = _as_array(argument, value)
    shape = _broadcast_shape(arrays)
    rows = int(np.prod(shape, dtype=np.int64))
    flat = {
        argument: np.broadcast_to(array, shape).reshape(-1) for argument, array in arrays.items()
    }

    values = [np.empty(rows, dtype=np.float64) for _ in OUTPUT_KEYS]
    outcome = np.empty(rows, dtype=np.int8)
    field = np.empty(rows, dtype=np.int8)
    box = np.empty(rows, dtype=np.int16)
    outputs: dict[str, Any] = {"values": values, "outcome": outcome, "field": field, "box": box}
    if texts:
        outputs["texts"] = [np.full(rows, None, dtype=object) for _ in OUTPUT_KEYS]
        outputs["outcome_text"] = np.full(rows, None, dtype=object)
        outputs["messages"] = np.full(rows, None, dtype=object)
    try:
        boxes = _core.run_rows(
            flat.get("medium"),
            flat.get("given"),
            flat.get("P"),
            flat.get("T"),
            flat.get("h"),
            flat.get("X"),
            rows,
            decimal,
            jobs,
            2,
            True,
            _na(),
            outputs,
        )
    except _core.RowError as e:
        raise _row_error(e, shape) from None

    def shaped(a: np.ndarray) -> np.ndarray:
        return a.reshape(shape)

    return ManyResult(
        values={k: shaped(v) for k, v in zip(OUTPUT_KEYS, values)},
        outcome=shaped(outcome),
        field=shaped(field),
        box=shaped(box),
        boxes=tuple(_box(b) for b in boxes),
        texts={k: shaped(v) for k, v in zip(OUTPUT_KEYS, outputs["texts"])} if texts else None,
        outcome_text=shaped(outputs["outcome_text"]) if texts else None,
        messages=shaped(outputs["messages"]) if texts else None,
    )


def _frame_column(df: Any, name: str) -> np.ndarray:
    column = df[name]
    if getattr(column, "ndim", 1) != 1:
        raise ValueError(f"df: names the column {name} more than once")
    array = column.to_numpy()
    if array.dtype.kind not in "fiuUO":
        array = column.to_numpy(dtype=object)
        if column.dtype.kind == "b" or column.dtype == np.bool_:
            raise TypeError(f"{name}: expected numbers or texts (str), not a column of dtype bool")
    return array


def frame(df: Any, *, locale: str = "C", jobs: Optional[int] = None, first_line: int = 2) -> Any:
    """Calculate a table of states: a pandas DataFrame in, one row of results per row out.

    The input has the columns of a steamcalc-cli --batch table: medium,
    given, P, T, h, X (other columns are ignored; join the result on the
    index to keep them). Each row is calculated as steamcalc-cli --batch
    calculates a record, in a freshly started window. Cells are typed as in
    calculate_many: texts as they are, numbers as their shortest exact decimal
    texts, and an empty cell (NaN, None, pandas' NA, "") leaves the field
    alone. For the texts of a CSV file exactly as written, read it with
    dtype=str and keep_default_na=False.

    A row that cannot be calculated (an unknown medium or combination, a value
    for a field the combination does not use, a text with control characters)
    is not an exception: its outcome says "error: line N: ...", as in the
    batch.

    Args:
        df: the table (a pandas DataFrame).
        locale: the locale whose decimal separator the texts use ("C" by default).
        jobs: calculating threads (default: one per processor).
        first_line: the line number of the first row, for the line column and
            the error texts: 2 by default, the first row after the header of a
            CSV file, as steamcalc-cli counts.

    Returns:
        A DataFrame with the input's index and the columns of steamcalc-cli
        --batch (BATCH_COLUMNS): line (int64); medium, given, P_in, T_in,
        h_in, X_in, the texts typed; the thirteen output texts p ... x; outcome
        ("ok", the refusal's text, "refused: F: <box>", "error: line N: ...");
        messages (the texts of every box shown, joined by " | "). Every text is
        the one steamcalc-cli --batch writes for the same cells.

    Raises:
        ValueError: a column of the table is missing or named twice, an
            unknown locale, jobs below 1.
        TypeError: df is not a DataFrame; a cell is neither a number nor a text.
    """
    import pandas as pd

    if not isinstance(df, pd.DataFrame):
        raise TypeError(f"df: expected a pandas DataFrame, not {type(df).__name__}")
    decimal = _decimal(locale)
    jobs = _jobs(jobs)
    if isinstance(first_line, bool) or not isinstance(first_line, numbers.Integral):
        raise TypeError(f"first_line: expected an int, not {type(first_line).__name__}")
    missing = [c for c in INPUT_COLUMNS if c not in df.columns]
    if missing:
        raise ValueError(
            "df: lacks the column" + ("s " if len(missing) > 1 else " ") + ", ".join(missing)
            + " (a table of states has the columns " + ", ".join(INPUT_COLUMNS) + ")"
        )
    rows = len(df)
    cells = [_frame_column(df, c) for c in INPUT_COLUMNS]
    typed = [np.full(rows, None, dtype=object) for _ in INPUT_COLUMNS]
    texts = [np.full(rows, None, dtype=object) for _ in OUTPUT_KEYS]
    outcome = np.full(rows, None, dtype=object)
    messages = np.full(rows, None, dtype=object)
    line = np.empty(rows, dtype=np.int64)
    outputs = {
        "typed": typed,
        "texts": texts,
        "outcome_text": outcome,
        "messages": messages,
        "line": line,
    }
    try:
        _core.run_rows(*cells, rows, decimal, jobs, int(first_line), False, _na(), outputs)
    except _core.RowError as e:
        raise _row_error(e, (rows,)) from None
    columns = [line] + typed + texts + [outcome, messages]
    return pd.DataFrame(dict(zip(BATCH_COLUMNS, columns)), index=df.index, copy=False)


from . import reference  # noqa: E402  (uses the names above)
