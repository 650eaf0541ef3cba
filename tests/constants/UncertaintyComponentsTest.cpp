// The uncertainty of a solution with an added ligand: the sd of its constants is drawn (and
// propagated), a constant without an sd stays fixed and is counted, and a constant of a
// component the solution does not hold takes no part.

#include "constants/Uncertainty.h"
#include "tests/support/FixtureCatalog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molvex {
namespace {

using test::FixtureComponent;
using test::FixtureEntry;

// A fixture ligand "Bx" that holds the Ca of the solution (2 mM of it, 0.5 mM Ca, no EGTA),
// so that free Ca is close to proportional to 1/K of CaBx; a metal "Sr" the solution does
// not add. Numbers for the tests only, not measurements.
ComponentCatalog Fixture(std::optional<long double> caSd) {
    ComponentCatalog c;
    c.components = {FixtureComponent("Bx", ComponentKind::Ligand, -4),
                    FixtureComponent("Sr", ComponentKind::Metal, 2)};
    c.entries = {FixtureEntry("H", "Bx", 6.36L), FixtureEntry("Ca", "Bx", 6.97L, caSd),
                 FixtureEntry("Sr", "Bx", 5.0L, 0.2L)};
    return c;
}

SolutionRecord Inputs() {
    SolutionRecord r;
    r.IonicStrength = 0.15L;
    r.PH = 7.2L;
    r.TotalMg = 1e-3L;
    r.TotalCa = 0.5e-3L;
    r.TotalATP = 0.5e-3L;
    r.InputsValid = true;
    return r;
}

struct Result {
    Uncertainty u;
    long double halfWidth; // of free Ca, log10 units
};

Result Draw(bool linear, std::optional<long double> caSd) {
    ConstantTable table;
    LoadDefaultConstants(table);
    const AddedComponentsDraw added{Fixture(caSd), {{"Bx", false, 2e-3L}}, SolverChoice::Specified};
    const ConstantSds none; // the built-in constants held fixed
    const std::optional<Uncertainty> u =
        linear ? LinearUncertainty(Inputs(), table, none, 1, Convergence{}, &added)
               : MonteCarloUncertainty(Inputs(), table, none, 1, Convergence{},
                                       UncertaintyOptions{2000, 1}, &added);
    EXPECT_TRUE(u);
    const Band& ca = u->bands[5]; // FreeCa
    return {*u, (std::log10(ca.p97_5) - std::log10(ca.p2_5)) / 2};
}

TEST(UncertaintyWithComponents, DrawsTheAddedSdAndCountsThoseWithout) {
    struct Case {
        const char* name;
        bool linear;
        std::optional<long double> caSd;
        int withSd, withoutSd;
        long double lowest, highest; // of the free Ca half-width over 1.96 sd
    };
    const Case cases[] = {
        {"Monte Carlo, no sd", false, std::nullopt, 0, 2, 0, 0},
        {"first order, no sd", true, std::nullopt, 0, 2, 0, 0},
        {"Monte Carlo, CaBx sd 0.05", false, 0.05L, 1, 1, 0.8L, 1.08L},
        {"first order, CaBx sd 0.05", true, 0.05L, 1, 1, 0.8L, 1.0L},
    };
    for (const Case& c : cases) {
        const Result r = Draw(c.linear, c.caSd);
        EXPECT_EQ(r.u.addedWithSd, c.withSd) << c.name;
        EXPECT_EQ(r.u.addedWithoutSd, c.withoutSd) << c.name << ": Sr-Bx is not in use";
        ASSERT_EQ(r.u.addedFree.size(), 1u) << c.name;
        const long double scale = c.caSd ? 1.96L * *c.caSd : 1;
        EXPECT_GE(r.halfWidth / scale, c.lowest) << c.name;
        EXPECT_LE(r.halfWidth / scale, c.highest) << c.name;
        // Free Bx moves with the Ca it holds, far less than free Ca does.
        const Band& bx = r.u.addedFree[0];
        EXPECT_LE(bx.p97_5 - bx.p2_5, 0.1L * bx.mean) << c.name;
        if (!c.caSd) {
            EXPECT_EQ(bx.p97_5, bx.p2_5) << c.name;
        }
    }
    // The two methods agree at a small sd, as they do for the built-in constants.
    EXPECT_NEAR(Draw(false, 0.05L).halfWidth / Draw(true, 0.05L).halfWidth, 1, 0.06);
}

TEST(UncertaintyWithComponents, ConstantsInUseNeedAnAddedComponentOnOneSide) {
    ComponentCatalog c = Fixture(0.1L);
    c.entries.push_back(FixtureEntry("Ca", "EGTA", 10.97L));
    const std::vector<std::size_t> inUse = AddedEntriesInUse(c, {{"Bx", false, 1e-3L}});
    EXPECT_EQ(inUse, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(AddedEntriesInUse(c, {{"Bx", false, 1e-3L}, {"Sr", false, 1e-3L}}),
              (std::vector<std::size_t>{0, 1, 2}));
}

} // namespace
} // namespace molvex
