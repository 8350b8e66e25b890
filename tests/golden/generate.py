#!/usr/bin/env python3
"""Writes the request tables of the golden master.

The tables are deterministic (fixed seed) and spread over every medium and
combination of given values, both decimal separators, the searches for a
temperature from pressure and enthalpy, and the region limits, where the
values next to each limit are the neighbouring 32-bit floats of the limit.
Some limits depend on the program's own saturation line; those rows are made
from the program's answers to a first batch, so they sit as close to the
limit as the shown digits allow.

The tables end with the rows of the golden_boundaries program: the typed
values on either side of each region check's boundary, and on it where the
boundary is itself a 32-bit value (tests/golden/boundaries.cpp).

usage: generate.py STEAMCALC_CLI GOLDEN_BOUNDARIES OUT_DIR
writes OUT_DIR/requests_point.csv and OUT_DIR/requests_comma.csv
"""
import csv
import io
import math
import random
import struct
import subprocess
import sys

COLUMNS = ["medium", "given", "P", "T", "h", "X"]
FIELD_OF = {"P": 2, "T": 3, "h": 4, "X": 5}
COMBOS = {
    "superheated": ["PT", "Ph", "Th"],
    "water": ["PT", "Ph", "Th"],
    "saturated": ["P", "T", "Ph", "Th", "PX", "TX"],
}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_neighbours(x, n=2):
    """x rounded to a 32-bit float and its n neighbours on either side."""
    bits = struct.unpack("<i", struct.pack("<f", x))[0]
    out = []
    for k in range(-n, n + 1):
        b = bits + k if x >= 0 else bits - k
        out.append(struct.unpack("<f", struct.pack("<i", b))[0])
    return out


def text(x, digits=9):
    s = f"{x:.{digits}g}"
    if "e" in s:
        mant, exp = s.split("e")
        s = f"{mant}e{int(exp)}"
    return s


