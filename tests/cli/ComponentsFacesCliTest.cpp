// Added components through a solution file, a series and a batch: with one added ligand and
// one added metal, each point, row and opened file gives what the single calculation with
// the same --add gives.

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace molvex {
namespace {

using test::RunIt;

std::filesystem::path TempFile(const std::string& what) {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return std::filesystem::temp_directory_path() / ("molvex-faces-" + name + "-" + what);
}

// A fixture catalog of one ligand and one metal; its numbers are for the tests only.
std::string FixtureCatalog() {
    const auto path = TempFile("fixture.json");
    std::ofstream(path) << R"({"format": "molvex-constants", "version": 2, "name": "fixture",
      "reference_ionic_strength_m": 0.1, "constants": [],
      "components": [{"name": "Bap", "kind": "ligand", "charge": -4, "source": "fixture"},
                     {"name": "Xm", "kind": "metal", "charge": 2, "source": "fixture"}],
      "entries": [{"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6.36, "source": "t"},
                  {"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6.97, "source": "t",
                   "temperature_c": 25, "delta_h_kj_per_mol": -20},
                  {"metal": "Xm", "ligand": "EGTA", "protons": 0, "log_k": 8.5, "source": "t"},
                  {"metal": "Xm", "ligand": "Bap", "protons": 0, "log_k": 4, "source": "t"}]})";
    return path.string();
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

std::vector<std::vector<std::string>> Table(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        rows.push_back(Cells(line));
    return rows;
}

// The single calculation's free Ca++ and each component's total and free, as doubles.
std::vector<double> Single(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.push_back("--json");
    const auto run = RunIt(all);
    EXPECT_EQ(run.code, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    std::vector<double> values = {doc["record"]["FreeCa"].get<double>()};
    for (const auto& c : doc["components"]) {
        values.push_back(c["total_M"].get<double>());
        values.push_back(c["free_M"].get<double>());
    }
    return values;
}

std::vector<double> Numbers(const std::vector<std::string>& cells, std::size_t from) {
    std::vector<double> values;
    for (std::size_t i = from; i < cells.size(); ++i)
        values.push_back(std::stod(cells[i]));
    return values;
}

TEST(ComponentsFaces, ASavedSolutionOpensWithItsComponentsWithoutTheCatalog) {
    const std::string lib = FixtureCatalog();
    const std::string file = TempFile("solution.molvex").string();
    const std::vector<std::string> solution = {"TC=1",     "EG=2",  "--components-file", lib,
                                               "--add",    "Bap=1", "--add-free",        "Xm=p6",
                                               "--solver", "newton"};
    std::vector<std::string> save = solution;
    save.insert(save.end(), {"--save", file});
    const auto saved = RunIt(save);
    ASSERT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out, RunIt(solution).out);
    // The fixture catalog is not given: the file holds what it needs.
    const auto opened = RunIt({"--open", file});
    ASSERT_EQ(opened.code, 0) << opened.err;
    EXPECT_EQ(opened.out, saved.out);
    // --add over an opened file replaces the amount of its component, keeps the others.
    EXPECT_EQ(RunIt({"--open", file, "--components-file", lib, "--add", "Bap=2"}).out,
              RunIt({"TC=1", "EG=2", "--components-file", lib, "--add", "Bap=2", "--add-free",
                     "Xm=p6", "--solver", "newton"})
                  .out);
    // The recipe meets the components' totals too: Bap's 1 mM, and the Xm that the free
    // concentration asked for, from stocks the catalog of the file knows.
    const std::string stocks = TempFile("stocks.json").string();
    std::ofstream(stocks) << R"({"format": "molvex-stocks", "version": 1, "stocks": [
        {"name": "K4Bap 10 mM", "contains": {"Bap": 10, "K": 40}},
        {"name": "XmCl2 1 mM", "contains": {"Xm": 1, "Cl": 2}},
        {"name": "CaCl2 100 mM", "contains": {"Ca": 100, "Cl": 200}},
        {"name": "K2EGTA 100 mM", "contains": {"EGTA": 100, "K": 200}},
        {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}},
        {"name": "Na2ATP 100 mM", "contains": {"ATP": 100, "Na": 200}}]})";
    const auto recipe = RunIt({"--open", file, "--recipe", stocks, "--volume", "10"});
    ASSERT_EQ(recipe.code, 0) << recipe.err;
    EXPECT_NE(recipe.out.find("\nK4Bap 10 mM         1000.000"), std::string::npos) << recipe.out;
    EXPECT_NE(recipe.out.find("\nXmCl2 1 mM "), std::string::npos) << recipe.out;
    // The recipes of a series meet them too, each point as the single recipe does.
    const auto series =
        RunIt({"--open", file, "--recipe", stocks, "--volume", "10", "--vary", "TC=1,2", "--json"});
    ASSERT_EQ(series.code, 0) << series.err;
    const auto single = RunIt({"--open", file, "--recipe", stocks, "--volume", "10", "--json"});
    EXPECT_EQ(nlohmann::json::parse(series.out)[0], nlohmann::json::parse(single.out));
    // A bad components part is one line naming the file and the entry.
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("\"name\": \"Xm\", \"free_m\""), 12, "\"name\": \"Xq\"");
    std::ofstream(file) << text;
    const auto bad = RunIt({"--open", file});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, "molvex-cli: " + file +
                           ": components.added[1] (\"Xq\") names no component of "
                           "components.catalog\n");
}

