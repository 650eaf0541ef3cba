// The ionic strength found from every ion of a solved session: with an added ligand and metal
// the titrant closes a charge balance recounted by hand from their species, and the count and
// the precipitation warnings take water's A at the constants' temperature.

#include "checks/ComputedIonicStrength.h"
#include "checks/CalculateWithWarnings.h"
#include "checks/PrecipitationWarnings.h"
#include "chem/SpeciesTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace molvex {
namespace {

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

// Ligand Bap (4-) with two proton steps, Mg and Ca complexes, and metal Sr (2+) that binds
// Bap, EGTA and ATP: species in the ligand's block, in the metal's, and in both.
ComponentCatalog Fixture() {
    ComponentCatalog c;
    c.components.push_back({"Bap", ComponentKind::Ligand, -4, {}, "", "", ""});
    c.components.push_back({"Sr", ComponentKind::Metal, 2, {}, "", "", ""});
    c.entries = {Entry("H", "Bap", 0, 6.36L),  Entry("H", "Bap", 1, 5.47L),
                 Entry("Ca", "Bap", 0, 6.97L), Entry("Mg", "Bap", 0, 1.77L),
                 Entry("Sr", "EGTA", 0, 8.5L), Entry("Sr", "Bap", 0, 4.0L),
                 Entry("Sr", "ATP", 0, 3.0L)};
    return c;
}

// The charge of every species the blocks list, by hand: zM + p + zL.
const std::map<std::string, int> kCharges = {
    {"HBap", -3},  {"H2Bap", -2},  {"MgBap", -2}, {"CaBap", -2},
    {"SrBap", -2}, {"SrEGTA", -2}, {"SrATP", -2},
};

Session Solution(const std::vector<ComponentAmount>& added) {
    Session s;
    StartSession(s);
    for (auto [field, text] : {std::pair{Field::TM, "3"},
                               {Field::TC, "1"},
                               {Field::TT, "5"},
                               {Field::EG, "4"},
                               {Field::PH, "7.2"}})
        SetFieldText(s.panel, field, text);
    s.catalog = Fixture();
    s.added = added;
    return s;
}

IonCountInputs KClAndKOH() {
    IonCountInputs in;
    in.potassium = in.chloride = 0.1L;
    return in;
}

TEST(ComputedIonicStrength, TheTitrantClosesTheChargeOfTheAddedComponentsSpecies) {
    Session s = Solution({{"Bap", false, 2e-3L}, {"Sr", false, 0.5e-3L}});
    const auto found = FindComputedIonicStrength(s, KClAndKOH());
    ASSERT_TRUE(std::holds_alternative<ComputedIonicStrength>(found)) << std::get<1>(found);
    const IonCount& count = std::get<ComputedIonicStrength>(found).count;
    const SolutionRecord& r = s.record;

    // The recount: the built-in species, the chlorides of Mg, Ca and Sr, KCl, H+ and OH-, and
    // each species of the blocks once whichever blocks list it.
    long double charge = 0, squares = 0;
    auto add = [&](long double c, int z) {
        charge += c * z;
        squares += c * z * z;
    };
    for (const SpeciesInfo& species : kSpecies)
        add(SpeciesMolar(r, species), species.charge);
    add(2 * (r.TotalMg + r.TotalCa + 0.5e-3L), -1);
    add(0.1L, 1);
    add(0.1L, -1);
    add(std::pow(10.0L, -r.PH), 1);
    add(std::pow(10.0L, r.PH - 13.997L), -1);
    std::set<std::string> counted;
    int complexes = 0;
    for (const ComponentResult& c : s.componentResults) {
        add(c.free, c.name == "Sr" ? 2 : -4);
        for (const ComponentSpecies& species : c.species)
            if (counted.insert(species.name).second) {
                add(species.M, kCharges.at(species.name));
                complexes += species.M > 0;
            }
    }
    ASSERT_EQ(complexes, 7) << "every species of the fixture is present";
    EXPECT_GT(count.titrant, 1e-3L);
    EXPECT_NEAR(count.titrant, -charge, 1e-15L);
    EXPECT_NEAR(count.ionicStrength, (squares + count.titrant) / 2, 1e-15L);
    // The solution shown was solved at the ionic strength its ions give.
    EXPECT_NEAR(r.IonicStrength, count.ionicStrength, 1e-9L);
}

// The same constants at two temperatures, as a moved set carries them: the count is the one
// at that temperature's A, not at 25 C's.
TEST(ComputedIonicStrength, CountsWithTheAOfTheConstantsTemperature) {
    for (long double celsius : {0.0L, 37.0L}) {
        Session s = Solution({});
        ConstantSet set = BuiltInConstantSet();
        set.referenceTemperatureC = celsius;
        UseConstantSet(s, set);
        IonCountInputs in = KClAndKOH();
        in.buffer = FindPhBuffer("HEPES");
        in.bufferTotal = 0.02L;
        const auto found = FindComputedIonicStrength(s, in);
        ASSERT_TRUE(std::holds_alternative<ComputedIonicStrength>(found)) << std::get<1>(found);
        const IonCount& count = std::get<ComputedIonicStrength>(found).count;
        const long double i = s.record.IonicStrength;
        EXPECT_EQ(count.titrant, CountIons(s.record, {}, in, i, celsius).titrant) << celsius;
        EXPECT_GT(std::fabs(count.titrant - CountIons(s.record, {}, in, i, 25).titrant), 1e-7L)
            << celsius;
    }
}

// A supersaturated calcium phosphate is warned about with the index at the constants'
// temperature.
TEST(ComputedIonicStrength, PrecipitationWarningsTakeTheConstantsTemperature) {
    std::set<std::string> lines;
    for (long double celsius : {0.0L, 37.0L}) {
        Session s = Solution({});
        for (auto [field, text] : {std::pair{Field::TC, "5"}, {Field::EG, "0"}, {Field::TP, "10"}})
            SetFieldText(s.panel, field, text);
        ConstantSet set = BuiltInConstantSet();
        set.referenceTemperatureC = celsius;
        UseConstantSet(s, set);
        const CalculationOutcome outcome = CalculateWithWarnings(s);
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        const auto expected = PrecipitationWarnings(s.record, celsius);
        ASSERT_FALSE(expected.empty()) << celsius;
        EXPECT_NE(std::find(outcome.warnings.begin(), outcome.warnings.end(), expected.front()),
                  outcome.warnings.end())
            << expected.front();
        lines.insert(expected.front());
    }
    EXPECT_EQ(lines.size(), 2u) << "the index moves with the temperature";
}

// An added K or Na is the counter-ion of its name: the counter-ions may repeat its total, and
// nothing else. A buffer added as a component is not also the pH buffer of the count.
TEST(ComputedIonicStrength, WhatWouldCountTwiceIsGivenOnce) {
    struct Row {
        ComponentAmount added;
        long double potassium;
        const char* buffer;  // or nullptr
        const char* refusal; // part of the message, or nullptr
    };
    const Row rows[] = {
        {{"K", false, 0.1L}, 0.1L, nullptr, nullptr},
        {{"K", false, 0.1L}, 0, nullptr, nullptr},
        {{"K", false, 0.09L}, 0.1L, nullptr, "K is both an added component (90.000 mM)"},
        {{"K", true, 0.1L}, 0.1L, nullptr, "K is both an added component (free 100.000 mM)"},
        {{"Na", false, 0.1L}, 0.1L, nullptr, nullptr},
        {{"HEPES", false, 0.02L}, 0, "hepes", "HEPES is both an added component and the pH buffer"},
        {{"HEPES", false, 0.02L}, 0, "TES", nullptr},
    };
    for (const Row& row : rows) {
        IonCountInputs in;
        in.potassium = row.potassium;
        if (row.buffer)
            in.buffer = FindPhBuffer(row.buffer);
        const auto message = GivenTwice({row.added}, in);
        ASSERT_EQ(message.has_value(), row.refusal != nullptr) << row.added.name;
        if (message) {
            EXPECT_NE(message->find(row.refusal), std::string::npos) << *message;
        }
    }
}

} // namespace
} // namespace molvex
