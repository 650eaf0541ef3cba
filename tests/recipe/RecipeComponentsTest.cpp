// Recipes and ladders of solutions with added components, and the titrant stock: the totals
// of the added components met by the stocks, their ions counted, the charge balance closed
// by the titrant, the stocks files that name what they cannot hold refused.

#include "recipe/MixingLadder.h"
#include "recipe/Recipe.h"
#include "recipe/RecipeText.h"

#include "chem/SpeciesTable.h"
#include "recipe/IonicStrengthCount.h"

#include "tests/recipe/RecipeFixture.h"
#include "tests/support/FixtureCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace molvex {
namespace {

using test::FixtureComponent;
using test::FixtureEntry;

// A fixture catalog: a ligand "BAPTA" of charge -4 and a metal "K" of charge +1 that bind
// nothing, so that what they add to the ionic strength is a hand count, and a ligand "Bx"
// that binds H and Ca. Its numbers are for the tests only, not measurements.
ComponentCatalog Fixture() {
    ComponentCatalog c;
    c.components = {FixtureComponent("BAPTA", ComponentKind::Ligand, -4),
                    FixtureComponent("K", ComponentKind::Metal, 1),
                    FixtureComponent("Bx", ComponentKind::Ligand, -4)};
    c.entries = {FixtureEntry("H", "Bx", 6.36L), FixtureEntry("Ca", "Bx", 6.97L)};
    return c;
}

// A concentration in mol/l as a field text in mM with every digit a long double holds.
std::string MillimolarText(long double molar) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", molar * 1000);
    return text;
}

struct Solved {
    Session session;
    AddedToRecipe added;
};

Solved Solve(const std::vector<std::pair<Field, std::string>>& texts,
             const std::vector<ComponentAmount>& amounts) {
    Solved s;
    StartSession(s.session);
    for (const auto& [field, text] : texts)
        SetFieldText(s.session.panel, field, text);
    s.session.catalog = Fixture();
    s.session.added = amounts;
    const CalculationOutcome outcome = Calculate(s.session);
    EXPECT_EQ(outcome.status, OutcomeStatus::Ok) << outcome.message;
    s.added = AddedToRecipeOf(s.session.componentResults, s.session.catalog);
    return s;
}

StockLibrary LibraryOf(const std::string& stocks, const std::string& ions = "{}") {
    StockLibrary library;
    const ComponentCatalog catalog = Fixture();
    const auto error = ParseStocks(R"({"format": "molvex-stocks", "version": 1, "ions": )" + ions +
                                       R"(, "stocks": )" + stocks + "}",
                                   "test.json", library, &catalog);
    EXPECT_FALSE(error) << error->Describe();
    return library;
}

const char* const kBaptaStocks = R"([
    {"name": "K4BAPTA 100 mM", "contains": {"BAPTA": 100, "K": 400}},
    {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}},
    {"name": "K gluconate 1 M", "contains": {"K": 1000, "gluconate": 1000}},
    {"name": "NaCl 3 M", "contains": {"Na": 3000, "Cl": 3000}, "ionic_strength_salt": true}])";

const std::vector<std::pair<Field, std::string>> kPipette = {
    {Field::IO, "0.5"}, {Field::PH, "7.2"}, {Field::TM, "2"}, {Field::TC, "0"}, {Field::TT, "0"},
    {Field::EG, "0"},   {Field::ED, "0"},   {Field::TD, "0"}, {Field::TP, "0"}};

long double VolumeOf(const Recipe& r, const StockLibrary& library, const std::string& name) {
    for (std::size_t s = 0; s < library.stocks.size(); ++s)
        if (library.stocks[s].name == name)
            return StockVolumeUl(r, s);
    return -1;
}

