// The modes against each other: the totals that a mode finds, weighed in and solved in
// mode 1, give back the free metals and complexes that it was given; modes 3 and 5 undo
// each other.

#include "SolveFixture.h"

#include <initializer_list>
#include <string>

namespace molvex {
namespace {

using test::RelativelyNear;
using test::SolveAt;
using test::Solved;

struct Conditions {
    const char* name;
    long double ionicStrength, pH;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Conditions& c, std::ostream* os) {
    *os << c.name;
}

const Conditions kConditions[] = {
    {"Physiological", 0.15L, 7.1L},       {"TwoTenthsMolarPH8", 0.2L, 8.0L},
    {"ZeroIonicStrengthPH9", 0.0L, 9.0L}, {"HalfMolarPH5", 0.5L, 5.0L},
    {"LimitingLawPH6", 0.0005L, 6.0L},
};

// Mode 1 gives the free metals to within its tolerance, and so the complexes.
const long double kModeOneAccuracy = 2e-6L;

const long double kPCa = 6.5L;

class RoundTripTest : public ::testing::TestWithParam<Conditions> {
  protected:
    Solved Solve(Mode mode, test::Given given) const {
        return SolveAt(mode, GetParam().ionicStrength, GetParam().pH, given);
    }
    // Mode 1 on the totals of a solved record.
    Solved WeighedIn(const SolutionRecord& r) const {
        Solved s = Solve(1, {{&SolutionRecord::TotalMg, r.TotalMg},
                             {&SolutionRecord::TotalCa, r.TotalCa},
                             {&SolutionRecord::TotalATP, r.TotalATP},
                             {&SolutionRecord::TotalEGTA, r.TotalEGTA},
                             {&SolutionRecord::TotalEDTA, r.TotalEDTA},
                             {&SolutionRecord::TotalADP, r.TotalADP},
                             {&SolutionRecord::TotalPO4, r.TotalPO4}});
        EXPECT_TRUE(s.result.succeeded()) << s.result.message;
        return s;
    }
    Solved Mode3() const {
        Solved s = Solve(3, {{&SolutionRecord::FreeMg, 1e-3L},
                             {&SolutionRecord::PCa, kPCa},
                             {&SolutionRecord::FreeCa, Pow10(-kPCa)},
                             {&SolutionRecord::MgATP, 4e-3L},
                             {&SolutionRecord::MgADP, 2e-4L},
                             {&SolutionRecord::TotalEGTA, 2e-3L},
                             {&SolutionRecord::TotalEDTA, 5e-4L},
                             {&SolutionRecord::TotalPO4, 1e-2L}});
        EXPECT_TRUE(s.result.succeeded()) << s.result.message;
        return s;
    }
};

struct Named {
    const char* name;
    test::Field field;
};
const Named kFreeMg{"FreeMg", &SolutionRecord::FreeMg}, kFreeCa{"FreeCa", &SolutionRecord::FreeCa},
    kMgATP{"MgATP", &SolutionRecord::MgATP}, kMgADP{"MgADP", &SolutionRecord::MgADP},
    kCaATP{"CaATP", &SolutionRecord::CaATP}, kCaADP{"CaADP", &SolutionRecord::CaADP};

void ExpectModeOneAgrees(const SolutionRecord& m1, const SolutionRecord& other,
                         std::initializer_list<Named> fields) {
    for (const auto& f : fields)
        EXPECT_TRUE(RelativelyNear(m1.*f.field, other.*f.field, kModeOneAccuracy)) << f.name;
}

TEST_P(RoundTripTest, ModeThreeTotalsGiveBackItsFreeMetalsAndComplexes) {
    const Solved m3 = Mode3();
    const Solved m1 = WeighedIn(m3.record);
    // Every complex of mode 3 is a plain complex, as in mode 1.
    ExpectModeOneAgrees(m1.record, m3.record, {kFreeMg, kFreeCa, kMgATP, kMgADP, kCaATP, kCaADP});
}

TEST_P(RoundTripTest, ModeFiveUndoesModeThree) {
    const Solved m3 = Mode3();
    const SolutionRecord& r3 = m3.record;
    const Solved m5 = Solve(5, {{&SolutionRecord::FreeMg, r3.FreeMg},
                                {&SolutionRecord::PCa, kPCa},
                                {&SolutionRecord::FreeCa, r3.FreeCa},
                                {&SolutionRecord::CaATP, r3.CaATP},
                                {&SolutionRecord::CaADP, r3.CaADP},
                                {&SolutionRecord::TotalEGTA, r3.TotalEGTA},
                                {&SolutionRecord::TotalEDTA, r3.TotalEDTA},
                                {&SolutionRecord::TotalPO4, r3.TotalPO4}});
    ASSERT_TRUE(m5.result.succeeded());
    const SolutionRecord& r5 = m5.record;
    const long double rounding = 1e-17L;
    EXPECT_TRUE(RelativelyNear(r5.MgATP, r3.MgATP, rounding));
    EXPECT_TRUE(RelativelyNear(r5.MgADP, r3.MgADP, rounding));
    EXPECT_TRUE(RelativelyNear(r5.TotalMg, r3.TotalMg, rounding));
    EXPECT_TRUE(RelativelyNear(r5.TotalCa, r3.TotalCa, rounding));
    EXPECT_TRUE(RelativelyNear(r5.TotalATP, r3.TotalATP, rounding));
    EXPECT_TRUE(RelativelyNear(r5.TotalADP, r3.TotalADP, rounding));
}

TEST_P(RoundTripTest, ModeSixTotalsGiveBackFreeCaAndTheATPComplexes) {
    Solved m6 = Solve(6, {{&SolutionRecord::PCa, kPCa},
                          {&SolutionRecord::FreeCa, Pow10(-kPCa)},
                          {&SolutionRecord::MgATP, 4e-3L},
                          {&SolutionRecord::CaATP, 1e-5L},
                          {&SolutionRecord::TotalADP, 5e-4L},
                          {&SolutionRecord::TotalEGTA, 2e-3L},
                          {&SolutionRecord::TotalEDTA, 5e-4L},
                          {&SolutionRecord::TotalPO4, 1e-2L}});
    ASSERT_TRUE(m6.result.succeeded());
    const SolutionRecord& r6 = m6.record;
    const SolutionRecord m1 = WeighedIn(r6).record;
    ExpectModeOneAgrees(m1, r6, {kFreeMg, kFreeCa, kMgATP, kCaATP});
    // Mode 1's ADP complexes are plain: smaller than mode 6's by the protonated ones.
    ComputeSpecies(m6.record);
    EXPECT_TRUE(RelativelyNear(m1.MgADP, r6.MgADP - r6.MgHADP, kModeOneAccuracy));
    EXPECT_TRUE(RelativelyNear(m1.CaADP, r6.CaADP - r6.CaHADP, kModeOneAccuracy));
    EXPECT_LT(m1.MgADP, r6.MgADP);
    EXPECT_LT(m1.CaADP, r6.CaADP);
}

TEST_P(RoundTripTest, ModeSevenTotalsGiveBackFreeCaAndItsFreeMg) {
    const Solved m7 = Solve(7, {{&SolutionRecord::TotalMg, 5e-3L},
                                {&SolutionRecord::FreeCa, 3e-7L},
                                {&SolutionRecord::TotalATP, 5e-3L},
                                {&SolutionRecord::TotalEGTA, 2e-3L},
                                {&SolutionRecord::TotalEDTA, 5e-4L},
                                {&SolutionRecord::TotalADP, 5e-4L},
                                {&SolutionRecord::TotalPO4, 1e-2L}});
    ASSERT_TRUE(m7.result.succeeded());
    ExpectModeOneAgrees(WeighedIn(m7.record).record, m7.record,
                        {kFreeMg, kFreeCa, kMgATP, kMgADP, kCaATP, kCaADP});
}

INSTANTIATE_TEST_SUITE_P(Conditions, RoundTripTest, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
