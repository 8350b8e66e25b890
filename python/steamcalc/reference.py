"""IAPWS-IF97, the industrial formulation, as a yardstick for steamcalc's results.

- state(P, T): the IF97 properties of a single-phase state.
- saturation(P=...) or saturation(T=...): the IF97 saturated liquid and
  vapour at a saturation point.
- compare(result): how far each value a Result shows lies from IF97 at the
  same state, the comparison of ``steamcalc-cli --reference``.

Units as everywhere in steamcalc: MPa, °C, kJ/kg, kJ/(kg K), m3/kg.
"""

from __future__ import annotations

import math
from dataclasses import dataclass
from typing import Any, Mapping, Optional

from . import _core

__all__ = ["Comparison", "Deviation", "ReferenceState", "Saturation", "State", "compare",
           "saturation", "state"]


@dataclass(frozen=True)
class State:
    """A single-phase IF97 state; region is the IF97 region (1 liquid, 2 vapour, 3 dense fluid)."""

    p: float
    t: float
    h: float
    s: float
    v: float
    region: int


@dataclass(frozen=True)
class Saturation:
    """Saturated liquid (liq) and saturated vapour (vap) at one IF97 saturation point."""

    p: float
    t: float
    h_liq: float
    h_vap: float
    s_liq: float
    s_vap: float
    v_liq: float
    v_vap: float


@dataclass(frozen=True)
class Deviation:
    """One shown value against IF97: abs = shown - if97; rel = abs / |if97| (temperatures
    relative to kelvin), NaN where the IF97 value is too close to zero to divide by."""

    shown: float
    if97: float
    abs: float
    rel: float


@dataclass(frozen=True)
class ReferenceState:
    """The state the comparison was evaluated at: its P and T, the dryness x of wet steam
    (NaN otherwise), the IF97 region (4: the saturation line), and whether IF97 puts the
    state on the other side of its saturation line than the medium asked for."""

    p: float
    t: float
    x: float
    region: int
    other_phase: bool


@dataclass(frozen=True)
class Comparison:
    """A result against IF97: fields by OUTPUT_KEYS, in the window's order. When there is
    nothing to compare (no results, a state IF97 does not cover), available is False, note
    says why, state is None and fields is empty."""

    available: bool
    note: str
    state: Optional[ReferenceState]
    fields: Mapping[str, Deviation]


def _number(argument: str, value: Any) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)) and not hasattr(
        value, "__float__"
    ):
        raise TypeError(f"{argument}: expected a number, not {type(value).__name__}")
    number = float(value)
    if math.isnan(number):
        raise ValueError(f"{argument}: expected a number, not NaN")
    return number


def state(P: float, T: float) -> State:
    """The IF97 state at pressure P (MPa) and temperature T (°C).

    The region follows IF97's boundaries (the saturation line below 350 °C, the
    2/3 boundary above); on the saturation line itself, the liquid.

    Raises:
        ValueError: outside 0 < P <= 100 MPa, 0 <= T <= 800 °C.
    """
    p = _number("P", P)
    t = _number("T", T)
    try:
        return State(*_core.if97_pt(p, t))
    except ValueError as e:
        raise ValueError(f"P, T: {e}") from None


def saturation(*, P: Optional[float] = None, T: Optional[float] = None) -> Saturation:
    """The IF97 saturation point at pressure P (MPa) or at temperature T (°C): give one.

    Raises:
        ValueError: both or neither given; P outside 0.000611213..22.064 MPa, T
            outside 0..373.946 °C.
    """
    if (P is None) == (T is None):
        raise ValueError("P, T: give exactly one of them")
    try:
        if P is not None:
            return Saturation(*_core.if97_saturation_p(_number("P", P)))
        return Saturation(*_core.if97_saturation_t(_number("T", T)))
    except ValueError as e:
        raise ValueError(f"{'P' if P is not None else 'T'}: {e}") from None


def compare(result: Any) -> Comparison:
    """How far each value a calculation shows lies from IF97 at the same state.

    The state is the one the result shows, read back from its texts: for
    superheated steam and water its P and T; for saturated steam the saturation
    point of the shown P (given P, P,h or P,X) or T (given T, T,h or T,X) and,
    for wet steam, its dryness X. The same comparison as steamcalc-cli
    --reference.

    Args:
        result: a steamcalc.Result (from steamcalc.calculate).
    """
    texts = getattr(result, "texts", None)
    if texts is None or not hasattr(result, "decimal"):
        raise TypeError(f"result: expected a steamcalc.Result, not {type(result).__name__}")
    from . import OUTPUT_KEYS

    raw = _core.compare(
        result.medium, result.given, [texts[k] for k in OUTPUT_KEYS], result.decimal
    )
    if not raw["available"]:
        return Comparison(False, raw["note"], None, {})
    p, t, x, region, other = raw["state"]
    return Comparison(
        available=True,
        note=raw["note"],
        state=ReferenceState(p, t, x, region, bool(other)),
        fields={key: Deviation(shown, if97, a, r) for key, shown, if97, a, r in raw["fields"]},
    )
