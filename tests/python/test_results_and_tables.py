"""Results and tables as Python code uses them: the solution's pCa and pMg, numpy and pandas
values in and out, the modes and their fields, pickling and copying, and the threads."""

import copy
import inspect
import math
import os
import pickle
import re
import threading

import numpy as np
import pandas as pd
import pytest

import molvex


def report_value(result, name):
    """The number the report prints after "(pCa = " or "(pMg = ", or None."""
    match = re.search(rf"\({name} = ([0-9.]+)\)", str(result))
    return match and match.group(1)


@pytest.mark.parametrize("mode", range(1, 8))
def test_pca_and_pmg_are_the_solutions_and_the_typed_pca_is_named_apart(mode):
    result = molvex.calculate(mode)
    assert f"{result.pCa:.3f}" == report_value(result, "pCa")
    if report_value(result, "pMg"):
        assert f"{result.pMg:.3f}" == report_value(result, "pMg")
    assert result.pCa == pytest.approx(-math.log10(result.FreeCa), rel=1e-15)
    defaults = molvex.modes()[mode].defaults
    assert result.typed_pCa == result.PCa == (float(defaults["PC"]) if "PC" in defaults else 0)
    table = molvex.series("PH", [defaults["PH"]], mode=mode)
    assert (table["pCa"][0], table["pMg"][0], table["typed_pCa"][0]) == (
        result.pCa, result.pMg, result.typed_pCa)


@pytest.mark.parametrize(
    "value,text",
    [
        pytest.param(np.float32(0.1), "0.1", id="float32"),
        pytest.param(np.float16(2.2), "2.2", id="float16"),
        pytest.param(np.longdouble("0.1"), "0.1", id="longdouble"),
        pytest.param(np.float64(0.3), "0.3", id="float64"),
        pytest.param(np.int32(3), "3", id="int32"),
        pytest.param(np.float32(1e-5), "1e-05", id="float32-exponent"),
    ],
)
def test_a_numpy_number_is_read_as_the_decimal_numpy_prints(value, text):
    assert str(molvex.calculate(TM=value)) == str(molvex.calculate(TM=text))
    array = np.array([value, value])
    assert molvex.series("TM", array).texts == [text, text]
    assert molvex.batch(TM=array).reports[1] == molvex.calculate(TM=text).report


@pytest.mark.parametrize("missing", [None, float("nan"), np.nan, np.float32("nan"), pd.NA],
                         ids=repr)
def test_a_missing_cell_keeps_the_modes_default(missing):
    table = molvex.batch({"TM": [2.5, missing]}, TC=[missing, 0.25])
    assert table.status == ["ok", "ok"], table.messages
    assert table.reports == [molvex.calculate(TM=2.5).report, molvex.calculate(TC=0.25).report]


def test_a_frame_of_several_modes_fills_each_rows_own_fields():
    frame = pd.DataFrame(
        {"mode": [1, 2, 7, None], "TM": [2.0, None, 3.0, 1.5], "TC": [0.5, 0.25, None, None],
         "FM": [None, 0.75, None, None], "FC": [None, None, "p6", None]},
        index=["a", "b", "c", "d"])
    assert frame["mode"].dtype == float and frame["FC"].dtype == object
    table = molvex.batch(frame, mode=4)
    calls = [(1, {"TM": 2.0, "TC": 0.5}), (2, {"TC": 0.25, "FM": 0.75}),
             (7, {"TM": 3.0, "FC": "p6"}), (4, {"TM": 1.5})]
    assert table.status == ["ok"] * 4, table.messages
    assert list(table.modes) == [mode for mode, _ in calls]
    assert table.reports == [molvex.calculate(mode, **fields).report for mode, fields in calls]

    out = table.to_pandas()
    assert list(out.index) == ["a", "b", "c", "d"]
    assert out.loc["c", "FreeCa"] == table["FreeCa"][2]
    assert isinstance(molvex.batch({"TM": [1, 2]}).to_pandas().index, pd.RangeIndex)


def test_a_table_is_a_mapping_of_its_columns():
    table = molvex.series("PC", "6,7,8", mode=3)
    columns = dict(table)
    assert list(columns) == list(table) == list(table.keys()) == list(table.columns)
    assert "pCa" in columns and "FreeCa" in columns
    for name, column in table.items():
        assert np.array_equal(column, table[name]) and np.array_equal(columns[name], column)
    free = np.asarray(table["FreeCa"])
    assert free.dtype == np.float64 and free.shape == (3,)
    assert len(table) == 3  # rows, as len() of a DataFrame
    assert "typed_pCa" in table and "nothing" not in table and 5 not in table
    assert table.get("nothing") is None and table.get("nothing", 0) == 0
    with pytest.raises(KeyError, match='no column "nothing"'):
        table["nothing"]


def tables_to_keep():
    batch = molvex.batch(pd.DataFrame({"TM": [1.0, 2.0, None]}, index=[10, 20, 30]))
    # Rows that were rejected and that failed, and values beyond a double's range.
    series = molvex.series("FM", ["1", "1,5", 0, "2283e4312"], mode=2)
    return [molvex.calculate(PH=13, IO=3), molvex.constants(0.15), batch, series,
            molvex.series("PC", "9:4:0.125", mode=3),
            molvex.calculate(add={"NTA": 2}, add_free={"Sr": 0.1}, ionic_strength=None),
            molvex.calculate(ionic_strength="computed", titrant="NaOH"),
            molvex.series("ADD:NTA", "0,1,x", add={"NTA": 1})]


