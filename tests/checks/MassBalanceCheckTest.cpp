// The mass-balance check: extreme totals that lose the solver's precision end the
// calculation as a fault naming the balance, and a record whose species contradict its
// totals is caught however it came about.

#include "checks/MassBalanceCheck.h"
#include "panel/Session.h"

#include <gtest/gtest.h>

#include <string>

namespace molvex {
namespace {

struct ExtremeCase {
    const char* name;
    Mode mode;
    Field field;
    const char* text;
    const char* message;
};

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    *out << c.name;
}

class ExtremeTotal : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeTotal, FaultsNamingTheBalanceAndChangesNothing) {
    const ExtremeCase& c = GetParam();
    Session s;
    StartSession(s);
    SelectMode(s, c.mode);
    SetFieldText(s.panel, c.field, c.text);
    const CalculateOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, CalculateStatus::Faulted);
    EXPECT_EQ(outcome.solve.fault, SolveFault::MassBalance);
    EXPECT_EQ(outcome.solve.message,
              std::string("precision was lost, the results contradict each other: ") + c.message);
    EXPECT_FALSE(s.record.HasResults);
    EXPECT_TRUE(s.display.text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ExtremeTotal,
    ::testing::Values(ExtremeCase{"TotalCa1e25mM", 1, Field::TC, "1e25",
                                  "CaATP = 74.106 M exceeds total ATP = 220.000 uM"},
                      ExtremeCase{"TotalMg1e20mM", 1, Field::TM, "1e20",
                                  "MgATP = 486.637 uM exceeds total ATP = 220.000 uM"},
                      ExtremeCase{"TotalCa1e22mMInModeTwo", 2, Field::TC, "1e22",
                                  "CaEGTA = 725.342 M exceeds total EGTA = 2.000 mM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MassBalanceCheck, HoldsForTheDefaultsAndAtTheLargestTotalsThatStillResolve) {
    for (const char* text : {"0.5", "1e10", "1e20"}) {
        Session s;
        StartSession(s);
        SetFieldText(s.panel, Field::TC, text);
        const CalculateOutcome outcome = Calculate(s);
        EXPECT_EQ(outcome.status, CalculateStatus::Completed)
            << text << ": " << outcome.solve.message;
    }
}

// A completed default solution, then one value spoiled as lost precision would spoil it.
class SpoiledRecord : public ::testing::Test {
  protected:
    void SetUp() override {
        StartSession(s);
        ASSERT_EQ(Calculate(s).status, CalculateStatus::Completed);
        ASSERT_FALSE(FailedMassBalance(s.record, s.convergence));
    }
    Session s;
};

TEST_F(SpoiledRecord, ASumOffByMoreThanTheToleranceFails) {
    SolutionRecord r = s.record;
    r.TotalEGTA *= 1 + 2 * kBalanceTolerance;
    const auto failed = FailedMassBalance(r, s.convergence);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->substr(0, 29), "total EGTA = 2.004 mM but its");
    r = s.record;
    r.TotalEGTA *= 1 + kBalanceTolerance / 2;
    EXPECT_FALSE(FailedMassBalance(r, s.convergence));
}

// A free Ca not above MachineEpsilon ends the iteration as closed: its sum is not compared,
// but a species beyond its total still is.
TEST(MassBalanceCheck, ASpeciesAboveItsTotalFailsEvenWhereTheSumIsNotCompared) {
    const Convergence c = InitConvergence();
    SolutionRecord r;
    r.TotalCa = 5e-4L;
    r.FreeCa = c.MachineEpsilon / 2;
    r.TotalPO4 = 2e-3L;
    r.FreePO4 = c.MachineEpsilon / 2;
    EXPECT_FALSE(FailedMassBalance(r, c));
    r.CaHPO4 = 2 * r.TotalCa;
    const auto failed = FailedMassBalance(r, c);
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, "CaHPO4 = 1.000 mM exceeds total Ca = 500.000 uM");
}

} // namespace
} // namespace molvex