// BAPTA and K bind nothing here: what they add to the ionic strength as mixed is
// (16 [BAPTA] + [K] + [gluconate]) / 2 over the solution without them, whether K counts as
// the stocks' counter-ion or as an added component of its own.
TEST(RecipeWithComponents, MeetsTheAddedTotalsAndCountsTheirIonsByHand) {
    const StockLibrary library = LibraryOf(kBaptaStocks, R"({"gluconate": -1})");
    const Solved plain = Solve(kPipette, {});
    const RecipeOutcome without = MakeRecipe(plain.session.record, library, 10);
    ASSERT_TRUE(without.recipe) << without.refusal->message;
    EXPECT_EQ(StockVolumeUl(*without.recipe, 0), 0); // BAPTA is not added: K4BAPTA unused
    struct Case {
        const char* name;
        std::vector<ComponentAmount> amounts;
        long double baptaUl, gluconateUl;
        long double addedMM; // ionic strength over the solution without them
    };
    const Case cases[] = {
        {"BAPTA alone, K as counter-ion", {{"BAPTA", false, 0.010L}}, 1000, 0, 100},
        {"K added, all from K4BAPTA",
         {{"BAPTA", false, 0.010L}, {"K", false, 0.040L}},
         1000,
         0,
         100},
        {"K added beyond K4BAPTA",
         {{"BAPTA", false, 0.010L}, {"K", false, 0.140L}},
         1000,
         1000,
         200},
        {"K before BAPTA, half as much BAPTA",
         {{"K", false, 0.040L}, {"BAPTA", false, 0.005L}},
         500,
         200,
         70},
    };
    for (const Case& c : cases) {
        const Solved solved = Solve(kPipette, c.amounts);
        const RecipeOutcome out = MakeRecipe(solved.session.record, library, 10, {}, solved.added);
        ASSERT_TRUE(out.recipe) << c.name << ": " << out.refusal->message;
        const Recipe& r = *out.recipe;
        EXPECT_NEAR(VolumeOf(r, library, "K4BAPTA 100 mM"), c.baptaUl, 1e-9) << c.name;
        EXPECT_NEAR(VolumeOf(r, library, "K gluconate 1 M"), c.gluconateUl, 1e-9) << c.name;
        EXPECT_NEAR(VolumeOf(r, library, "MgCl2 1 M"), 20, 1e-9) << c.name;
        EXPECT_NEAR((r.ionicStrength.beforeSaltM - without.recipe->ionicStrength.beforeSaltM) *
                        1000,
                    c.addedMM, 1e-7)
            << c.name;
        // The salt makes up the rest, to the IO typed.
        EXPECT_NEAR(r.ionicStrength.afterSaltM, 0.5L, 1e-12) << c.name;
    }
}

TEST(RecipeWithComponents, IsRefusedNamingTheComponentAndTheStock) {
    struct Case {
        const char* name;
        std::string stocks;
        std::vector<ComponentAmount> amounts;
        std::string component, stock, message;
    };
    const Case cases[] = {
        {"no stock of the added ligand",
         R"([{"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}}])",
         {{"BAPTA", false, 0.010L}},
         "BAPTA",
         "",
         "BAPTA: no stock carries BAPTA (total BAPTA 10.0000 mM); add one to the stocks"},
        {"K added, the salt brings K",
         R"([{"name": "K4BAPTA 100 mM", "contains": {"BAPTA": 100, "K": 400}},
             {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}},
             {"name": "KCl 3 M", "contains": {"K": 3000, "Cl": 3000}, "ionic_strength_salt": true}])",
         {{"BAPTA", false, 0.010L}, {"K", false, 0.040L}},
         "K",
         "KCl 3 M",
         "K: stock \"KCl 3 M\" is the ionic-strength salt and brings K, which the solution "
         "holds as an added component: it would come on top of total K; use a stock without it"},
        {"K added, K4BAPTA holds it at another ratio",
         R"([{"name": "K4BAPTA 100 mM", "contains": {"BAPTA": 100, "K": 400}},
             {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}}])",
         {{"BAPTA", false, 0.010L}, {"K", false, 0.050L}},
         "BAPTA",
         "K4BAPTA 100 mM",
         "BAPTA: the stocks bring 12.5000 mM BAPTA where total BAPTA is 10.0000 mM; stock "
         "\"K4BAPTA 100 mM\" brings it with what else it holds"},
        {"the only Mg stock holds BAPTA, not added",
         R"([{"name": "MgBAPTA", "contains": {"Mg": 100, "BAPTA": 100}}])",
         {},
         "Mg",
         "MgBAPTA",
         "Mg: the only stocks with Mg also hold BAPTA (stock \"MgBAPTA\"), which is not added "
         "to this solution"},
    };
    for (const Case& c : cases) {
        const Solved solved = Solve(kPipette, c.amounts);
        const RecipeOutcome out =
            MakeRecipe(solved.session.record, LibraryOf(c.stocks), 10, {}, solved.added);
        ASSERT_TRUE(out.refusal) << c.name;
        EXPECT_EQ(out.refusal->component, c.component) << c.name;
        EXPECT_EQ(out.refusal->stock, c.stock) << c.name;
        EXPECT_EQ(out.refusal->message, c.message) << c.name;
    }
}

