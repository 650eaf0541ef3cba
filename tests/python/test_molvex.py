"""The Python module against molvex-cli: the same engine must give the same digits, the
same record and the same messages."""

import json
import math
import os
import subprocess

import pytest

import molvex

CLI = os.environ["MOLVEX_CLI"]


def cli(*args):
    run = subprocess.run([CLI, *args], capture_output=True, text=True)
    return run.returncode, run.stdout, run.stderr


def cli_report(mode, **fields):
    code, out, err = cli("--mode", str(mode), *(f"{k}={v}" for k, v in fields.items()))
    assert code == 0, err
    return out


# Field values as Python callers write them, and the texts molvex-cli gets for them.
CALCULATIONS = [
    pytest.param(1, {}, {}, id="mode1-defaults"),
    pytest.param(2, {}, {}, id="mode2-defaults"),
    pytest.param(3, {}, {}, id="mode3-defaults"),
    pytest.param(4, {}, {}, id="mode4-defaults"),
    pytest.param(5, {}, {}, id="mode5-defaults"),
    pytest.param(6, {}, {}, id="mode6-defaults"),
    pytest.param(7, {}, {}, id="mode7-defaults"),
    pytest.param(1, {"TM": 2.5, "TC": 1, "IO": 0.15}, {"TM": "2.5", "TC": "1", "IO": "0.15"},
                 id="numbers-read-as-their-text"),
    pytest.param(1, {"TC": 1e-05}, {"TC": "1e-05"}, id="float-with-exponent"),
    pytest.param(3, {"PC": "6.5", "FM": "p3"}, {"PC": "6.5", "FM": "p3"}, id="texts-as-typed"),
    pytest.param(7, {"FC": 0.0001, "PH": 7.2}, {"FC": "0.0001", "PH": "7.2"}, id="mode7-typed"),
]


@pytest.mark.parametrize("mode,fields,texts", CALCULATIONS)
def test_report_and_record_match_the_command_line(mode, fields, texts):
    result = molvex.calculate(mode=mode, **fields)
    assert str(result) == cli_report(mode, **texts)
    assert result.report == cli_report(mode, **texts).splitlines()

    code, out, err = cli("--json", "--mode", str(mode), *(f"{k}={v}" for k, v in texts.items()))
    assert code == 0, err
    assert result.to_dict() == json.loads(out)
    assert result.mode == mode
    for name in molvex.RECORD_FIELDS:
        assert getattr(result, name) == result.to_dict()["record"][name]


def test_mode1_default_report_is_the_golden_one():
    golden = os.path.join(os.environ["MOLVEX_GOLDEN_DIR"], "mode1.txt")
    with open(golden, encoding="latin-1") as f:
        assert str(molvex.calculate()) == f.read()


@pytest.mark.parametrize(
    "mode,fields,field,cli_args",
    [
        pytest.param(1, {"FM": "1"}, "FM", ["FM=1"], id="not-an-input"),
        pytest.param(1, {"XX": "1"}, "XX", ["XX=1"], id="unknown-code"),
        pytest.param(2, {"FM": "1,5"}, "FM", ["FM=1,5"], id="unreadable-number"),
        pytest.param(1, {"IO": -0.1}, "IO", ["IO=-0.1"], id="negative-ionic-strength"),
        pytest.param(1, {"TM": float("nan")}, "TM", ["TM=nan"], id="nan"),
        pytest.param(1, {"TM": "1" * 300}, "TM", ["TM=" + "1" * 300], id="too-long"),
    ],
)
def test_rejected_field_raises_input_error_with_the_command_line_message(mode, fields, field,
                                                                         cli_args):
    with pytest.raises(molvex.InputError) as caught:
        molvex.calculate(mode=mode, **fields)
    code, out, err = cli("--mode", str(mode), *cli_args)
    assert code == 2
    assert err == f"molvex-cli: {caught.value}\n"
    assert caught.value.field == field
    assert isinstance(caught.value, ValueError)


@pytest.mark.parametrize("value", [True, None, [1.0], object()], ids=repr)
def test_values_that_are_neither_text_nor_number_are_rejected(value):
    with pytest.raises(molvex.InputError, match="^TM=.*give a number or the text") as caught:
        molvex.calculate(TM=value)
    assert caught.value.field == "TM"


@pytest.mark.parametrize("mode", [0, 8, -1])
def test_modes_outside_1_to_7_are_rejected(mode):
    with pytest.raises(molvex.InputError, match=f"mode {mode} is not a mode"):
        molvex.calculate(mode=mode)


def test_fault_raises_calculation_error_with_the_command_line_message():
    with pytest.raises(molvex.CalculationError) as caught:
        molvex.calculate(mode=2, FM=0)
    code, out, err = cli("--mode", "2", "FM=0")
    assert code == 3
    assert err == f"molvex-cli: {caught.value}\n"
    assert caught.value.field is None


def test_calls_share_no_state():
    default = str(molvex.calculate())
    molvex.calculate(TM=9, TC=3)
    with pytest.raises(molvex.InputError):
        molvex.calculate(TM="x")
    with pytest.raises(molvex.CalculationError):
        molvex.calculate(mode=2, FM=0)
    assert str(molvex.calculate()) == default


@pytest.mark.parametrize(
    "args,cli_args",
    [
        pytest.param({}, [], id="default"),
        pytest.param({"ionic_strength": 0.15}, ["IO=0.15"], id="number"),
        pytest.param({"ionic_strength": "0.05"}, ["IO=0.05"], id="text"),
        pytest.param({"ionic_strength": 0.3, "reference": True}, ["--reference", "IO=0.3"],
                     id="reference"),
    ],
)
def test_constants_grid_matches_the_command_line(args, cli_args):
    grid = molvex.constants(**args)
    code, out, err = cli("--constants", *cli_args)
    assert code == 0, err
    assert str(grid) == out
    assert grid.title == out.splitlines()[0]
    assert grid.log_k.shape == (5, 3, 4)
    for row, texts in enumerate(grid.texts):
        for k, text in enumerate(texts):
            value = grid.log_k[row // 3, row % 3, k]
            if math.isnan(value):
                assert float(text) == 0  # no such entry
            elif value >= 0:
                assert float(text) == pytest.approx(value, abs=0.0005)


def test_constants_reject_a_bad_ionic_strength():
    with pytest.raises(molvex.InputError) as caught:
        molvex.constants("abc")
    assert caught.value.field == "IO"
    assert "ionic strength" in str(caught.value)


def test_version_is_the_command_lines():
    assert cli("--version")[1] == f"molvex-cli {molvex.__version__}\n"


def test_a_result_beyond_a_float_reads_as_inf_and_the_report_shows_it():
    result = molvex.calculate(TM="2283e4312")  # 10^4312 M: extended reals hold it
    assert result.TotalMg == math.inf
    assert result.to_dict()["record"]["TotalMg"] == math.inf
    assert str(result) == cli_report(1, TM="2283e4312")