def visible(thing):
    """Everything a caller can read of a result, a table or a constants grid."""
    if isinstance(thing, molvex.Result):
        return (str(thing), thing.to_dict(), thing.pCa, thing.pMg, thing.mode, thing.warnings)
    if isinstance(thing, molvex.Constants):
        return (str(thing), thing.title, thing.texts, thing.log_k.tobytes())
    return (thing.field, thing.texts, list(thing.modes), thing.status, thing.messages,
            list(thing.passes), thing.reports, None if thing.index is None else list(thing.index),
            [thing[name].tobytes() for name in thing.columns])


@pytest.mark.parametrize("keep", [lambda x: pickle.loads(pickle.dumps(x)), copy.copy,
                                  copy.deepcopy], ids=["pickle", "copy", "deepcopy"])
def test_results_and_tables_pickle_and_copy_to_the_last_bit(keep):
    for thing in tables_to_keep():
        kept = keep(thing)
        assert type(kept) is type(thing) and kept is not thing
        assert visible(kept) == visible(thing)


@pytest.mark.parametrize(
    "kind,state,message",
    [
        pytest.param(molvex.Result, (4, 1, 0, [], [], (), {}, False, [], None, False, []),
                     "of this version", id="newer"),
        pytest.param(molvex.Result, (1, 1, 0, [], [], ("0",) * 45), "of this version",
                     id="without chemistry"),
        pytest.param(molvex.Table, (1, "", [], []), "of this version", id="short"),
        pytest.param(molvex.Result, (2, 1, 0, [], [], ("x",) * 45, {}), 'value: "x"', id="value"),
        pytest.param(molvex.Result, (2, 9, 0, [], [], ("0",) * 45, {}), "mode 9", id="mode"),
    ],
)
def test_a_state_from_elsewhere_is_refused(kind, state, message):
    thing = kind.__new__(kind)
    with pytest.raises(ValueError, match=message):
        thing.__setstate__(state)


def most_threads_during(call):
    """The largest number of threads the process had while call() ran in it."""
    tasks, done = [], threading.Event()

    def watch():
        while not done.is_set():
            tasks.append(len(os.listdir("/proc/self/task")))

    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        call()
    finally:
        done.set()
        watcher.join()
    return max(tasks) - 1  # the watcher's own


@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="needs 2 CPUs to restrict to fewer")
def test_jobs_none_runs_on_the_cpus_the_process_may_use():
    allowed = os.sched_getaffinity(0)
    cpus = min(2, len(allowed) - 1)
    totals = np.linspace(0.5, 5, 20000)
    try:
        os.sched_setaffinity(0, sorted(allowed)[:cpus])
        assert most_threads_during(lambda: molvex.batch(TM=totals, jobs=None)) == cpus
        assert most_threads_during(lambda: molvex.series("TM", totals, jobs=None)) == cpus
        assert most_threads_during(lambda: molvex.batch(TM=totals, jobs=3)) == 3
    finally:
        os.sched_setaffinity(0, allowed)


def test_modes_list_the_fields_each_mode_takes_and_calculate_takes_exactly_those():
    modes = molvex.modes()
    assert list(modes) == list(range(1, 8))
    for number, mode in modes.items():
        assert mode.number == number and mode.caption
        assert set(mode.defaults) == set(mode.inputs)
        plain = str(molvex.calculate(number))
        for code in molvex.FIELD_CODES:
            if code in mode.inputs:
                assert str(molvex.calculate(number, **{code: mode.defaults[code]})) == plain
            else:
                with pytest.raises(molvex.InputError, match=f"{code} is not an input"):
                    molvex.calculate(number, **{code: "1"})
        for name in mode.found:
            assert name in molvex.series("PH", [7], mode=number)


def test_help_of_calculate_gives_its_signature_and_the_fields_of_every_mode():
    signature = inspect.signature(molvex.calculate)
    assert [(p.name, p.kind, p.default) for p in signature.parameters.values()] == [
        ("mode", inspect.Parameter.POSITIONAL_OR_KEYWORD, 1),
        ("constants", inspect.Parameter.KEYWORD_ONLY, None),
        ("temperature", inspect.Parameter.KEYWORD_ONLY, None),
        *[(name, inspect.Parameter.KEYWORD_ONLY, None) for name in (
            "activity", "add", "add_free", "components_file", "solver", "ionic_strength",
            "titrant", "buffer", "counter_ions")],
        ("fields", inspect.Parameter.VAR_KEYWORD, inspect.Parameter.empty)]
    doc = inspect.getdoc(molvex.calculate)
    for number, mode in molvex.modes().items():
        line = next(line for line in doc.splitlines() if line.strip().startswith(f"{number}  "))
        inputs = doc.splitlines()[doc.splitlines().index(line) + 1].split()
        assert inputs == [f"{code}={mode.defaults[code]}" for code in mode.inputs]
    for name in ("series", "batch", "constants", "modes", "load_constants", "open_solution",
                 "list_components"):
        inspect.signature(getattr(molvex, name))