// With nothing in the solution but a strong acid at a final concentration, the charge
// balance is the hand count [K+] + [H+] = [Cl-] + [OH-], [H+] = 10^-pH and
// [OH-] = 10^(pH - 13.997).
TEST(Titrant, TheVolumeClosesTheChargeBalanceByHand) {
    const long double h = std::pow(10.0L, -7.0L), oh = std::pow(10.0L, 7.0L - 13.997L);
    struct Case {
        const char* name;
        std::string stocks;
        std::string titrant;
        long double titrantMM; // in the solution
        long double ul;        // of the titrant stock, for 10 ml
    };
    const Case cases[] = {
        {"KOH for an acid",
         R"({"name": "HCl 100 mM", "contains": {"Cl": 100, "H": 100}, "final_mm": 5},
              {"name": "KOH 1 M", "contains": {"K": 1000}, "titrant": true})",
         "KOH 1 M", 5 + (oh - h) * 1000, (5e-3L + oh - h) * 10 * 1e3L},
        {"HCl for a base", R"({"name": "KOH 100 mM", "contains": {"K": 100}, "final_mm": 5},
              {"name": "HCl 1 M", "contains": {"H": 1000, "Cl": 1000}, "titrant": true})",
         "HCl 1 M", 5 + (h - oh) * 1000, (5e-3L + h - oh) * 10 * 1e3L},
        {"NaOH at half strength, purity",
         R"({"name": "HCl 100 mM", "contains": {"Cl": 100, "H": 100}, "final_mm": 5},
              {"name": "NaOH 0.5 M", "contains": {"Na": 500}, "purity": 0.8, "titrant": true})",
         "NaOH 0.5 M", 5 + (oh - h) * 1000, (5e-3L + oh - h) * 10 * 1e3L / 0.4L},
    };
    const std::vector<std::pair<Field, std::string>> empty = {
        {Field::IO, "0.1"}, {Field::PH, "7"}, {Field::TM, "0"}, {Field::TC, "0"}, {Field::TT, "0"},
        {Field::EG, "0"},   {Field::ED, "0"}, {Field::TD, "0"}, {Field::TP, "0"}};
    for (const Case& c : cases) {
        const StockLibrary library = LibraryOf("[" + c.stocks + "]");
        const Solved solved = Solve(empty, {});
        const RecipeOutcome out = MakeRecipe(solved.session.record, library, 10);
        ASSERT_TRUE(out.recipe) << c.name << ": " << out.refusal->message;
        const RecipeIonicStrength& io = out.recipe->ionicStrength;
        ASSERT_TRUE(io.titrant) << c.name;
        EXPECT_EQ(library.stocks[*io.titrant].name, c.titrant);
        EXPECT_NEAR(io.titrantMM, c.titrantMM, 1e-12) << c.name;
        EXPECT_NEAR(io.titrantUl, c.ul, 1e-9) << c.name;
        EXPECT_NEAR(out.recipe->waterUl, 10000 - 500 - c.ul, 1e-9) << c.name;
        // The titrant's ion counts in the ionic strength as mixed: 5 mM of the acid's or
        // base's ion, and as much of the titrant's.
        EXPECT_NEAR(io.beforeSaltM, (5e-3L + c.titrantMM / 1000) / 2, 1e-9) << c.name;
    }
    // The wrong titrant for the solution is refused with what it needs.
    const StockLibrary wrong =
        LibraryOf(R"([{"name": "HCl 100 mM", "contains": {"Cl": 100, "H": 100}, "final_mm": 5},
                     {"name": "HCl 1 M", "contains": {"Cl": 1000}, "titrant": true}])");
    const RecipeOutcome refused = MakeRecipe(Solve(empty, {}).session.record, wrong, 10);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(
        refused.refusal->message,
        "titrant: the mixture needs 5.0000 mM of a base (KOH or NaOH), not stock \"HCl 1 M\", "
        "to reach pH 7.00");
}

