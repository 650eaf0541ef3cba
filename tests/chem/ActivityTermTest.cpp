// The activity term in its three ranges; each boundary belongs to the upper range.

#include "chem/ActivityTerm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molvex {
namespace {

struct ActivityRow {
    const char* name;
    long double ionicStrength;
    long double term; // to six decimals
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ActivityRow& c, std::ostream* os) {
    *os << c.name;
}

const long double kJustBelow0001 = std::nextafter(0.001L, 0.0L);
const long double kJustBelow01 = std::nextafter(0.1L, 0.0L);

const ActivityRow kActivityRows[] = {
    {"Zero", 0, 0},
    {"LimitingLaw", 0.0005L, 0.011384L},
    {"JustBelowOneMillimolarIsStillTheLimitingLaw", kJustBelow0001, 0.016099L},
    {"OneMillimolarUsesTheExtendedLaw", 0.001L, 0.015606L},
    {"ExtendedLaw", 0.05L, 0.093035L},
    {"JustBelowTheReferenceIsStillTheExtendedLaw", kJustBelow01, 0.122313L},
    {"TheReferenceUsesTheDaviesForm", 0.1L, 0.112131L},
    {"DaviesForm", 0.2L, 0.136957L},
    {"DaviesFormAtHalfMolar", 0.5L, 0.159966L},
};

class ActivityTermTest : public ::testing::TestWithParam<ActivityRow> {};

TEST_P(ActivityTermTest, MatchesItsSixDecimals) {
    const ActivityRow& row = GetParam();
    EXPECT_NEAR(ActivityTerm(row.ionicStrength), row.term, 5e-7L);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ActivityTermTest, ::testing::ValuesIn(kActivityRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An ionic strength of exactly 0 is valid input and must leave no residue.
TEST(ActivityTermZeroTest, IsExactlyZero) {
    EXPECT_EQ(ActivityTerm(0), 0);
}

} // namespace
} // namespace molvex