struct SeriesCase {
    const char* name;
    std::vector<std::string> amounts; // --add and --add-free
    std::string vary;                 // CODE=T1,T2
    std::string option;               // the option the varied text replaces: --add NAME=
};

class ComponentSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(ComponentSeries, EachPointIsTheSingleCalculation) {
    const SeriesCase& c = GetParam();
    const std::string lib = FixtureCatalog();
    std::vector<std::string> args = {"EG=2", "--components-file", lib};
    args.insert(args.end(), c.amounts.begin(), c.amounts.end());
    std::vector<std::string> series = args;
    series.insert(series.end(), {"--vary", c.vary, "--columns", "FreeCa"});
    const auto run = RunIt(series);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto table = Table(run.out);
    const std::string code = c.vary.substr(0, c.vary.find('='));
    ASSERT_EQ(table.size(), 3u) << run.out;
    EXPECT_EQ(table[0],
              (std::vector<std::string>{code, "status", "message", "FreeCa", "Bap_total_M",
                                        "Bap_free_M", "Xm_total_M", "Xm_free_M"}));
    for (std::size_t row = 1; row < table.size(); ++row) {
        // The single calculation: the point's text in place of the varied amount or field.
        std::vector<std::string> single = {"EG=2", "--components-file", lib};
        for (std::size_t i = 0; i < c.amounts.size(); i += 2) {
            std::string amount = c.amounts[i + 1];
            if (c.option == c.amounts[i] + " " + amount.substr(0, amount.find('=') + 1))
                amount = amount.substr(0, amount.find('=') + 1) + table[row][0];
            single.insert(single.end(), {c.amounts[i], amount});
        }
        if (c.option.empty())
            single.push_back(code + "=" + table[row][0]);
        EXPECT_EQ(table[row][1], "ok");
        EXPECT_EQ(Numbers(table[row], 3), Single(single)) << table[row][0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentSeries,
    ::testing::Values(
        SeriesCase{
            "LigandTotal", {"--add", "Bap=1", "--add", "Xm=0.5"}, "ADD:Bap=0.5,p2.5", "--add Bap="},
        SeriesCase{"MetalFree",
                   {"--add", "Bap=1", "--add-free", "Xm=p6"},
                   "ADD:Xm=p7,0.002",
                   "--add-free Xm="},
        SeriesCase{"AField", {"--add", "Bap=1", "--add-free", "Xm=p6"}, "TC=0.5,1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Stocks of every built-in component the fixture solutions hold and of both fixture ones.
std::string FixtureStocks() {
    const std::string stocks = TempFile("stocks.json").string();
    std::ofstream(stocks) << R"({"format": "molvex-stocks", "version": 1, "stocks": [
        {"name": "K4Bap 10 mM", "contains": {"Bap": 10, "K": 40}},
        {"name": "XmCl2 100 mM", "contains": {"Xm": 100, "Cl": 200}},
        {"name": "CaCl2 100 mM", "contains": {"Ca": 100, "Cl": 200}},
        {"name": "K2EGTA 100 mM", "contains": {"EGTA": 100, "K": 200}},
        {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}},
        {"name": "Na2ATP 100 mM", "contains": {"ATP": 100, "Na": 200}}]})";
    return stocks;
}

// Each point's recipe is the single --recipe at that point's inputs: the varied field's
// text, or the varied component's amount in place of its --add or --add-free. A recipe that
// left the added components out, or took them at the unvaried amount, differs in the
// component stocks' volumes, the water and the ionic strength.
TEST_P(ComponentSeries, EachPointsRecipeIsTheSingleRecipe) {
    const SeriesCase& c = GetParam();
    const std::string lib = FixtureCatalog();
    const std::string stocks = FixtureStocks();
    std::vector<std::string> args = {"TC=1", "EG=2", "--components-file", lib};
    args.insert(args.end(), c.amounts.begin(), c.amounts.end());
    args.insert(args.end(), {"--recipe", stocks, "--volume", "10", "--json"});
    std::vector<std::string> series = args;
    series.insert(series.end(), {"--vary", c.vary});
    const auto run = RunIt(series);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto recipes = nlohmann::json::parse(run.out);
    const std::string code = c.vary.substr(0, c.vary.find('='));
    std::vector<std::string> texts;
    std::istringstream range(c.vary.substr(c.vary.find('=') + 1));
    for (std::string text; std::getline(range, text, ',');)
        texts.push_back(text);
    ASSERT_EQ(recipes.size(), texts.size()) << run.out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::vector<std::string> single = args;
        if (c.option.empty())
            single.push_back(code + "=" + texts[i]);
        for (std::size_t a = 4; a + 1 < 4 + c.amounts.size(); a += 2) {
            const std::string name = single[a + 1].substr(0, single[a + 1].find('=') + 1);
            if (c.option == single[a] + " " + name)
                single[a + 1] = name + texts[i];
        }
        const auto one = RunIt(single);
        ASSERT_EQ(one.code, 0) << one.err;
        EXPECT_EQ(recipes[i], nlohmann::json::parse(one.out)) << texts[i];
        // The component stocks are among the volumes, as in the single recipe.
        EXPECT_EQ(recipes[i]["items"][0]["stock"], "K4Bap 10 mM") << texts[i];
    }
    // The table of the same recipes has a row for each component stock.
    series.erase(std::find(series.begin(), series.end(), "--json"));
    const auto table = RunIt(series);
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_NE(table.out.find("\nK4Bap 10 mM "), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\nXmCl2 100 mM "), std::string::npos) << table.out;
}

// --compare solves the added components under both sets: a row each of their totals and
// free concentrations follows the record's, their numbers those of the two single runs.
TEST(ComponentsFaces, CompareGivesTheComponentsUnderBothSets) {
    const std::string lib = FixtureCatalog();
    const std::string set = TempFile("set.json").string();
    std::ofstream(set) << R"({"format": "molvex-constants", "version": 1, "name": "EGTA-Ca 10.5",
      "reference_ionic_strength_m": 0.1,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.5, "source": "t"}]})";
    const std::vector<std::string> solution = {
        "TC=1",       "EG=2",  "--components-file", lib,       "--add", "Bap=1",
        "--add-free", "Xm=p6", "--compare",         "builtin", set};
    const auto text = RunIt(solution);
    ASSERT_EQ(text.code, 0) << text.err;
    std::vector<std::string> json = solution;
    json.push_back("--json");
    const auto both = nlohmann::json::parse(RunIt(json).out)["records"];
    ASSERT_EQ(both.size(), 2u);
    // Under each set, the components of the single run with that set.
    std::vector<std::string> alone(solution.begin(), solution.end() - 3);
    alone.push_back("--json");
    EXPECT_EQ(both[0]["components"], nlohmann::json::parse(RunIt(alone).out)["components"]);
    alone.insert(alone.end() - 1, {"--constants-file", set});
    EXPECT_EQ(both[1]["components"], nlohmann::json::parse(RunIt(alone).out)["components"]);
    // The free Xm is held, the total found differs: the set moves what the components do.
    EXPECT_NE(both[0]["components"][1]["total_M"], both[1]["components"][1]["total_M"]);
    for (const char* row : {"\nBap total ", "\nBap free  ", "\nXm total  ", "\nXm free   "})
        EXPECT_NE(text.out.find(row), std::string::npos) << row << text.out;
    EXPECT_NE(text.out.find("\nXm free         1000.000 nM  1000.000 nM     +0      M\n"),
              std::string::npos)
        << text.out;
}

