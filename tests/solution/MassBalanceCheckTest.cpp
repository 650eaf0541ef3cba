// The mass-balance check of the one compute call: extreme totals that cost the solver its
// precision end the calculation as a fault naming the balance, and a record whose species
// contradict its totals is caught however it came about.

#include "solution/MassBalanceCheck.h"
#include "calc/MassBalance.h"
#include "solution/ComputeSolution.h"
#include "tests/support/Solutions.h"

#include <gtest/gtest.h>

#include <string>

namespace molvex {
namespace {

using test::ReferenceConstants;

using test::ModeOneDefaults;

struct ExtremeCase {
    const char* name;
    Mode mode;
    SolutionRecord given;
    const char* message; // empty: the calculation completes
};

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    *out << c.name;
}

SolutionRecord With(SolutionRecord r, long double SolutionRecord::*member, long double value) {
    r.*member = value;
    return r;
}

SolutionRecord ModeTwoWithTotalCa(long double totalCa) {
    SolutionRecord r;
    r.IonicStrength = 0.2L;
    r.PH = 8.4L;
    r.FreeMg = 1e-3L;
    r.MgATP = 2e-4L;
    r.TotalCa = totalCa;
    r.TotalEGTA = 2e-3L;
    return r;
}

class ExtremeTotal : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeTotal, FaultsNamingTheBalanceOnlyWhenPrecisionIsLost) {
    const ExtremeCase& c = GetParam();
    const SolutionResult result = ComputeSolution(c.given, ReferenceConstants(), c.mode);
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(result.succeeded()) << result.solve.message;
        return;
    }
    ASSERT_EQ(result.solve.fault, SolveFault::MassBalance) << result.solve.message;
    EXPECT_EQ(result.solve.message,
              std::string("precision was lost, the results contradict each other: ") + c.message);
    EXPECT_FALSE(result.record.HasResults);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ExtremeTotal,
    ::testing::Values(
        ExtremeCase{"Defaults", 1, ModeOneDefaults(), ""},
        ExtremeCase{"TotalCa10M", 1, With(ModeOneDefaults(), &SolutionRecord::TotalCa, 10), ""},
        ExtremeCase{"TotalCa1e17M", 1, With(ModeOneDefaults(), &SolutionRecord::TotalCa, 1e17L),
                    ""},
        ExtremeCase{"TotalCa1e22M", 1, With(ModeOneDefaults(), &SolutionRecord::TotalCa, 1e22L),
                    "CaATP = 74.106 M exceeds total ATP = 220.000 uM"},
        ExtremeCase{"TotalMg1e17M", 1, With(ModeOneDefaults(), &SolutionRecord::TotalMg, 1e17L),
                    "MgATP = 486.637 uM exceeds total ATP = 220.000 uM"},
        ExtremeCase{"ModeTwoTotalCa1e19M", 2, ModeTwoWithTotalCa(1e19L),
                    "CaEGTA = 725.342 M exceeds total EGTA = 2.000 mM"}),
    [](const auto& info) { return std::string(info.param.name); });

// A completed default solution, then one total spoiled as lost precision would spoil it.
TEST(MassBalanceCheck, ASumOffByMoreThanTheToleranceFails) {
    const Convergence c = InitConvergence();
    const SolutionResult solved = ComputeSolution(ModeOneDefaults(), ReferenceConstants(), 1, c);
    ASSERT_TRUE(solved.succeeded());
    ASSERT_FALSE(FailedMassBalance(solved.record, c));
    SolutionRecord r = solved.record;
    r.TotalEGTA *= 1 + 2 * kBalanceTolerance;
    const auto failed = FailedMassBalance(r, c);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->substr(0, 29), "total EGTA = 2.004 mM but its");
    r = solved.record;
    r.TotalEGTA *= 1 + kBalanceTolerance / 2;
    EXPECT_FALSE(FailedMassBalance(r, c));
}

// At the edge of the tolerance: the total EGTA set off its species' own sum by just under
// and just over kBalanceTolerance of the larger side, above and below.
struct EdgeCase {
    const char* name;
    long double totalOverSum; // the total set to its species' sum times this
    bool fails;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class ToleranceEdge : public ::testing::TestWithParam<EdgeCase> {};

constexpr long double kJustInside = 1 - 1e-6L, kJustOutside = 1 + 1e-6L;

TEST_P(ToleranceEdge, HoldsInsideAndFailsOutside) {
    const Convergence c = InitConvergence();
    const SolutionResult solved = ComputeSolution(ModeOneDefaults(), ReferenceConstants(), 1, c);
    ASSERT_TRUE(solved.succeeded());
    SolutionRecord r = solved.record;
    r.TotalEGTA = TotalLigandOf(r, EGTA, r.FreeEGTA) * GetParam().totalOverSum;
    const auto failed = FailedMassBalance(r, c);
    EXPECT_EQ(failed.has_value(), GetParam().fails) << failed.value_or("holds");
    if (failed) {
        EXPECT_EQ(failed->substr(0, 13), "total EGTA = ");
    }
}

// Above the sum, the larger side is the total: a check relative to the smaller side fails
// the first case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToleranceEdge,
    ::testing::Values(EdgeCase{"AboveJustInside", 1 / (1 - kBalanceTolerance * kJustInside), false},
                      EdgeCase{"AboveJustOutside", 1 / (1 - kBalanceTolerance * kJustOutside),
                               true},
                      EdgeCase{"BelowJustInside", 1 - kBalanceTolerance* kJustInside, false},
                      EdgeCase{"BelowJustOutside", 1 - kBalanceTolerance* kJustOutside, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
