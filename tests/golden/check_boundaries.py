#!/usr/bin/env python3
"""The request tables end with the rows that golden_boundaries writes (with
',' for '.' in the comma table): they must be what it writes now.

usage: check_boundaries.py GOLDEN_BOUNDARIES
"""
import csv
import os
import subprocess
import sys


def main():
    res = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=False)
    if res.returncode != 0:
        sys.exit(f"golden_boundaries failed ({res.returncode}): {res.stderr}")
    rows = [line.split(",") for line in res.stdout.splitlines()]
    here = os.path.dirname(os.path.abspath(__file__))
    failed = False
    for name in ("point", "comma"):
        want = rows if name == "point" else [
            r[:2] + [v.replace(".", ",") for v in r[2:]] for r in rows]
        with open(os.path.join(here, f"requests_{name}.csv"), newline="", encoding="utf-8") as f:
            table = list(csv.reader(f))
        have = table[-len(want):]
        if have != want:
            failed = True
            print(f"the last {len(want)} rows of requests_{name}.csv are not what "
                  "golden_boundaries writes; the first that differ:")
            shown = 0
            for line, (h, w) in enumerate(zip(have, want), start=len(table) - len(want) + 1):
                if h != w and shown < 10:
                    print(f"  line {line}: {','.join(h)}  /  {','.join(w)}")
                    shown += 1
    if failed:
        sys.exit("regenerate with scripts/golden-update")
    print(f"golden master: the {len(rows)} boundary rows are current")


if __name__ == "__main__":
    main()
