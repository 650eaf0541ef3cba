// Saturation indices of the phosphates against a hand computation from the reactions and
// log K of minteq.v4.dat.

#include "chem/Saturation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace molvex {
namespace {

// 10 mM Ca2+, 1e-8 M PO4 3-, pH 7; 1 mM Mg2+ where Mg is asked for.
SolutionRecord Phosphate(long double mg) {
    SolutionRecord r;
    r.PH = 7;
    r.FreeCa = 1e-2L;
    r.FreeMg = mg;
    r.FreePO4 = 1e-8L;
    return r;
}

std::map<std::string, long double> Indices(const SolutionRecord& r, long double i,
                                           long double celsius = 25) {
    std::map<std::string, long double> out;
    for (const SaturationIndex& s : SaturationIndices(r, i, celsius))
        out[std::string(s.phase.name)] = s.index;
    return out;
}

TEST(Saturation, AtZeroIonicStrengthIsTheLogOfTheIonProductOverK) {
    const auto got = Indices(Phosphate(1e-3L), 0);
    const std::map<std::string, long double> hand = {
        {"CaHPO4:2H2O", -2 - 7 - 8 + 18.995L},              // Ca H PO4
        {"CaHPO4", -2 - 7 - 8 + 19.275L},                   // Ca H PO4
        {"Ca3(PO4)2(beta)", 3 * -2 + 2 * -8 + 28.92L},      // Ca3 PO4^2
        {"Ca4H(PO4)3:3H2O", 4 * -2 - 7 + 3 * -8 + 47.08L},  // Ca4 H PO4^3
        {"Hydroxylapatite", 5 * -2 + 3 * -8 + 7 + 44.333L}, // Ca5 PO4^3 / H
        {"Mg3(PO4)2", 3 * -3 + 2 * -8 + 23.28L},            // Mg3 PO4^2
        {"MgHPO4:3H2O", -3 - 7 - 8 + 18.175L},              // Mg H PO4
    };
    ASSERT_EQ(got.size(), hand.size());
    for (const auto& [name, index] : hand)
        EXPECT_NEAR(got.at(name), index, 1e-12L) << name;
}

// log gamma(Ca2+) + log gamma(PO4 3-) = -(4 + 9) x A x 0.210253 at 0.1 M, A of water at the
// temperature: 0.492 at 0 C and 0.522 at 37 C as A tables carry them (the tolerance covers
// their third decimal; the fixed 0.5091 would give 0.603482 at both).
TEST(Saturation, ActivitiesLowerTheIndexByTheDaviesTermOfTheTemperature) {
    EXPECT_NEAR(Indices(Phosphate(0), 0.1L, 0).at("CaHPO4:2H2O"), 0.650221L, 2e-3L);
    EXPECT_NEAR(Indices(Phosphate(0), 0.1L, 37).at("CaHPO4:2H2O"), 0.568223L, 2e-3L);
}

TEST(Saturation, OnlyPhasesWhoseIonsThereAre) {
    EXPECT_EQ(Indices(Phosphate(0), 0).count("Mg3(PO4)2"), 0u);
    SolutionRecord noPhosphate = Phosphate(1e-3L);
    noPhosphate.FreePO4 = 0;
    EXPECT_TRUE(Indices(noPhosphate, 0).empty());
}

} // namespace
} // namespace molvex
