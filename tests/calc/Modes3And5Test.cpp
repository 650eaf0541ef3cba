// Modes 3 and 5: both free metals and one metal's nucleotide complexes given; the totals
// follow in closed form.

#include "SolveFixture.h"

namespace molvex {
namespace {

using test::SolveAt;

const long double kFreeMg = 1e-3L;
const long double kPCa = 6.5L;

test::Solved SolveMode3(long double freeMg, long double mgATP, long double mgADP,
                        long double egta = 2e-3L, long double edta = 5e-4L,
                        long double po4 = 1e-2L) {
    return SolveAt(3, 0.15L, 7.1L,
                   {{&SolutionRecord::FreeMg, freeMg},
                    {&SolutionRecord::PCa, kPCa},
                    {&SolutionRecord::FreeCa, Pow10(-kPCa)},
                    {&SolutionRecord::MgATP, mgATP},
                    {&SolutionRecord::MgADP, mgADP},
                    {&SolutionRecord::TotalEGTA, egta},
                    {&SolutionRecord::TotalEDTA, edta},
                    {&SolutionRecord::TotalPO4, po4}});
}

test::Solved SolveMode5(long double freeCa, long double caATP, long double caADP,
                        long double egta = 2e-3L, long double edta = 5e-4L,
                        long double po4 = 1e-2L) {
    return SolveAt(5, 0.15L, 7.1L,
                   {{&SolutionRecord::FreeMg, kFreeMg},
                    {&SolutionRecord::FreeCa, freeCa},
                    {&SolutionRecord::CaATP, caATP},
                    {&SolutionRecord::CaADP, caADP},
                    {&SolutionRecord::TotalEGTA, egta},
                    {&SolutionRecord::TotalEDTA, edta},
                    {&SolutionRecord::TotalPO4, po4}});
}

TEST(Modes3And5Test, NoGivenComplexesMeanNoNucleotidesAndMgBoundToTheOthers) {
    const test::Solved s = SolveMode3(kFreeMg, 0, 0);
    ASSERT_TRUE(s.result.succeeded());
    const SolutionRecord& r = s.record;
    for (long double value : {r.FreeATP, r.FreeADP, r.TotalATP, r.TotalADP, r.CaATP, r.CaADP})
        EXPECT_EQ(value, 0);
    const auto& B = r.WorkPoly;
    EXPECT_TRUE(test::RelativelyNear(r.TotalMg,
                                     r.FreeMg * (1 + B[EGTA][Mg] * r.FreeEGTA +
                                                 B[EDTA][Mg] * r.FreeEDTA + B[PO4][Mg] * r.FreePO4),
                                     1e-18L));
    EXPECT_GT(r.TotalMg, 1.1L * r.FreeMg);
}

TEST(Modes3And5Test, WithNothingToBindTheTotalsAreTheFreeMetalsExactly) {
    for (const test::Solved& s :
         {SolveMode3(kFreeMg, 0, 0, 0, 0, 0), SolveMode5(Pow10(-kPCa), 0, 0, 0, 0, 0)}) {
        ASSERT_TRUE(s.result.succeeded());
        EXPECT_EQ(s.record.TotalMg, s.record.FreeMg);
        EXPECT_EQ(s.record.TotalCa, s.record.FreeCa);
    }
}

TEST(Modes3And5Test, AZeroFreeMetalThatTheModeDividesByIsAFaultThatStoresNothing) {
    struct Row {
        const char* message;
        test::Solved solved;
    } rows[] = {
        {"free Mg++ must be greater than 0 in mode 3", SolveMode3(0, 2e-3L, 2e-4L)},
        {"free Mg++ must be greater than 0 in mode 3", SolveMode3(0, 0, 0)},
        {"free Ca++ (10 to the power -pCa) must be greater than 0 in mode 5",
         SolveMode5(0, 1e-4L, 1e-5L)},
    };
    for (const auto& row : rows) {
        const SolutionRecord& r = row.solved.record;
        EXPECT_EQ(row.solved.result.fault, SolveFault::GivenNotPositive);
        EXPECT_EQ(row.solved.result.message, row.message);
        // Nothing computed was stored, not even the free EGTA and EDTA.
        for (long double value : {r.FreeEGTA, r.FreeEDTA, r.FreeATP, r.FreeADP, r.FreePO4,
                                  r.TotalMg, r.TotalCa, r.TotalATP, r.TotalADP})
            EXPECT_EQ(value, 0) << row.message;
    }
}

// The given complexes are plain complexes: inverted with K1, not with the whole binding
// coefficient, so the protonated complexes come on top of them in the totals.
TEST(Modes3And5Test, GivenComplexesArePlainAndTheProtonatedOnesAddToTheTotals) {
    test::Solved s = SolveMode3(kFreeMg, 2e-3L, 2e-4L);
    ASSERT_TRUE(s.result.succeeded());
    SolutionRecord& r = s.record;
    ComputeSpecies(r);
    EXPECT_TRUE(test::RelativelyNear(r.MgATP, r.FreeMg * r.FreeATP * r.WorkK[ATP][Mg][0], 1e-18L));
    const long double boundToATP = r.TotalATP - r.FreeATP - r.HATP - r.H2ATP;
    EXPECT_TRUE(test::RelativelyNear(boundToATP, r.MgATP + r.MgHATP + r.CaATP + r.CaHATP, 1e-15L));
}

} // namespace
} // namespace molvex
