#pragma once
// What the bindings share: Python values as the texts typed into a field, the checked
// mode, and the module's two exception types.

#include "base/Mode.h"
#include "panel/Session.h"

#include <pybind11/pybind11.h>

#include <string>

namespace molvex {

// A field's value: a str as typed; an int as str() writes it; a numpy float as str()
// writes it, the shortest text that reads back to the same value in its own precision;
// any other number as repr(float()) writes it. Anything else raises InputError naming
// the field.
std::string FieldTextOf(const std::string& code, const pybind11::handle& value);

// A table's empty cell: None, NaN (a float's, numpy's, pandas') or pandas.NA.
bool IsMissing(const pybind11::handle& value);

// sys.modules[name], or None when the caller has not imported it.
pybind11::object LoadedModule(const char* name);

Mode ModeOf(long long number);

// {"set", "set_sha256", "temperature_c"} and "activity": "davies" when Davies' term moves
// the constants: the chemistry of the session's solution, as the
// command line's JSON names it.
pybind11::dict ChemistryDict(const Session& session);

[[noreturn]] void RaiseInput(const std::string& message, pybind11::object field = pybind11::none());
[[noreturn]] void RaiseCalculation(const std::string& message);

// molvex.InputError (a ValueError) and molvex.CalculationError (a RuntimeError).
void RegisterErrors(pybind11::module_& m);

} // namespace molvex
