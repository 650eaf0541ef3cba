// Solutions with added components: the specified path kept where nothing is added, the
// general solver against a case solved by hand, against the specified iteration in every
// mode, and its mass balances.

#include "solution/ComputeWithComponents.h"
#include "tests/support/Solutions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molvex {
namespace {

using test::ReferenceConstants;

// Every given field of every mode at once: each mode reads only its own.
SolutionRecord Given() {
    SolutionRecord r;
    r.IonicStrength = 0.15L;
    r.PH = 7.1L;
    r.TotalMg = 5e-3L;
    r.TotalCa = 1e-3L;
    r.FreeMg = 1e-3L;
    r.FreeCa = 1e-7L;
    r.TotalATP = 5e-3L;
    r.TotalEGTA = 2e-3L;
    r.TotalEDTA = 1e-4L;
    r.TotalADP = 1e-4L;
    r.TotalPO4 = 1e-2L;
    r.MgATP = 4e-3L;
    r.MgADP = 5e-5L;
    r.CaATP = 1e-6L;
    r.CaADP = 1e-8L;
    return r;
}

// A fixture catalog; its numbers are for the tests only.
ComponentEntry Entry(const char* metal, const char* ligand, int protons, long double logK) {
    ComponentEntry e;
    e.metal = metal;
    e.ligand = ligand;
    e.protons = protons;
    e.logK = logK;
    e.ionicStrength = 0.1L;
    e.source = "test fixture";
    return e;
}

ComponentCatalog Fixture() {
    ComponentCatalog l;
    l.components.push_back({"Bap", ComponentKind::Ligand, -4, {}, "", "", ""});
    l.components.push_back({"Sr", ComponentKind::Metal, 2, {}, "", "", ""});
    l.entries = {Entry("H", "Bap", 0, 6.36L),  Entry("H", "Bap", 1, 5.47L),
                 Entry("Ca", "Bap", 0, 6.97L), Entry("Mg", "Bap", 0, 1.77L),
                 Entry("Mg", "Bap", 1, 1.2L),  Entry("Sr", "EGTA", 0, 8.5L),
                 Entry("Sr", "Bap", 0, 4.0L),  Entry("Sr", "ATP", 0, 3.0L)};
    return l;
}

long double Relative(long double a, long double b) {
    if (a == b)
        return 0;
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

std::vector<ComponentAmount> Zero() {
    return {{"Bap", false, 0}, {"Sr", false, 0}};
}

TEST(ComputeWithComponents, ZeroTotalsLeaveEveryModeAsItIs) {
    const ConstantTable t = ReferenceConstants();
    const Convergence conv = InitConvergence();
    const ComponentCatalog lib = Fixture();
    for (Mode mode : kEveryMode) {
        SCOPED_TRACE(mode.number());
        const SolutionResult plain = ComputeSolution(Given(), t, mode, conv);
        ASSERT_TRUE(plain.succeeded()) << plain.solve.message;
        // Nothing added holds anything: the specified path, bit for bit.
        const ComponentSolution zero =
            ComputeWithComponents(Given(), t, mode, conv, lib, Zero(), SolverChoice::Specified);
        ASSERT_TRUE(zero.solution.succeeded());
        EXPECT_FALSE(zero.general);
        // The general solver with the zero components and without them: the rows of
        // components that hold nothing change nothing.
        const ComponentSolution newtonZero =
            ComputeWithComponents(Given(), t, mode, conv, lib, Zero(), SolverChoice::Newton);
        const ComponentSolution newton =
            ComputeWithComponents(Given(), t, mode, conv, lib, {}, SolverChoice::Newton);
        ASSERT_TRUE(newtonZero.solution.succeeded()) << newtonZero.solution.solve.message;
        ASSERT_TRUE(newton.solution.succeeded()) << newton.solution.solve.message;
        for (const auto& f : kRecordFields) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(zero.solution.record.*f.member, plain.record.*f.member);
            EXPECT_LE(
                Relative(newtonZero.solution.record.*f.member, newton.solution.record.*f.member),
                1e-10L);
            // The general solver holds what the mode holds and finds what it finds: the
            // specified iteration's results to its own tolerance.
            EXPECT_LE(Relative(newton.solution.record.*f.member, plain.record.*f.member), 2e-5L);
        }
        for (const ComponentResult& c : zero.components) {
            EXPECT_EQ(c.total, 0);
            EXPECT_EQ(c.free, 0);
        }
    }
}

// One metal and one ligand alone, no protons: (TM - x)(TL - x) K = x.
TEST(ComputeWithComponents, OneMetalOneLigandAsSolvedByHand) {
    struct Case {
        long double metal, ligand, logK;
    };
    const Case cases[] = {{1e-3L, 2e-3L, 6},
                          {2e-3L, 1e-3L, 6},
                          {1e-3L, 1e-3L, 9},
                          {1e-6L, 1e-2L, 2},
                          {5e-3L, 5e-3L, 12}};
    ComponentCatalog lib;
    lib.components.push_back({"Y", ComponentKind::Ligand, -2, {}, "", "", ""});
    lib.components.push_back({"X", ComponentKind::Metal, 2, {}, "", "", ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logK);
        ComponentEntry e = Entry("X", "Y", 0, c.logK);
        e.ionicStrength = 0.1L; // the solution's: no correction
        lib.entries = {e};
        SolutionRecord given;
        given.IonicStrength = 0.1L;
        given.PH = 7;
        const ComponentSolution s = ComputeWithComponents(
            given, ReferenceConstants(), 1, InitConvergence(), lib,
            {{"Y", false, c.ligand}, {"X", false, c.metal}}, SolverChoice::Specified);
        ASSERT_TRUE(s.solution.succeeded()) << s.solution.solve.message;
        const long double K = std::pow(10.0L, c.logK);
        const long double b = c.metal + c.ligand + 1 / K;
        // The smaller root, written so that no cancellation loses it: b^2 - 4 TM TL as
        // (TM - TL)^2 + 2 (TM + TL) / K + 1 / K^2.
        const long double d = c.metal - c.ligand;
        const long double disc = d * d + 2 * (c.metal + c.ligand) / K + 1 / (K * K);
        const long double x = 2 * c.metal * c.ligand / (b + std::sqrt(disc));
        const ComponentResult& metal = s.components[1];
        EXPECT_LE(Relative(metal.free, c.metal - x), 1e-12L);
        EXPECT_LE(Relative(metal.species.at(0).M, x), 1e-12L);
        EXPECT_LE(Relative(s.components[0].free, c.ligand - x), 1e-12L);
    }
}

long double Sum(const ComponentResult& c) {
    long double s = c.free;
    for (const ComponentSpecies& sp : c.species)
        s += sp.M;
    return s;
}

TEST(ComputeWithComponents, EveryMassBalanceClosesInEveryMode) {
    const ComponentCatalog lib = Fixture();
    const std::vector<std::vector<ComponentAmount>> amounts = {
        {{"Bap", false, 1e-3L}, {"Sr", false, 5e-4L}},
        {{"Bap", false, 1e-2L}, {"Sr", true, 1e-6L}},
        {{"Bap", false, 2e-3L}},
    };
    for (const auto& a : amounts)
        for (Mode mode : kEveryMode) {
            SCOPED_TRACE(mode.number());
            const ComponentSolution s =
                ComputeWithComponents(Given(), ReferenceConstants(), mode, InitConvergence(), lib,
                                      a, SolverChoice::Specified);
            ASSERT_TRUE(s.solution.succeeded()) << s.solution.solve.message;
            ASSERT_TRUE(s.general);
            const SolutionRecord& r = s.solution.record;
            for (std::size_t n = 0; n < a.size(); ++n) {
                EXPECT_LE(Relative(Sum(s.components[n]), s.components[n].total), 1e-12L);
                if (!a[n].freeGiven) {
                    EXPECT_EQ(s.components[n].total, a[n].value);
                }
            }
            // Mg and Ca: the built-in species and their complexes with the added ligand.
            long double mgOnBap = 0, caOnBap = 0;
            for (const ComponentSpecies& sp : s.components[0].species) {
                if (sp.name.rfind("Mg", 0) == 0)
                    mgOnBap += sp.M;
                if (sp.name.rfind("Ca", 0) == 0)
                    caOnBap += sp.M;
            }
            const long double mg = r.FreeMg + r.MgATP + r.MgHATP + r.MgEGTA + r.MgHEGTA + r.MgEDTA +
                                   r.MgHEDTA + r.MgADP + r.MgHADP + r.MgHPO4 + mgOnBap;
            const long double ca = r.FreeCa + r.CaATP + r.CaHATP + r.CaEGTA + r.CaHEGTA + r.CaEDTA +
                                   r.CaHEDTA + r.CaADP + r.CaHADP + r.CaHPO4 + caOnBap;
            // Modes whose nucleotide fields hold protonated complexes too count them once.
            if (mode != 2 && mode != 4 && mode != 6) {
                EXPECT_LE(Relative(mg, r.TotalMg), 1e-12L);
                EXPECT_LE(Relative(ca, r.TotalCa), 1e-12L);
            }
        }
}

// An added ligand with ATP's charge and constants is ATP: the ionic-strength correction and
// the pH conversion of added constants are those of the built-in ones.
TEST(ComputeWithComponents, AnAddedTwinOfATPBindsAsATPDoes) {
    ComponentCatalog lib;
    lib.components.push_back({"ATPtwin", ComponentKind::Ligand, -4, {}, "", "", ""});
    lib.entries = {Entry("H", "ATPtwin", 0, 6.5L),  Entry("H", "ATPtwin", 1, 4.05L),
                   Entry("Mg", "ATPtwin", 0, 4.0L), Entry("Mg", "ATPtwin", 1, 2.0L),
                   Entry("Ca", "ATPtwin", 0, 3.6L), Entry("Ca", "ATPtwin", 1, 1.8L)};
    for (long double ionic : {0.0L, 0.05L, 0.3L}) {
        SCOPED_TRACE(static_cast<double>(ionic));
        SolutionRecord given = Given();
        given.IonicStrength = ionic;
        const ComponentSolution builtIn = ComputeWithComponents(
            given, ReferenceConstants(), 1, InitConvergence(), lib, {}, SolverChoice::Newton);
        given.TotalATP = 0;
        const ComponentSolution twin =
            ComputeWithComponents(given, ReferenceConstants(), 1, InitConvergence(), lib,
                                  {{"ATPtwin", false, 5e-3L}}, SolverChoice::Specified);
        ASSERT_TRUE(twin.solution.succeeded());
        EXPECT_LE(Relative(twin.solution.record.FreeMg, builtIn.solution.record.FreeMg), 1e-12L);
        EXPECT_LE(Relative(twin.solution.record.FreeCa, builtIn.solution.record.FreeCa), 1e-12L);
        EXPECT_LE(Relative(twin.components[0].free, builtIn.solution.record.FreeATP), 1e-12L);
    }
}

} // namespace
} // namespace molvex
