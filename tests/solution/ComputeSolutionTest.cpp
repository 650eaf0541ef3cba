// The one call that computes a solution, used without a panel: a record built by hand and
// a table of reference constants in, the solution at the record's own conditions out, and
// each step's fault passed on with its cause.

#include "solution/ComputeSolution.h"
#include "tests/support/Solutions.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace molvex {
namespace {

using test::ReferenceConstants;

SolutionRecord Mode1Totals(long double ionicStrength, long double pH) {
    SolutionRecord r;
    r.IonicStrength = ionicStrength;
    r.PH = pH;
    r.TotalMg = 5e-3L;
    r.TotalCa = 1e-3L;
    r.TotalATP = 5e-3L;
    r.TotalEGTA = 2e-3L;
    r.TotalPO4 = 1e-2L;
    return r;
}

TEST(ComputeSolution, SolvesARecordWithTheConstantsAtItsOwnConditions) {
    const SolutionRecord given = Mode1Totals(0.15L, 7.0L);
    const SolutionResult result = ComputeSolution(given, ReferenceConstants(), 1);
    ASSERT_TRUE(result.succeeded()) << result.solve.message;
    EXPECT_GT(result.solve.passes, 0);
    EXPECT_TRUE(result.record.HasResults);

    ConstantTable expected;
    LoadConstantsAt(expected, 0.15L, 7.0L);
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            EXPECT_EQ(result.table.BindingPoly[i][j], expected.BindingPoly[i][j]) << i << j;
            EXPECT_EQ(result.record.WorkPoly[i][j], expected.BindingPoly[i][j]) << i << j;
            for (int k = 0; k < kSteps; ++k)
                EXPECT_EQ(result.table.CondK[i][j][k], expected.CondK[i][j][k]) << i << j << k;
        }

    const SolutionRecord& r = result.record;
    EXPECT_EQ(r.TotalMg, given.TotalMg);
    EXPECT_EQ(r.TotalPO4, given.TotalPO4);
    // The species are there: at pH 7 the EGTA forms the record holds (all but the
    // triply and fourfold protonated, some 1e-5 of it) make up the total.
    const long double egta =
        r.FreeEGTA + r.HEGTA + r.H2EGTA + r.MgEGTA + r.MgHEGTA + r.CaEGTA + r.CaHEGTA;
    EXPECT_GT(r.CaEGTA, 0);
    EXPECT_LE(egta, r.TotalEGTA);
    EXPECT_GT(egta, r.TotalEGTA * (1 - 1e-4L));
}

// A flag left raised by earlier work is not this calculation's fault.
TEST(ComputeSolution, FlagsRaisedBeforeTheCallAreNoFault) {
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    const SolutionResult result = ComputeSolution(Mode1Totals(0.2L, 8.0L), ReferenceConstants(), 1);
    EXPECT_TRUE(result.succeeded()) << result.solve.message;
}

struct FaultCase {
    const char* name;
    Mode mode;
    long double ionicStrength;
    long double SolutionRecord::*field; // one more given value, or nullptr
    long double value;
    SolveFault fault;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class StepFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StepFault, EndsTheCalculationWithItsCause) {
    const FaultCase& c = GetParam();
    SolutionRecord given = Mode1Totals(c.ionicStrength, 8.0L);
    if (c.field)
        given.*c.field = c.value;
    const SolutionResult result = ComputeSolution(given, ReferenceConstants(), c.mode);
    EXPECT_EQ(result.solve.fault, c.fault);
    EXPECT_EQ(result.solve.message, c.message);
    EXPECT_FALSE(result.record.HasResults);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepFault,
    ::testing::Values(
        FaultCase{"Constants", 1, 1e300L, nullptr, 0, SolveFault::Overflow,
                  "floating-point overflow during the conversion of the binding constants at "
                  "ionic strength 1.0E+300 M and pH 8.00"},
        // Mode 6 divides by the free Ca++, which these totals leave at 0.
        FaultCase{"Solve", 6, 0.2L, nullptr, 0, SolveFault::GivenNotPositive,
                  "free Ca++ (10 to the power -pCa) must be greater than 0 in mode 6"},
        // A field that mode 1 neither reads nor writes still has to be a number.
        FaultCase{"NotFinite", 1, 0.2L, &SolutionRecord::PCa,
                  std::numeric_limits<long double>::infinity(), SolveFault::Overflow,
                  "a result is not a finite number at ionic strength 0.200 M and pH 8.00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
