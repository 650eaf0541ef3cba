// Solution files with added components: saved and opened, the solution computes to the bit
// what it computed before, from the file alone; a solution without components is written
// as before; a bad components part is refused naming the file and the entry.

#include "document/SolutionDocument.h"

#include "panel/Session.h"
#include "tests/document/SameResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molvex {
namespace {

using test::ExpectSameRecord;
using test::SameBits;

// A fixture catalog; its numbers are for the tests only. "Unused" and its entry must not
// reach the file.
ComponentEntry Entry(const char* metal, const char* ligand, int protons, long double logK) {
    ComponentEntry e;
    e.metal = metal;
    e.ligand = ligand;
    e.protons = protons;
    e.logK = logK;
    e.ionicStrength = 0.1L;
    e.temperatureC = 22;
    e.source = "test fixture";
    return e;
}

ComponentCatalog Fixture() {
    ComponentCatalog c;
    c.components.push_back({"Bap", ComponentKind::Ligand, -4, 476.43L, "fixture", "fixture", "x"});
    c.components.push_back({"Sr", ComponentKind::Metal, 2, {}, "", "fixture", "x"});
    c.components.push_back({"Unused", ComponentKind::Ligand, -2, {}, "", "fixture", "x"});
    c.entries = {Entry("H", "Bap", 0, 6.36L),
                 Entry("Ca", "Bap", 0, 6.97L),
                 Entry("Mg", "Bap", 0, 1.77L),
                 Entry("Sr", "EGTA", 0, 8.5L),
                 Entry("Sr", "Bap", 0, 4.0L),
                 Entry("Ca", "Unused", 0, 3.0L),
                 Entry("H", "Unused", 0, 4.1234567890123456789L)};
    // What an indicator's entry says of itself reaches the file too.
    c.components[0].indicator = true;
    c.entries[1].pH = 7.2L;
    return c;
}

struct WithComponents {
    const char* name;
    Mode mode;
    std::vector<ComponentAmount> added;
    SolverChoice solver;
};

Session Typed(const WithComponents& c) {
    Session s;
    StartSession(s);
    SelectMode(s, c.mode);
    SetFieldText(s.panel, Field::EG, "2");
    s.catalog = Fixture();
    s.added = c.added;
    s.solver = c.solver;
    return s;
}

class ComponentsRoundTrip : public ::testing::TestWithParam<WithComponents> {};

TEST_P(ComponentsRoundTrip, OpensToTheSameResultsWithoutTheCatalog) {
    Session typed = Typed(GetParam());
    SolutionDocument document;
    document.solution = SolutionOf(typed);
    const std::string text = WriteDocumentText(document);
    EXPECT_NE(text.find("\"version\": 2"), std::string::npos);
    EXPECT_EQ(text.find("Unused"), std::string::npos) << "a component not in use is written";

    const SolutionDocument opened = ReadDocumentText(text, "lab.molvex");
    const SolutionComponents& read = opened.solution.components;
    EXPECT_EQ(read.added, typed.added);
    EXPECT_EQ(read.solver, typed.solver);
    for (const AddedComponent& c : read.catalog.components)
        EXPECT_EQ(c.file, "lab.molvex");
    // Written again, the file is the same to the byte: nothing is lost or rounded.
    EXPECT_EQ(WriteDocumentText(opened), text);

    ASSERT_EQ(Calculate(typed).status, OutcomeStatus::Ok);
    Session again;
    StartFrom(again, opened.solution);
    ASSERT_EQ(Calculate(again).status, OutcomeStatus::Ok);
    ExpectSameRecord(again.record, typed.record);
    EXPECT_EQ(again.display.text, typed.display.text);
    EXPECT_EQ(again.generalSolverUsed, typed.generalSolverUsed);
    ASSERT_EQ(again.componentResults.size(), typed.componentResults.size());
    for (std::size_t i = 0; i < typed.componentResults.size(); ++i) {
        const ComponentResult &a = again.componentResults[i], &b = typed.componentResults[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_TRUE(SameBits(a.total, b.total)) << a.name;
        EXPECT_TRUE(SameBits(a.free, b.free)) << a.name;
        ASSERT_EQ(a.species.size(), b.species.size());
        for (std::size_t k = 0; k < a.species.size(); ++k)
            EXPECT_TRUE(SameBits(a.species[k].M, b.species[k].M)) << a.species[k].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentsRoundTrip,
    ::testing::Values(
        WithComponents{"LigandTotal", 1, {{"Bap", false, 1e-3L}}, SolverChoice::Specified},
        WithComponents{"MetalFree", 1, {{"Sr", true, 1e-6L}}, SolverChoice::Specified},
        WithComponents{"BothInMode3",
                       3,
                       {{"Bap", false, 2e-3L}, {"Sr", false, 3e-7L}},
                       SolverChoice::Specified},
        // An amount whose text needs every digit of the extended real.
        WithComponents{"InexactAmount", 1, {{"Bap", false, 1e-3L / 3}}, SolverChoice::Newton},
        WithComponents{"SolverOnly", 1, {}, SolverChoice::Newton}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentsInDocument, ASolutionWithoutComponentsIsWrittenAsBefore) {
    Session s;
    StartSession(s);
    s.catalog = Fixture(); // a catalog alone adds nothing
    SolutionDocument document;
    document.solution = SolutionOf(s);
    const std::string text = WriteDocumentText(document);
    EXPECT_NE(text.find("\"version\": 1"), std::string::npos);
    EXPECT_EQ(text.find("components"), std::string::npos);
}

// A valid file with both components, and the same with one text replaced.
std::string ValidText() {
    Session s = Typed({"", 1, {{"Bap", false, 1e-3L}, {"Sr", true, 1e-6L}}, SolverChoice::Newton});
    SolutionDocument document;
    document.solution = SolutionOf(s);
    return WriteDocumentText(document);
}

std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = ValidText();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct BadPart {
    const char* name;
    std::string text;
    const char* problem;
};

class BadComponentsParts : public ::testing::TestWithParam<BadPart> {};

TEST_P(BadComponentsParts, AreRefusedNamingTheFileAndTheEntry) {
    try {
        ReadDocumentText(GetParam().text, "lab.molvex");
        ADD_FAILURE() << "read";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.file(), "lab.molvex");
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadComponentsParts,
    ::testing::Values(
        BadPart{"InAVersion1File", Replaced("\"version\": 2", "\"version\": 1"),
                "\"components\" needs version 2 of the file"},
        BadPart{"UnknownSolver", Replaced("\"newton\"", "\"fast\""),
                "components.solver must be \"bracketing\" or \"newton\", not \"fast\""},
        BadPart{"UnknownKey", Replaced("\"solver\"", "\"solvers\""),
                "\"components\" has the unknown key \"solvers\""},
        BadPart{"NameNotInCatalog",
                Replaced("{\"name\": \"Bap\", \"total_m\"", "{\"name\": \"Bapx\", \"total_m\""),
                "components.added[0] (\"Bapx\") names no component of components.catalog"},
        BadPart{"NegativeAmount", Replaced("\"total_m\": 0.001", "\"total_m\": -0.001"),
                "components.added[0] (\"Bap\") total_m must be a number, 0 or more"},
        BadPart{"AmountText", Replaced("\"total_m\": 0.001", "\"total_m\": \"1\""),
                "components.added[0] (\"Bap\") total_m must be a number"},
        BadPart{"BothAmounts", Replaced("\"total_m\": 0.001", "\"total_m\": 0.001, \"free_m\": 0"),
                "components.added[0] (\"Bap\") must give one of \"total_m\" and \"free_m\""},
        BadPart{"FreeOfALigand", Replaced("\"total_m\": 0.001", "\"free_m\": 0.001"),
                "components.added[0] (\"Bap\") gives free_m of a ligand"},
        BadPart{"AddedTwice", Replaced("{\"name\": \"Sr\"", "{\"name\": \"Bap\""),
                "components.added[1] (\"Bap\") is added twice"},
        BadPart{"CatalogEntryWithoutLogK", Replaced("\"log_k\": 6.97, ", ""),
                "components.catalog: entries[1] (Ca-Bap) protons 0 has no \"log_k\""},
        BadPart{"CatalogComponentWithoutCharge", Replaced("\"charge\": -4, ", ""),
                "components.catalog: components[0] (Bap) has no \"charge\""},
        // A name is printed as it is in the report's blocks: one that ends a line is refused.
        BadPart{"CatalogNameWithALineEnd",
                Replaced("\"name\": \"Bap\", \"kind\"", "\"name\": \"Bap\\u2028x\", \"kind\""),
                "components.catalog: components[0] has the \"name\" \"Bap\\u2028x\", which holds a "
                "line end"},
        BadPart{"VaryNamesNoAddedComponent",
                Replaced("\"fields\"", "\"series\": {\"vary\": \"ADD:Zz\", \"range\": \"1,2\"}, "
                                       "\"fields\""),
                "\"vary\" of \"series\" is \"ADD:Zz\", which names no component the file adds"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
