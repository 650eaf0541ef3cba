// Mode 6: MgATP, CaATP and free Ca given; free ATP and free Mg follow from them.

#include "SolveFixture.h"

namespace molvex {
namespace {

const long double kPCa = 6.5L;

test::Solved SolveMode6(long double mgATP, long double caATP, long double totalADP = 5e-4L,
                        long double freeCa = Pow10(-kPCa)) {
    return test::SolveAt(6, 0.15L, 7.1L,
                         {{&SolutionRecord::PCa, kPCa},
                          {&SolutionRecord::FreeCa, freeCa},
                          {&SolutionRecord::MgATP, mgATP},
                          {&SolutionRecord::CaATP, caATP},
                          {&SolutionRecord::TotalADP, totalADP},
                          {&SolutionRecord::TotalEGTA, 2e-3L},
                          {&SolutionRecord::TotalEDTA, 5e-4L},
                          {&SolutionRecord::TotalPO4, 1e-2L}});
}

TEST(Mode6Test, NoMgATPMeansNoMagnesium) {
    const test::Solved s = SolveMode6(0, 1e-5L);
    ASSERT_TRUE(s.result.succeeded());
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.FreeMg, 0);
    EXPECT_EQ(r.TotalMg, 0);
    EXPECT_EQ(r.MgADP, 0);
    // Everything else is that of a solution without Mg.
    const auto& B = r.WorkPoly;
    EXPECT_EQ(r.FreeEGTA, r.TotalEGTA / (B[EGTA][H] + B[EGTA][Ca] * r.FreeCa));
    EXPECT_EQ(r.FreeADP, r.TotalADP / (B[ADP][H] + B[ADP][Ca] * r.FreeCa));
    EXPECT_EQ(r.TotalATP, r.FreeATP * (B[ATP][H] + B[ATP][Ca] * r.FreeCa));
    EXPECT_GT(r.TotalCa, r.FreeCa);
}

TEST(Mode6Test, NoADPMeansNoADPComplexes) {
    const test::Solved s = SolveMode6(4e-3L, 1e-5L, 0);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.record.FreeADP, 0);
    EXPECT_EQ(s.record.MgADP, 0);
    EXPECT_EQ(s.record.CaADP, 0);
    EXPECT_GT(s.record.FreeMg, 0);
}

// The computed ADP complexes hold all of each metal bound to ADP; the given ATP ones are
// plain complexes.
TEST(Mode6Test, ComputedADPComplexesIncludeTheProtonatedOnes) {
    test::Solved s = SolveMode6(4e-3L, 1e-5L);
    ASSERT_TRUE(s.result.succeeded());
    SolutionRecord& r = s.record;
    ComputeSpecies(r);
    const long double plainMg = r.FreeADP * r.FreeMg * r.WorkK[ADP][Mg][0];
    const long double plainCa = r.FreeADP * r.FreeCa * r.WorkK[ADP][Ca][0];
    EXPECT_TRUE(test::RelativelyNear(r.MgADP, plainMg + r.MgHADP, 1e-17L));
    EXPECT_TRUE(test::RelativelyNear(r.CaADP, plainCa + r.CaHADP, 1e-17L));
    EXPECT_GT(r.MgHADP, 1e-3L * plainMg);
    EXPECT_GT(r.CaHADP, 1e-3L * plainCa);
    EXPECT_TRUE(test::RelativelyNear(r.MgATP, r.FreeMg * r.FreeATP * r.WorkK[ATP][Mg][0], 1e-18L));
    EXPECT_TRUE(test::RelativelyNear(r.CaATP, r.FreeCa * r.FreeATP * r.WorkK[ATP][Ca][0], 1e-18L));
}

} // namespace
} // namespace molvex
