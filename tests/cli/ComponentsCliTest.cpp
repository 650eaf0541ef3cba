// The command line with added components: one added ligand and one added metal in the
// report, the JSON and an exported set; the bad inputs and files refused in one line.

#include "CliRunner.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace molvex {
namespace {

using test::RunIt;

// A fixture catalog of one ligand and one metal; its numbers are for the tests only.
// Each test writes its own file, so that tests run in parallel do not share one.
std::filesystem::path TempFile(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("molvex-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + what + ".json");
}

std::string FixtureCatalog() {
    const auto path = TempFile("fixture");
    std::ofstream(path) << R"({"format": "molvex-constants", "version": 2, "name": "fixture",
      "reference_ionic_strength_m": 0.1, "constants": [],
      "components": [{"name": "Bap", "kind": "ligand", "charge": -4, "source": "fixture"},
                     {"name": "Xm", "kind": "metal", "charge": 2, "source": "fixture"}],
      "entries": [{"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6.36, "source": "t"},
                  {"metal": "Ca", "ligand": "Bap", "protons": 0, "log_k": 6.97, "source": "t"},
                  {"metal": "Xm", "ligand": "EGTA", "protons": 0, "log_k": 8.5, "source": "t"},
                  {"metal": "Xm", "ligand": "Bap", "protons": 0, "log_k": 4, "source": "t"}]})";
    return path.string();
}

using test::Lines;

TEST(ComponentsCli, TheReportIsFollowedByOneBlockPerAddedComponent) {
    const std::string lib = FixtureCatalog();
    const auto plain = RunIt({"TC=1", "EG=2"});
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"--add", "Bap=1", "--add", "Xm=0.5"},
         {"Bap (added ligand)", "  total          1.000 mM", "Xm (added metal)",
          "  total        500.000 uM", "  XmEGTA", "  CaBap", "  HBap", "Solver: general"}},
        {{"--add", "Bap=1", "--add-free", "Xm=p6"}, {"Xm (added metal)", "  XmEGTA"}},
        {{"--solver", "newton"}, {"Solver: general"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"TC=1", "EG=2", "--components-file", lib};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunIt(args);
        ASSERT_EQ(run.code, 0) << run.err;
        // The added ligand takes Ca: the report's numbers move, its lines stay its own.
        const auto lines = Lines(run.out), before = Lines(plain.out);
        ASSERT_GT(lines.size(), before.size());
        EXPECT_EQ(lines[0], before[0]);
        for (const std::string& s : c.shown)
            EXPECT_NE(run.out.find("\n" + s), std::string::npos) << s << "\n" << run.out;
        EXPECT_EQ(lines.back().rfind("Solver: general", 0), 0u);
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 100u) << line;
    }
    // Nothing added: the report exactly as without the options.
    EXPECT_EQ(RunIt({"TC=1", "EG=2", "--components-file", lib}).out, plain.out);
}

