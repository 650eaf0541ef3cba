"""Added components, the activity term and the computed ionic strength through the module
against molvex-cli: the same JSON, the same text after the report, the same refusals in
the words of the keywords."""

import csv as csv_module
import io
import json
import os
import subprocess

import numpy as np
import pytest

import molvex

CLI = os.environ["MOLVEX_CLI"]


def cli(*args):
    run = subprocess.run([CLI, *args], capture_output=True, text=True)
    return run.returncode, run.stdout, run.stderr


# A catalog of one's own: a ligand and a metal, and their entries with the built-in ones.
FIXTURE = """{"format": "molvex-constants", "version": 2, "name": "fixture",
  "reference_ionic_strength_m": 0.1, "constants": [],
  "components": [{"name": "Bap", "kind": "ligand", "charge": -4, "source": "fixture"},
                 {"name": "Xm", "kind": "metal", "charge": 2, "source": "fixture"}],
  "entries": [{"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6.36, "source": "t"},
              {"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6.97, "source": "t"},
              {"metal": "Xm", "ligand": "EGTA", "protons": 0, "log_k": 8.5, "source": "t"},
              {"metal": "Xm", "ligand": "Bap", "protons": 0, "log_k": 4, "source": "t"}]}"""


@pytest.fixture(scope="module")
def catalog_file(tmp_path_factory):
    path = tmp_path_factory.mktemp("catalog") / "fixture.json"
    path.write_text(FIXTURE)
    return str(path)


# The keywords as calculate() takes them (FILE: the fixture catalog) and molvex-cli's
# arguments for the same solution.
CASES = [
    pytest.param(1, dict(add={"NTA": 2}, TC=0.5), ["--add", "NTA=2", "TC=0.5"],
                 id="added-ligand"),
    pytest.param(3, dict(add_free={"Sr": "p4"}, PC=7), ["--add-free", "Sr=p4", "PC=7"],
                 id="added-metal-free"),
    pytest.param(1, dict(add={"Sr": 0.1, "Citrate": "1"}),
                 ["--add", "Sr=0.1", "--add", "Citrate=1"], id="added-metal-and-ligand"),
    pytest.param(1, dict(add={"Fura-2": 0.1, "K": 140}, TM=5, TC=0.5, EG=5, TT=4),
                 ["--add", "Fura-2=0.1", "--add", "K=140", "TM=5", "TC=0.5", "EG=5", "TT=4"],
                 id="indicator-and-potassium"),
    pytest.param(1, dict(solver="newton", TC=1), ["--solver", "newton", "TC=1"],
                 id="newton-alone"),
    pytest.param(2, dict(components_file="FILE", add={"Bap": 1}, add_free={"Xm": 0.01}),
                 ["--components-file", "FILE", "--add", "Bap=1", "--add-free", "Xm=0.01"],
                 id="own-catalog"),
    pytest.param(1, dict(activity="davies", IO=0.25), ["--activity", "davies", "IO=0.25"],
                 id="davies"),
    pytest.param(1, dict(activity="davies", add={"NTA": 1}),
                 ["--activity", "davies", "--add", "NTA=1"], id="davies-with-a-ligand"),
    pytest.param(1, dict(ionic_strength="computed", TC=0.5), ["--ionic-strength", "computed",
                                                              "TC=0.5"], id="computed-I"),
    pytest.param(3, dict(ionic_strength="computed", titrant="NaOH", buffer="HEPES=20",
                         counter_ions="K=4,Cl=150", activity="davies", PC=6.5),
                 ["--ionic-strength", "computed", "--titrant", "NaOH", "--buffer", "HEPES=20",
                  "--counter-ions", "K=4,Cl=150", "--activity", "davies", "PC=6.5"],
                 id="computed-I-every-companion-davies"),
    pytest.param(1, dict(ionic_strength="computed", add={"NTA": 1}, add_free={"Sr": "p4"}),
                 ["--ionic-strength", "computed", "--add", "NTA=1", "--add-free", "Sr=p4"],
                 id="computed-I-with-a-ligand-and-a-metal"),
    pytest.param(1, dict(ionic_strength="typed"), ["--ionic-strength", "typed"],
                 id="typed-I-as-without"),
]


def with_file(values, path):
    return ({k: (path if v == "FILE" else v) for k, v in values.items()}
            if isinstance(values, dict) else [path if a == "FILE" else a for a in values])


@pytest.mark.parametrize("mode,keywords,args", CASES)
def test_the_module_computes_as_the_command_line(mode, keywords, args, catalog_file):
    keywords, args = with_file(keywords, catalog_file), with_file(args, catalog_file)
    result = molvex.calculate(mode, **keywords)
    code, out, err = cli("--mode", str(mode), "--json", *args)
    assert code == 0, err
    assert result.to_dict() == json.loads(out)
    code, out, err = cli("--mode", str(mode), *args)
    assert str(result) == result.text == out
    assert err.splitlines() == [f"molvex-cli: warning: {w}" for w in result.warnings]
    added = len(keywords.get("add", {})) + len(keywords.get("add_free", {}))
    assert len(result.components) == added
    assert (result.ionic_strength is None) == (keywords.get("ionic_strength") != "computed")
    assert result.solver == ("newton" if added or "solver" in keywords else "bracketing")


