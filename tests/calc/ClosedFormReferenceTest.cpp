// The closed-form steps of every mode, written out term by term in the order that the
// printed digits depend on, against the solvers to the last bit.

#include "SolveFixture.h"

#include <string>

namespace molvex {
namespace {

// Shorthand on the record's working constants.
struct Terms {
    const SolutionRecord& r;
    long double A(int x) const { return r.WorkPoly[x][H]; }
    long double B(int x, int m) const { return r.WorkPoly[x][m]; }
    long double K1(int x, int m) const { return r.WorkK[x][m][0]; }
    long double FreeLigand(int x, long double total) const {
        return total / (A(x) + B(x, Mg) * r.FreeMg + B(x, Ca) * r.FreeCa);
    }
    long double TotalLigand(int x, long double free) const {
        return free * (A(x) + B(x, Mg) * r.FreeMg + B(x, Ca) * r.FreeCa);
    }
    long double TotalMetal(int m, long double free) const {
        return free * (1 + B(ATP, m) * r.FreeATP + B(EGTA, m) * r.FreeEGTA +
                       B(EDTA, m) * r.FreeEDTA + B(ADP, m) * r.FreeADP + B(PO4, m) * r.FreePO4);
    }
};

struct Conditions {
    const char* name;
    long double ionicStrength, pH;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Conditions& c, std::ostream* os) {
    *os << c.name;
}

const Conditions kConditions[] = {
    {"Physiological", 0.15L, 7.1L},
    {"ZeroIonicStrengthPH9", 0.0L, 9.0L},
    {"HalfMolarPH5", 0.5L, 5.0L},
};

class ClosedFormReferenceTest : public ::testing::TestWithParam<Conditions> {
  protected:
    test::Solved Run(Mode mode, test::Given given) const {
        test::Solved s = test::SolveAt(mode, GetParam().ionicStrength, GetParam().pH, given);
        EXPECT_TRUE(s.result.succeeded()) << s.result.message;
        return s;
    }
    static constexpr long double kEGTA = 2e-3L, kEDTA = 5e-4L, kPO4 = 1e-2L;
};

TEST_P(ClosedFormReferenceTest, Mode3) {
    const SolutionRecord r = Run(3, {{&SolutionRecord::FreeMg, 1e-3L},
                                     {&SolutionRecord::FreeCa, 3e-7L},
                                     {&SolutionRecord::MgATP, 4e-3L},
                                     {&SolutionRecord::MgADP, 2e-4L},
                                     {&SolutionRecord::TotalEGTA, kEGTA},
                                     {&SolutionRecord::TotalEDTA, kEDTA},
                                     {&SolutionRecord::TotalPO4, kPO4}})
                                 .record;
    const Terms t{r};
    EXPECT_EQ(r.FreeEGTA, t.FreeLigand(EGTA, kEGTA));
    EXPECT_EQ(r.FreeEDTA, t.FreeLigand(EDTA, kEDTA));
    EXPECT_EQ(r.FreeATP, r.MgATP / r.FreeMg / t.K1(ATP, Mg));
    EXPECT_EQ(r.FreeADP, r.MgADP / r.FreeMg / t.K1(ADP, Mg));
    EXPECT_EQ(r.FreePO4, t.FreeLigand(PO4, kPO4));
    EXPECT_EQ(r.TotalMg, t.TotalMetal(Mg, r.FreeMg));
    EXPECT_EQ(r.TotalCa, t.TotalMetal(Ca, r.FreeCa));
    EXPECT_EQ(r.TotalATP, t.TotalLigand(ATP, r.FreeATP));
    EXPECT_EQ(r.TotalADP, t.TotalLigand(ADP, r.FreeADP));
    EXPECT_EQ(r.CaATP, r.FreeATP * r.FreeCa * t.K1(ATP, Ca));
    EXPECT_EQ(r.CaADP, r.FreeADP * r.FreeCa * t.K1(ADP, Ca));
}

TEST_P(ClosedFormReferenceTest, Mode5) {
    const SolutionRecord r = Run(5, {{&SolutionRecord::FreeMg, 1e-3L},
                                     {&SolutionRecord::FreeCa, 3e-7L},
                                     {&SolutionRecord::CaATP, 1e-4L},
                                     {&SolutionRecord::CaADP, 1e-5L},
                                     {&SolutionRecord::TotalEGTA, kEGTA},
                                     {&SolutionRecord::TotalEDTA, kEDTA},
                                     {&SolutionRecord::TotalPO4, kPO4}})
                                 .record;
    const Terms t{r};
    EXPECT_EQ(r.FreeEGTA, t.FreeLigand(EGTA, kEGTA));
    EXPECT_EQ(r.FreeEDTA, t.FreeLigand(EDTA, kEDTA));
    EXPECT_EQ(r.FreePO4, t.FreeLigand(PO4, kPO4));
    EXPECT_EQ(r.FreeATP, r.CaATP / r.FreeCa / t.K1(ATP, Ca));
    EXPECT_EQ(r.FreeADP, r.CaADP / r.FreeCa / t.K1(ADP, Ca));
    EXPECT_EQ(r.TotalMg, t.TotalMetal(Mg, r.FreeMg));
    EXPECT_EQ(r.TotalCa, t.TotalMetal(Ca, r.FreeCa));
    EXPECT_EQ(r.TotalATP, t.TotalLigand(ATP, r.FreeATP));
    EXPECT_EQ(r.TotalADP, t.TotalLigand(ADP, r.FreeADP));
    EXPECT_EQ(r.MgATP, r.FreeATP * r.FreeMg * t.K1(ATP, Mg));
    EXPECT_EQ(r.MgADP, r.FreeADP * r.FreeMg * t.K1(ADP, Mg));
}

TEST_P(ClosedFormReferenceTest, Mode6) {
    const long double totalADP = 5e-4L;
    const SolutionRecord r = Run(6, {{&SolutionRecord::FreeCa, 3e-7L},
                                     {&SolutionRecord::MgATP, 4e-3L},
                                     {&SolutionRecord::CaATP, 1e-5L},
                                     {&SolutionRecord::TotalADP, totalADP},
                                     {&SolutionRecord::TotalEGTA, kEGTA},
                                     {&SolutionRecord::TotalEDTA, kEDTA},
                                     {&SolutionRecord::TotalPO4, kPO4}})
                                 .record;
    const Terms t{r};
    EXPECT_EQ(r.FreeATP, r.CaATP / r.FreeCa / t.K1(ATP, Ca));
    EXPECT_EQ(r.FreeMg, r.MgATP / r.FreeATP / t.K1(ATP, Mg));
    EXPECT_EQ(r.FreeEGTA, t.FreeLigand(EGTA, kEGTA));
    EXPECT_EQ(r.FreeEDTA, t.FreeLigand(EDTA, kEDTA));
    EXPECT_EQ(r.FreeADP, t.FreeLigand(ADP, totalADP));
    EXPECT_EQ(r.FreePO4, t.FreeLigand(PO4, kPO4));
    EXPECT_EQ(r.TotalMg, t.TotalMetal(Mg, r.FreeMg));
    EXPECT_EQ(r.TotalCa, t.TotalMetal(Ca, r.FreeCa));
    EXPECT_EQ(r.TotalATP, t.TotalLigand(ATP, r.FreeATP));
    EXPECT_EQ(r.MgADP, r.FreeADP * r.FreeMg * t.B(ADP, Mg));
    EXPECT_EQ(r.CaADP, r.FreeADP * r.FreeCa * t.B(ADP, Ca));
}

void ExpectPlainComplexes(const SolutionRecord& r) {
    const Terms t{r};
    EXPECT_EQ(r.MgATP, r.FreeMg * r.FreeATP * t.K1(ATP, Mg));
    EXPECT_EQ(r.MgADP, r.FreeMg * r.FreeADP * t.K1(ADP, Mg));
    EXPECT_EQ(r.CaATP, r.FreeCa * r.FreeATP * t.K1(ATP, Ca));
    EXPECT_EQ(r.CaADP, r.FreeCa * r.FreeADP * t.K1(ADP, Ca));
}

// The steps after the bracket: totals and complexes from the stored free values.
TEST_P(ClosedFormReferenceTest, Modes1And7AfterTheIteration) {
    const SolutionRecord m1 = Run(1, {{&SolutionRecord::TotalMg, 5e-3L},
                                      {&SolutionRecord::TotalCa, 1e-3L},
                                      {&SolutionRecord::TotalATP, 5e-3L},
                                      {&SolutionRecord::TotalADP, 5e-4L},
                                      {&SolutionRecord::TotalEGTA, kEGTA},
                                      {&SolutionRecord::TotalEDTA, kEDTA},
                                      {&SolutionRecord::TotalPO4, kPO4}})
                                  .record;
    ExpectPlainComplexes(m1);
    const SolutionRecord m7 = Run(7, {{&SolutionRecord::TotalMg, 5e-3L},
                                      {&SolutionRecord::FreeCa, 3e-7L},
                                      {&SolutionRecord::TotalATP, 5e-3L},
                                      {&SolutionRecord::TotalADP, 5e-4L},
                                      {&SolutionRecord::TotalEGTA, kEGTA},
                                      {&SolutionRecord::TotalEDTA, kEDTA},
                                      {&SolutionRecord::TotalPO4, kPO4}})
                                  .record;
    ExpectPlainComplexes(m7);
    EXPECT_EQ(m7.TotalCa, Terms{m7}.TotalMetal(Ca, m7.FreeCa));
}

TEST_P(ClosedFormReferenceTest, Modes2And4AroundTheIteration) {
    struct Side {
        Mode mode;
        int given, other;
        test::Field freeGiven, withATP, withADP, totalOther, freeOther, otherATP, otherADP,
            totalGiven;
        long double freeValue;
    } sides[] = {
        {2, Mg, Ca, &SolutionRecord::FreeMg, &SolutionRecord::MgATP, &SolutionRecord::MgADP,
         &SolutionRecord::TotalCa, &SolutionRecord::FreeCa, &SolutionRecord::CaATP,
         &SolutionRecord::CaADP, &SolutionRecord::TotalMg, 1e-3L},
        {4, Ca, Mg, &SolutionRecord::FreeCa, &SolutionRecord::CaATP, &SolutionRecord::CaADP,
         &SolutionRecord::TotalMg, &SolutionRecord::FreeMg, &SolutionRecord::MgATP,
         &SolutionRecord::MgADP, &SolutionRecord::TotalCa, 3e-7L},
    };
    for (const auto& side : sides) {
        const SolutionRecord r = Run(side.mode, {{side.freeGiven, side.freeValue},
                                                 {side.withATP, 1e-4L},
                                                 {side.withADP, 1e-5L},
                                                 {side.totalOther, 1e-3L},
                                                 {&SolutionRecord::TotalEGTA, kEGTA},
                                                 {&SolutionRecord::TotalEDTA, kEDTA},
                                                 {&SolutionRecord::TotalPO4, kPO4}})
                                     .record;
        const Terms t{r};
        const long double freeGiven = r.*side.freeGiven, freeOther = r.*side.freeOther;
        EXPECT_EQ(r.FreeATP, (r.*side.withATP / freeGiven) / t.K1(ATP, side.given));
        EXPECT_EQ(r.FreeADP, (r.*side.withADP / freeGiven) / t.K1(ADP, side.given));
        EXPECT_EQ(r.*side.totalGiven, t.TotalMetal(side.given, freeGiven));
        // Read the same in both modes: the Mg term before the Ca term.
        EXPECT_EQ(r.TotalATP,
                  r.FreeATP * (t.A(ATP) + r.FreeMg * t.B(ATP, Mg) + r.FreeCa * t.B(ATP, Ca)));
        EXPECT_EQ(r.TotalADP,
                  r.FreeADP * (t.A(ADP) + r.FreeMg * t.B(ADP, Mg) + r.FreeCa * t.B(ADP, Ca)));
        EXPECT_EQ(r.*side.otherATP, r.FreeATP * freeOther * t.B(ATP, side.other));
        EXPECT_EQ(r.*side.otherADP, r.FreeADP * freeOther * t.B(ADP, side.other));
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, ClosedFormReferenceTest, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