// A pipette solution: every species' charge, the stocks' ions, H+, OH- and the titrant's K+
// add up to 0, and the salt, counted after the titrant, brings the count to IO.
TEST(Titrant, ThePipetteSolutionIsNeutralAndAtItsIonicStrength) {
    const StockLibrary library = LibraryOf(R"([
        {"name": "K4Bx 100 mM", "contains": {"Bx": 100, "K": 400}},
        {"name": "K2EGTA 100 mM", "contains": {"EGTA": 100, "K": 200}},
        {"name": "CaCl2 100 mM", "contains": {"Ca": 100, "Cl": 200}},
        {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}},
        {"name": "Na2ATP 100 mM", "contains": {"ATP": 100, "Na": 200}},
        {"name": "KOH 1 M", "contains": {"K": 1000}, "titrant": true},
        {"name": "KCl 3 M", "contains": {"K": 3000, "Cl": 3000}, "ionic_strength_salt": true}])");
    const Solved solved = Solve({{Field::IO, "0.16"},
                                 {Field::PH, "7.2"},
                                 {Field::TM, "4"},
                                 {Field::TC, "1"},
                                 {Field::TT, "4"},
                                 {Field::EG, "1"},
                                 {Field::ED, "0"},
                                 {Field::TD, "0"},
                                 {Field::TP, "0"}},
                                {{"Bx", false, 0.005L}});
    const RecipeOutcome out = MakeRecipe(solved.session.record, library, 10, {}, solved.added);
    ASSERT_TRUE(out.recipe) << out.refusal->message;
    const Recipe& r = *out.recipe;

    long double charge = 0;
    for (const ChargedSpecies& s : SpeciesWithCharges(solved.session.record))
        charge += s.molar * s.charge;
    // The added ligand's forms, their charges read off their names.
    const std::map<std::string, int> charges = {{"HBx", -3}, {"CaBx", -2}};
    const ComponentResult& bx = solved.session.componentResults.at(0);
    charge += -4 * bx.free;
    for (const ComponentSpecies& s : bx.species)
        charge += s.M * charges.at(s.name);
    const long double pH = 7.2L;
    charge += std::pow(10.0L, -pH) - std::pow(10.0L, pH - 13.997L);
    const std::map<std::string, int> ion = {{"K", 1}, {"Na", 1}, {"Cl", -1}};
    for (std::size_t s = 0; s < library.stocks.size(); ++s)
        for (const auto& [entry, mm] : library.stocks[s].contains)
            if (ion.count(entry))
                charge += StockVolumeUl(r, s) / 10000 * mm / 1000 * ion.at(entry);
    EXPECT_NEAR(charge, 0, 1e-15);
    EXPECT_GT(r.ionicStrength.titrantUl, 0);
    EXPECT_GT(r.ionicStrength.saltUl, 0);
    EXPECT_NEAR(r.ionicStrength.afterSaltM, 0.16L, 1e-15);

    const std::vector<std::string> lines = RecipeLines(r, library);
    const std::string step = TitrantStep(r, library);
    EXPECT_EQ(step.rfind("Adjust to pH 7.20 with about ", 0), 0u) << step;
    EXPECT_NE(step.find(" uL KOH 1 M ("), std::string::npos) << step;
    EXPECT_NE(step.find("then add KCl 3 M and water to 10.000 ml"), std::string::npos) << step;
    EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end());
}

struct BadFile {
    const char* name;
    std::string stocks;
    std::string problem;
};

TEST(StocksWithComponents, AreRefusedNamingTheFileAndTheEntry) {
    const ComponentCatalog catalog = Fixture();
    const BadFile cases[] = {
        {"unknown component", R"({"name": "A", "contains": {"BAPTAX": 10}})",
         "stock \"A\" contains \"BAPTAX\", neither a component (Mg Ca ATP EGTA EDTA ADP PO4, or "
         "one of the catalog: --list-components lists them) nor an ion with a known charge (K "
         "Na Cl H, or one named in \"ions\")"},
        {"salt holding an added ligand",
         R"({"name": "S", "contains": {"K": 1, "BAPTA": 1}, "ionic_strength_salt": true})",
         "stock \"S\" is the ionic-strength salt but holds BAPTA; the salt may hold only ions "
         "that are not components"},
        {"titrant holding a component", R"({"name": "T", "contains": {"K": 1000, "BAPTA": 1},
           "titrant": true})",
         "stock \"T\" is the titrant but holds \"BAPTA\"; a titrant holds one charged ion (K of "
         "KOH, Na of NaOH, Cl of HCl) and H"},
        {"titrant of two ions", R"({"name": "T", "contains": {"K": 1000, "Cl": 1000},
           "titrant": true})",
         "stock \"T\" is the titrant and must hold exactly one charged ion above 0 mM (K of KOH, "
         "Na of NaOH, Cl of HCl), holds 2"},
        {"titrant with final_mm", R"({"name": "T", "contains": {"K": 1000}, "titrant": true,
           "final_mm": 1})",
         "stock \"T\" is the titrant and so takes neither ionic_strength_salt nor final_mm: its "
         "volume comes from the charge balance at the pH"},
        {"titrant not a truth value", R"({"name": "T", "contains": {"K": 1000}, "titrant": 1})",
         "stock \"T\" titrant must be true or false"},
        {"two titrants", R"({"name": "T", "contains": {"K": 1000}, "titrant": true},
           {"name": "U", "contains": {"Na": 1000}, "titrant": true})",
         "more than one stock is marked \"titrant\"; mark one"},
    };
    for (const BadFile& c : cases) {
        StockLibrary library = DefaultStocks();
        const std::string before = StocksText(library);
        const auto error = ParseStocks(R"({"format": "molvex-stocks", "version": 1, "stocks": [)" +
                                           c.stocks + "]}",
                                       "lab.json", library, &catalog);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->Describe(), "lab.json: " + c.problem) << c.name;
        EXPECT_EQ(StocksText(library), before) << c.name;
    }
    // Without a catalog an added component is unknown, in the words of before.
    StockLibrary library;
    const auto error = ParseStocks(
        R"({"format": "molvex-stocks", "version": 1, "stocks": [{"name": "A", "contains": {"BAPTA": 1}}]})",
        "lab.json", library);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->problem, "stock \"A\" contains \"BAPTA\", neither a component (Mg Ca ATP EGTA "
                              "EDTA ADP PO4) nor an ion with a known charge (K Na Cl H, or one "
                              "named in \"ions\")");
}