# A series with added components, and one that varies a component, as molvex-cli --vary.
SERIES = [
    pytest.param("PC", "8:6:1", 3, dict(add={"NTA": 2}, add_free={"Sr": 0.1}),
                 ["--add", "NTA=2", "--add-free", "Sr=0.1"], id="pCa-with-components"),
    pytest.param("ADD:NTA", "0:4:2", 1, dict(add={"NTA": 1}, TC=0.5),
                 ["--add", "NTA=1", "TC=0.5"], id="a-ligand-varied"),
    pytest.param("ADD:Sr", "p5,p4", 1, dict(add_free={"Sr": 0.1}), ["--add-free", "Sr=0.1"],
                 id="a-free-metal-varied"),
]


@pytest.mark.parametrize("field,values,mode,keywords,args", SERIES)
def test_a_series_with_components_is_the_command_line_s(field, values, mode, keywords, args):
    table = molvex.series(field, values, mode, **keywords)
    code, out, err = cli("--mode", str(mode), *args, "--vary", f"{field}={values}")
    assert code == 0, err
    header, *rows = [line.split(",") for line in out.splitlines()]
    assert len(rows) == len(table) and header[:3] == [field, "status", "message"]
    added = [*keywords.get("add", {}), *keywords.get("add_free", {})]
    assert header[-2 * len(added):] == [f"{n}_{w}_M" for n in added for w in ("total", "free")]
    for i, row in enumerate(rows):
        assert (table.texts[i], table.status[i]) == (row[0], row[1])
        for name, cell in zip(header[3:], row[3:]):
            assert table[name][i] == float(cell), (i, name)
    if ":" not in field:  # a point is the single calculation of its text
        point = molvex.calculate(mode, **keywords, **{field: table.texts[-1]})
        assert table[f"{added[0]}_free_M"][-1] == point.components[0]["free_M"]


# A batch with a component column, and one whose every row adds the same components.
BATCHES = [
    pytest.param({"TC": [0.5, 1, 2], "ADD:NTA": ["1", "", "x"]}, {}, [], id="a-column"),
    pytest.param({"mode": [1, 3], "PC": [None, 7], "ADD:Sr": [0.2, None]},
                 dict(add={"Citrate": 1}, add_free={"Sr": "p4"}),
                 ["--add", "Citrate=1", "--add-free", "Sr=p4"], id="every-row-and-a-column"),
]


@pytest.mark.parametrize("data,keywords,args", BATCHES)
def test_a_batch_with_components_is_the_command_line_s(data, keywords, args, tmp_path):
    table = molvex.batch(data, **keywords)
    rows = len(next(iter(data.values())))
    text = lambda v: "" if v is None else str(v)
    csv = tmp_path / "batch.csv"
    csv.write_text(",".join(data) + "\n" + "".join(
        ",".join(text(data[c][i]) for c in data) + "\n" for i in range(rows)))
    code, out, err = cli("--batch", str(csv), *args)
    assert code == 0, err
    header, *lines = list(csv_module.reader(io.StringIO(out)))
    assert len(lines) == len(table) == rows
    for i, row in enumerate(lines):
        assert (table.status[i], table.messages[i]) == (row[1], row[2])
        for name, cell in zip(header[3:], row[3:]):
            assert (table[name][i] == float(cell)) if cell else np.isnan(table[name][i]), name
    assert [c for c in table.columns if c.endswith("_M")] == header[-(len(header) - 3 -
                                                                      len(molvex.RECORD_FIELDS)):]


def test_a_zero_total_leaves_the_built_in_solution_as_it_was():
    plain = molvex.calculate(TC=0.5)
    zero = molvex.calculate(TC=0.5, add={"NTA": 0})
    assert zero.components[0]["total_M"] == 0 and zero.components[0]["free_M"] == 0
    assert zero.FreeCa == pytest.approx(plain.FreeCa, rel=1e-10)
    assert zero.FreeMg == pytest.approx(plain.FreeMg, rel=1e-10)


# The command line's option in its message is the module's keyword in the module's.
KEYWORD_OF = [("--list-components", "molvex.list_components()"), ("--add-free", "add_free"),
              ("--add", "add"), ("--ionic-strength", "ionic_strength"),
              ("--counter-ions", "counter_ions"), ("--titrant", "titrant"),
              ("--buffer", "buffer"), ("--solver", "solver")]


def in_keywords(message):
    for option, keyword in KEYWORD_OF:
        message = message.replace(option, keyword)
    return message


