"""steamcalc.dask.frame: the rows of steamcalc.frame on every scheduler, a
distributed cluster of two worker processes on the loopback address included."""

import dask.dataframe as dd
import pandas as pd
import pytest
from distributed import Client, LocalCluster

import steamcalc
import steamcalc.dask
from support import random_rows, table_csv

ROWS = 200_000


@pytest.fixture(scope="module")
def table(tmp_path_factory):
    """200,000 rows in two CSV files, read back as Dask reads a folder: several
    partitions per file, each with its own index from 0."""
    rows = random_rows(ROWS, seed=31, sep=".")
    folder = tmp_path_factory.mktemp("states")
    (folder / "a.csv").write_bytes(table_csv(rows[:120_000]))
    (folder / "b.csv").write_bytes(table_csv(rows[120_000:]))
    ddf = dd.read_csv(str(folder / "*.csv"), dtype=str, keep_default_na=False,
                      blocksize=1_000_000)
    assert ddf.npartitions >= 4
    expected = steamcalc.frame(pd.DataFrame(rows, columns=steamcalc.INPUT_COLUMNS))
    return ddf, expected


def assert_rows_of_frame(got: pd.DataFrame, expected: pd.DataFrame) -> None:
    assert list(got.columns) == list(expected.columns)
    assert list(got.dtypes) == list(expected.dtypes)
    assert len(got) == len(expected)
    same = (got.to_numpy() == expected.to_numpy()).all(axis=1)
    differing = [got.iloc[i].tolist() for i in (~same).nonzero()[0][:3]]
    assert differing == []


def test_distributed_cluster_of_two_processes(table):
    ddf, expected = table
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster):
        assert len(cluster.workers) == 2
        got = steamcalc.dask.frame(ddf).compute()
    assert_rows_of_frame(got, expected)


@pytest.mark.parametrize("scheduler", ["threads", "processes"])
def test_local_schedulers(table, scheduler):
    # The first two partitions: the first rows of the table.
    ddf, expected = table
    first = ddf.partitions[:2]
    got = steamcalc.dask.frame(first).compute(scheduler=scheduler)
    assert_rows_of_frame(got, expected.head(len(got)))
    assert len(got) > 50_000


def test_lazy_result_has_the_columns_of_frame(table):
    ddf, expected = table
    lazy = steamcalc.dask.frame(ddf, locale="ru_RU.UTF-8")
    assert list(lazy.columns) == list(steamcalc.BATCH_COLUMNS)
    assert lazy.npartitions == ddf.npartitions
    assert (lazy.dtypes == expected.dtypes).all()


@pytest.mark.parametrize("ddf,locale,error,message", [
    (pd.DataFrame({"medium": ["water"]}), "C", TypeError, "ddf: expected a dask.dataframe"),
    (dd.from_pandas(pd.DataFrame({"medium": ["water"], "given": ["PT"], "P": ["1"]}), 1), "C",
     ValueError, "ddf: lacks the columns T, h, X"),
    (dd.from_pandas(pd.DataFrame({c: [""] for c in steamcalc.INPUT_COLUMNS}), 1), "bogus",
     ValueError, "locale: unknown locale"),
])
def test_errors(ddf, locale, error, message):
    with pytest.raises(error) as caught:
        steamcalc.dask.frame(ddf, locale=locale)
    assert str(caught.value).startswith(message)
