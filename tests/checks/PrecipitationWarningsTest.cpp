// A supersaturated phosphate warns with its index and source; an undersaturated one and a
// solution without phosphate do not.

#include "checks/PrecipitationWarnings.h"

#include <gtest/gtest.h>

namespace molvex {
namespace {

SolutionRecord Brushite(long double freeCa) {
    SolutionRecord r;
    r.PH = 7;
    r.FreeCa = freeCa;
    r.FreePO4 = 1e-8L;
    return r;
}

TEST(PrecipitationWarnings, NameThePhaseItsIndexAndTheSource) {
    // 10 mM Ca2+: brushite index 1.995 at I = 0 (log K -18.995).
    const auto lines = PrecipitationWarnings(Brushite(1e-2L), 25);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "the solution is supersaturated with CaHPO4.2H2O (brushite): "
                             "saturation index 2.00 (log K -18.995, minteq.v4.dat (PHREEQC 3), "
                             "phase entries; Davies activities); it may precipitate");
}

TEST(PrecipitationWarnings, NoneBelowSaturationOrWithoutPhosphate) {
    // 1 nM Ca2+ leaves even hydroxylapatite (index 17.3 at 10 mM) below saturation.
    EXPECT_TRUE(PrecipitationWarnings(Brushite(1e-9L), 25).empty());
    SolutionRecord none = Brushite(1e-2L);
    none.FreePO4 = 0;
    EXPECT_TRUE(PrecipitationWarnings(none, 25).empty());
}

} // namespace
} // namespace molvex