TEST(ComponentsFaces, SeriesJsonGivesEachPointsComponents) {
    const auto run = RunIt({"--components-file", FixtureCatalog(), "--add", "Bap=1", "--vary",
                            "ADD:Bap=1,p9,x", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    ASSERT_EQ(doc["points"].size(), 3u);
    EXPECT_NEAR(doc["points"][1]["components"][0]["total_M"].get<double>(), 1e-9, 1e-20);
    EXPECT_EQ(doc["points"][2]["status"], "rejected");
    EXPECT_EQ(doc["points"][2]["message"],
              "cannot read ADD:Bap=\"x\": give mM, 0 or more, or p and an exponent (p6 is 1 uM)");
    EXPECT_TRUE(doc["points"][2]["components"].is_null());
}

TEST(ComponentsFaces, EachBatchRowIsTheSingleCalculation) {
    const std::string lib = FixtureCatalog();
    const std::string csv = TempFile("rows.csv").string();
    // Row 2 leaves ADD:Bap empty: the --add default holds; row 3 adds no Xm.
    std::ofstream(csv) << "TC,ADD:Bap,ADD:Xm\n1,0.5,p6\n2,,0.5\n1,p2.5,\n";
    const auto batch =
        RunIt({"--batch", csv, "--columns", "FreeCa", "--components-file", lib, "--add", "Bap=1"});
    ASSERT_EQ(batch.code, 0) << batch.err;
    const auto table = Table(batch.out);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0],
              (std::vector<std::string>{"row", "status", "message", "FreeCa", "Bap_total_M",
                                        "Bap_free_M", "Xm_total_M", "Xm_free_M"}));
    const std::vector<std::vector<std::string>> singles = {
        {"TC=1", "--add", "Bap=0.5", "--add", "Xm=p6"},
        {"TC=2", "--add", "Bap=1", "--add", "Xm=0.5"},
        {"TC=1", "--add", "Bap=p2.5"}};
    for (std::size_t row = 1; row < table.size(); ++row) {
        std::vector<std::string> single = singles[row - 1];
        single.insert(single.end(), {"--components-file", lib});
        std::vector<double> values;
        for (std::size_t i = 3; i < table[row].size(); ++i)
            if (!table[row][i].empty())
                values.push_back(std::stod(table[row][i]));
        EXPECT_EQ(values, Single(single)) << "row " << row;
    }

    // With --temperature a component only a column adds is moved as an --add one is.
    const std::string set = TempFile("at25.json").string();
    std::ofstream(set) << R"({"format": "molvex-constants", "version": 1, "name": "at 25",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25, "constants": []})";
    std::ofstream(csv) << "TC,ADD:Bap\n1,1\n";
    const std::vector<std::string> warm = {"--temperature",     "37", "--constants-file", set,
                                           "--components-file", lib};
    std::vector<std::string> rows = {"--batch", csv, "--columns", "FreeCa"};
    rows.insert(rows.end(), warm.begin(), warm.end());
    std::vector<std::string> single = {"TC=1", "--add", "Bap=1"};
    single.insert(single.end(), warm.begin(), warm.end());
    const auto warmRows = Table(RunIt(rows).out);
    ASSERT_EQ(warmRows.size(), 2u);
    EXPECT_EQ(Numbers(warmRows[1], 3), Single(single));
    EXPECT_NE(Numbers(warmRows[1], 3), Single({"TC=1", "--add", "Bap=1", "--components-file", lib,
                                               "--constants-file", set}));

    std::ofstream(csv) << "TC,ADD:Nope\n1,1\n";
    const auto unknown = RunIt({"--batch", csv, "--components-file", lib});
    EXPECT_EQ(unknown.err, "molvex-cli: " + csv +
                               ": the header's column 2 \"ADD:Nope\": \"Nope\" is no component "
                               "of the catalog (--list-components lists them)\n");
}

} // namespace
} // namespace molvex
