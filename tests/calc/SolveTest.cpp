// The solve step: fresh working constants on every call, dispatch by mode, and the faults
// that end a solve.

#include "SolveFixture.h"

#include "calc/BracketingIteration.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace molvex {
namespace {

void ExpectWorkingConstantsOf(const SolutionRecord& r, const ConstantTable& t) {
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            EXPECT_EQ(r.WorkPoly[i][j], t.BindingPoly[i][j]) << i << j;
            for (int k = 0; k < kSteps; ++k)
                EXPECT_EQ(r.WorkK[i][j][k], t.CondK[i][j][k]) << i << j << k;
        }
}

// A number becomes a mode only from 1 to 7; nothing wraps into range (257 is not mode 1).
TEST(SolveTest, OnlyOneToSevenAreModes) {
    for (long long n : {0LL, 8LL, -1LL, 255LL, 257LL, -255LL, 1LL << 40})
        EXPECT_FALSE(Mode::FromNumber(n).has_value()) << n;
    for (long long n = 1; n <= 7; ++n) {
        const std::optional<Mode> mode = Mode::FromNumber(n);
        ASSERT_TRUE(mode.has_value()) << n;
        EXPECT_EQ(mode->number(), n);
        EXPECT_EQ(kEveryMode[static_cast<std::size_t>(n - 1)], *mode);
    }
    EXPECT_EQ(NotAModeMessage(8), "8 is not a mode (give 1 to 7)");
}

// The second solve sees only the second pH: its constants and results are those of a
// record that never saw the first.
TEST(SolveTest, EachSolveTakesTheConstantsAfresh) {
    const test::Given totals = {{&SolutionRecord::TotalMg, 5e-3L},
                                {&SolutionRecord::TotalCa, 1e-3L},
                                {&SolutionRecord::TotalATP, 5e-3L},
                                {&SolutionRecord::TotalEGTA, 2e-3L},
                                {&SolutionRecord::TotalPO4, 1e-2L}};
    const test::Solved first = test::SolveAt(1, 0.15L, 7.0L, totals);
    const test::Solved second = test::SolveAt(1, 0.15L, 8.0L, {}, first.record);
    const test::Solved fresh = test::SolveAt(1, 0.15L, 8.0L, totals);
    ExpectWorkingConstantsOf(second.record, fresh.table);
    EXPECT_NE(second.record.WorkPoly[ATP][H], first.record.WorkPoly[ATP][H]);
    EXPECT_EQ(second.result.passes, fresh.result.passes);
    for (const auto& f : kRecordFields)
        EXPECT_EQ(second.record.*f.member, fresh.record.*f.member) << f.name;
}

// The arithmetic faults of a closed-form solve are found from the floating-point flags
// and named; an underflow alone is no fault.
TEST(SolveTest, ArithmeticFaultsAreNamedAndUnderflowIsSilent) {
    const test::Solved divides =
        test::SolveAt(6, 0.15L, 7.1L,
                      {{&SolutionRecord::FreeCa, 1e-3L},
                       {&SolutionRecord::MgATP, 1e-3L},
                       {&SolutionRecord::CaATP, std::numeric_limits<long double>::denorm_min()}});
    EXPECT_EQ(divides.result.fault, SolveFault::DivisionByZero);
    EXPECT_EQ(divides.result.message, "division by zero during the solve of mode 6");

    const test::Solved overflows = test::SolveAt(3, 0.15L, 7.1L,
                                                 {{&SolutionRecord::FreeMg, 1e-4000L},
                                                  {&SolutionRecord::FreeCa, 1e-7L},
                                                  {&SolutionRecord::MgATP, 1e4000L}});
    EXPECT_EQ(overflows.result.fault, SolveFault::Overflow);
    EXPECT_EQ(overflows.result.message, "floating-point overflow during the solve of mode 3");

    const test::Solved underflows =
        test::SolveAt(3, 0.15L, 7.1L,
                      {{&SolutionRecord::FreeMg, 1e-3L},
                       {&SolutionRecord::FreeCa, 1e-7L},
                       {&SolutionRecord::MgATP, std::numeric_limits<long double>::denorm_min()}});
    EXPECT_TRUE(underflows.result.succeeded()) << underflows.result.message;
    EXPECT_EQ(underflows.record.FreeATP, 0);
}

