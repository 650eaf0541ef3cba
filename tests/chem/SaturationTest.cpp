// Saturation indices of the phosphates against a hand computation from the reactions and
// log K of minteq.v4.dat.

#include "chem/Saturation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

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
// their third decimal; the fixed 0.5091 would give -1.391518 at both). Taken against the
// index at I = 0 of the same temperature, so that the log K's own move drops out.
TEST(Saturation, ActivitiesLowerTheIndexByTheDaviesTermOfTheTemperature) {
    for (auto [celsius, drop] : {std::pair{0.0L, -1.344779L}, {37.0L, -1.426777L}}) {
        const long double at01 = Indices(Phosphate(0), 0.1L, celsius).at("CaHPO4:2H2O");
        const long double at0 = Indices(Phosphate(0), 0, celsius).at("CaHPO4:2H2O");
        EXPECT_NEAR(at01 - at0, drop, 2e-3L) << celsius;
    }
}

// log K(T) = log K(25 C) - dH / (R ln 10) x (1/T - 1/298.15 K), by hand (30 digits) from each
// entry's log_k and delta_h: brushite -18.995 and 23 kJ, monetite -19.275 and 31 kJ,
// beta-TCP -28.92 and 54 kJ. The phases whose entry gives no enthalpy keep their 25 C value.
TEST(Saturation, LogKAtTheTemperatureByVanTHoffFromTheEntrysEnthalpy) {
    struct Row {
        const char* phase;
        long double celsius;
        long double logK;
    };
    const Row rows[] = {
        {"CaHPO4:2H2O", 37, -18.8390976688366389L},
        {"CaHPO4:2H2O", 0, -19.3637923913167097L},
        {"CaHPO4", 37, -19.0648707710406872L},
        {"Ca3(PO4)2(beta)", 37, -28.5539684398773261L},
        {"Ca4H(PO4)3:3H2O", 37, -47.08L},
        {"Hydroxylapatite", 37, -44.333L},
        {"Mg3(PO4)2", 37, -23.28L},
        {"MgHPO4:3H2O", 37, -18.175L},
    };
    std::map<std::string, SolidPhase> phases;
    for (const SolidPhase& p : SolidPhases())
        phases.emplace(std::string(p.name), p);
    for (const Row& row : rows)
        EXPECT_NEAR(SolidPhaseLogK(phases.at(row.phase), row.celsius), row.logK, 1e-12L)
            << row.phase << " at " << static_cast<double>(row.celsius) << " C";
    // At 25 C every log K is the entry's own, to the last bit: the warnings there stay as
    // they were before enthalpies were applied.
    for (const SolidPhase& p : SolidPhases())
        EXPECT_EQ(SolidPhaseLogK(p, 25), p.logK) << p.name;
    // The index takes the moved log K: Ca H PO4 at I = 0 is -17 against -18.839098 at 37 C.
    EXPECT_NEAR(Indices(Phosphate(0), 0, 37).at("CaHPO4:2H2O"), -17 + 18.8390976688366389L, 1e-12L);
}

TEST(Saturation, OnlyPhasesWhoseIonsThereAre) {
    EXPECT_EQ(Indices(Phosphate(0), 0).count("Mg3(PO4)2"), 0u);
    SolutionRecord noPhosphate = Phosphate(1e-3L);
    noPhosphate.FreePO4 = 0;
    EXPECT_TRUE(Indices(noPhosphate, 0).empty());
}

} // namespace
} // namespace molvex
