// Modes 3 and 5: both free metals and one metal's nucleotide complexes given; the totals
// follow in closed form. Every case runs for both modes, with the roles of Mg and Ca
// exchanged.

#include "SolveFixture.h"

#include <string>

namespace molvex {
namespace {

using F = test::Field;

const long double kFreeMg = 1e-3L;
const long double kPCa = 6.5L;

struct Side {
    const char* name;
    Mode mode;
    int given, other; // the metal whose complexes are given, and the other one
    F givenATP, givenADP, otherATP, otherADP;
    long double withATP, withADP; // typical given complexes
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Side& c, std::ostream* os) {
    *os << c.name;
}

const Side kSides[] = {
    {"Mode3", 3, Mg, Ca, &SolutionRecord::MgATP, &SolutionRecord::MgADP, &SolutionRecord::CaATP,
     &SolutionRecord::CaADP, 2e-3L, 2e-4L},
    {"Mode5", 5, Ca, Mg, &SolutionRecord::CaATP, &SolutionRecord::CaADP, &SolutionRecord::MgATP,
     &SolutionRecord::MgADP, 1e-4L, 1e-5L},
};

class Modes3And5Test : public ::testing::TestWithParam<Side> {
  protected:
    // Free Mg 1 mM and pCa 6.5 at 0.15 M and pH 7.1, the given complexes and the three
    // chelator totals.
    test::Solved Run(long double withATP, long double withADP, long double egta = 2e-3L,
                     long double edta = 5e-4L, long double po4 = 1e-2L) const {
        const Side& side = GetParam();
        return test::SolveAt(side.mode, 0.15L, 7.1L,
                             {{&SolutionRecord::FreeMg, kFreeMg},
                              {&SolutionRecord::PCa, kPCa},
                              {&SolutionRecord::FreeCa, Pow10(-kPCa)},
                              {side.givenATP, withATP},
                              {side.givenADP, withADP},
                              {&SolutionRecord::TotalEGTA, egta},
                              {&SolutionRecord::TotalEDTA, edta},
                              {&SolutionRecord::TotalPO4, po4}});
    }
};

TEST_P(Modes3And5Test, NoGivenComplexesMeanNoNucleotidesAndTheMetalsBoundToTheOthers) {
    const Side& side = GetParam();
    const test::Solved s = Run(0, 0);
    ASSERT_TRUE(s.result.succeeded());
    const SolutionRecord& r = s.record;
    for (long double value :
         {r.FreeATP, r.FreeADP, r.TotalATP, r.TotalADP, r.*side.otherATP, r.*side.otherADP})
        EXPECT_EQ(value, 0);
    const auto& B = r.WorkPoly;
    for (int m : {Mg, Ca}) {
        const long double free = m == Mg ? r.FreeMg : r.FreeCa;
        const long double total = m == Mg ? r.TotalMg : r.TotalCa;
        EXPECT_TRUE(test::RelativelyNear(
            total,
            free * (1 + B[EGTA][m] * r.FreeEGTA + B[EDTA][m] * r.FreeEDTA + B[PO4][m] * r.FreePO4),
            1e-18L))
            << m;
        EXPECT_GT(total, 1.1L * free) << m;
    }
}

TEST_P(Modes3And5Test, WithNothingToBindTheTotalsAreTheFreeMetalsExactly) {
    const test::Solved s = Run(0, 0, 0, 0, 0);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.record.TotalMg, s.record.FreeMg);
    EXPECT_EQ(s.record.TotalCa, s.record.FreeCa);
}

// The given complexes are plain complexes: inverted with K1, not with the whole binding
// coefficient, so the protonated complexes come on top of them in the totals.
TEST_P(Modes3And5Test, GivenComplexesArePlainAndTheProtonatedOnesAddToTheTotals) {
    const Side& side = GetParam();
    test::Solved s = Run(side.withATP, side.withADP);
    ASSERT_TRUE(s.result.succeeded());
    SolutionRecord& r = s.record;
    ComputeSpecies(r);
    const long double freeGiven = side.given == Mg ? r.FreeMg : r.FreeCa;
    EXPECT_TRUE(test::RelativelyNear(r.*side.givenATP,
                                     freeGiven * r.FreeATP * r.WorkK[ATP][side.given][0], 1e-18L));
    const long double boundToATP = r.TotalATP - r.FreeATP - r.HATP - r.H2ATP;
    EXPECT_TRUE(test::RelativelyNear(boundToATP, r.MgATP + r.MgHATP + r.CaATP + r.CaHATP, 1e-15L));
    EXPECT_GT(r.*side.otherATP, 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Modes3And5Test, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
