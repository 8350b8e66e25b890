#!/usr/bin/env bash
# The correlations now against the build before the exactly rounded exp, log
# and pow, side by side in one process (bench/correlations_before_after_bench.cpp).
# usage: bench/correlations_before_after.sh [BUILD_DIR] [REPETITIONS]
# Builds the benchmark in BUILD_DIR (default build/, configured with a preset),
# runs REPETITIONS (default 10) interleaved repetitions of each benchmark and
# prints the median time per state and each current variant's ratio to the
# previous build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
reps="${2:-10}"
cmake --build "$build" --target correlations_before_after_bench -j2 >/dev/null
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$build/bench/correlations_before_after_bench" --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
  --benchmark_out="$out" --benchmark_out_format=json >/dev/null
/usr/bin/python3 - "$out" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
per_state = {}
for r in runs:
    if r.get("run_type") != "iteration" or "error_occurred" in r:
        continue
    # ns per state: real time per iteration over the states in one iteration
    ns = 1e9 / r["items_per_second"]
    per_state.setdefault(r["run_name"], []).append(ns)
print(f"{'function':<12} {'before':>9} {'now':>9} {'ratio':>6} {'now, Dekker':>12} {'ratio':>6}   (median ns per state, {len(next(iter(per_state.values())))} repetitions)")
for fn in ["SteamEntr", "TempFromPI", "SatTemp", "WaterEnth"]:
    med = {k: statistics.median(per_state[f"BM_{fn}_{k}"]) for k in ["before", "now", "now_dekker"]
           if f"BM_{fn}_{k}" in per_state}
    b = med["before"]
    now = med.get("now"); dek = med.get("now_dekker")
    fmt = lambda v: f"{v:9.1f}" if v is not None else f"{'-':>9}"
    rat = lambda v: f"{v / b:6.2f}" if v is not None else f"{'-':>6}"
    print(f"{fn:<12} {b:9.1f} {fmt(now)} {rat(now)} {fmt(dek):>12} {rat(dek)}")
PY
