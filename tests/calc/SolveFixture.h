#pragma once
// Records with the default constants at a chosen ionic strength and pH, the given fields
// of a mode set, and solved: the common ground of the solver tests.

#include "calc/Solve.h"
#include "chem/Species.h"
#include "tests/support/Balances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace molvex::test {

using Field = long double SolutionRecord::*;
using Given = std::vector<std::pair<Field, long double>>;

inline const Convergence& DefaultConvergence() {
    static const Convergence conv = InitConvergence();
    return conv;
}

inline ConstantTable DefaultConstantsAt(long double ionicStrength, long double pH) {
    ConstantTable t;
    LoadConstantsAt(t, ionicStrength, pH);
    return t;
}

struct Solved {
    ConstantTable table;
    SolutionRecord record;
    SolveResult result;
};

// LoadDefaultConstants, CorrectForIonicStrength and ConvertAtPH at the conditions, then
// the given fields on `start`, then Solve. Species are left to the test.
inline Solved SolveAt(Mode mode, long double ionicStrength, long double pH, const Given& given,
                      SolutionRecord start = {}) {
    Solved s{DefaultConstantsAt(ionicStrength, pH), start, {}};
    s.record.IonicStrength = ionicStrength;
    s.record.PH = pH;
    for (const auto& [field, value] : given)
        s.record.*field = value;
    s.result = Solve(s.record, s.table, mode, DefaultConvergence());
    return s;
}

// |a - b| within `relative` of the larger magnitude; two zeros agree.
inline ::testing::AssertionResult RelativelyNear(long double a, long double b,
                                                 long double relative) {
    const long double scale = std::max(std::fabs(a), std::fabs(b));
    if (std::fabs(a - b) <= relative * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << static_cast<double>(a) << " and " << static_cast<double>(b) << " differ by "
           << static_cast<double>(scale > 0 ? std::fabs(a - b) / scale : 0) << " relative";
}

// The mass balances that every solver must leave, to within `relative`.
inline void ExpectMassBalance(const SolutionRecord& r, long double relative) {
    EXPECT_TRUE(MassBalancesWithin(r, relative));
}

} // namespace molvex::test
