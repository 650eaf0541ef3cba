"""MOLVEX: free and bound Mg++, Ca++ and ligands in solutions of ATP, EGTA, EDTA, ADP and
phosphate, from the engine of the desktop program and molvex-cli.

    >>> import molvex
    >>> r = molvex.calculate(mode=1, TM=2.2, TC="0.5")
    >>> print(r)            # the report, line by line
    >>> r.FreeCa, r.pCa     # mol/l, and the solution's pCa
    >>> molvex.modes()[3].inputs   # the fields mode 3 takes
    >>> t = molvex.series("PC", "9:4.5:0.5", mode=3, MT=5, EG=10)
    >>> t["TotalCa"]        # a numpy array, one value per point
    >>> molvex.batch(mode=1, TM=[1, 2, 3], TC=0.5).to_pandas()
    >>> s = molvex.load_constants("my-set.json")        # a molvex-constants file
    >>> molvex.calculate(mode=1, TM=2.2, constants=s, temperature=37).chemistry
    >>> molvex.open_solution("bath.molvex").calculate()  # as molvex-cli --open computes it
    >>> molvex.calculate(TC=0.5, add={"NTA": 2}, add_free={"Sr": 0.1}).components
    >>> molvex.calculate(TC=0.5, activity="davies", ionic_strength="computed").ionic_strength

In a notebook a result shows its found values and its report, a table its rows.
"""

import os
from typing import Any, Dict, Iterable, List, Literal, Mapping, NamedTuple, Optional, Tuple, Union

from . import _html, _molvex
from ._molvex import (
    CATIONS,
    CONSTANT_ROWS,
    FIELD_CODES,
    LIGANDS,
    RECORD_FIELDS,
    CalculationError,
    Constants,
    ConstantSet,
    InputError,
    Result,
    Solution,
    Table,
    __version__,
)

# A field's value: the text typed into it, or a number (Python's or numpy's).
FieldValue = Union[str, int, float]


class ModeInfo(NamedTuple):
    """One calculation mode: what it is given and what it finds."""

    number: int
    caption: str  # the mode selector's caption in the main window
    inputs: Tuple[str, ...]  # the field codes it takes, in the panel's order
    defaults: Dict[str, str]  # each input's text when nothing is typed into it, unpadded
    found: Tuple[str, ...]  # the table columns of what it finds, then pCa, pMg, MgATP, CaATP


_MODES = tuple(_molvex._modes())
_FIELDS = tuple(_molvex._fields())


def modes() -> Dict[int, ModeInfo]:
    """Every mode by its number, 1 to 7, with the fields it takes and their defaults."""
    return {
        number: ModeInfo(number, caption, inputs, {k: v.strip() for k, v in defaults.items()}, found)
        for number, caption, inputs, defaults, found in _MODES
    }


# A temperature in degrees Celsius: a number, or its text as molvex-cli --temperature takes it.
Temperature = Union[str, int, float]


# The activity term that moves the constants between ionic strengths.
Activity = Literal["piecewise", "davies"]
# A component's amount: mM or a p text, as a field takes a concentration.
Amounts = Mapping[str, FieldValue]


def calculate(
    mode: int = 1,
    *,
    constants: Optional[ConstantSet] = None,
    temperature: Optional[Temperature] = None,
    activity: Optional[Activity] = None,
    add: Optional[Amounts] = None,
    add_free: Optional[Amounts] = None,
    components_file: Union[str, "os.PathLike[str]", None] = None,
    solver: Optional[Literal["bracketing", "newton"]] = None,
    ionic_strength: Optional[Literal["typed", "computed"]] = None,
    titrant: Optional[Literal["KOH", "NaOH", "HCl"]] = None,
    buffer: Optional[str] = None,
    counter_ions: Optional[str] = None,
    **fields: FieldValue,
) -> Result:
    return _molvex.calculate(mode, constants, temperature, activity, add, add_free,
                             components_file, solver, ionic_strength, titrant, buffer,
                             counter_ions, **fields)


