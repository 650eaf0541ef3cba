"""MOLVEX: free and bound Mg++, Ca++ and ligands in solutions of ATP, EGTA, EDTA, ADP and
phosphate, from the engine of the desktop program and molvex-cli.

    >>> import molvex
    >>> r = molvex.calculate(mode=1, TM=2.2, TC="0.5")
    >>> print(r)            # the report, line by line
    >>> r.FreeCa            # mol/l
"""

from ._molvex import (
    CATIONS,
    CONSTANT_ROWS,
    FIELD_CODES,
    LIGANDS,
    RECORD_FIELDS,
    CalculationError,
    Constants,
    InputError,
    Result,
    __version__,
    calculate,
    constants,
)

__all__ = [
    "CATIONS",
    "CONSTANT_ROWS",
    "FIELD_CODES",
    "LIGANDS",
    "RECORD_FIELDS",
    "CalculationError",
    "Constants",
    "InputError",
    "Result",
    "__version__",
    "calculate",
    "constants",
]
