// Version 2 constant files: the components and their entries read, written and read back,
// version 1 still read, and each bad component or entry refused with one line naming the
// file and the entry.

#include "chem/PhBuffers.h"
#include "constants/ConstantSetFile.h"
#include "constants/Temperature.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

namespace molvex {
namespace {

std::string File(const std::string& components, const std::string& entries) {
    return R"({"format": "molvex-constants", "version": 2, "name": "fixture",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25, "constants": [],
      "components": [)" +
           components + R"(], "entries": [)" + entries + "]}";
}

const std::string kLigand = R"({"name": "Bap", "kind": "ligand", "charge": -4, "source": "t"})";
const std::string kIndicator =
    R"({"name": "Ind", "kind": "ligand", "charge": -5, "source": "t", "indicator": true})";
const std::string kMetal =
    R"({"name": "Sr", "kind": "metal", "charge": 2, "molar_mass_g_per_mol": 87.62,
        "molar_mass_source": "t", "source": "t"})";
const std::string kEntries =
    R"({"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6.36, "source": "t"},
       {"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6.97, "ionic_strength_m": 0.15,
        "temperature_c": 22, "sd": 0.05, "delta_h_kj_per_mol": null, "source": "t",
        "conversion": "none"},
       {"metal": "Sr", "ligand": "EGTA", "protons": 1, "log_k": 5.1, "source": "t"})";

TEST(ComponentFile, ReadsWritesAndReadsBackTheSame) {
    const std::string apparent =
        R"(, {"metal": "Ca", "ligand": "Ind", "protons": 0, "log_k": 6.87, "ph": 7.05,
              "source": "t"})";
    const ConstantSetOrError read =
        ParseConstantSet(File(kLigand + "," + kMetal + "," + kIndicator, kEntries + apparent), "f");
    ASSERT_TRUE(read.ok()) << read.error->Describe();
    const ComponentCatalog& l = read.set.catalog;
    ASSERT_EQ(l.components.size(), 3u);
    EXPECT_EQ(l.components[1].kind, ComponentKind::Metal);
    EXPECT_EQ(*l.components[1].molarMass, 87.62L);
    EXPECT_FALSE(l.components[0].indicator);
    EXPECT_TRUE(l.components[2].indicator);
    ASSERT_EQ(l.entries.size(), 4u);
    EXPECT_FALSE(l.entries[1].pH);
    EXPECT_EQ(*l.entries[3].pH, 7.05L);
    // An entry without its own conditions takes the set's.
    EXPECT_EQ(l.entries[0].ionicStrength, 0.1L);
    EXPECT_EQ(*l.entries[0].temperatureC, 25.0L);
    EXPECT_EQ(l.entries[1].ionicStrength, 0.15L);
    EXPECT_EQ(*l.entries[1].sd, 0.05L);

    const std::string written = ConstantSetText(read.set);
    EXPECT_NE(written.find("\"version\": 2"), std::string::npos);
    const ConstantSetOrError again = ParseConstantSet(written, "g");
    ASSERT_TRUE(again.ok()) << again.error->Describe() << "\n" << written;
    EXPECT_EQ(ConstantSetText(again.set), written);
    EXPECT_EQ(again.set.catalog, read.set.catalog);
    // A set without components stays version 1.
    EXPECT_NE(ConstantSetText(BuiltInConstantSet()).find("\"version\": 1"), std::string::npos);
}

