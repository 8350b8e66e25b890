"""steamcalc over Dask DataFrames (type stubs)."""

import dask.dataframe as dd

def frame(ddf: dd.DataFrame, *, locale: str = ...) -> dd.DataFrame: ...
