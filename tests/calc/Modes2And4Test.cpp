// Modes 2 and 4: a free metal and its ATP and ADP complexes given, the other free metal
// bracketed. Every case runs for both modes, with the roles of Mg and Ca exchanged.

#include "SolveFixture.h"

#include <string>

namespace molvex {
namespace {

using F = test::Field;

struct Side {
    const char* name;
    Mode mode;
    int given, other;
    F freeGiven, totalGiven, givenATP, givenADP;
    F freeOther, totalOther, otherATP, otherADP;
    F otherHATP, otherHADP;     // the protonated complexes of the other metal
    long double freeGivenValue; // a typical given free metal
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Side& c, std::ostream* os) {
    *os << c.name;
}

const Side kSides[] = {
    {"Mode2", 2, Mg, Ca, &SolutionRecord::FreeMg, &SolutionRecord::TotalMg, &SolutionRecord::MgATP,
     &SolutionRecord::MgADP, &SolutionRecord::FreeCa, &SolutionRecord::TotalCa,
     &SolutionRecord::CaATP, &SolutionRecord::CaADP, &SolutionRecord::CaHATP,
     &SolutionRecord::CaHADP, 1e-3L},
    {"Mode4", 4, Ca, Mg, &SolutionRecord::FreeCa, &SolutionRecord::TotalCa, &SolutionRecord::CaATP,
     &SolutionRecord::CaADP, &SolutionRecord::FreeMg, &SolutionRecord::TotalMg,
     &SolutionRecord::MgATP, &SolutionRecord::MgADP, &SolutionRecord::MgHATP,
     &SolutionRecord::MgHADP, 1e-6L},
};

class Modes2And4Test : public ::testing::TestWithParam<Side> {
  protected:
    // The given fields at 0.15 M and pH 7.1: complexes, the other metal's total and the
    // three iterated ligand totals.
    test::Solved Run(long double freeGiven, long double withATP, long double withADP,
                     long double totalOther, long double egta = 2e-3L, long double edta = 5e-4L,
                     long double po4 = 1e-2L) const {
        const Side& side = GetParam();
        return test::SolveAt(side.mode, 0.15L, 7.1L,
                             {{side.freeGiven, freeGiven},
                              {side.givenATP, withATP},
                              {side.givenADP, withADP},
                              {side.totalOther, totalOther},
                              {&SolutionRecord::TotalEGTA, egta},
                              {&SolutionRecord::TotalEDTA, edta},
                              {&SolutionRecord::TotalPO4, po4}});
    }
};

TEST_P(Modes2And4Test, NoGivenComplexesMeanNoNucleotides) {
    const Side& side = GetParam();
    const test::Solved s = Run(side.freeGivenValue, 0, 0, 1e-3L);
    ASSERT_TRUE(s.result.succeeded());
    const SolutionRecord& r = s.record;
    for (long double value :
         {r.FreeATP, r.FreeADP, r.TotalATP, r.TotalADP, r.*side.otherATP, r.*side.otherADP})
        EXPECT_EQ(value, 0);
    EXPECT_GT(r.*side.freeOther, 0);
}

TEST_P(Modes2And4Test, WithoutTheOtherMetalOnePassAndTheGivenTotalHoldsTheChelators) {
    const Side& side = GetParam();
    const test::Solved s = Run(side.freeGivenValue, 2e-3L, 2e-4L, 0);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.result.passes, 1);
    const SolutionRecord& r = s.record;
    EXPECT_EQ(r.*side.freeOther, 0);
    EXPECT_EQ(r.*side.otherATP, 0);
    EXPECT_EQ(r.*side.otherADP, 0);
    const long double free = r.*side.freeGiven;
    const int g = side.given;
    const long double totals[] = {r.TotalEGTA, r.TotalEDTA, r.TotalPO4};
    const long double freeLigands[] = {r.FreeEGTA, r.FreeEDTA, r.FreePO4};
    const int ligands[] = {EGTA, EDTA, PO4};
    long double bound = 1 + r.WorkPoly[ATP][g] * r.FreeATP + r.WorkPoly[ADP][g] * r.FreeADP;
    for (int n = 0; n < 3; ++n) {
        const int x = ligands[n];
        EXPECT_EQ(freeLigands[n], totals[n] / (r.WorkPoly[x][H] + r.WorkPoly[x][g] * free)) << x;
        bound += r.WorkPoly[x][g] * freeLigands[n];
    }
    EXPECT_TRUE(test::RelativelyNear(r.*side.totalGiven, free * bound, 1e-18L));
    EXPECT_GT(r.*side.totalGiven,
              free * (1 + r.WorkPoly[ATP][g] * r.FreeATP + r.WorkPoly[ADP][g] * r.FreeADP) * 1.01L);
}

TEST_P(Modes2And4Test, WithoutIteratedLigandsOnePassBindsTheOtherMetalToTheNucleotides) {
    const Side& side = GetParam();
    const test::Solved s = Run(side.freeGivenValue, 2e-3L, 2e-4L, 1e-3L, 0, 0, 0);
    ASSERT_TRUE(s.result.succeeded());
    EXPECT_EQ(s.result.passes, 1);
    const SolutionRecord& r = s.record;
    const int o = side.other;
    const long double expected =
        r.*side.totalOther / (1 + r.WorkPoly[ATP][o] * r.FreeATP + r.WorkPoly[ADP][o] * r.FreeADP);
    EXPECT_TRUE(test::RelativelyNear(r.*side.freeOther, expected, 1e-18L));
    EXPECT_EQ(r.FreeEGTA, 0);
    EXPECT_EQ(r.FreeEDTA, 0);
    EXPECT_EQ(r.FreePO4, 0);
}

// The computed complexes of the other metal hold all of it bound to the nucleotide: the
// plain complex and the one with the protonated nucleotide.
TEST_P(Modes2And4Test, TheOtherMetalsComplexesIncludeTheProtonatedOnes) {
    const Side& side = GetParam();
    test::Solved s = Run(side.freeGivenValue, 2e-3L, 2e-4L, 1e-3L);
    ASSERT_TRUE(s.result.succeeded());
    SolutionRecord& r = s.record;
    ComputeSpecies(r);
    const int o = side.other;
    const long double freeOther = r.*side.freeOther;
    const long double plainATP = r.FreeATP * freeOther * r.WorkK[ATP][o][0];
    const long double plainADP = r.FreeADP * freeOther * r.WorkK[ADP][o][0];
    EXPECT_TRUE(test::RelativelyNear(r.*side.otherATP, plainATP + r.*side.otherHATP, 1e-17L));
    EXPECT_TRUE(test::RelativelyNear(r.*side.otherADP, plainADP + r.*side.otherHADP, 1e-17L));
    EXPECT_GT(r.*side.otherHATP, 1e-3L * plainATP);
    EXPECT_GT(r.*side.otherHADP, 1e-3L * plainADP);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Modes2And4Test, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
