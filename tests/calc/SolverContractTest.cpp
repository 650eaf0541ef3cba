// What every mode solver owes the record: the given fields unchanged, the computed ones
// written as one consistent solution, everything else untouched, and nothing read but
// the given fields and the working constants.

#include "SolveFixture.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace molvex {
namespace {

using test::DefaultConvergence;
using test::RelativelyNear;

// The fields whose role depends on the mode, in the order of the role strings below.
constexpr test::Field kRoleFields[] = {
    &SolutionRecord::TotalMg,  &SolutionRecord::FreeMg, &SolutionRecord::TotalCa,
    &SolutionRecord::FreeCa,   &SolutionRecord::PCa,    &SolutionRecord::TotalATP,
    &SolutionRecord::TotalADP, &SolutionRecord::MgATP,  &SolutionRecord::MgADP,
    &SolutionRecord::CaATP,    &SolutionRecord::CaADP};
constexpr const char* kRoleNames[] = {"TotalMg",  "FreeMg", "TotalCa", "FreeCa", "PCa",  "TotalATP",
                                      "TotalADP", "MgATP",  "MgADP",   "CaATP",  "CaADP"};

struct ContractCase {
    const char* name;
    Mode mode;
    // G given, C computed, - neither read nor written; one letter per role field.
    const char* roles;
    // How the four nucleotide complexes MgATP, MgADP, CaATP, CaADP relate to the free
    // values: P plain complex (K1), W whole binding coefficient (WorkPoly).
    const char* complexes;
    long double ionicStrength, pH;
    std::vector<std::pair<test::Field, long double>> given;
    long double balance; // relative accuracy of the mass balances
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ContractCase& c, std::ostream* os) {
    *os << c.name;
}

const long double kPCa = 6.5L;

const ContractCase kCases[] = {
    {"Mode1",
     1,
     "GCGC-GGCCCC",
     "PPPP",
     0.15L,
     7.1L,
     {{&SolutionRecord::TotalMg, 5e-3L},
      {&SolutionRecord::TotalCa, 1e-3L},
      {&SolutionRecord::TotalATP, 5e-3L},
      {&SolutionRecord::TotalADP, 5e-4L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-5L},
    {"Mode2",
     2,
     "CGGC-CCGGCC",
     "PPWW",
     0.15L,
     7.1L,
     {{&SolutionRecord::FreeMg, 1e-3L},
      {&SolutionRecord::MgATP, 4e-3L},
      {&SolutionRecord::MgADP, 2e-4L},
      {&SolutionRecord::TotalCa, 1e-3L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-5L},
    {"Mode3",
     3,
     "CGCGGCCGGCC",
     "PPPP",
     0.15L,
     7.1L,
     {{&SolutionRecord::FreeMg, 1e-3L},
      {&SolutionRecord::PCa, kPCa},
      {&SolutionRecord::MgATP, 4e-3L},
      {&SolutionRecord::MgADP, 2e-4L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-17L},
    {"Mode4",
     4,
     "GCCG-CCCCGG",
     "WWPP",
     0.15L,
     7.1L,
     {{&SolutionRecord::FreeCa, 1e-6L},
      {&SolutionRecord::CaATP, 1e-4L},
      {&SolutionRecord::CaADP, 1e-5L},
      {&SolutionRecord::TotalMg, 5e-3L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-5L},
    {"Mode5",
     5,
     "CGCGGCCCCGG",
     "PPPP",
     0.15L,
     7.1L,
     {{&SolutionRecord::FreeMg, 1e-3L},
      {&SolutionRecord::PCa, kPCa},
      {&SolutionRecord::CaATP, 1e-4L},
      {&SolutionRecord::CaADP, 1e-5L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-17L},
    {"Mode6",
     6,
     "CCCGGCGGCGC",
     "PWPW",
     0.15L,
     7.1L,
     {{&SolutionRecord::PCa, kPCa},
      {&SolutionRecord::MgATP, 4e-3L},
      {&SolutionRecord::CaATP, 1e-5L},
      {&SolutionRecord::TotalADP, 5e-4L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-17L},
    {"Mode7",
     7,
     "GCCG-GGCCCC",
     "PPPP",
     0.15L,
     7.1L,
     {{&SolutionRecord::TotalMg, 5e-3L},
      {&SolutionRecord::FreeCa, 3e-7L},
      {&SolutionRecord::TotalATP, 5e-3L},
      {&SolutionRecord::TotalADP, 5e-4L},
      {&SolutionRecord::TotalEGTA, 2e-3L},
      {&SolutionRecord::TotalEDTA, 2e-4L},
      {&SolutionRecord::TotalPO4, 1e-2L}},
     1e-5L},
};

class SolverContractTest : public ::testing::TestWithParam<ContractCase> {
  protected:
    // A record whose every field holds a value of its own, then the given fields (and the
    // free Ca that the pCa stands for).
    static SolutionRecord Prefilled(const ContractCase& c) {
        SolutionRecord r;
        long double sentinel = 0.5L;
        for (const auto& f : kRecordFields)
            r.*f.member = (sentinel += 1.0L / 1024);
        return Given(c, r);
    }
    static SolutionRecord Given(const ContractCase& c, SolutionRecord r) {
        for (const auto& [field, value] : c.given)
            r.*field = value;
        for (const auto& [field, value] : c.given)
            if (field == &SolutionRecord::PCa)
                r.FreeCa = Pow10(-value);
        return r;
    }
    static test::Solved Run(const ContractCase& c, const SolutionRecord& start) {
        SolutionRecord r = start;
        r.IonicStrength = c.ionicStrength;
        r.PH = c.pH;
        test::Solved s{test::DefaultConstantsAt(c.ionicStrength, c.pH), r, {}};
        s.result = Solve(s.record, s.table, c.mode, DefaultConvergence());
        return s;
    }
};

TEST_P(SolverContractTest, WritesTheComputedFieldsAndNothingElse) {
    const ContractCase& c = GetParam();
    const SolutionRecord before = Prefilled(c);
    const test::Solved s = Run(c, before);
    ASSERT_TRUE(s.result.succeeded()) << s.result.message;
    const SolutionRecord& r = s.record;

    for (std::size_t n = 0; n < std::size(kRoleFields); ++n) {
        const long double now = r.*kRoleFields[n], then = before.*kRoleFields[n];
        if (c.roles[n] == 'C') {
            EXPECT_NE(now, then) << kRoleNames[n] << " is computed";
        } else {
            EXPECT_EQ(now, then) << kRoleNames[n] << " is not written";
        }
    }
    // The ligand totals of EGTA, EDTA and phosphate are inputs; the free ligands results.
    for (auto f :
         {&SolutionRecord::TotalEGTA, &SolutionRecord::TotalEDTA, &SolutionRecord::TotalPO4})
        EXPECT_EQ(r.*f, before.*f);
    for (auto f : {&SolutionRecord::FreeATP, &SolutionRecord::FreeEGTA, &SolutionRecord::FreeEDTA,
                   &SolutionRecord::FreeADP, &SolutionRecord::FreePO4})
        EXPECT_NE(r.*f, before.*f);
    // The species belong to ComputeSpecies, the conditions and flags to the caller.
    for (std::size_t n = 21; n < kRecordFields.size(); ++n)
        EXPECT_EQ(r.*kRecordFields[n].member, before.*kRecordFields[n].member)
            << kRecordFields[n].name;
    EXPECT_EQ(r.IonicStrength, c.ionicStrength);
    EXPECT_EQ(r.PH, c.pH);
    EXPECT_EQ(r.InputsValid, before.InputsValid);
    EXPECT_EQ(r.HasResults, before.HasResults);
}

TEST_P(SolverContractTest, ReadsOnlyTheGivenFields) {
    const ContractCase& c = GetParam();
    const test::Solved leftovers = Run(c, Prefilled(c));
    const test::Solved clean = Run(c, Given(c, SolutionRecord{}));
    ASSERT_TRUE(clean.result.succeeded()) << clean.result.message;
    EXPECT_EQ(leftovers.result.passes, clean.result.passes);
    for (std::size_t n = 0; n < std::size(kRoleFields); ++n)
        if (c.roles[n] == 'C') {
            EXPECT_EQ(leftovers.record.*kRoleFields[n], clean.record.*kRoleFields[n])
                << kRoleNames[n];
        }
    for (auto f : {&SolutionRecord::FreeATP, &SolutionRecord::FreeEGTA, &SolutionRecord::FreeEDTA,
                   &SolutionRecord::FreeADP, &SolutionRecord::FreePO4})
        EXPECT_EQ(leftovers.record.*f, clean.record.*f);
}

TEST_P(SolverContractTest, LeavesOneConsistentSolution) {
    const ContractCase& c = GetParam();
    const test::Solved s = Run(c, Given(c, SolutionRecord{}));
    ASSERT_TRUE(s.result.succeeded()) << s.result.message;
    const SolutionRecord& r = s.record;
    test::ExpectMassBalance(r, c.balance);

    const int metals[] = {Mg, Mg, Ca, Ca};
    const int ligands[] = {ATP, ADP, ATP, ADP};
    const long double freeLigand[] = {r.FreeATP, r.FreeADP, r.FreeATP, r.FreeADP};
    const long double complexes[] = {r.MgATP, r.MgADP, r.CaATP, r.CaADP};
    for (int n = 0; n < 4; ++n) {
        const long double freeMetal = metals[n] == Mg ? r.FreeMg : r.FreeCa;
        const long double coefficient = c.complexes[n] == 'P' ? r.WorkK[ligands[n]][metals[n]][0]
                                                              : r.WorkPoly[ligands[n]][metals[n]];
        EXPECT_TRUE(RelativelyNear(complexes[n], freeMetal * freeLigand[n] * coefficient, 1e-18L))
            << "complex " << n << " (" << c.complexes[n] << ")";
    }
    // The solvers keep every result non-negative and positive here.
    for (const auto& f : kRecordFields)
        EXPECT_GE(r.*f.member, 0) << f.name;
}

INSTANTIATE_TEST_SUITE_P(AllModes, SolverContractTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The JSON record and the fault checks walk kRecordFields: each entry must name a field
// of its own, and no two entries the same one.
TEST(SolutionRecordTest, EveryNamedFieldIsAMemberOfItsOwn) {
    ASSERT_EQ(kRecordFields.size(), 45u);
    SolutionRecord r;
    for (std::size_t n = 0; n < kRecordFields.size(); ++n)
        r.*kRecordFields[n].member = static_cast<long double>(n + 1);
    for (std::size_t n = 0; n < kRecordFields.size(); ++n) {
        EXPECT_EQ(r.*kRecordFields[n].member, static_cast<long double>(n + 1))
            << kRecordFields[n].name << " shares its member with a later entry";
        for (std::size_t m = 0; m < n; ++m)
            EXPECT_NE(kRecordFields[m].name, kRecordFields[n].name);
    }
    EXPECT_EQ(r.IonicStrength, 1);
    EXPECT_EQ(r.FreeMg, 4);
    EXPECT_EQ(r.CaHPO4, 45);
}

} // namespace
} // namespace molvex