def series(
    field: str,
    values: Union[str, Iterable[FieldValue]],
    mode: int = 1,
    jobs: Optional[int] = None,
    *,
    constants: Optional[ConstantSet] = None,
    temperature: Optional[Temperature] = None,
    activity: Optional[Activity] = None,
    add: Optional[Amounts] = None,
    add_free: Optional[Amounts] = None,
    components_file: Union[str, "os.PathLike[str]", None] = None,
    solver: Optional[Literal["bracketing", "newton"]] = None,
    **fields: FieldValue,
) -> Table:
    return _molvex.series(field, values, mode, jobs, constants, temperature, activity, add,
                          add_free, components_file, solver, **fields)


def batch(
    data: Optional[Mapping[str, Any]] = None,
    mode: int = 1,
    jobs: Optional[int] = None,
    *,
    constants: Optional[ConstantSet] = None,
    temperature: Optional[Temperature] = None,
    activity: Optional[Activity] = None,
    add: Optional[Amounts] = None,
    add_free: Optional[Amounts] = None,
    components_file: Union[str, "os.PathLike[str]", None] = None,
    solver: Optional[Literal["bracketing", "newton"]] = None,
    **columns: Any,
) -> Table:
    return _molvex.batch(data, mode, jobs, constants, temperature, activity, add, add_free,
                         components_file, solver, **columns)


def constants(
    ionic_strength: Optional[FieldValue] = None,
    reference: bool = False,
    *,
    constants: Optional[ConstantSet] = None,
    temperature: Optional[Temperature] = None,
    activity: Optional[Activity] = None,
) -> Constants:
    return _molvex.constants(ionic_strength, reference, constants, temperature, activity)


class ComponentInfo(NamedTuple):
    """A component of the catalog that calculate(add=..., add_free=...) chooses from."""

    name: str
    kind: str  # "ligand" or "metal"
    charge: int  # of the free, fully deprotonated form
    molar_mass: Optional[float]  # g/mol, where a source gives it
    source: str  # what it is and where its data come from
    file: str  # the catalog file it was read from
    indicator: bool  # a fluorescent indicator: its block gives the share bound and its Ca Kd


def list_components(
    components_file: Union[str, "os.PathLike[str]", None] = None,
    *,
    constants: Optional[ConstantSet] = None,
) -> List[ComponentInfo]:
    """The components that can be added, as molvex-cli --list-components lists them: the
    bundled catalog, then the components of `components_file` and those of `constants` (a set
    read from a version 2 molvex-constants file). Raises InputError naming a file that cannot
    be read."""
    return [ComponentInfo(*c) for c in _molvex.list_components(components_file, constants)]


def load_constants(path: Union[str, "os.PathLike[str]"]) -> ConstantSet:
    return _molvex.load_constants(os.fspath(path))


def builtin_constants() -> ConstantSet:
    """The constants the program holds, as molvex-cli uses them without --constants-file."""
    return _molvex.builtin_constants()


def open_solution(path: Union[str, "os.PathLike[str]"]) -> Solution:
    return _molvex.open_solution(os.fspath(path))


def _fields_by_mode() -> str:
    """The inputs of every mode with their defaults, and what each code is."""
    lines = ["Fields by mode (code=default):", ""]
    for number, caption, inputs, defaults, _ in _MODES:
        lines.append(f"  {number}  {caption}")
        lines.append("     " + "  ".join(f"{code}={defaults[code].strip()}" for code in inputs))
    lines += ["", "The codes:", ""]
    for code, name, unit in _FIELDS:
        lines.append(f"  {code}  {name} {unit}".rstrip())
    return "\n".join(lines)


calculate.__doc__ = f"""The report and record of one calculation, as the main window's Calculate
gives them.

Types each field into the panel of the given mode (1 to 7) and calculates, as the main
window and molvex-cli do. Fields are named by their codes; those not given keep the
mode's defaults, and only the inputs of the mode may be given (modes() lists them).

A value is the text typed into the field ("2.2", "p3"), or a number, which is written
as Python writes it (repr of a float, str of an int; a numpy float as numpy prints it,
so float32 0.1 is "0.1") and then read as that text: the units are the panel's (ionic
strength in M, concentrations in mM, or p and the negative log10 of the molar
concentration; pH and pCa plain), and 0.1 reads as the text "0.1", not as the binary
double nearest to it.

`constants` is the constant set to compute with (a ConstantSet from load_constants(), as
molvex-cli --constants-file reads it; None: the built-in one) and `temperature` the degrees
Celsius to move it to by van 't Hoff, as molvex-cli --temperature moves it (None: the set's
own temperature). A constant without an enthalpy keeps its value, named in a UserWarning.
The result's .chemistry names the set, its SHA-256 and the temperature it was computed
with.

Raises InputError (a ValueError) naming the field and what it accepts when a field is
rejected, or the temperature when the set cannot be moved to it (molvex-cli's message),
and CalculationError when the calculation fails; its .field is the field's code, or None.

{_fields_by_mode()}
"""

