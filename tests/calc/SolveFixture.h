#pragma once
// Records with the default constants at a chosen ionic strength and pH, the given fields
// of a mode set, and solved: the common ground of the solver tests.

#include "calc/Solve.h"
#include "chem/Species.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace molvex::test {

using Field = long double SolutionRecord::*;
using Given = std::initializer_list<std::pair<Field, long double>>;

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
inline Solved SolveAt(Mode mode, long double ionicStrength, long double pH, Given given,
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

inline long double LigandSideSum(const SolutionRecord& r, int ligand) {
    const auto& B = r.WorkPoly[ligand];
    return B[H] + r.FreeMg * B[Mg] + r.FreeCa * B[Ca];
}

inline long double MetalSideSum(const SolutionRecord& r, int cation) {
    const long double free[kLigands] = {r.FreeATP, r.FreeEGTA, r.FreeEDTA, r.FreeADP, r.FreePO4};
    long double sum = 1;
    for (int x = 0; x < kLigands; ++x)
        sum += r.WorkPoly[x][cation] * free[x];
    return sum;
}

// The mass balances that every solver must leave, to within `relative`.
inline void ExpectMassBalance(const SolutionRecord& r, long double relative) {
    const long double totals[kLigands] = {r.TotalATP, r.TotalEGTA, r.TotalEDTA, r.TotalADP,
                                          r.TotalPO4};
    const long double free[kLigands] = {r.FreeATP, r.FreeEGTA, r.FreeEDTA, r.FreeADP, r.FreePO4};
    for (int x = 0; x < kLigands; ++x)
        EXPECT_TRUE(RelativelyNear(totals[x], free[x] * LigandSideSum(r, x), relative))
            << "ligand " << x;
    EXPECT_TRUE(RelativelyNear(r.TotalMg, r.FreeMg * MetalSideSum(r, Mg), relative)) << "Mg";
    EXPECT_TRUE(RelativelyNear(r.TotalCa, r.FreeCa * MetalSideSum(r, Ca), relative)) << "Ca";
}

} // namespace molvex::test
