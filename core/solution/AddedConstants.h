#pragma once
// The constants of added components at a solution's ionic strength, by the rule the built-in
// constants follow, with the charges of the components.

#include "chem/Components.h"
#include "chem/ConstantTable.h"

namespace molvex {

// log K of `entry` moved from the ionic strength it was measured at to `ionicStrength`: by
// (the sum of the squared charges of the reactants less that of the product) times the
// change of the activity term, which is 2 q (z - p) for a metal of charge q joining H(p)L
// of charge -(z - p). A reactant without charge is not moved. `ligandCharge` is z, the
// magnitude of the free ligand's charge.
long double AddedLogKAt(const ConstantTable& table, const ComponentEntry& entry, int metalCharge,
                        int ligandCharge, long double ionicStrength);

} // namespace molvex
