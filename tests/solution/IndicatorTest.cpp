// Indicators: the Kd shown is the conditional one the general solve uses, the caveats name
// what the catalog leaves out, and the shares of an indicator each metal holds add up.

#include "solution/Indicator.h"
#include "solution/ComputeWithComponents.h"
#include "tests/support/Solutions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molvex {
namespace {

// A fixture catalog; its numbers are for the tests only.
ComponentEntry Entry(const char* metal, int protons, long double logK) {
    ComponentEntry e;
    e.metal = metal;
    e.ligand = "Ind";
    e.protons = protons;
    e.logK = logK;
    e.ionicStrength = 0.1L;
    e.temperatureC = 37;
    e.source = "test fixture";
    return e;
}

ComponentCatalog Catalog(std::vector<ComponentEntry> entries) {
    ComponentCatalog c;
    AddedComponent ind{"Ind", ComponentKind::Ligand, -4, {}, "", "", ""};
    ind.indicator = true;
    c.components.push_back(ind);
    c.entries = std::move(entries);
    return c;
}

const auto Reference = test::ReferenceConstants;

long double Relative(long double a, long double b) {
    return std::fabs(a - b) / std::fabs(b);
}

TEST(Indicator, AtItsOwnConditionsTheKdIsTheEntrys) {
    const ComponentCatalog c = Catalog({Entry("Ca", 0, 7)});
    const auto kd = IndicatorKdIn(Reference(), c, "Ind", "Ca", 0.1L, 7.2L);
    ASSERT_TRUE(kd);
    EXPECT_LT(Relative(kd->kd, 1e-7L), 1e-13L);
    EXPECT_LT(Relative(kd->measuredKd, 1e-7L), 1e-13L);
    EXPECT_FALSE(kd->protonSteps);
    // A higher ionic strength screens the charges: the complex of Ca2+ and L4- weakens.
    EXPECT_GT(IndicatorKdIn(Reference(), c, "Ind", "Ca", 0.2L, 7.2L)->kd, kd->kd);
    // No Ca constant, a metal without entries, a name that is no ligand: no Kd.
    EXPECT_FALSE(IndicatorKdIn(Reference(), Catalog({Entry("Mg", 0, 2)}), "Ind", "Ca", 0.1L, 7));
    EXPECT_FALSE(IndicatorKdIn(Reference(), c, "Ind", "Mg", 0.1L, 7));
    EXPECT_FALSE(IndicatorKdIn(Reference(), c, "EGTA", "Ca", 0.1L, 7));
}

// The conditional Kd, [Ca] [every metal-free form] / [every Ca form], read off a general
// solve with proton steps and a CaHL complex, equals the one IndicatorKdIn gives.
TEST(Indicator, TheKdIsTheOneTheSolveUses) {
    const ComponentCatalog c = Catalog(
        {Entry("H", 0, 6.5L), Entry("H", 1, 4.0L), Entry("Ca", 0, 7.2L), Entry("Ca", 1, 4.1L)});
    SolutionRecord r;
    r.IonicStrength = 0.16L;
    r.PH = 6.8L;
    r.TotalCa = 2e-4L;
    r.TotalEGTA = 1e-3L;
    const ComponentSolution s = ComputeWithComponents(
        r, Reference(), 1, InitConvergence(), c, {{"Ind", false, 5e-5L}}, SolverChoice::Specified);
    ASSERT_TRUE(s.solution.succeeded());
    const ComponentResult& ind = s.components.at(0);
    long double metalFree = ind.free, withCa = 0;
    for (const ComponentSpecies& sp : ind.species)
        (sp.metal.empty() ? metalFree : withCa) += sp.M;
    const long double fromSolve = s.solution.record.FreeCa * metalFree / withCa;
    const auto kd = IndicatorKdIn(s.solution.table, c, "Ind", "Ca", r.IonicStrength, r.PH);
    ASSERT_TRUE(kd);
    EXPECT_TRUE(kd->protonSteps);
    EXPECT_LT(Relative(kd->kd, fromSolve), 1e-10L);
}

TEST(Indicator, CaveatsNameWhatTheCatalogLeavesOut) {
    ComponentEntry apparent = Entry("Ca", 0, 7);
    apparent.pH = 7.0L;
    ComponentEntry withEnthalpy = Entry("Ca", 0, 7);
    withEnthalpy.deltaH = -20;
    struct Case {
        const char* what;
        std::vector<ComponentEntry> entries;
        long double pH;
        std::optional<long double> solutionC;
        std::vector<const char*> said, unsaid;
        long double ionicStrength = 0.1L;
    };
    const Case cases[] = {
        {"an apparent Kd at another pH",
         {apparent},
         7.4L,
         37,
         {"apparent one, measured at pH 7.00", "unchanged at pH 7.40", "no Mg constant"},
         {"37.0 C"}},
        {"an apparent Kd at its own pH", {apparent, Entry("Mg", 0, 1.5L)}, 7.0L, 37, {}, {"pH"}},
        {"no proton steps and no measured pH",
         {Entry("Ca", 0, 7)},
         7.0L,
         37,
         {"taken as independent of pH"},
         {}},
        {"proton steps follow the pH", {Entry("H", 0, 6), Entry("Ca", 0, 7)}, 7.4L, 37, {}, {"pH"}},
        {"a solution at another temperature",
         {Entry("Ca", 0, 7)},
         7.0L,
         20,
         {"holds at 37.0 C", "no enthalpy", "(the constants are at 20.0 C)"},
         {}},
        {"constants without a temperature",
         {Entry("Ca", 0, 7)},
         7.0L,
         std::nullopt,
         {"holds at 37.0 C"},
         {"the constants are at"}},
        {"an enthalpy the solve does not use",
         {withEnthalpy},
         7.0L,
         25,
         {"not moved to another temperature"},
         {"no enthalpy"}},
        {"another ionic strength",
         {Entry("Ca", 0, 7)},
         7.0L,
         37,
         {"moved from I = 0.100 M to 0.160 M by the activity rule"},
         {},
         0.16L},
        {"the entry's ionic strength", {Entry("Ca", 0, 7)}, 7.0L, 37, {}, {"activity rule"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto kd =
            IndicatorKdIn(Reference(), Catalog(c.entries), "Ind", "Ca", c.ionicStrength, c.pH);
        ASSERT_TRUE(kd);
        std::string all;
        for (const std::string& line : IndicatorKdCaveats(*kd, c.solutionC))
            all += line + "\n";
        for (const char* text : c.said)
            EXPECT_NE(all.find(text), std::string::npos) << text << " in\n" << all;
        for (const char* text : c.unsaid)
            EXPECT_EQ(all.find(text), std::string::npos) << text << " in\n" << all;
    }
}

TEST(Indicator, SharesOfEachMetal) {
    ComponentResult r;
    r.total = 10e-6L;
    r.species = {{"HInd", 1e-6L, ""},
                 {"CaInd", 2e-6L, "Ca"},
                 {"CaHInd", 1e-6L, "Ca"},
                 {"MgInd", 0.5e-6L, "Mg"}};
    const std::vector<BoundShare> shares = BoundShares(r);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].metal, "Ca");
    EXPECT_LT(Relative(shares[0].held, 3e-6L), 1e-15L);
    EXPECT_LT(Relative(shares[0].fraction, 0.3L), 1e-15L);
    EXPECT_EQ(shares[1].metal, "Mg");
    EXPECT_LT(Relative(shares[1].fraction, 0.05L), 1e-15L);
    r.total = 0;
    EXPECT_EQ(BoundShares(r)[0].fraction, 0);
}

} // namespace
} // namespace molvex
