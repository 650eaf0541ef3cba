#pragma once
// The solutions the engine's tests start from: the reference constants as the program loads
// them, and the given values of mode 1's defaults.

#include "base/SolutionRecord.h"
#include "chem/ConstantTable.h"

namespace molvex::test {

// The built-in table at its reference conditions: LogK set, CondK and BindingPoly still 0,
// as ComputeSolution takes it.
inline ConstantTable ReferenceConstants() {
    ConstantTable t;
    LoadDefaultConstants(t);
    return t;
}

// The given values of mode 1's defaults (mol/l), as the panel reads them.
inline SolutionRecord ModeOneDefaults() {
    SolutionRecord r;
    r.IonicStrength = 0.2L;
    r.PH = 8;
    r.TotalMg = 2.2e-3L;
    r.TotalCa = 5e-4L;
    r.TotalATP = 2.2e-4L;
    r.TotalEGTA = 2e-3L;
    r.InputsValid = true;
    return r;
}

} // namespace molvex::test
