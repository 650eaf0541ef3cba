// The iterative modes against a plain, pass-by-pass reference of the bracketing
// iteration, written out formula by formula with the terms in the order the results
// depend on. The solvers must agree with it to the last bit and in the number of passes.

#include "SolveFixture.h"

#include "calc/BracketingIteration.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>

namespace molvex {
namespace {

using test::DefaultConvergence;

struct Reference {
    long passes = 0;
    long double freeMg = 0, freeCa = 0;
    long double freeLigand[kLigands] = {};
};

long double A(const SolutionRecord& r, int x) {
    return r.WorkPoly[x][H];
}
long double B(const SolutionRecord& r, int x, int m) {
    return r.WorkPoly[x][m];
}

void LigandTotals(const SolutionRecord& r, long double* total) {
    total[ATP] = r.TotalATP;
    total[EGTA] = r.TotalEGTA;
    total[EDTA] = r.TotalEDTA;
    total[ADP] = r.TotalADP;
    total[PO4] = r.TotalPO4;
}

// The ligand brackets of the pass that ends the iteration have closed as well.
bool LigandsClosed(const long double* low, const long double* high,
                   std::initializer_list<int> ligands, const Convergence& conv) {
    for (int x : ligands) {
        const long double r = high[x] > conv.MachineEpsilon ? low[x] / high[x] : 1;
        if (!(1 - r < kLigandTolerance))
            return false;
    }
    return true;
}

// Mode 1: both metals sought, all five ligands iterated. Mode 7 (caFixed) is the same
// with free Ca held at the record's FreeCa.
Reference ReferenceIteration(const SolutionRecord& r, const Convergence& conv, bool caFixed) {
    long double total[kLigands];
    LigandTotals(r, total);
    long double mgLow = 0, mgHigh = r.TotalMg;
    long double caLow = caFixed ? r.FreeCa : 0, caHigh = caFixed ? r.FreeCa : r.TotalCa;
    long double low[kLigands], high[kLigands];
    Reference ref;
    for (;;) {
        ++ref.passes;
        for (int x = 0; x < kLigands; ++x) {
            low[x] = total[x] / (A(r, x) + B(r, x, Mg) * mgHigh + B(r, x, Ca) * caHigh);
            high[x] = total[x] / (A(r, x) + B(r, x, Mg) * mgLow + B(r, x, Ca) * caLow);
        }
        long double mgFromHigh = 0, mgFromLow = 0, caFromHigh = 0, caFromLow = 0;
        for (int x = 0; x < kLigands; ++x) {
            mgFromHigh = mgFromHigh + B(r, x, Mg) * high[x];
            mgFromLow = mgFromLow + B(r, x, Mg) * low[x];
            caFromHigh = caFromHigh + B(r, x, Ca) * high[x];
            caFromLow = caFromLow + B(r, x, Ca) * low[x];
        }
        if (!caFixed) {
            caLow = r.TotalCa / (1 + caFromHigh);
            caHigh = r.TotalCa / (1 + caFromLow);
        }
        mgLow = r.TotalMg / (1 + mgFromHigh);
        mgHigh = r.TotalMg / (1 + mgFromLow);
        const long double rMg = mgHigh > conv.MachineEpsilon ? mgLow / mgHigh : 1;
        const long double rCa = caFixed ? 1 : (caHigh > conv.MachineEpsilon ? caLow / caHigh : 1);
        if (1 - rMg < conv.Tolerance && 1 - rCa < conv.Tolerance &&
            LigandsClosed(low, high, {ATP, EGTA, EDTA, ADP, PO4}, conv))
            break;
    }
    ref.freeMg = (mgLow + mgHigh) / 2;
    ref.freeCa = caFixed ? r.FreeCa : (caLow + caHigh) / 2;
    for (int x = 0; x < kLigands; ++x)
        ref.freeLigand[x] = (low[x] + high[x]) / 2;
    return ref;
}

// Mode 2 (given = Mg) and mode 4 (given = Ca): one metal sought, the nucleotides fixed
// from the given complexes, EGTA, EDTA and phosphate iterated; the metal sums add ATP,
// ADP, EGTA, EDTA, phosphate in that order. The ligand denominators keep the Mg term
// before the Ca term in both modes.
Reference ReferenceNucleotideControl(const SolutionRecord& r, const Convergence& conv, int given) {
    const int other = given == Mg ? Ca : Mg;
    const long double freeGiven = given == Mg ? r.FreeMg : r.FreeCa;
    const long double withATP = given == Mg ? r.MgATP : r.CaATP;
    const long double withADP = given == Mg ? r.MgADP : r.CaADP;
    const long double totalOther = given == Mg ? r.TotalCa : r.TotalMg;
    long double total[kLigands];
    LigandTotals(r, total);
    Reference ref;
    ref.freeLigand[ATP] = (withATP / freeGiven) / r.WorkK[ATP][given][0];
    ref.freeLigand[ADP] = (withADP / freeGiven) / r.WorkK[ADP][given][0];
    long double otherLow = 0, otherHigh = totalOther;
    long double low[kLigands], high[kLigands];
    const int iterated[] = {EGTA, EDTA, PO4};
    for (;;) {
        ++ref.passes;
        const long double mgLow = given == Mg ? freeGiven : otherLow;
        const long double mgHigh = given == Mg ? freeGiven : otherHigh;
        const long double caLow = given == Ca ? freeGiven : otherLow;
        const long double caHigh = given == Ca ? freeGiven : otherHigh;
        for (int x : iterated) {
            low[x] = total[x] / (A(r, x) + B(r, x, Mg) * mgHigh + B(r, x, Ca) * caHigh);
            high[x] = total[x] / (A(r, x) + B(r, x, Mg) * mgLow + B(r, x, Ca) * caLow);
        }
        const long double fixed =
            B(r, ATP, other) * ref.freeLigand[ATP] + B(r, ADP, other) * ref.freeLigand[ADP];
        const long double fromHigh = fixed + B(r, EGTA, other) * high[EGTA] +
                                     B(r, EDTA, other) * high[EDTA] + B(r, PO4, other) * high[PO4];
        const long double fromLow = fixed + B(r, EGTA, other) * low[EGTA] +
                                    B(r, EDTA, other) * low[EDTA] + B(r, PO4, other) * low[PO4];
        otherLow = totalOther / (1 + fromHigh);
        otherHigh = totalOther / (1 + fromLow);
        const long double ratio = otherHigh > conv.MachineEpsilon ? otherLow / otherHigh : 1;
        if (1 - ratio < conv.Tolerance && LigandsClosed(low, high, {EGTA, EDTA, PO4}, conv))
            break;
    }
    (given == Mg ? ref.freeCa : ref.freeMg) = (otherLow + otherHigh) / 2;
    (given == Mg ? ref.freeMg : ref.freeCa) = freeGiven;
    for (int x : iterated)
        ref.freeLigand[x] = (low[x] + high[x]) / 2;
    return ref;
}

void ExpectSameAsReference(const test::Solved& s, const Reference& ref) {
    ASSERT_TRUE(s.result.succeeded()) << s.result.message;
    const SolutionRecord& r = s.record;
    EXPECT_EQ(s.result.passes, ref.passes);
    EXPECT_EQ(r.FreeMg, ref.freeMg);
    EXPECT_EQ(r.FreeCa, ref.freeCa);
    EXPECT_EQ(r.FreeATP, ref.freeLigand[ATP]);
    EXPECT_EQ(r.FreeEGTA, ref.freeLigand[EGTA]);
    EXPECT_EQ(r.FreeEDTA, ref.freeLigand[EDTA]);
    EXPECT_EQ(r.FreeADP, ref.freeLigand[ADP]);
    EXPECT_EQ(r.FreePO4, ref.freeLigand[PO4]);
    // The sign of a zero too: a total typed as "-0" leaves a free ligand of -0.
    const long double freeLigand[kLigands] = {r.FreeATP, r.FreeEGTA, r.FreeEDTA, r.FreeADP,
                                              r.FreePO4};
    for (int x = 0; x < kLigands; ++x)
        EXPECT_EQ(std::signbit(freeLigand[x]), std::signbit(ref.freeLigand[x])) << "ligand " << x;
    EXPECT_EQ(std::signbit(r.FreeMg), std::signbit(ref.freeMg));
    EXPECT_EQ(std::signbit(r.FreeCa), std::signbit(ref.freeCa));
}

struct IterativeCase {
    const char* name;
    long double ionicStrength, pH;
    long double totalMg, totalCa, freeMg, freeCa;
    long double atp, egta, edta, adp, po4; // totals, or in modes 2 and 4 ATP and ADP complexes
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const IterativeCase& c, std::ostream* os) {
    *os << c.name;
}

struct ModeSetup;
void PrintTo(const ModeSetup& m, std::ostream* os);

const IterativeCase kIterativeCases[] = {
    {"Typical", 0.15L, 7.1L, 5e-3L, 1e-3L, 1e-3L, 3e-7L, 5e-3L, 2e-3L, 2e-4L, 5e-4L, 1e-2L},
    {"CalciumMatchesEGTA", 0.2L, 8.0L, 0, 2e-3L, 1e-3L, 1e-6L, 0, 2e-3L, 0, 0, 0},
    {"MagnesiumMatchesEDTA", 0.0L, 9.0L, 1e-2L, 0, 1e-3L, 0, 0, 0, 1e-2L, 0, 0},
    {"BothMetalsBothChelators", 0.0L, 9.0L, 1e-2L, 1e-2L, 1e-2L, 1e-5L, 5e-3L, 1e-2L, 1e-2L, 1e-3L,
     1e-2L},
    {"AcidAndConcentrated", 0.5L, 5.0L, 1e-2L, 1e-2L, 1e-3L, 1e-3L, 1e-2L, 5e-3L, 5e-3L, 1e-2L,
     1e-2L},
    {"NoMagnesiumFreeCaZero", 0.001L, 6.5L, 0, 3e-3L, 1e-4L, 0, 1e-3L, 1e-3L, 1e-3L, 1e-3L, 1e-3L},
    {"NoLigands", 0.1L, 7.0L, 3e-3L, 2e-3L, 1e-3L, 1e-6L, 0, 0, 0, 0, 0},
    {"NoMetals", 0.1L, 7.0L, 0, 0, 1e-3L, 1e-6L, 1e-3L, 1e-3L, 1e-3L, 1e-3L, 1e-3L},
    {"NegativeZeroTotals", 0.1L, 7.0L, 3e-3L, 2e-3L, 1e-3L, 1e-6L, -0.0L, 1e-3L, -0.0L, 0, -0.0L},
    {"NegativeZeroMetal", 0.1L, 7.0L, -0.0L, 2e-3L, 1e-3L, 1e-6L, 1e-3L, 3e-3L, 0, 0, 0},
};

// How each iterative mode takes a case's numbers, and the reference it must match.
struct ModeSetup {
    const char* name;
    Mode mode;
    test::Given (*given)(const IterativeCase&);
    Reference (*reference)(const SolutionRecord&, const Convergence&);
};

const ModeSetup kModeSetups[] = {
    {"Mode1", 1,
     [](const IterativeCase& c) -> test::Given {
         return {{&SolutionRecord::TotalMg, c.totalMg}, {&SolutionRecord::TotalCa, c.totalCa},
                 {&SolutionRecord::TotalATP, c.atp},    {&SolutionRecord::TotalEGTA, c.egta},
                 {&SolutionRecord::TotalEDTA, c.edta},  {&SolutionRecord::TotalADP, c.adp},
                 {&SolutionRecord::TotalPO4, c.po4}};
     },
     [](const SolutionRecord& r, const Convergence& conv) {
         return ReferenceIteration(r, conv, false);
     }},
    {"Mode7", 7,
     [](const IterativeCase& c) -> test::Given {
         return {{&SolutionRecord::TotalMg, c.totalMg}, {&SolutionRecord::FreeCa, c.freeCa},
                 {&SolutionRecord::TotalATP, c.atp},    {&SolutionRecord::TotalEGTA, c.egta},
                 {&SolutionRecord::TotalEDTA, c.edta},  {&SolutionRecord::TotalADP, c.adp},
                 {&SolutionRecord::TotalPO4, c.po4}};
     },
     [](const SolutionRecord& r, const Convergence& conv) {
         return ReferenceIteration(r, conv, true);
     }},
    {"Mode2", 2,
     [](const IterativeCase& c) -> test::Given {
         return {{&SolutionRecord::FreeMg, c.freeMg},  {&SolutionRecord::TotalCa, c.totalCa},
                 {&SolutionRecord::MgATP, c.atp},      {&SolutionRecord::TotalEGTA, c.egta},
                 {&SolutionRecord::TotalEDTA, c.edta}, {&SolutionRecord::MgADP, c.adp},
                 {&SolutionRecord::TotalPO4, c.po4}};
     },
     [](const SolutionRecord& r, const Convergence& conv) {
         return ReferenceNucleotideControl(r, conv, Mg);
     }},
    // Mode 4 divides by the given free Ca; its complexes are a thousandth of the case's.
    {"Mode4", 4,
     [](const IterativeCase& c) -> test::Given {
         return {{&SolutionRecord::FreeCa, c.freeCa > 0 ? c.freeCa : 1e-7L},
                 {&SolutionRecord::TotalMg, c.totalMg},
                 {&SolutionRecord::CaATP, c.atp / 1000},
                 {&SolutionRecord::TotalEGTA, c.egta},
                 {&SolutionRecord::TotalEDTA, c.edta},
                 {&SolutionRecord::CaADP, c.adp / 1000},
                 {&SolutionRecord::TotalPO4, c.po4}};
     },
     [](const SolutionRecord& r, const Convergence& conv) {
         return ReferenceNucleotideControl(r, conv, Ca);
     }},
};

void PrintTo(const ModeSetup& m, std::ostream* os) {
    *os << m.name;
}

class BracketingReferenceTest
    : public ::testing::TestWithParam<std::tuple<ModeSetup, IterativeCase>> {};

TEST_P(BracketingReferenceTest, MatchesToTheLastBit) {
    const auto& [setup, c] = GetParam();
    const test::Solved s = test::SolveAt(setup.mode, c.ionicStrength, c.pH, setup.given(c));
    ExpectSameAsReference(s, setup.reference(s.record, DefaultConvergence()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BracketingReferenceTest,
                         ::testing::Combine(::testing::ValuesIn(kModeSetups),
                                            ::testing::ValuesIn(kIterativeCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace molvex
