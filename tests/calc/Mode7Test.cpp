// Mode 7: free Ca given, free Mg bracketed, total Ca a result.

#include "SolveFixture.h"

namespace molvex {
namespace {

test::Solved SolveMode7(long double totalMg, long double freeCa, bool withLigands = true,
                        long double ionicStrength = 0.15L, long double pH = 7.1L) {
    const long double scale = withLigands ? 1 : 0;
    return test::SolveAt(7, ionicStrength, pH,
                         {{&SolutionRecord::TotalMg, totalMg},
                          {&SolutionRecord::FreeCa, freeCa},
                          {&SolutionRecord::TotalATP, 5e-3L * scale},
                          {&SolutionRecord::TotalEGTA, 2e-3L * scale},
                          {&SolutionRecord::TotalEDTA, 5e-4L * scale},
                          {&SolutionRecord::TotalADP, 5e-4L * scale},
                          {&SolutionRecord::TotalPO4, 1e-2L * scale}});
}

TEST(Mode7Test, WithoutMagnesiumOnePassBindsTheLigandsToCalciumAlone) {
    const test::Solved s = SolveMode7(0, 3e-7L);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.result.passes, 1);
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.FreeMg, 0);
    EXPECT_EQ(r.MgATP, 0);
    EXPECT_EQ(r.MgADP, 0);
    const auto& B = r.WorkPoly;
    EXPECT_EQ(r.FreeATP, r.TotalATP / (B[ATP][H] + B[ATP][Ca] * r.FreeCa));
    EXPECT_EQ(r.FreeEGTA, r.TotalEGTA / (B[EGTA][H] + B[EGTA][Ca] * r.FreeCa));
    EXPECT_EQ(r.FreeEDTA, r.TotalEDTA / (B[EDTA][H] + B[EDTA][Ca] * r.FreeCa));
    EXPECT_EQ(r.FreeADP, r.TotalADP / (B[ADP][H] + B[ADP][Ca] * r.FreeCa));
    EXPECT_EQ(r.FreePO4, r.TotalPO4 / (B[PO4][H] + B[PO4][Ca] * r.FreeCa));
}

TEST(Mode7Test, WithoutLigandsOnePassLeavesBothMetalsFree) {
    const test::Solved s = SolveMode7(3e-3L, 3e-7L, false);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.result.passes, 1);
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.FreeMg, 3e-3L);
    EXPECT_EQ(r.TotalCa, 3e-7L);
    for (long double value : {r.MgATP, r.MgADP, r.CaATP, r.CaADP, r.FreeATP, r.FreeEGTA})
        EXPECT_EQ(value, 0);
}

// A free Ca of 0 is a Ca-free solution: the same bracket as mode 1 without Ca.
TEST(Mode7Test, ZeroFreeCalciumBracketsMagnesiumAsModeOneWithoutCalcium) {
    const test::Solved s = SolveMode7(5e-3L, 0);
    ASSERT_TRUE(s.result.succeeded());
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.TotalCa, 0);
    EXPECT_EQ(r.CaATP, 0);
    EXPECT_EQ(r.CaADP, 0);
    const test::Solved m1 = test::SolveAt(1, 0.15L, 7.1L,
                                          {{&SolutionRecord::TotalMg, 5e-3L},
                                           {&SolutionRecord::TotalATP, r.TotalATP},
                                           {&SolutionRecord::TotalEGTA, r.TotalEGTA},
                                           {&SolutionRecord::TotalEDTA, r.TotalEDTA},
                                           {&SolutionRecord::TotalADP, r.TotalADP},
                                           {&SolutionRecord::TotalPO4, r.TotalPO4}});
    EXPECT_EQ(s.result.passes, m1.result.passes);
    EXPECT_EQ(r.FreeMg, m1.record.FreeMg);
    EXPECT_EQ(r.FreeEDTA, m1.record.FreeEDTA);
    EXPECT_EQ(r.MgATP, m1.record.MgATP);
}

// Total Mg equal to total EDTA, nothing else: slow, but the bracket closes, and the free
// Mg lies within the tolerance of both final bounds.
TEST(Mode7Test, MagnesiumMatchingEDTAConvergesAfterManyPasses) {
    struct Row {
        long double ionicStrength, pH, total;
        long minimumPasses;
    } rows[] = {{0.2L, 8.0L, 2e-3L, 100}, {0.0L, 9.0L, 1e-2L, 5000}};
    for (const auto& row : rows) {
        const test::Solved s = test::SolveAt(7, row.ionicStrength, row.pH,
                                             {{&SolutionRecord::TotalMg, row.total},
                                              {&SolutionRecord::TotalEDTA, row.total},
                                              {&SolutionRecord::FreeCa, 0}});
        ASSERT_TRUE(s.result.succeeded()) << s.result.message;
        EXPECT_GT(s.result.passes, row.minimumPasses);
        test::ExpectMassBalance(s.record, 2e-6L);
    }
}

} // namespace
} // namespace molvex
