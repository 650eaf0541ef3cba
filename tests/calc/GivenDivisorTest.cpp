// The one fault that a solver finds before any arithmetic: a given value that its mode
// divides by and that is 0. The solve ends with the value's name and stores nothing.

#include "SolveFixture.h"

#include <string>

namespace molvex {
namespace {

struct ZeroDivisor {
    const char* name;
    Mode mode;
    test::Given given; // on top of a record whose every field holds a value of its own
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ZeroDivisor& c, std::ostream* os) {
    *os << c.name;
}

class GivenDivisor : public ::testing::TestWithParam<ZeroDivisor> {};

TEST_P(GivenDivisor, IsAFaultThatStoresNothing) {
    const ZeroDivisor& c = GetParam();
    SolutionRecord before;
    long double sentinel = 0;
    for (const auto& f : kRecordFields)
        before.*f.member = (sentinel += 0.5L);
    for (const auto& [field, value] : c.given)
        before.*field = value;
    const test::Solved s = test::SolveAt(c.mode, 0.15L, 7.1L, {}, before);
    EXPECT_EQ(s.result.fault, SolveFault::GivenNotPositive);
    EXPECT_EQ(s.result.message, c.message);
    for (const auto& f : kRecordFields)
        if (f.name != "IonicStrength" && f.name != "PH") {
            EXPECT_EQ(s.record.*f.member, before.*f.member) << f.name;
        }
}

const long double kFreeCaOfPCa65 = 3.16227766016837933e-7L;

INSTANTIATE_TEST_SUITE_P(
    Cases, GivenDivisor,
    ::testing::Values(
        ZeroDivisor{"Mode2FreeMg",
                    2,
                    {{&SolutionRecord::FreeMg, 0}, {&SolutionRecord::MgATP, 2e-3L}},
                    "free Mg++ must be greater than 0 in mode 2"},
        ZeroDivisor{"Mode2FreeMgNoComplexes",
                    2,
                    {{&SolutionRecord::FreeMg, 0}, {&SolutionRecord::MgATP, 0}},
                    "free Mg++ must be greater than 0 in mode 2"},
        ZeroDivisor{"Mode3FreeMg",
                    3,
                    {{&SolutionRecord::FreeMg, 0},
                     {&SolutionRecord::FreeCa, kFreeCaOfPCa65},
                     {&SolutionRecord::MgATP, 2e-3L},
                     {&SolutionRecord::MgADP, 2e-4L}},
                    "free Mg++ must be greater than 0 in mode 3"},
        ZeroDivisor{"Mode3FreeMgNoComplexes",
                    3,
                    {{&SolutionRecord::FreeMg, 0},
                     {&SolutionRecord::FreeCa, kFreeCaOfPCa65},
                     {&SolutionRecord::MgATP, 0},
                     {&SolutionRecord::MgADP, 0}},
                    "free Mg++ must be greater than 0 in mode 3"},
        ZeroDivisor{"Mode4FreeCa",
                    4,
                    {{&SolutionRecord::FreeCa, 0}, {&SolutionRecord::CaATP, 2e-3L}},
                    "free Ca++ must be greater than 0 in mode 4"},
        ZeroDivisor{"Mode4FreeCaNoComplexes",
                    4,
                    {{&SolutionRecord::FreeCa, 0}, {&SolutionRecord::CaATP, 0}},
                    "free Ca++ must be greater than 0 in mode 4"},
        ZeroDivisor{"Mode5FreeCa",
                    5,
                    {{&SolutionRecord::FreeMg, 1e-3L},
                     {&SolutionRecord::FreeCa, 0},
                     {&SolutionRecord::CaATP, 1e-4L},
                     {&SolutionRecord::CaADP, 1e-5L}},
                    "free Ca++ (10 to the power -pCa) must be greater than 0 in mode 5"},
        ZeroDivisor{"Mode6CaATP",
                    6,
                    {{&SolutionRecord::FreeCa, kFreeCaOfPCa65},
                     {&SolutionRecord::MgATP, 4e-3L},
                     {&SolutionRecord::CaATP, 0}},
                    "CaATP must be greater than 0 in mode 6"},
        ZeroDivisor{"Mode6CaATPAndMgATP",
                    6,
                    {{&SolutionRecord::FreeCa, kFreeCaOfPCa65},
                     {&SolutionRecord::MgATP, 0},
                     {&SolutionRecord::CaATP, 0}},
                    "CaATP must be greater than 0 in mode 6"},
        ZeroDivisor{"Mode6FreeCa",
                    6,
                    {{&SolutionRecord::FreeCa, 0},
                     {&SolutionRecord::MgATP, 4e-3L},
                     {&SolutionRecord::CaATP, 1e-5L}},
                    "free Ca++ (10 to the power -pCa) must be greater than 0 in mode 6"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