TEST(ComponentFile, BadComponentsAndEntriesAreNamed) {
    struct Case {
        std::string components, entries, message;
    };
    const Case cases[] = {
        {R"({"name": "Bap", "kind": "ligand", "source": "t"})", "",
         "f.json: components[0] (Bap) has no \"charge\""},
        {R"({"name": "Sr", "kind": "metal", "charge": 4})", "",
         "f.json: components[0] (Sr) has \"charge\" 4, not a whole number from 1 to 3"},
        {kLigand + "," + kLigand, "", "f.json: components[1] (Bap): two components of one name"},
        {R"({"name": "EGTA", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] (EGTA): two components of one name"},
        {kLigand, R"({"metal": "Zn", "ligand": "Bap", "protons": 0, "log_k": 5, "source": "t"})",
         "f.json: entries[0] (Zn-Bap) names an unknown metal \"Zn\""},
        {kMetal, R"({"metal": "Sr", "ligand": "NTA", "protons": 0, "log_k": 5, "source": "t"})",
         "f.json: entries[0] (Sr-NTA) names an unknown ligand \"NTA\""},
        {kLigand, R"({"metal": "Ca", "ligand": "Bap", "protons": 3, "log_k": 5, "source": "t"})",
         "f.json: entries[0] (Ca-Bap) has \"protons\" 3: the model has no species for it"},
        {kLigand, R"({"metal": "H", "ligand": "Bap", "protons": 4, "log_k": 5, "source": "t"})",
         "f.json: entries[0] (H-Bap) has \"protons\" 4, not a whole number from 0 to 3"},
        {kLigand, R"({"metal": "Ca", "ligand": "EGTA", "protons": 0, "log_k": 5, "source": "t"})",
         "f.json: entries[0] (Ca-EGTA) joins two built-in components"},
        {kLigand, R"({"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 5})",
         "f.json: entries[0] (Ca-Bap) protons 0 has no \"source\""},
        {kLigand,
         R"({"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 5, "source": "t"},
            {"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6, "source": "t"})",
         "f.json: entries[1] (Ca-Bap) protons 0 is given twice"},
        {R"({"name": "Sr", "kind": "metal", "charge": 2, "indicator": true})", "",
         "f.json: components[0] (Sr) is an indicator but not a ligand"},
        {R"({"name": "Ind", "kind": "ligand", "charge": -5, "indicator": "yes"})", "",
         "f.json: components[0] (Ind) has \"indicator\" \"yes\", not true or false"},
        {kLigand,
         R"({"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6, "ph": 7, "source": "t"})",
         "f.json: entries[0] (H-Bap) protons 0 has a \"ph\": only a metal's ML entry"},
        {kLigand + "," + kMetal,
         R"({"metal": "Sr", "ligand": "Bap", "protons": 1, "log_k": 3, "ph": 7, "source": "t"})",
         "f.json: entries[0] (Sr-Bap) protons 1 has a \"ph\": only a metal's ML entry"},
        {kLigand,
         R"({"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6, "ph": 15, "source": "t"})",
         "f.json: entries[0] (Ca-Bap) protons 0 ph is outside 0 to 14"},
        // A name is printed as it is in the report's blocks: none that could begin a line,
        // hide one or push the blocks past their width.
        {R"({"name": "Bap\nfree Ca++ =   1.000 mM", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] has the \"name\" \"Bap\\nfree Ca++ =   1.000 mM\", which holds a "
         "line end: give 1 to 40 printable characters (no control characters, line ends or "
         "direction marks)"},
        {R"({"name": "Bap\r", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] has the \"name\" \"Bap\\r\", which holds a line end"},
        {R"({"name": "Bap\u001b[2J", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] has the \"name\" \"Bap\\x1b[2J\", which holds a control "
         "character"},
        {R"({"name": "Bap\u0085", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] has the \"name\" \"Bap\\u0085\", which holds a line end"},
        {R"({"name": "Bap\u2028x", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] has the \"name\" \"Bap\\u2028x\", which holds a line end"},
        {R"({"name": "\u202eBap", "kind": "ligand", "charge": -4})", "",
         "f.json: components[0] has the \"name\" \"\\u202eBap\", which holds a mark that turns"},
        {R"({"name": "Bap-Bap-Bap-Bap-Bap-Bap-Bap-Bap-Bap-Bap-B", "kind": "ligand", "charge": -4})",
         "",
         "f.json: components[0] has the \"name\" \"Bap-Bap-Bap-Bap-Bap-Bap-Bap-Bap-Bap-Bap-B\", "
         "which is 41 characters long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ConstantSetOrError read = ParseConstantSet(File(c.components, c.entries), "f.json");
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error->Describe().rfind(c.message, 0), 0u) << read.error->Describe();
        EXPECT_EQ(read.error->Describe().find('\n'), std::string::npos);
    }
}

// The limit counts characters, not bytes: forty Greek letters (80 bytes) are a name.
TEST(ComponentFile, PrintableNamesUpToTheLimitRead) {
    std::string greek;
    for (int i = 0; i < 40; ++i)
        greek += "\u03b2";
    for (const std::string& name : {std::string("5,5'-dibromo BAPTA"), greek, std::string(40, 'x'),
                                    std::string("Ca\u00b2\u207a probe")}) {
        SCOPED_TRACE(name);
        const ConstantSetOrError read = ParseConstantSet(
            File(R"({"name": ")" + name + R"(", "kind": "ligand", "charge": -4})", ""), "f.json");
        ASSERT_TRUE(read.ok()) << read.error->Describe();
        EXPECT_EQ(read.set.catalog.components[0].name, name);
    }
}

TEST(ComponentFile, VersionOneRefusesTheListsOfVersionTwo) {
    std::string v1 = File(kLigand, "");
    v1.replace(v1.find("\"version\": 2"), 12, "\"version\": 1");
    const ConstantSetOrError read = ParseConstantSet(v1, "f.json");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error->message.find("unknown field \"components\""), std::string::npos);
}

TEST(ComponentFile, TheBundledCatalogReads) {
    const ConstantSetOrError catalog = ReadBundledCatalog();
    ASSERT_TRUE(catalog.ok()) << catalog.error->Describe();
    EXPECT_FALSE(catalog.set.catalog.components.empty());
    for (const AddedComponent& c : catalog.set.catalog.components)
        EXPECT_FALSE(c.file.empty()) << c.name;
}

// The pH buffers are in the catalog as components and in the computed ionic strength's table:
// the two must give the same protonation constant, enthalpy and temperature dependence.
TEST(ComponentFile, TheBufferComponentsAgreeWithTheBufferTable) {
    const ConstantSetOrError catalog = ReadBundledCatalog();
    ASSERT_TRUE(catalog.ok()) << catalog.error->Describe();
    int buffers = 0;
    for (const PhBuffer& b : PhBuffers()) {
        const std::string name(b.name);
        const ComponentEntry* step = nullptr;
        for (const ComponentEntry& e : catalog.set.catalog.entries)
            if (e.ligand == name && e.metal == "H" && e.protons == 0)
                step = &e;
        EXPECT_EQ(step != nullptr, HasPKa(b)) << name;
        if (!step)
            continue;
        ++buffers;
        const AddedComponent* c = FindComponent(catalog.set.catalog, name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->charge, b.acidCharge - 1) << name;
        EXPECT_EQ(step->logK, b.pKa25) << name;
        EXPECT_EQ(step->ionicStrength, 0) << name;
        EXPECT_EQ(*step->temperatureC, 25) << name;
        EXPECT_EQ(step->deltaH.has_value(), PKaAt(b, 37).moved) << name;
        if (step->deltaH) {
            EXPECT_NEAR(VanTHoff(step->logK, *step->deltaH, 25, 37), PKaAt(b, 37).pKa, 5e-4L)
                << name;
        }
    }
    EXPECT_EQ(buffers, 5);
}

} // namespace
} // namespace molvex
