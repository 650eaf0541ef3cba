#pragma once
// A solution as one value: the mode, the sixteen field texts, the binding constants with
// their name, source and temperature, and the components. Every path that computes a
// solution (a Calculate, a series point, a batch row, a recipe, a ladder, a document, the
// bindings) takes this value whole, so that none can compute with texts of one solution
// and the constants of another. Starting from it and pressing Calculate reproduces the
// solution's report exactly.

#include "base/Mode.h"
#include "constants/ConstantSet.h"
#include "panel/Fields.h"
#include "panel/Session.h"

#include <array>
#include <optional>
#include <string>

namespace molvex {

using FieldTexts = std::array<std::string, kFieldCount>;

// The ligands and metals a solution holds beyond the five ligands and two cations of the
// grid: the catalog they come from, each added one's amount, and the solver.
struct SolutionComponents {
    ComponentCatalog catalog;
    std::vector<ComponentAmount> added;
    SolverChoice solver = SolverChoice::Specified;
    bool operator==(const SolutionComponents&) const = default;
};

struct Solution {
    Mode mode = 1;
    FieldTexts texts; // in field order, as the panel holds them
    // The binding constants, already at the solution's temperature (MoveToTemperature sets
    // the set's reference temperature to the one it moved to).
    ConstantSet constants = BuiltInConstantSet();
    SolutionComponents components;
    IonicStrengthChoice ionicStrength;
};

// The temperature the solution's constants are at, degrees Celsius; nullopt when the set
// does not say.
inline std::optional<long double> TemperatureOf(const Solution& solution) {
    return solution.constants.referenceTemperatureC;
}

// "Binding constants: NAME at T C" (the temperature when the set gives one): the line the
// windows show to say which set a solution is computed under, the built-in one included.
std::string ConstantsCaption(const Solution& solution);

// The mode and the texts of the panel as they stand, and the constants the next Calculate
// uses (the edits of the binding-constants window included).
Solution SolutionOf(const Session& session);

// A fresh start (StartSession), the solution's constants, the mode selected, then every
// input field of the mode whose text differs from the one shown typed in, in field order.
void StartFrom(Session& session, const Solution& solution);

} // namespace molvex
