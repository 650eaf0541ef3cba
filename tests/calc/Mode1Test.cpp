// Mode 1, all totals given: the edge cases of the bracketing iteration.

#include "SolveFixture.h"

namespace molvex {
namespace {

using test::SolveAt;

const test::Given kLigandTotals = {{&SolutionRecord::TotalATP, 5e-3L},
                                   {&SolutionRecord::TotalEGTA, 2e-3L},
                                   {&SolutionRecord::TotalEDTA, 1e-3L},
                                   {&SolutionRecord::TotalADP, 5e-4L},
                                   {&SolutionRecord::TotalPO4, 1e-2L}};

test::Solved SolveMode1At(long double totalMg, long double totalCa, bool withLigands = true) {
    test::Solved s = SolveAt(1, 0.2L, 7.0L, withLigands ? kLigandTotals : test::Given{});
    s.record.TotalMg = totalMg;
    s.record.TotalCa = totalCa;
    s.result = Solve(s.record, s.table, 1, test::DefaultConvergence());
    return s;
}

TEST(Mode1Test, WithoutMagnesiumOnlyCalciumIsIteratedAndMgComplexesAreZero) {
    const test::Solved s = SolveMode1At(0, 2e-3L);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_GT(s.result.passes, 1);
    EXPECT_EQ(s.record.FreeMg, 0);
    EXPECT_EQ(s.record.MgATP, 0);
    EXPECT_EQ(s.record.MgADP, 0);
    EXPECT_GT(s.record.FreeCa, 0);
    test::ExpectMassBalance(s.record, 1e-5L);
    // A total not above the machine epsilon counts as converged from the first pass, so
    // it never delays the end of the iteration.
    const test::Solved tiny = SolveMode1At(test::DefaultConvergence().MachineEpsilon, 2e-3L);
    EXPECT_EQ(tiny.result.passes, s.result.passes);
}

TEST(Mode1Test, WithoutMetalsOnePassGivesEachLigandOverItsProtonSum) {
    const test::Solved s = SolveMode1At(0, 0);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.result.passes, 1);
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.FreeATP, r.TotalATP / r.WorkPoly[ATP][H]);
    EXPECT_EQ(r.FreeEGTA, r.TotalEGTA / r.WorkPoly[EGTA][H]);
    EXPECT_EQ(r.FreeEDTA, r.TotalEDTA / r.WorkPoly[EDTA][H]);
    EXPECT_EQ(r.FreeADP, r.TotalADP / r.WorkPoly[ADP][H]);
    EXPECT_EQ(r.FreePO4, r.TotalPO4 / r.WorkPoly[PO4][H]);
    EXPECT_EQ(r.FreeMg, 0);
    EXPECT_EQ(r.FreeCa, 0);
    for (long double complex : {r.MgATP, r.MgADP, r.CaATP, r.CaADP})
        EXPECT_EQ(complex, 0);
}

TEST(Mode1Test, WithoutLigandsOnePassLeavesTheMetalsFree) {
    const test::Solved s = SolveMode1At(3e-3L, 2e-3L, false);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.result.passes, 1);
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.FreeMg, 3e-3L);
    EXPECT_EQ(r.FreeCa, 2e-3L);
    for (long double value : {r.FreeATP, r.FreeEGTA, r.FreeEDTA, r.FreeADP, r.FreePO4, r.MgATP,
                              r.MgADP, r.CaATP, r.CaADP})
        EXPECT_EQ(value, 0);
}

// The stored ligands are the means of the last pass's bounds, taken before the last update
// of the metal bounds: close to, but not, the ligands at the final free metals (which
// would agree to rounding, about 1e-18).
TEST(Mode1Test, FreeLigandsComeFromTheLastPassNotFromTheFinalFreeMetals) {
    const test::Solved s = SolveMode1At(5e-3L, 2e-3L);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_GT(s.result.passes, 10);
    const SolutionRecord& r = s.record;
    const long double totals[] = {r.TotalATP, r.TotalEGTA, r.TotalEDTA, r.TotalADP, r.TotalPO4};
    const long double free[] = {r.FreeATP, r.FreeEGTA, r.FreeEDTA, r.FreeADP, r.FreePO4};
    for (int x = 0; x < kLigands; ++x) {
        const long double atFinalMetals = totals[x] / test::LigandSideSum(r, x);
        EXPECT_TRUE(test::RelativelyNear(free[x], atFinalMetals, 1e-6L)) << x;
        EXPECT_FALSE(test::RelativelyNear(free[x], atFinalMetals, 1e-13L)) << x;
    }
}

// Total Ca equal to total EGTA: the bracket closes slowly but closes.
TEST(Mode1Test, CalciumMatchingItsChelatorConvergesAfterManyPasses) {
    const test::Solved s = SolveAt(
        1, 0.2L, 8.0L, {{&SolutionRecord::TotalCa, 2e-3L}, {&SolutionRecord::TotalEGTA, 2e-3L}});
    ASSERT_TRUE(s.result.succeeded()) << s.result.message;
    EXPECT_GT(s.result.passes, 1000);
    EXPECT_LT(s.result.passes, 100000);
    test::ExpectMassBalance(s.record, 1e-5L);
}

} // namespace
} // namespace molvex