series.__doc__ = """A table of calculations with one field varied, every other field as typed.

Each point is a full calculation from the same texts with the point's text typed into
`field`, so it equals calculate() with that value. `values` is a range text ("9:4.5:0.5",
"p9:p4.5:0.5" in p units, or "6,6.5,7"), or a sequence or numpy array of values, each
written as calculate() writes numbers. `constants`, `temperature`, `activity`, `add`,
`add_free`, `components_file` and `solver` are calculate()'s and hold for every point; with
added components the table gains the columns NAME_total_M and NAME_free_M of each, as
molvex-cli --vary writes them, and `field` may be "ADD:NAME" to vary an added component's
amount (its total, or the free concentration add_free gives), over mM or p texts. A
computed ionic strength is calculate()'s alone, as molvex-cli takes it for one solution. A point that is rejected or fails has the status
"rejected" or "faulted", a message and NaN in every column. Raises InputError for a field
that is not an input of the mode or a range that cannot be read. Runs on `jobs` threads
(None: one per CPU the process may run on).
"""

batch.__doc__ = """A table of calculations, one per row, each from a fresh start in its mode.

The columns are field codes (and optionally "mode", 1 to 7 per row), from `data` (a dict
of columns or a pandas DataFrame, whose index to_pandas() keeps) and from the keywords; a
column is a sequence, numpy array or pandas Series, or one value for every row. An empty
cell (None, NaN or pandas.NA) keeps the mode's default, so a frame may hold the fields of
several modes, each row filling those of its own; any other value is written as
calculate() writes it. A column "ADD:NAME" gives a component's total (or, for one given in
add_free, its free concentration) row by row, as molvex-cli --batch reads it; the table then
has its NAME_total_M and NAME_free_M columns. `constants`, `temperature`, `activity`, `add`,
`add_free`, `components_file` and `solver` are calculate()'s and hold for every row, as molvex-cli --batch computes every row under its one set. A bad row is a row with the status "rejected" and a message naming
the row and the column; an unknown column raises InputError. Runs on `jobs` threads
(None: one per CPU the process may run on).
"""

constants.__doc__ = """The binding constants as the binding-constants window shows them.

Corrected to the ionic strength (M, a text or a number as calculate() takes them; the
default when None), or the reference values at 0.1 M when reference is True. `constants`,
`temperature` and `activity` choose the set as in calculate(). str() of the result is the grid that
molvex-cli --constants prints.
"""

load_constants.__doc__ = """The constant set of a molvex-constants file, as molvex-cli
--constants-file reads it: entries the file does not give are the built-in ones. Raises
InputError naming the file and the problem when it cannot be read.
"""

open_solution.__doc__ = """The solution of a .molvex file whole: its mode, its texts and its
constant set (at its temperature). .calculate() computes it as molvex-cli --open does.
Raises InputError naming the file and the problem when it cannot be read.
"""

Result._repr_html_ = _html.result_html
Table._repr_html_ = _html.table_html

__all__ = [
    "CATIONS",
    "CONSTANT_ROWS",
    "FIELD_CODES",
    "LIGANDS",
    "RECORD_FIELDS",
    "Activity",
    "Amounts",
    "CalculationError",
    "ComponentInfo",
    "ConstantSet",
    "Constants",
    "FieldValue",
    "InputError",
    "ModeInfo",
    "Result",
    "Solution",
    "Table",
    "Temperature",
    "__version__",
    "batch",
    "builtin_constants",
    "calculate",
    "constants",
    "list_components",
    "load_constants",
    "modes",
    "open_solution",
    "series",
]
