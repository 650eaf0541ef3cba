#pragma once
// The keywords of calculate() beyond the fields and the constant set: added components
// (add, add_free, components_file, solver) and the ionic strength (ionic_strength, titrant,
// buffer, counter_ions), read by the functions molvex-cli reads its --add, --add-free,
// --components-file, --solver, --ionic-strength, --titrant, --buffer and --counter-ions
// with, and refused in the same words, each naming the keyword.

#include "checks/IonicStrengthTexts.h"
#include "document/Solution.h"
#include "panel/ComponentChoice.h"

#include <pybind11/pybind11.h>

namespace molvex {

struct CallChoices {
    pybind11::object add = pybind11::none();     // {NAME: total}
    pybind11::object addFree = pybind11::none(); // {NAME: free concentration}
    pybind11::object componentsFile = pybind11::none();
    pybind11::object solver = pybind11::none();
    pybind11::object ionicStrength = pybind11::none();
    pybind11::object titrant = pybind11::none();
    pybind11::object buffer = pybind11::none();
    pybind11::object counterIons = pybind11::none();
};

// The catalog of a call: the bundled one (read once), then `file` and `own`, as
// ReadCatalog merges them; InputError for a file that cannot be read.
ComponentCatalog CatalogForCall(const std::string& file, const ComponentCatalog* own);

// The module's words for its keywords in the shared messages.
const ComponentOptionNames& PythonComponentNames();
const IonicStrengthOptionNames& PythonIonicStrengthNames();

// The choices put into the solution: its catalog, amounts and solver, its constants holding
// the components in use (as a set exported from molvex-cli does), and its ionic-strength
// choice. Raises InputError with molvex-cli's message.
void ApplyChoices(const CallChoices& choices, Solution& solution);

// The inputs of the count that the solution's choice asks for; nullopt for a typed one.
std::optional<IonCountInputs> IonCountOf(const Solution& solution);

// [{"name", "kind", "total_M", "free_M", "species": [{"name", "M"}], "indicator"}] of the
// last Calculate, as molvex-cli --json writes "components".
pybind11::list ComponentResultsList(const Session& session);

// The catalog as molvex-cli --list-components reads it: (name, kind, charge, molar mass or
// None, source, file, indicator) per component.
pybind11::list CatalogList(const pybind11::object& componentsFile,
                           const pybind11::object& constants);

} // namespace molvex
