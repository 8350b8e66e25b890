#!/usr/bin/python3
"""Benchmarks of the Python module, side by side with steamcalc-cli --batch.

    bench/python_bench.py BUILD_DIR [--rows N] [--runs R] [--growth N,N,...]
                          [--dask N] [--dask-growth N,N,...] [--skip-many]
                          [--wait-load L]

BUILD_DIR is a release build with the module (BUILD_DIR/python) and
steamcalc-cli and batch_gen (BUILD_DIR/cli, BUILD_DIR/bench). Tables of mixed
states come from batch_gen (bench/batch_rows.h), in a temporary folder.

- many: calculate_many on N mixed rows (--rows, default 1,000,000) and
  steamcalc-cli --batch --jobs 2 on the same rows, alternating, R runs each
  (--runs, default 3). calculate_many gets the cells as the texts of the table
  (object arrays of str, read with pandas) with jobs=2; its time is the call
  alone, the table already in memory; the CLI's is the whole program, reading
  the file and writing its CSV. The peak memory of each calculate_many call
  is measured in a fresh process: the resident set's peak during the call
  (reset before it) minus what the result arrays hold.
- growth: the same for each size of --growth (default 100000,1000000,
  10000000), one run each, with the cells as float64 arrays (NaN for an empty
  cell) and the media as str arrays, as a numpy user holds a big table.
- dask: examples/dask_batch.py's pipeline (read_csv of a folder, steamcalc.dask
  .frame, to_csv) on a distributed LocalCluster of one worker process and of
  two (one thread each), on --dask rows (default 1,000,000; 0 to skip), after
  a warm-up; rows per second and the workers' CPU time, and two workers
  against one.
- dask growth: the same pipeline on two workers for each size of
  --dask-growth (none by default), one run each.
- --wait-load L: before each measurement wait (at most half an hour) until
  the one-minute load average is below L, on a machine shared with others.

Prints one line per measurement and the load average before and after.
"""

from __future__ import annotations

import argparse
import gc
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def load() -> str:
    return " ".join(Path("/proc/loadavg").read_text().split()[:3])


def wait_for_load(limit: float, patience: float = 1800) -> None:
    """Waits (up to half an hour) until the one-minute load average is below limit."""
    deadline = time.time() + patience
    while limit > 0 and float(load().split()[0]) >= limit and time.time() < deadline:
        time.sleep(15)


def generate(build: Path, rows: int, path: Path) -> None:
    with open(path, "wb") as out:
        subprocess.run([str(build / "bench" / "batch_gen"), str(rows)], stdout=out, check=True)


