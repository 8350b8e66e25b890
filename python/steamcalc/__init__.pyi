"""Thermodynamic properties of water and steam, for heat engineers (type stubs)."""

import enum
from typing import Any, Literal, Mapping, NamedTuple, Optional, Sequence, Union

import numpy as np
import numpy.typing as npt
import pandas as pd

from . import reference as reference

_Medium = Literal["superheated", "saturated", "water"]
_Given = Literal["PT", "Ph", "Th", "P", "T", "PX", "TX"]
# A value typed into a field: the text a person types, or a number typed as
# its shortest exact decimal text; None (or NaN) leaves the field alone.
_Value = Union[str, float, int, np.floating[Any], np.integer[Any], None]
_Values = Union[_Value, Sequence[_Value], npt.ArrayLike]

MEDIA: tuple[str, ...]
GIVEN: tuple[str, ...]
FIELDS: tuple[str, ...]
OFFERED: Mapping[str, Mapping[str, tuple[str, ...]]]
OUTPUT_KEYS: tuple[str, ...]
OUTPUT_LABELS: Mapping[str, str]
INPUT_COLUMNS: tuple[str, ...]
BATCH_COLUMNS: tuple[str, ...]

class Outcome(enum.IntEnum):
    SHOWN = 0
    REFUSED = 1
    TEXT_NOT_ACCEPTED = 2
    NOTHING_SELECTED = 3
    ERROR = 4
    NO_VALUE = 5

class Icon(enum.IntEnum):
    STOP = 16
    INFORMATION = 64

class Box(NamedTuple):
    title: str
    text: str
    icon: Icon

class Result:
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
    def __init__(
        self,
        medium: str,
        given: str,
        typed: Mapping[str, str],
        decimal: str,
        outcome: Outcome,
        field: Optional[str],
        box: Optional[Box],
        boxes: tuple[Box, ...],
        texts: Mapping[str, str],
        values: Mapping[str, float],
    ) -> None: ...
    @property
    def ok(self) -> bool: ...

class ManyResult:
    values: Mapping[str, npt.NDArray[np.float64]]
    outcome: npt.NDArray[np.int8]
    field: npt.NDArray[np.int8]
    box: npt.NDArray[np.int16]
    boxes: tuple[Box, ...]
    texts: Optional[Mapping[str, npt.NDArray[np.object_]]]
    outcome_text: Optional[npt.NDArray[np.object_]]
    messages: Optional[npt.NDArray[np.object_]]
    def __init__(
        self,
        values: Mapping[str, npt.NDArray[np.float64]],
        outcome: npt.NDArray[np.int8],
        field: npt.NDArray[np.int8],
        box: npt.NDArray[np.int16],
        boxes: tuple[Box, ...],
        texts: Optional[Mapping[str, npt.NDArray[np.object_]]] = ...,
        outcome_text: Optional[npt.NDArray[np.object_]] = ...,
        messages: Optional[npt.NDArray[np.object_]] = ...,
    ) -> None: ...
    def __getitem__(self, key: str) -> npt.NDArray[np.float64]: ...
    @property
    def ok(self) -> npt.NDArray[np.bool_]: ...

def calculate(
    medium: _Medium,
    given: _Given,
    *,
    P: _Value = ...,
    T: _Value = ...,
    h: _Value = ...,
    X: _Value = ...,
    locale: str = ...,
) -> Result: ...
def calculate_many(
    medium: Union[_Medium, Sequence[str], npt.ArrayLike],
    given: Union[_Given, Sequence[str], npt.ArrayLike],
    *,
    P: _Values = ...,
    T: _Values = ...,
    h: _Values = ...,
    X: _Values = ...,
    locale: str = ...,
    jobs: Optional[int] = ...,
    texts: bool = ...,
) -> ManyResult: ...
def frame(
    df: pd.DataFrame, *, locale: str = ..., jobs: Optional[int] = ..., first_line: int = ...
) -> pd.DataFrame: ...