TEST(ComponentsCli, JsonListsTheComponentsAfterTheRecord) {
    const auto run = RunIt({"TC=1", "EG=2", "--components-file", FixtureCatalog(), "--add", "Bap=1",
                            "--add", "Xm=0.5", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items())
        keys.push_back(key);
    const auto record = std::find(keys.begin(), keys.end(), "record");
    const auto components = std::find(keys.begin(), keys.end(), "components");
    ASSERT_NE(components, keys.end());
    EXPECT_LT(record, components);
    const auto& xm = doc["components"][1];
    EXPECT_EQ(xm["name"], "Xm");
    EXPECT_EQ(xm["kind"], "metal");
    EXPECT_DOUBLE_EQ(xm["total_M"].get<double>(), 5e-4);
    double sum = xm["free_M"].get<double>();
    for (const auto& s : xm["species"])
        sum += s["M"].get<double>();
    EXPECT_NEAR(sum, 5e-4, 5e-4 * 1e-12);
}

TEST(ComponentsCli, AnExportedSetHoldsTheComponentsInUse) {
    const auto out = TempFile("export");
    const auto run = RunIt({"--components-file", FixtureCatalog(), "--add", "Bap=1", "--add",
                            "Xm=0.5", "--export-constants", out.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream in(out);
    const auto doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["version"], 2);
    EXPECT_EQ(doc["components"].size(), 2u);
    EXPECT_EQ(doc["entries"].size(), 4u);
    // And it reads back as the constants of a solution with the same components.
    const auto again = RunIt(
        {"--constants-file", out.string(), "--add", "Bap=1", "--add", "Xm=0.5", "TC=1", "EG=2"});
    const auto first = RunIt({"--components-file", FixtureCatalog(), "--add", "Bap=1", "--add",
                              "Xm=0.5", "TC=1", "EG=2"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("Bap (added ligand)"), std::string::npos);
    EXPECT_EQ(again.out.substr(again.out.find("Bap (added")),
              first.out.substr(first.out.find("Bap (added")));
}

TEST(ComponentsCli, BadInputsAreRefusedInOneLine) {
    const std::string lib = FixtureCatalog();
    const auto bad = TempFile("bad");
    std::ofstream(bad) << R"({"format": "molvex-constants", "version": 2, "name": "bad",
      "reference_ionic_strength_m": 0.1, "constants": [],
      "components": [{"name": "Q", "kind": "ligand", "source": "t"}]})";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--add", "Nope=1"}, "--add: \"Nope\" is no component of the catalog"},
        {{"--add", "Bap"}, "--add expects NAME=TEXT"},
        {{"--add", "Bap=abc"}, "--add Bap=\"abc\" is not a concentration"},
        {{"--add", "Bap=-1"}, "--add Bap=\"-1\" is not a concentration"},
        {{"--add-free", "Bap=1"}, "--add-free Bap: a free concentration is given for a metal"},
        {{"--add", "Bap=1", "--add", "Bap=2"}, "Bap is added twice"},
        {{"--solver", "fast"}, "--solver is \"fast\"; give bracketing or newton"},
        {{"--add", "Bap=1", "--mix", "never-read-a", "never-read-b"},
         "--add, --add-free, --components-file and --solver go with one solution, its --recipe, "
         "a series (and its recipes) or a batch, not with --mix (its two files hold their "
         "components)"},
        {{"--add", "Bap=1", "--constants"},
         "or --constants (a table of the built-in constants only)"},
        {{"--add", "Bap=1", "--vary", "ADD:Xm=1,2"}, "--vary ADD:Xm: Xm is not added"},
        {{"--add", "Bap=1", "--vary", "ADD:Bap=2:1"}, "--vary ADD:Bap: "},
        {{"--vary", "ADX:Bap=1,2"}, "--vary: unknown field code \"ADX:Bap\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--components-file", lib};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunIt(args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
    const auto run = RunIt({"--components-file", bad.string(), "--add", "Q=1"});
    EXPECT_NE(run.err.find(bad.string() + ": components[0] (Q) has no \"charge\""),
              std::string::npos)
        << run.err;
}

// --temperature moves an added constant by its enthalpy from its own temperature: the run at
// 37 C equals a run whose file holds the hand-moved value, 6.97 + 20000 / (R ln 10) (1/310.15
// - 1/295.15) = 6.79881850777292; the entry without an enthalpy keeps its value and is named.
TEST(ComponentsCli, TemperatureMovesAddedConstantsThatHaveAnEnthalpy) {
    const auto set = TempFile("set");
    std::ofstream(set) << R"({"format": "molvex-constants", "version": 1, "name": "at 25 C",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25, "constants": []})";
    auto catalog = [](const std::string& what, const std::string& caBap) {
        const auto path = TempFile(what);
        std::ofstream(path) << R"({"format": "molvex-constants", "version": 2, "name": "f",
          "reference_ionic_strength_m": 0.1, "constants": [],
          "components": [{"name": "Bap", "kind": "ligand", "charge": -4, "source": "f"}],
          "entries": [{"metal": "H", "ligand": "Bap", "protons": 0, "log_k": 6.36,
                       "temperature_c": 22, "source": "t"},
                      {"metal": "Ca", "ligand": "Bap", "protons": 0, )" +
                                   caBap + R"(, "source": "t"}]})";
        return path.string();
    };
    const std::string at22 =
        catalog("22", R"("log_k": 6.97, "temperature_c": 22, "delta_h_kj_per_mol": -20)");
    const std::string byHand = catalog("hand", R"("log_k": 6.79881850777292, "temperature_c": 37)");
    const std::vector<std::string> common = {
        "TC=1", "EG=2", "--add", "Bap=1", "--json", "--constants-file", set.string()};
    auto run = [&](const std::string& file, bool moved) {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--components-file", file});
        if (moved)
            args.insert(args.end(), {"--temperature", "37"});
        return RunIt(args);
    };
    const auto moved = run(at22, true), hand = run(byHand, false), unmoved = run(at22, false);
    ASSERT_EQ(moved.code, 0) << moved.err;
    ASSERT_EQ(hand.code, 0) << hand.err;
    EXPECT_NE(moved.err.find("H-Bap step 1"), std::string::npos) << moved.err;
    EXPECT_EQ(moved.err.find("Ca-Bap"), std::string::npos) << moved.err;
    const auto species = [](const test::CliRun& r) {
        return nlohmann::json::parse(r.out)["components"][0]["species"];
    };
    const auto a = species(moved), b = species(hand), c = species(unmoved);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t n = 0; n < a.size(); ++n) {
        const double x = a[n]["M"], y = b[n]["M"];
        EXPECT_NEAR(x, y, 1e-10 * std::abs(y)) << a[n]["name"];
    }
    EXPECT_NE(a, c) << "at 37 C the CaBap constant is not the one at 22 C";
}

} // namespace
} // namespace molvex