def run_cli(build: Path, table: Path, out: Path) -> tuple[float, float, int]:
    """Wall and CPU seconds and peak RSS (KiB) of steamcalc-cli --batch --jobs 2."""
    fmt = "%e %U %S %M"
    with open(out, "wb") as sink:
        done = subprocess.run(
            ["/usr/bin/time", "-f", fmt, str(build / "cli" / "steamcalc-cli"), "--batch",
             str(table), "--locale", "C", "--jobs", "2"],
            stdout=sink, stderr=subprocess.PIPE, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError(done.stderr.decode())
    wall, user, system, rss = done.stderr.decode().split()[-4:]
    return float(wall), float(user) + float(system), int(rss)


def child_many(table: str, kind: str, jobs: int) -> None:
    """In a fresh process: load the table, then time one calculate_many call and
    measure its peak memory beyond the result arrays. Prints 'seconds cpu extra_kib rows'."""
    import resource

    import numpy as np
    import pandas as pd

    import steamcalc

    if kind == "texts":
        df = pd.read_csv(table, dtype=str, keep_default_na=False)
        args = {c: df[c].to_numpy() for c in steamcalc.INPUT_COLUMNS}
    else:
        df = pd.read_csv(table, dtype={"medium": str, "given": str})
        args = {c: df[c].to_numpy(dtype=np.float64) for c in steamcalc.FIELDS}
        for c in ("medium", "given"):
            args[c] = df[c].to_numpy().astype(str)
    del df
    gc.collect()
    rows = len(args["medium"])
    Path("/proc/self/clear_refs").write_text("5")  # reset the peak resident set
    before = vm("VmRSS")
    def cpu() -> float:
        r = resource.getrusage(resource.RUSAGE_SELF)
        return r.ru_utime + r.ru_stime

    cpu_start, start = cpu(), time.perf_counter()
    result = steamcalc.calculate_many(**args, jobs=jobs)
    seconds, cpu_seconds = time.perf_counter() - start, cpu() - cpu_start
    peak = vm("VmHWM")
    held = sum(a.nbytes for a in result.values.values()) + sum(
        a.nbytes for a in (result.outcome, result.field, result.box))
    print(f"{seconds:.3f} {cpu_seconds:.3f} {peak - before - held // 1024} {rows}")


def vm(key: str) -> int:
    for line in Path("/proc/self/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1])
    raise KeyError(key)


def run_many(build: Path, table: Path, kind: str) -> tuple[float, float, int]:
    env = dict(os.environ, PYTHONPATH=str(build / "python"))
    done = subprocess.run([sys.executable, __file__, "--child-many", str(table), kind, "2"],
                          capture_output=True, text=True, env=env, check=True)
    seconds, cpu, extra, _ = done.stdout.split()
    return float(seconds), float(cpu), int(extra)


def dask_rate(build: Path, folder: Path, rows: int, workers: int, out: Path) -> tuple[float, float]:
    """Rows per second of wall time, and the workers' CPU seconds."""
    env = dict(os.environ, PYTHONPATH=str(build / "python"))
    done = subprocess.run([sys.executable, __file__, "--child-dask", str(folder), str(workers),
                           str(out)], capture_output=True, text=True, env=env, check=True)
    seconds, cpu = done.stdout.split()[-2:]
    return rows / float(seconds), float(cpu)


def child_dask(folder: str, workers: int, out: str) -> None:
    import dask.dataframe as dd
    from distributed import Client, LocalCluster, wait

    import steamcalc.dask

    with LocalCluster(n_workers=workers, threads_per_worker=1, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        def pipeline(target: str):
            states = dd.read_csv(os.path.join(folder, "*.csv"), dtype=str,
                                 keep_default_na=False, blocksize=4_000_000)
            results = steamcalc.dask.frame(states)
            return results.to_csv(os.path.join(target, "part-*.csv"), index=False,
                                  compute=False)

        def worker_cpu() -> float:
            import resource

            def cpu() -> float:
                r = resource.getrusage(resource.RUSAGE_SELF)
                return r.ru_utime + r.ru_stime

            return sum(client.run(cpu).values())

        # Warm-up: the workers import pandas, Dask and steamcalc.
        wait(client.compute(pipeline(os.path.join(out, "warm"))))
        cpu_start, start = worker_cpu(), time.perf_counter()
        wait(client.compute(pipeline(os.path.join(out, "run"))))
        seconds = time.perf_counter() - start
        print(f"{seconds:.3f} {worker_cpu() - cpu_start:.3f}")


def main() -> int:
    if len(sys.argv) > 1 and sys.argv[1] == "--child-many":
        child_many(sys.argv[2], sys.argv[3], int(sys.argv[4]))
        return 0
    if len(sys.argv) > 1 and sys.argv[1] == "--child-dask":
        child_dask(sys.argv[2], int(sys.argv[3]), sys.argv[4])
        return 0
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--growth", default="100000,1000000,10000000")
    parser.add_argument("--dask", type=int, default=1_000_000)
    parser.add_argument("--dask-growth", default="")
    parser.add_argument("--skip-many", action="store_true")
    parser.add_argument("--wait-load", type=float, default=0,
                        help="before each measurement, wait (up to 30 min) until the one-minute "
                             "load average is below this")
    args = parser.parse_args()
    build = args.build.resolve()
    tmp = Path(tempfile.mkdtemp(prefix="steamcalc-bench-"))
    try:
        print(f"{os.cpu_count()} processors; load before: {load()}", flush=True)
        if not args.skip_many:
            table = tmp / "rows.csv"
            generate(build, args.rows, table)
            print(f"many: {args.rows} mixed rows, {table.stat().st_size} bytes of CSV", flush=True)
            for run in range(1, args.runs + 1):
                wait_for_load(args.wait_load)
                cli, cli_cpu, cli_rss = run_cli(build, table, tmp / "out.csv")
                many, many_cpu, extra = run_many(build, table, "texts")
                print(f"  run {run}: steamcalc-cli --batch --jobs 2 {cli:.2f} s wall, "
                      f"{cli_cpu:.2f} s CPU, peak RSS {cli_rss / 1024:.1f} MiB; calculate_many "
                      f"jobs=2 {many:.2f} s wall ({many / cli:.2f} x), {many_cpu:.2f} s CPU "
                      f"({many_cpu / cli_cpu:.2f} x), {extra / 1024:.1f} MiB beyond its "
                      f"arrays; load {load()}", flush=True)
            table.unlink()
            for size in (int(s) for s in args.growth.split(",") if s):
                table = tmp / f"rows{size}.csv"
                generate(build, size, table)
                wait_for_load(args.wait_load)
                cli, cli_cpu, cli_rss = run_cli(build, table, tmp / "out.csv")
                (tmp / "out.csv").unlink()
                many, many_cpu, extra = run_many(build, table, "numbers")
                print(f"growth {size} rows: steamcalc-cli {cli:.2f} s wall, {cli_cpu:.2f} s CPU "
                      f"({cli_cpu / size * 1e6:.2f} us a row), peak RSS {cli_rss / 1024:.1f} "
                      f"MiB; calculate_many (float64 cells) {many:.2f} s wall, {many_cpu:.2f} s "
                      f"CPU ({many_cpu / size * 1e6:.2f} us a row), {extra / 1024:.1f} MiB "
                      f"beyond its arrays; load {load()}", flush=True)
                table.unlink()
        if args.dask:
            folder = tmp / "states"
            folder.mkdir()
            parts = 4
            for i in range(parts):
                generate(build, args.dask // parts, folder / f"{i}.csv")
            rates = {}
            for workers in (1, 2, 1, 2):
                wait_for_load(args.wait_load)
                out = tmp / f"dask{workers}"
                rate, cpu = dask_rate(build, folder, args.dask // parts * parts, workers, out)
                shutil.rmtree(out, ignore_errors=True)
                rates.setdefault(workers, []).append(rate)
                print(f"dask: {workers} worker process(es), {args.dask // parts * parts} rows: "
                      f"{rate:,.0f} rows/s, the workers' CPU {cpu:.2f} s "
                      f"({cpu / (args.dask // parts * parts) * 1e6:.1f} us a row); load {load()}",
                      flush=True)
            best = {w: max(r) for w, r in rates.items()}
            print(f"dask: two workers / one worker, best runs: {best[2] / best[1]:.2f} x")
            shutil.rmtree(folder)
        for size in (int(s) for s in args.dask_growth.split(",") if s):
            folder = tmp / f"states{size}"
            folder.mkdir()
            for i in range(4):
                generate(build, size // 4, folder / f"{i}.csv")
            wait_for_load(args.wait_load)
            rate, cpu = dask_rate(build, folder, size // 4 * 4, 2, tmp / "growth")
            shutil.rmtree(tmp / "growth", ignore_errors=True)
            shutil.rmtree(folder)
            print(f"dask growth {size // 4 * 4} rows, 2 workers: {size / rate:.2f} s, "
                  f"{rate:,.0f} rows/s, the workers' CPU {cpu:.2f} s ({cpu / size * 1e6:.1f} us "
                  f"a row); load {load()}", flush=True)
        print(f"load after: {load()}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
