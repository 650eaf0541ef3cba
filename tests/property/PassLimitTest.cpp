// The pass limit of the bracketing iteration: the slowest inputs of the working range
// close well within it, and an input beyond the scheme's reach ends at it with a fault
// that changes nothing, instead of running on.

#include "tests/support/Balances.h"

#include "calc/BracketingIteration.h"
#include "panel/Session.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace molvex {
namespace {

struct SlowCase {
    const char* name;
    Mode mode;
    std::vector<std::pair<Field, const char*>> texts;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SlowCase& c, std::ostream* os) {
    *os << c.name;
}

Session SessionWith(const SlowCase& c) {
    Session s;
    StartSession(s);
    SelectMode(s, c.mode);
    for (const auto& [field, text] : c.texts)
        SetFieldText(s.panel, field, text);
    return s;
}

class SlowestOfTheRange : public ::testing::TestWithParam<SlowCase> {};

// A metal and the chelator that binds it most strongly in equal amounts at the top of the
// range, 10 mM at pH 9 and ionic strength 0: thousands of passes where a usual input needs
// tens (Ca with EGTA about 184 000), and still well within the limit.
TEST_P(SlowestOfTheRange, ClosesWithinThePassLimit) {
    Session s = SessionWith(GetParam());
    const CalculateOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, CalculateStatus::Completed) << outcome.solve.message;
    EXPECT_GT(outcome.solve.passes, 2'000);
    EXPECT_LT(outcome.solve.passes, kPassLimit / 2);
    EXPECT_TRUE(test::BalancesHold(s.record, s.panel.mode, s.convergence));
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowestOfTheRange,
                         ::testing::Values(SlowCase{"Mode1CaEGTA",
                                                    1,
                                                    {{Field::IO, "0"},
                                                     {Field::PH, "9"},
                                                     {Field::TM, "0"},
                                                     {Field::TT, "0"},
                                                     {Field::TC, "10"},
                                                     {Field::EG, "10"}}},
                                           SlowCase{"Mode2CaEGTA",
                                                    2,
                                                    {{Field::IO, "0"},
                                                     {Field::PH, "9"},
                                                     {Field::FM, "p9"},
                                                     {Field::MT, "0"},
                                                     {Field::MD, "0"},
                                                     {Field::TC, "10"},
                                                     {Field::EG, "10"}}},
                                           SlowCase{"Mode4MgEDTA",
                                                    4,
                                                    {{Field::IO, "0"},
                                                     {Field::PH, "9"},
                                                     {Field::FC, "p9"},
                                                     {Field::CT, "0"},
                                                     {Field::CD, "0"},
                                                     {Field::TM, "10"},
                                                     {Field::ED, "10"}}},
                                           SlowCase{"Mode7MgEDTA",
                                                    7,
                                                    {{Field::IO, "0"},
                                                     {Field::PH, "9"},
                                                     {Field::FC, "p9"},
                                                     {Field::TT, "0"},
                                                     {Field::EG, "0"},
                                                     {Field::TM, "10"},
                                                     {Field::ED, "10"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 90 M the constants are so large that the bracket of Ca with an equal amount of EGTA
// would need some 10^40 passes: the limit ends it, and nothing of the session changes.
TEST(PassLimit, EndsAnIterationBeyondReachWithAFault) {
    Session s = SessionWith(
        {"", 1, {{Field::TM, "0"}, {Field::TT, "0"}, {Field::TC, "10"}, {Field::EG, "10"}}});
    ASSERT_EQ(Calculate(s).status, CalculateStatus::Completed);
    const Session before = s;
    SetFieldText(s.panel, Field::IO, "90");
    const CalculateOutcome outcome = Calculate(s);
    ASSERT_EQ(outcome.status, CalculateStatus::Faulted);
    EXPECT_EQ(outcome.solve.fault, SolveFault::NoConvergence);
    EXPECT_EQ(outcome.solve.passes, kPassLimit);
    EXPECT_EQ(outcome.solve.message,
              "the calculation did not converge after " + std::to_string(kPassLimit) + " passes");
    for (const auto& f : kRecordFields)
        EXPECT_EQ(s.record.*f.member, before.record.*f.member) << f.name;
    EXPECT_EQ(s.panel.values, before.panel.values);
    EXPECT_EQ(s.display.text, before.display.text);
}

} // namespace
} // namespace molvex