TEST(StocksWithComponents, ReadBackUnchanged) {
    const StockLibrary library = LibraryOf(R"([
        {"name": "K4BAPTA 100 mM", "contains": {"BAPTA": 100, "K": 400}},
        {"name": "KOH 1 M", "contains": {"K": 1000}, "titrant": true}])");
    StockLibrary back;
    const ComponentCatalog catalog = Fixture();
    ASSERT_FALSE(ParseStocks(StocksText(library), "back.json", back, &catalog));
    EXPECT_EQ(StocksText(back), StocksText(library));
    EXPECT_TRUE(back.stocks[1].titrant);
    EXPECT_EQ(LabelledMM(back.stocks[0], "BAPTA"), 100);
}

// A ladder of A (EGTA, Bx) and B (CaEGTA, no Bx): each mixture holds (1 - f) of A's Bx,
// reaches its pCa computed with it, and the ladder differs from one without Bx.
TEST(LadderWithComponents, MixesTheAddedTotalsByTheSameVolumes) {
    const std::vector<std::pair<Field, std::string>> relaxing = {
        {Field::IO, "0.15"}, {Field::PH, "7.0"}, {Field::TM, "5.5"},
        {Field::TC, "0"},    {Field::EG, "10"},  {Field::TT, "5"},
        {Field::ED, "0"},    {Field::TD, "0"},   {Field::TP, "0"}};
    std::vector<std::pair<Field, std::string>> activating = relaxing;
    activating[3] = {Field::TC, "10"};
    const Solved a = Solve(relaxing, {{"Bx", false, 0.002L}});
    const Solved b = Solve(activating, {});
    LadderComponents components;
    components.catalog = Fixture();
    components.a = {{"Bx", false, 0.002L}};
    const std::vector<long double> targets = {7.5L, 6.5L, 5.5L};
    const MixingOutcome with = MixLadder(a.session.record, b.session.record, targets, 1,
                                         a.session.table, a.session.convergence, 0.5L, &components);
    ASSERT_TRUE(with.ladder) << with.refusal;
    const MixingOutcome without = MixLadder(a.session.record, b.session.record, targets, 1,
                                            a.session.table, a.session.convergence);
    ASSERT_TRUE(without.ladder) << without.refusal;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const MixingPoint& p = with.ladder->points[i];
        ASSERT_EQ(p.components.size(), 1u);
        EXPECT_NEAR(p.components[0].total, (1 - p.fractionB) * 0.002L, 1e-15);
        EXPECT_NEAR(p.pCa, targets[i], 1e-4);
        // The mixture typed in as a solution with its Bx gives the point's free Ca.
        const Solved typed = Solve({{Field::IO, "0.15"},
                                    {Field::PH, "7.0"},
                                    {Field::TM, "5.5"},
                                    {Field::TC, MillimolarText(p.fractionB * 0.010L)},
                                    {Field::EG, "10"},
                                    {Field::TT, "5"},
                                    {Field::ED, "0"},
                                    {Field::TD, "0"},
                                    {Field::TP, "0"}},
                                   {{"Bx", false, (1 - p.fractionB) * 0.002L}});
        EXPECT_NEAR(typed.session.record.FreeCa / p.record.FreeCa, 1, 1e-5);
        // Bx takes Ca: more of B is needed for the same pCa.
        EXPECT_GT(p.fractionB, without.ladder->points[i].fractionB);
    }
}

} // namespace
} // namespace molvex
