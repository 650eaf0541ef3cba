// A supersaturated phosphate warns with its index, its log K and source; an undersaturated
// one and a solution without phosphate do not.

#include "checks/PrecipitationWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// Away from 25 C a phase with an enthalpy says how its log K was moved, and one without says
// that its log K is the 25 C one. 10 mM Ca2+ at I = 0 and 37 C: brushite -17 against
// -18.839098 (van 't Hoff from -18.995 with 23 kJ/mol), hydroxylapatite 17.333 against its
// 25 C -44.333.
TEST(PrecipitationWarnings, AwayFrom25CTheLineSaysWhereItsLogKComesFrom) {
    const auto lines = PrecipitationWarnings(Brushite(1e-2L), 37);
    const std::string expected[] = {
        "the solution is supersaturated with CaHPO4.2H2O (brushite): saturation index 1.84 "
        "(log K -18.839 at 37.0 C, by van 't Hoff from -18.995 at 25 C with delta H 23.0 "
        "kJ/mol; minteq.v4.dat (PHREEQC 3), phase entries; Davies activities); it may "
        "precipitate",
        "the solution is supersaturated with Ca5(PO4)3OH: saturation index 17.33 (log K "
        "-44.333, the 25 C value: the phase entry gives no enthalpy to move it to 37.0 C; "
        "minteq.v4.dat (PHREEQC 3), phase entries; Davies activities); it may precipitate",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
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
