"""IAPWS-IF97 as a yardstick for steamcalc's results (type stubs)."""

from typing import Mapping, Optional

from . import Result

class State:
    p: float
    t: float
    h: float
    s: float
    v: float
    region: int
    def __init__(self, p: float, t: float, h: float, s: float, v: float, region: int) -> None: ...

class Saturation:
    p: float
    t: float
    h_liq: float
    h_vap: float
    s_liq: float
    s_vap: float
    v_liq: float
    v_vap: float
    def __init__(
        self,
        p: float,
        t: float,
        h_liq: float,
        h_vap: float,
        s_liq: float,
        s_vap: float,
        v_liq: float,
        v_vap: float,
    ) -> None: ...

class Deviation:
    shown: float
    if97: float
    abs: float
    rel: float
    def __init__(self, shown: float, if97: float, abs: float, rel: float) -> None: ...

class ReferenceState:
    p: float
    t: float
    x: float
    region: int
    other_phase: bool
    def __init__(self, p: float, t: float, x: float, region: int, other_phase: bool) -> None: ...

class Comparison:
    available: bool
    note: str
    state: Optional[ReferenceState]
    fields: Mapping[str, Deviation]
    def __init__(
        self,
        available: bool,
        note: str,
        state: Optional[ReferenceState],
        fields: Mapping[str, Deviation],
    ) -> None: ...

def state(P: float, T: float) -> State: ...
def saturation(*, P: Optional[float] = ..., T: Optional[float] = ...) -> Saturation: ...
def compare(result: Result) -> Comparison: ...
