// The rescue of an iteration that reached its pass limit, on one metal and one chelator
// whose free metal is the root of a quadratic: it finds that root from any bracket the
// iteration may leave, and when there is no root it changes nothing, the floating-point
// fault flags included.

#include "calc/BracketRescue.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace molvex {
namespace {

constexpr long double kK = 1e10L;     // Ca–chelator binding, 1/M
constexpr long double kTotal = 1e-2L; // of Ca and of the chelator, M

// Free Ca of Ca + X <-> CaX with total Ca = total X: K m^2 + m - T = 0.
long double ExactFreeCa() {
    return 2 * kTotal / (1 + std::sqrt(1 + 4 * kK * kTotal));
}

struct Chelator {
    long double poly[kLigands][kCations] = {};
    BracketProblem problem;
    Chelator() {
        for (auto& row : poly)
            row[H] = 1;
        poly[EGTA][Ca] = kK;
        problem.poly = poly;
        problem.sought[1] = true;
        problem.metalTotal[1] = kTotal;
        problem.iterated[EGTA] = true;
        problem.ligandTotal[EGTA] = kTotal;
    }
};

struct LeftBracket {
    const char* name;
    long double low, high; // as multiples of the exact free Ca
};

void PrintTo(const LeftBracket& c, std::ostream* os) {
    *os << c.name;
}

class RescueFrom : public ::testing::TestWithParam<LeftBracket> {};

TEST_P(RescueFrom, FindsTheFreeMetalAndLigand) {
    Chelator c;
    BracketBounds b;
    b.metalLow[1] = GetParam().low * ExactFreeCa();
    b.metalHigh[1] = GetParam().high * ExactFreeCa();
    ASSERT_TRUE(RescueAtPassLimit(c.problem, b));
    const long double tight = 1e-15L;
    EXPECT_NEAR(b.metalLow[1] / ExactFreeCa(), 1, tight);
    EXPECT_EQ(b.metalHigh[1], b.metalLow[1]);
    // The chelator holds the Ca that is not free.
    EXPECT_NEAR(b.ligandLow[EGTA] / ExactFreeCa(), 1, tight);
    EXPECT_EQ(b.ligandHigh[EGTA], b.ligandLow[EGTA]);
    EXPECT_EQ(b.metalLow[0], 0);
}

// The iteration's own brackets, barely open or wide; and ones that, by rounding, miss the
// root on either side or start at 0, where only the widest bracket holds it.
INSTANTIATE_TEST_SUITE_P(Cases, RescueFrom,
                         ::testing::Values(LeftBracket{"Narrow", 1 - 1e-7L, 1 + 1e-7L},
                                           LeftBracket{"Wide", 1e-6L, 1e6L},
                                           LeftBracket{"AboveTheRoot", 1 + 1e-9L, 1 + 2e-9L},
                                           LeftBracket{"BelowTheRoot", 0.5L, 1 - 1e-9L},
                                           LeftBracket{"FromZero", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A binding sum that is infinite has no balance to meet.
TEST(Rescue, WithoutASolutionChangesNothing) {
    Chelator c;
    c.poly[EGTA][Ca] = std::numeric_limits<long double>::infinity();
    BracketBounds b;
    b.metalLow[1] = 1e-9L;
    b.metalHigh[1] = 1e-3L;
    b.ligandLow[EGTA] = 1e-4L;
    b.ligandHigh[EGTA] = 2e-4L;
    const BracketBounds before = b;

    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_UNDERFLOW);
    EXPECT_FALSE(RescueAtPassLimit(c.problem, b));
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_UNDERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(b.metalLow[1], before.metalLow[1]);
    EXPECT_EQ(b.metalHigh[1], before.metalHigh[1]);
    EXPECT_EQ(b.ligandLow[EGTA], before.ligandLow[EGTA]);
    EXPECT_EQ(b.ligandHigh[EGTA], before.ligandHigh[EGTA]);
}

} // namespace
} // namespace molvex