REFUSALS = [
    pytest.param(dict(add={"Nothing": 1}), ["--add", "Nothing=1"], id="unknown-component"),
    pytest.param(dict(add_free={"NTA": 1}), ["--add-free", "NTA=1"], id="free-ligand"),
    pytest.param(dict(add={"NTA": "1,5"}), ["--add", "NTA=1,5"], id="not-a-concentration"),
    pytest.param(dict(add={"Sr": -1}), ["--add", "Sr=-1"], id="negative"),
    pytest.param(dict(add={"Sr": 1}, add_free={"Sr": 1}), ["--add", "Sr=1", "--add-free",
                                                            "Sr=1"], id="added-twice"),
    pytest.param(dict(solver="fast"), ["--solver", "fast"], id="solver"),
    pytest.param(dict(components_file="missing.json"), ["--components-file", "missing.json"],
                 id="missing-catalog"),
    pytest.param(dict(ionic_strength="both"), ["--ionic-strength", "both"], id="typed-or-computed"),
    pytest.param(dict(titrant="NaOH"), ["--titrant", "NaOH"], id="titrant-without-computed"),
    pytest.param(dict(ionic_strength="computed", titrant="LiOH"),
                 ["--ionic-strength", "computed", "--titrant", "LiOH"], id="titrant"),
    pytest.param(dict(ionic_strength="computed", buffer="HEPES"),
                 ["--ionic-strength", "computed", "--buffer", "HEPES"], id="buffer"),
    pytest.param(dict(ionic_strength="computed", counter_ions="K=1,Li=2"),
                 ["--ionic-strength", "computed", "--counter-ions", "K=1,Li=2"],
                 id="counter-ions"),
    pytest.param(dict(ionic_strength="computed", counter_ions="K=x"),
                 ["--ionic-strength", "computed", "--counter-ions", "K=x"],
                 id="counter-ion-amount"),
    pytest.param(dict(ionic_strength="computed", add={"K": 100}, counter_ions="K=50"),
                 ["--ionic-strength", "computed", "--add", "K=100", "--counter-ions", "K=50"],
                 id="potassium-given-twice"),
]


@pytest.mark.parametrize("keywords,args", REFUSALS)
def test_a_refusal_is_the_command_line_s_in_the_keywords_words(keywords, args):
    with pytest.raises(molvex.InputError) as caught:
        molvex.calculate(**keywords)
    code, out, err = cli(*args)
    assert (code, out) == (2, "")
    assert str(caught.value) == in_keywords(err.removeprefix("molvex-cli: ").rstrip("\n"))


@pytest.mark.parametrize(
    "keywords,message",
    [
        pytest.param(dict(activity="debye"), 'activity=\'debye\': give "piecewise"',
                     id="activity"),
        pytest.param(dict(add=["NTA"]), "add=\\['NTA'\\]: give a dict", id="add-not-a-dict"),
        pytest.param(dict(add={"NTA": [1]}), "add NTA=\\[1\\]: give a number", id="amount"),
        pytest.param(dict(titrant=1), "titrant=1: give", id="titrant-not-a-text"),
    ],
)
def test_a_value_of_the_wrong_kind_is_refused_naming_the_keyword(keywords, message):
    with pytest.raises(molvex.InputError, match=f"^{message}"):
        molvex.calculate(**keywords)


def test_a_failed_count_is_the_command_line_s_calculation_error():
    # 140 mM of K+ with 4 mM of Cl- leave a positive charge that only an acid balances.
    args = ["--mode", "3", "--ionic-strength", "computed", "--titrant", "NaOH",
            "--counter-ions", "K=140,Cl=4", "PC=6.5"]
    code, out, err = cli(*args)
    with pytest.raises(molvex.CalculationError) as caught:
        molvex.calculate(3, ionic_strength="computed", titrant="NaOH", counter_ions="K=140,Cl=4",
                         PC=6.5)
    assert (code, out, err) == (3, "", f"molvex-cli: {caught.value}\n")
    assert "of an acid (HCl), not NaOH" in err


def test_a_saved_computed_ionic_strength_is_computed_when_opened(tmp_path):
    saved = tmp_path / "bath.molvex"
    code, _, err = cli("--ionic-strength", "computed", "--titrant", "NaOH", "TC=0.5",
                       "--save", str(saved))
    assert code == 0, err
    result = molvex.open_solution(str(saved)).calculate()
    code, out, err = cli("--open", str(saved), "--json")
    assert code == 0, err
    assert result.to_dict() == json.loads(out)
    assert result.ionic_strength["titrant"] == "NaOH"


def test_the_catalog_lists_as_the_command_line_lists_it(catalog_file):
    listed = molvex.list_components(catalog_file)
    code, out, err = cli("--list-components", "--components-file", catalog_file)
    assert code == 0, err
    lines = []
    for c in listed:
        marked = ", indicator" if c.indicator else ""
        charge = f"+{c.charge}" if c.charge > 0 else str(c.charge)
        lines.append(f"{c.name} ({c.kind}, charge {charge}{marked}) from {c.file}")
        if c.source:
            lines.append(f"  {c.source}")
    assert "\n".join(lines) + "\n" == out
    assert {"Bap", "Xm", "NTA", "Sr"} <= {c.name for c in listed}
    sr = next(c for c in listed if c.name == "Sr")
    assert sr.kind == "metal" and sr.charge == 2 and sr.molar_mass is not None
    assert next(c for c in listed if c.name == "Fura-2").indicator and not sr.indicator
    with pytest.raises(molvex.InputError, match="missing.json"):
        molvex.list_components("missing.json")
