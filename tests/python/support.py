"""Helpers of the Python tests: steamcalc-cli as the reference door, and random
tables of states as people type them.

Which combinations a medium offers and which fields each uses is taken from
steamcalc.OFFERED, which the module reads from the window model: no rule of
the window is repeated here.
"""

from __future__ import annotations

import csv
import io
import json
import os
import random
import subprocess
from typing import Iterable, Optional

import steamcalc

CLI = os.environ.get("STEAMCALC_CLI", "")

LOCALES = {".": "C", ",": "ru_RU.UTF-8"}


def cli_path() -> str:
    if not CLI or not os.path.exists(CLI):
        raise RuntimeError("STEAMCALC_CLI must name the steamcalc-cli program (CTest sets it)")
    return CLI


def cli_json(medium: str, given: str, texts: dict[str, str], locale: str = "C",
             reference: bool = False) -> dict:
    """steamcalc-cli for one state, its --json output."""
    args = [cli_path(), "--medium", medium, "--given", given, "--locale", locale, "--json"]
    if reference:
        args.append("--reference")
    for field, text in texts.items():
        args.append(f"--{field}={text}")
    done = subprocess.run(args, capture_output=True, check=False)
    assert done.returncode in (0, 1), done.stderr.decode()
    return json.loads(done.stdout)


def table_csv(rows: Iterable[dict[str, str]]) -> bytes:
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(steamcalc.INPUT_COLUMNS)
    for row in rows:
        writer.writerow([row[c] for c in steamcalc.INPUT_COLUMNS])
    return out.getvalue().encode("utf-8", "surrogatepass")


def cli_batch(rows: list[dict[str, str]], locale: str) -> list[list[str]]:
    """steamcalc-cli --batch on the rows: its header and rows, every cell a text."""
    done = subprocess.run(
        [cli_path(), "--batch", "-", "--locale", locale, "--jobs", "2"],
        input=table_csv(rows), capture_output=True, check=False,
    )
    assert done.returncode in (0, 1), done.stderr.decode()
    table = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"))))
    assert table[0] == list(steamcalc.BATCH_COLUMNS)
    return table[1:]


# --- random tables of states ---

SPAN = {"P": (-1, 35), "T": (-20, 900), "h": (-200, 4600), "X": (-0.3, 1.3)}
RANGE = {"P": (0.001, 30), "T": (0.01, 800), "h": (0, 4000), "X": (0, 1)}
JUNK = ["abc", "-", "1e", " 5 ", "\t7", "1e39", "-1e39", "1e-50", "0x10", "+2", "1 000",
        "12345678901234567890123", "NaN", "inf", "∞", "٣", "пять", '"5"', "5,5,5",
        "1e400", "00012", "-0"]
# Texts that no batch row takes: control characters, C0, DEL and C1.
CONTROL = ["\x1b[2J", "\x01", "\x7f", "1\x02", "1\u009b"]


def number_text(r: random.Random, field: str, sep: str, control: bool = False) -> str:
    other = "." if sep == "," else ","
    kind = r.randrange(100)
    if kind < 45:
        v = r.uniform(*RANGE[field])
    elif kind < 62:
        v = r.uniform(*SPAN[field])
    elif kind < 75:
        v = 10 ** r.uniform(-4, 1.6) if field == "P" else r.random() * r.uniform(*SPAN[field])
    elif kind < 82:
        v = r.choice([0, 0.000611, 0.01, 22.129, 374.14, 30, 800, 4000, 1, 100, 0.5, 3])
    elif kind < 87:
        mantissa = f"{r.uniform(1, 10):.{r.randrange(8)}f}".replace(".", sep)
        return (r.choice(["", "-"]) + mantissa + r.choice("eE") + r.choice(["", "+", "-"])
                + str(r.randrange(60 if r.randrange(3) == 0 else 4)))
    elif kind < 94:
        return r.choice(JUNK + (CONTROL if control else []) + [
            sep, "1" + sep, sep + "5", "1" + sep + "2" + sep + "3", "5" + other + "5"])
    else:
        return f"{r.uniform(*SPAN[field]):.{r.randrange(4)}f}".replace(".", other)
    return f"{v:.{r.randrange(9)}f}".replace(".", sep)


def random_rows(count: int, seed: int, sep: str, mistakes: bool = True) -> list[dict[str, str]]:
    """Rows of a table of states. With mistakes, a few rows cannot be calculated
    (unknown names, a combination not offered, a field not used, control
    characters), and some leave a used field empty."""
    r = random.Random(seed)
    media = list(steamcalc.OFFERED)
    rows = []
    for _ in range(count):
        medium = r.choice(media)
        given = r.choice(list(steamcalc.OFFERED[medium]))
        used = steamcalc.OFFERED[medium][given]
        row = {"medium": medium, "given": given, "P": "", "T": "", "h": "", "X": ""}
        for field in used:
            if r.randrange(25) != 0:
                row[field] = number_text(r, field, sep, mistakes)
        if mistakes and r.randrange(40) == 0:
            mistake = r.randrange(5)
            if mistake == 0:
                row["medium"] = r.choice(["steam", "", "Water", " water", "вода"])
            elif mistake == 1:
                row["given"] = r.choice(["pt", "XY", "", "P,T"])
            elif mistake == 2:
                row["given"] = r.choice([g for g in steamcalc.GIVEN])
            elif mistake == 3:
                row[r.choice(steamcalc.FIELDS)] = number_text(r, "P", sep)
            else:
                row[r.choice(steamcalc.FIELDS)] = r.choice(["\x02", "1\x1b", "\x7f"])
        rows.append(row)
    return rows


def float_of(text: str, sep: str) -> Optional[float]:
    """An output text read back as a number (None when empty)."""
    return float(text.replace(sep, ".")) if text else None
