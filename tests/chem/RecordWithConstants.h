#pragma once
// A record holding the working constants at an ionic strength and pH, and nothing else.

#include "base/SolutionRecord.h"
#include "chem/ConstantTable.h"
#include "chem/CopyConstants.h"

namespace molvex::test {

inline SolutionRecord WithConstantsAt(long double ionicStrength, long double pH) {
    ConstantTable t;
    LoadConstantsAt(t, ionicStrength, pH);
    SolutionRecord r;
    r.IonicStrength = ionicStrength;
    r.PH = pH;
    CopyConstants(r, t);
    return r;
}

} // namespace molvex::test