TEST(SolveTest, AnUndefinedValueEndsTheIterationAtOnceAndStoresNothing) {
    SolutionRecord before;
    before.FreeMg = before.FreeCa = before.FreeATP = 0.5L;
    const test::Solved s =
        test::SolveAt(1, 0.15L, 7.1L,
                      {{&SolutionRecord::TotalMg, 1e-3L},
                       {&SolutionRecord::TotalCa, std::numeric_limits<long double>::quiet_NaN()},
                       {&SolutionRecord::TotalEGTA, 1e-3L}},
                      before);
    EXPECT_EQ(s.result.fault, SolveFault::InvalidOperation);
    EXPECT_EQ(s.result.passes, 1);
    EXPECT_EQ(s.result.message, "the iteration met an undefined value (NaN) in pass 1");
    EXPECT_EQ(s.record.FreeMg, 0.5L);
    EXPECT_EQ(s.record.FreeCa, 0.5L);
    EXPECT_EQ(s.record.FreeATP, 0.5L);
}

// A metal and its strongest chelator in equal amounts at the top of the working range
// (ionic strength 0 to 0.5 M, pH 5 to 9, totals up to 10 mM) are the slowest inputs found;
// they must still end well inside the pass limit.
TEST(SolveTest, TheSlowestInputsOfTheWorkingRangeConvergeWithinThePassLimit) {
    struct Row {
        const char* name;
        Mode mode;
        test::Given given;
        long minimumPasses;
    };
    const Row rows[] = {
        {"mode 1, Ca = EGTA",
         1,
         {{&SolutionRecord::TotalCa, 1e-2L}, {&SolutionRecord::TotalEGTA, 1e-2L}},
         150000},
        {"mode 2, Ca = EGTA",
         2,
         {{&SolutionRecord::FreeMg, 1e-6L},
          {&SolutionRecord::TotalCa, 1e-2L},
          {&SolutionRecord::TotalEGTA, 1e-2L}},
         150000},
        {"mode 7, Mg = EDTA",
         7,
         {{&SolutionRecord::TotalMg, 1e-2L}, {&SolutionRecord::TotalEDTA, 1e-2L}},
         10000},
    };
    for (const auto& row : rows) {
        const test::Solved s = test::SolveAt(row.mode, 0.0L, 9.0L, row.given);
        ASSERT_TRUE(s.result.succeeded()) << row.name << ": " << s.result.message;
        EXPECT_GT(s.result.passes, row.minimumPasses) << row.name;
        EXPECT_LT(s.result.passes, kPassLimit / 2) << row.name;
    }
}

// A bracket that never closes (here: a tolerance nothing can meet) ends at the pass limit,
// and the solve is finished from its brackets: the same solution as brackets closed to the
// last digit give.
TEST(SolveTest, ABracketThatNeverClosesIsFinishedAtThePassLimit) {
    SolutionRecord r;
    r.FreeMg = 1e-3L;
    r.MgATP = 1e-3L;
    r.TotalCa = 1e-3L;
    r.TotalEGTA = 1e-3L;
    const ConstantTable t = test::DefaultConstantsAt(0.15L, 7.1L);
    Convergence never = test::DefaultConvergence(), finest = never;
    never.Tolerance = -1;
    finest.Tolerance = 64 * LDBL_EPSILON;

    SolutionRecord rescued = r, closed = r;
    const SolveResult result = Solve(rescued, t, 2, never);
    ASSERT_TRUE(result.succeeded()) << result.message;
    EXPECT_EQ(result.passes, kPassLimit);
    const SolveResult reference = Solve(closed, t, 2, finest);
    ASSERT_TRUE(reference.succeeded()) << reference.message;
    ASSERT_LT(reference.passes, kPassLimit);
    for (const auto& f : kRecordFields)
        EXPECT_NEAR(rescued.*f.member, closed.*f.member, 1e-12L * std::fabs(closed.*f.member))
            << f.name;
}

} // namespace
} // namespace molvex
