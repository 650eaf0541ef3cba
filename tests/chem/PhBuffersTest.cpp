// The pH buffers' pKa away from 25 C: each against the values its source gives, or a hand
// van 't Hoff computation where the source gives an enthalpy.

#include "chem/PhBuffers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace molvex {
namespace {

TEST(PhBuffers, PKaAtTwoTemperaturesFollowsTheSource) {
    struct Row {
        const char* name;
        long double celsius;
        long double pKa;
        long double tolerance;
        bool moved;
    };
    // MOPS: the source's own values at 25 and 37 C. HEPES and Tris: van 't Hoff with their
    // enthalpies, 7.565 + 20800 / (R ln 10) (1/310.15 - 1/298.15) by hand. TES: the source
    // gives no enthalpy, so the 25 C value stays and says so.
    for (const Row& row : {
             Row{"MOPS", 25, 7.18L, 0, true},
             Row{"MOPS", 37, 7.044L, 1e-15L, true},
             Row{"MOPS", 5, 7.18L + 20 * 0.136L / 12, 1e-15L, true},
             Row{"HEPES", 25, 7.565L, 0, true},
             Row{"HEPES", 37, 7.42401006573053L, 1e-12L, true},
             Row{"Tris", 37, 7.74782444346980L, 1e-12L, true},
             Row{"TES", 37, 7.550L, 0, false},
         }) {
        const auto b = FindPhBuffer(row.name);
        ASSERT_TRUE(b) << row.name;
        const BufferPKa at = PKaAt(*b, row.celsius);
        EXPECT_NEAR(at.pKa, row.pKa, row.tolerance) << row.name << " at " << row.celsius;
        EXPECT_EQ(at.moved, row.moved) << row.name << " at " << row.celsius;
    }
    // The Tris article gives "approximately 0.03 units per degree": the enthalpy agrees.
    const auto tris = FindPhBuffer("Tris");
    const long double slope = (PKaAt(*tris, 37).pKa - PKaAt(*tris, 25).pKa) / 12;
    EXPECT_NEAR(slope, -0.03L, 0.005L);
    EXPECT_TRUE(std::isnan(PKaAt(*FindPhBuffer("PIPES"), 37).pKa));
}

} // namespace
} // namespace molvex