def logu(rng, lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def row(medium, given, **values):
    r = [medium, given, "", "", "", ""]
    for name, v in values.items():
        r[FIELD_OF[name]] = v if isinstance(v, str) else text(v, 7)
    return r


def random_rows(rng):
    rows = []
    # superheated steam: P,T over the whole window range and beyond it,
    # P,h and T,h across the saturated, superheated and refused regions
    for _ in range(1200):
        rows.append(row("superheated", "PT", P=logu(rng, 0.0004, 32), T=rng.uniform(-5, 830)))
    for _ in range(1500):
        rows.append(row("superheated", "Ph", P=logu(rng, 0.0004, 32), h=rng.uniform(1500, 4300)))
    for _ in range(600):
        rows.append(row("superheated", "Th", T=rng.uniform(0, 830), h=rng.uniform(2000, 4300)))
    for _ in range(1200):
        t = rng.uniform(100, 830)
        rows.append(row("superheated", "Th", T=t, h=rng.uniform(2700, 2800 + 2.2 * t)))
    # water: compressed liquid, near saturation and past it
    for _ in range(1200):
        rows.append(row("water", "PT", P=logu(rng, 0.0004, 32), T=rng.uniform(-5, 420)))
    for _ in range(600):
        rows.append(row("water", "Ph", P=logu(rng, 0.0004, 32), h=rng.uniform(-10, 2200)))
    for _ in range(800):
        rows.append(row("water", "Ph", P=logu(rng, 0.1, 32), h=rng.uniform(0, 700)))
    for _ in range(600):
        rows.append(row("water", "Th", T=rng.uniform(-5, 400), h=rng.uniform(-10, 2200)))
    for _ in range(800):
        t = rng.uniform(0, 370)
        rows.append(row("water", "Th", T=t, h=4.19 * t * rng.uniform(0.97, 1.01)))
    # saturated and wet steam
    for _ in range(500):
        rows.append(row("saturated", "P", P=logu(rng, 0.0004, 24)))
    for _ in range(500):
        rows.append(row("saturated", "T", T=rng.uniform(-5, 380)))
    for _ in range(600):
        rows.append(row("saturated", "Ph", P=logu(rng, 0.0004, 24), h=rng.uniform(-10, 3000)))
    for _ in range(600):
        rows.append(row("saturated", "Th", T=rng.uniform(-5, 380), h=rng.uniform(-10, 3000)))
    for _ in range(300):
        rows.append(row("saturated", "PX", P=logu(rng, 0.0004, 24), X=rng.uniform(-0.1, 1.1)))
    for _ in range(300):
        rows.append(row("saturated", "TX", T=rng.uniform(-5, 380), X=rng.uniform(-0.1, 1.1)))
    return rows


def limit_rows():
    """Rows at the fixed limits of the input checks and of the handlers."""
    rows = []
    pressures = [0.000611, 30, 22.129, 4.07, 0.0006112, 16.5, 21.0]
    for p in pressures:
        for v in f32_neighbours(p):
            t = text(v)
            rows.append(row("saturated", "P", P=t))
            rows.append(row("saturated", "PX", P=t, X="0.5"))
            rows.append(row("superheated", "PT", P=t, T="400"))
            rows.append(row("water", "PT", P=t, T="100"))
            rows.append(row("water", "Ph", P=t, h="500"))
    for tc in [0.01, 800, 374.14, 374.15, 100, 0.0]:
        for v in f32_neighbours(tc):
            t = text(v)
            rows.append(row("saturated", "T", T=t))
            rows.append(row("saturated", "TX", T=t, X="0.5"))
            rows.append(row("saturated", "Th", T=t, h="1500"))
            rows.append(row("superheated", "PT", P="0.1", T=t))
            rows.append(row("water", "PT", P="1", T=t))
            rows.append(row("water", "Th", T=t, h="400"))
    for h in [4000, 0.0, 2800]:
        for v in f32_neighbours(h):
            t = text(v)
            rows.append(row("superheated", "Ph", P="1", h=t))
            rows.append(row("water", "Ph", P="1", h=t))
            rows.append(row("saturated", "Ph", P="1", h=t))
    for x in [0.0, 1.0, 0.5]:
        for v in f32_neighbours(x):
            t = text(v)
            rows.append(row("saturated", "PX", P="1", X=t))
            rows.append(row("saturated", "TX", T="150", X=t))
    return rows


SPECIAL_TEXTS = ["", "abc", "1e39", "-1e39", "1e400", "-0", " 1 ", "1.5", "1,5", "+2",
                 "1e-3", ".5", "5.", "1 000", "0x10", "inf", "nan", "١", "1e", "--1",
                 "3.4028235e38", "1.17549435e-38", "1e-45"]


def special_rows():
    rows = []
    for s in SPECIAL_TEXTS:
        rows.append(row("superheated", "PT", P=s, T="200"))
        rows.append(row("superheated", "PT", P="1", T=s))
        rows.append(row("superheated", "Ph", P="1", h=s))
        rows.append(row("water", "Th", T=s, h="400"))
        rows.append(row("saturated", "T", T=s))
        rows.append(row("saturated", "Th", T=s, h="1500"))
        rows.append(row("saturated", "TX", T=s, X="0.5"))
        rows.append(row("saturated", "PX", P="1", X=s))
    return rows


def run_batch(cli, rows, locale):
    data = io.StringIO()
    w = csv.writer(data, lineterminator="\n")
    w.writerow(COLUMNS)
    w.writerows(rows)
    res = subprocess.run([cli, "--batch", "-", "--locale", locale], input=data.getvalue(),
                         capture_output=True, text=True, check=False)
    if res.returncode not in (0, 1):
        sys.exit(f"steamcalc-cli failed ({res.returncode}): {res.stderr}")
    return list(csv.DictReader(io.StringIO(res.stdout)))


def saturation_rows(cli, rng):
    """Rows next to the program's own saturation line: the saturation
    temperature of a pressure (and the pressure of a temperature) as the
    program shows them, given back as the other medium's inputs, and the
    enthalpies h' and h'' of the line at both ends of the wet region."""
    probes = []
    for _ in range(150):
        probes.append(row("saturated", "PX", P=logu(rng, 0.0007, 22), X="0.5"))
    for _ in range(150):
        probes.append(row("saturated", "TX", T=rng.uniform(1, 373), X="0.5"))
    rows = []
    for r in run_batch(cli, probes, "C"):
        if r["outcome"] != "ok":
            continue
        p, t, h1, h2 = r["p"], r["t"], r["h_liq"], r["h_vap"]
        rows.append(row("superheated", "PT", P=p, T=t))
        rows.append(row("water", "PT", P=p, T=t))
        rows.append(row("superheated", "Ph", P=p, h=h2))
        rows.append(row("water", "Ph", P=p, h=h1))
        rows.append(row("saturated", "Ph", P=p, h=h1))
        rows.append(row("saturated", "Ph", P=p, h=h2))
        rows.append(row("saturated", "Th", T=t, h=h2))
        rows.append(row("water", "Th", T=t, h=h1))
    return rows


def with_comma(rows):
    out = []
    for r in rows:
        out.append(r[:2] + [v.replace(".", ",") for v in r[2:]])
    return out


def boundary_rows(program):
    res = subprocess.run([program], capture_output=True, text=True, check=False)
    if res.returncode != 0:
        sys.exit(f"golden_boundaries failed ({res.returncode}): {res.stderr}")
    return [line.split(",") for line in res.stdout.splitlines()]


def write(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(COLUMNS)
        w.writerows(rows)


def main():
    cli, boundaries, out = sys.argv[1], sys.argv[2], sys.argv[3]
    at_boundaries = boundary_rows(boundaries)
    for name, seed in (("point", 1), ("comma", 2)):
        rng = random.Random(seed)
        rows = random_rows(rng) + limit_rows() + saturation_rows(cli, rng)
        if name == "comma":
            rows = with_comma(rows)
        # the odd texts go in unchanged, so each table also has the other separator
        rows += special_rows()
        # last, so that the rows before them keep their line numbers
        rows += with_comma(at_boundaries) if name == "comma" else at_boundaries
        write(f"{out}/requests_{name}.csv", rows)


if __name__ == "__main__":
    main()
