"""examples/dask_batch.py end to end: a folder of tables through a local cluster
of two worker processes gives the rows of steamcalc-cli --batch on the tables
joined into one."""

import csv
import os
import subprocess
import sys
from pathlib import Path

import steamcalc
from support import cli_batch, random_rows, table_csv

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "dask_batch.py"


def test_example_writes_the_rows_of_steamcalc_cli(tmp_path):
    rows = random_rows(6000, seed=41, sep=",")
    folder = tmp_path / "in"
    folder.mkdir()
    (folder / "1.csv").write_bytes(table_csv(rows[:2500]))
    (folder / "2.csv").write_bytes(table_csv(rows[2500:]))
    out = tmp_path / "out"
    done = subprocess.run(
        [sys.executable, str(EXAMPLE), str(folder), str(out), "--workers", "2",
         "--locale", "ru_RU.UTF-8", "--blocksize", "40000"],
        capture_output=True, text=True, env=os.environ, check=False)
    assert done.returncode == 1, done.stderr  # some rows are refused
    expected = cli_batch(rows, "ru_RU.UTF-8")
    ok = sum(1 for r in expected if r[-2] == "ok")
    assert f"6000 rows: {ok} with results, {6000 - ok} without" in done.stdout

    parts = sorted(out.glob("part-*.csv"))
    assert len(parts) > 2
    got = []
    for part in parts:
        with open(part, newline="", encoding="utf-8") as f:
            table = list(csv.reader(f))
        assert table[0] == list(steamcalc.BATCH_COLUMNS)
        got += table[1:]
    assert got == expected


def test_example_without_tables(tmp_path):
    done = subprocess.run([sys.executable, str(EXAMPLE), str(tmp_path), str(tmp_path / "out")],
                          capture_output=True, text=True, check=False)
    assert done.returncode == 2 and "no *.csv files" in done.stderr
