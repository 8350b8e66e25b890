"""steamcalc over Dask DataFrames: tables larger than one machine.

frame(ddf) calculates a Dask DataFrame of states partition by partition with
steamcalc.frame, lazily, on whatever scheduler computes it: threads,
processes or a distributed cluster. Every scheduler gives the same rows, and
the same rows as steamcalc.frame on the whole table computed at once.

Importing this module needs Dask (python3-dask); a cluster needs
distributed (python3-distributed) and steamcalc on every worker.
"""

from __future__ import annotations

from typing import Any

import dask.dataframe as dd
import pandas as pd

import steamcalc

__all__ = ["frame"]


def _length(part: pd.DataFrame) -> pd.Series:
    return pd.Series([len(part)], dtype="int64")


def _partition(part: pd.DataFrame, start: pd.Series, locale: str) -> pd.DataFrame:
    # One thread per partition: Dask runs the partitions side by side.
    return steamcalc.frame(part, locale=locale, jobs=1, first_line=int(start.iloc[0]) + 2)


def frame(ddf: Any, *, locale: str = "C") -> Any:
    """Calculate a Dask DataFrame of states, lazily, partition by partition.

    The same calculation as steamcalc.frame, with the same columns in and out:
    medium, given, P, T, h, X in (other columns are ignored), the columns of
    steamcalc-cli --batch out (BATCH_COLUMNS), each partition keeping its
    index. The line column numbers the rows through the whole table, as if it
    were one CSV file with a header (the first row is line 2), so that the
    result is the same on every scheduler and the same as steamcalc.frame on
    the computed table. For the texts of CSV files exactly as written, read
    them with dask.dataframe.read_csv(..., dtype=str, keep_default_na=False).

    Args:
        ddf: a dask.dataframe.DataFrame with the columns of a table of states.
        locale: the locale whose decimal separator the texts use ("C" by default).

    Returns:
        A lazy dask.dataframe.DataFrame with the columns of steamcalc.frame and
        the partitions of ddf; compute it, write it (to_csv, to_parquet) or
        go on with it.

    Raises:
        TypeError: ddf is not a Dask DataFrame.
        ValueError: a column is missing; an unknown locale. Errors in cells
            (a cell neither a number nor a text) are raised when computed.
    """
    if not isinstance(ddf, dd.DataFrame):
        raise TypeError(f"ddf: expected a dask.dataframe.DataFrame, not {type(ddf).__name__}")
    steamcalc._decimal(locale)  # an unknown locale fails now, not on the workers
    missing = [c for c in steamcalc.INPUT_COLUMNS if c not in ddf.columns]
    if missing:
        raise ValueError(
            "ddf: lacks the column" + ("s " if len(missing) > 1 else " ") + ", ".join(missing)
            + " (a table of states has the columns " + ", ".join(steamcalc.INPUT_COLUMNS) + ")"
        )
    inputs = ddf[list(steamcalc.INPUT_COLUMNS)]
    meta = steamcalc.frame(inputs._meta, locale=locale, jobs=1)
    # Where each partition starts in the whole table: the partitions' lengths,
    # summed up (each partition is read once; its length and its rows come
    # from the same task).
    lengths = inputs.map_partitions(_length, meta=pd.Series(dtype="int64"))
    starts = lengths.cumsum() - lengths
    return inputs.map_partitions(
        _partition, starts, locale=locale, meta=meta, align_dataframes=False
    )
