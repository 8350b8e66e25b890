#!/usr/bin/python3
"""Calculate a folder of tables of states with Dask, on this machine or on a cluster.

    examples/dask_batch.py INPUT_FOLDER OUTPUT_FOLDER [--scheduler ADDRESS]
                           [--workers N] [--locale NAME] [--blocksize BYTES]

Reads every *.csv file of INPUT_FOLDER, in name order: tables of states as
steamcalc-cli --batch reads them (a header naming the columns medium, given,
P, T, h, X; one state per line, the values as typed). Calculates them with
steamcalc.dask.frame on a distributed cluster, with a progress bar: by
default a cluster of N worker processes on this machine (one per processor),
or the cluster whose scheduler listens at ADDRESS (tcp://host:8786). Writes
the results into OUTPUT_FOLDER as part-00000.csv, part-00001.csv, ... with
the columns of steamcalc-cli --batch; their line column numbers the rows
through all the input files, as if they were one file with one header.
Prints how many rows have results. Exit status: 0 every row has results, 1
some row has none, 2 no input.

On a cluster of several machines every worker must have steamcalc installed
(the package python3-steamcalc) and reach INPUT_FOLDER and OUTPUT_FOLDER under
the same paths (a shared file system): each worker reads and writes its own
partitions.
"""

import argparse
import glob
import os
import sys

import dask.dataframe as dd
from distributed import Client, LocalCluster, progress

import steamcalc.dask


def arguments(argv):
    parser = argparse.ArgumentParser(
        description="Calculate a folder of tables of states with Dask.")
    parser.add_argument("input", help="folder of CSV tables of states (*.csv)")
    parser.add_argument("output", help="folder for the results (part-*.csv)")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="address of a running Dask scheduler, e.g. tcp://host:8786 "
                             "(default: start a cluster on this machine)")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="worker processes of the local cluster (default: one per processor)")
    parser.add_argument("--locale", default="C",
                        help="the locale whose decimal separator the tables use (default: C, "
                             "a point; ru_RU.UTF-8 for a comma)")
    parser.add_argument("--blocksize", type=int, default=16_000_000,
                        help="bytes of CSV per partition (default: 16 MB)")
    return parser.parse_args(argv)


def main(argv=None):
    args = arguments(argv)
    files = sorted(glob.glob(os.path.join(args.input, "*.csv")))
    if not files:
        print(f"dask_batch: no *.csv files in {args.input}", file=sys.stderr)
        return 2
    os.makedirs(args.output, exist_ok=True)

    # Every cell as the text it holds: "1.50" stays "1.50", an empty cell "".
    states = dd.read_csv(files, dtype=str, keep_default_na=False, blocksize=args.blocksize)
    results = steamcalc.dask.frame(states, locale=args.locale)
    written = results.to_csv(os.path.join(args.output, "part-*.csv"), index=False,
                             name_function=lambda i: f"{i:05d}", compute=False)
    with_results = (results["outcome"] == "ok").sum()
    rows = results.shape[0]

    if args.scheduler:
        cluster = None
        client = Client(args.scheduler)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, host="127.0.0.1",
                               dashboard_address=None)
        client = Client(cluster)
    try:
        futures = client.compute(list(written) + [with_results, rows])
        progress(futures)
        counts = client.gather(futures)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    ok, total = int(counts[-2]), int(counts[-1])
    print(f"\n{total} rows: {ok} with results, {total - ok} without; "
          f"results in {args.output}/part-*.csv")
    return 0 if ok == total else 1


if __name__ == "__main__":
    sys.exit(main())
