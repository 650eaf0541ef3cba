// molvex-cli --recipe and --mix as a person runs them: the table, the JSON, and each
// refusal as one line with exit code 2.

#include "cli/CliRun.h"
#include "recipe/StocksFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace molvex {
namespace {

struct CliOutput {
    int code;
    std::string out, err;
};

CliOutput RunIt(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

std::string TempFile(const std::string& name, const std::string& text) {
    // Each test runs in its own process, several at once: a file of this process's own.
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name))
            .string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string DefaultStocksFile() {
    return TempFile("molvex-cli-stocks.json", DefaultStocksText());
}

TEST(RecipeCli, PrintsTheTableWaterAndIonicStrengthLines) {
    const CliOutput run = RunIt({"--recipe", DefaultStocksFile(), "--volume", "10"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Recipe for 10.000 ml\n"
                       "stock               volume (uL)  amount (umol)\n"
                       "CaCl2 100 mM             50.000          5.000\n"
                       "MgCl2 1 M                22.000         22.000\n"
                       "K2EGTA 100 mM           200.000         20.000\n"
                       "Na2ATP 100 mM            22.000          2.200\n"
                       "KCl 3 M                 626.101       1878.302\n"
                       "water                  9079.899\n"
                       "Ionic strength as mixed  = 12.170 mM (every ion, counter-ions included)\n"
                       "Ionic strength with salt = 200.000 mM (626.101 uL KCl 3 M, to the "
                       "0.200 M of IO)\n");
}

TEST(RecipeCli, JsonGivesItemsWaterIonicStrengthAndWarnings) {
    const CliOutput run = RunIt(
        {"--mode", "3", "PC=6", "--recipe", DefaultStocksFile(), "--volume", "0.1", "--json"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["volume_ml"], 0.1);
    ASSERT_EQ(doc["items"].size(), 4u);
    EXPECT_EQ(doc["items"][2]["stock"], "K2EGTA 100 mM");
    EXPECT_DOUBLE_EQ(doc["items"][2]["volume_ul"].get<double>(), 2); // 2 mM of 100 mM
    EXPECT_DOUBLE_EQ(doc["items"][2]["umol"].get<double>(), 0.2);
    EXPECT_EQ(doc["ionic_strength"]["salt"], "KCl 3 M");
    EXPECT_DOUBLE_EQ(doc["ionic_strength"]["after_salt_M"].get<double>(), 0.2);
    double sum = doc["water_ul"].get<double>() + doc["ionic_strength"]["salt_ul"].get<double>();
    for (const auto& item : doc["items"])
        sum += item["volume_ul"].get<double>();
    EXPECT_NEAR(sum, 100, 1e-9);
    // 0.1 ml takes 0.12 uL of 1 M MgCl2 (1.2 mM found) and 0.25 uL of 100 mM Na2ATP.
    ASSERT_EQ(doc["warnings"].size(), 2u);
    EXPECT_EQ(doc["warnings"][0].get<std::string>().rfind("MgCl2 1 M: 0.120 uL is below", 0), 0u);
}

struct CliRefusal {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

class RecipeCliRefusal : public ::testing::TestWithParam<CliRefusal> {};

TEST_P(RecipeCliRefusal, ExitsTwoWithOneLine) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "STOCKS")
            a = DefaultStocksFile();
    const CliOutput run = RunIt(args);
    EXPECT_EQ(run.code, kExitBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeCliRefusal,
    ::testing::Values(
        CliRefusal{"NoStockForADP",
                   {"TD=1", "--recipe", "STOCKS", "--volume", "10"},
                   "molvex-cli: no recipe: ADP: no stock carries ADP (total ADP 1.0000 mM); add "
                   "one to the stocks\n"},
        CliRefusal{"IonicStrengthAboveIO",
                   {"IO=0.01", "--recipe", "STOCKS", "--volume", "10"},
                   "molvex-cli: no recipe: ionic strength: as mixed, before any salt, it is "
                   "0.0108 M, above the 0.0100 M typed in IO; stock \"MgCl2 1 M\" brings the most "
                   "counter-ions\n"},
        CliRefusal{"NoVolume",
                   {"--recipe", "STOCKS"},
                   "molvex-cli: --volume must be a final volume in ml greater than 0\n"},
        CliRefusal{"InfinitePipetteLimit",
                   {"--recipe", "STOCKS", "--volume", "10", "--min-pipette", "inf"},
                   "molvex-cli: --min-pipette must be a volume in uL, 0 or more\n"},
        // A recipe per series point checks the limit as the single recipe does.
        CliRefusal{
            "NegativePipetteLimitOfASeries",
            {"--recipe", "STOCKS", "--volume", "10", "--min-pipette", "-1", "--vary", "PC=6:7:1"},
            "molvex-cli: --min-pipette must be a volume in uL, 0 or more\n"},
        CliRefusal{
            "StocksFileMissing",
            {"--recipe", "no-such-stocks.json", "--volume", "1"},
            "molvex-cli: no-such-stocks.json: cannot be opened: No such file or directory\n"},
        CliRefusal{"RejectedField",
                   {"TM=x", "--recipe", "STOCKS", "--volume", "1"},
                   "molvex-cli: cannot read TM=\"x\": give mM, or p and the negative log10 of "
                   "the molar concentration\n"},
        // A recipe or a ladder prints volumes: the comparison or the bands would be dropped.
        CliRefusal{"CompareWithARecipe",
                   {"--compare", "builtin", "builtin", "--recipe", "STOCKS", "--volume", "1"},
                   "molvex-cli: --compare sets the records of one calculation side by side; a "
                   "--recipe or --mix prints volumes: give --compare without them\n"},
        CliRefusal{"UncertaintyWithALadder",
                   {"--logk-sd", "0.1", "--mix", "a.molvex", "b.molvex", "--volume", "1"},
                   "molvex-cli: --uncertainty and --logk-sd band the values of one calculation; "
                   "a --recipe or --mix prints volumes: give them without it\n"},
        CliRefusal{"MixWithFields",
                   {"--mix", "a.molvex", "b.molvex", "--volume", "1", "TC=1"},
                   "molvex-cli: --mix takes its two solutions from the files: give no CODE=TEXT, "
                   "--open or --recipe with it\n"},
        CliRefusal{"MixWithoutTarget",
                   {"--mix", "a.molvex", "b.molvex", "--volume", "1"},
                   "molvex-cli: --mix needs --target PC=FROM:TO:STEP\n"},
        CliRefusal{"MixTargetOfAnotherField",
                   {"--mix", "a.molvex", "b.molvex", "--volume", "1", "--target", "FM=1:2:1"},
                   "molvex-cli: --target: the targets must be PC=FROM:TO:STEP or PC=T1,T2,..., got "
                   "\"FM=1:2:1\"\n"},
        CliRefusal{"MixTargetRangeInTheSeriesWords",
                   {"--mix", "a.molvex", "b.molvex", "--volume", "1", "--target", "PC=8:7"},
                   "molvex-cli: --target: PC: cannot read the range \"8:7\": give FROM:TO:STEP "
                   "with STEP above 0, or a list T1,T2,...\n"},
        CliRefusal{"MixTargetPointAsThePCFieldReadsIt",
                   {"--mix", "a.molvex", "b.molvex", "--volume", "1", "--target", "PC=6,x"},
                   "molvex-cli: --target: cannot read PC=\"x\": give the pCa as a plain "
                   "number\n"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string SolutionFile(const std::string& name, const std::string& tc) {
    return TempFile(name, R"({"format": "molvex-solution", "version": 1, "title": "", "notes": "",
        "mode": 1, "fields": {"IO": "0.15", "PH": "7.0", "TM": "5.5", "TC": ")" +
                              tc +
                              R"(", "EG": "10", "TT": "5", "ED": "0", "TD": "0", "TP": "0"}})");
}

TEST(RecipeCli, AnOpenedSolutionAndASeriesGiveTheirRecipes) {
    const std::string relaxing = SolutionFile("molvex-recipe-open.molvex", "0");
    const CliOutput opened =
        RunIt({"--open", relaxing, "--recipe", DefaultStocksFile(), "--volume", "10", "--json"});
    ASSERT_EQ(opened.code, kExitOk) << opened.err;
    const auto one = nlohmann::json::parse(opened.out);
    EXPECT_EQ(one["items"][1]["stock"], "K2EGTA 100 mM");
    EXPECT_DOUBLE_EQ(one["items"][1]["volume_ul"].get<double>(), 1000); // 10 mM of 100 mM

    // Mode 3 at three pCa values: a recipe per point, one column each.
    const CliOutput table = RunIt(
        {"--mode", "3", "--vary", "PC=8:7:0.5", "--recipe", DefaultStocksFile(), "--volume", "10"});
    ASSERT_EQ(table.code, kExitOk) << table.err;
    EXPECT_NE(table.out.find("stock                      PC=8       PC=7.5         PC=7\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("K2EGTA 100 mM           200.000      200.000      200.000\n"),
              std::string::npos)
        << table.out;
    const CliOutput json = RunIt({"--mode", "3", "--vary", "PC=8:7:0.5", "--recipe",
                                  DefaultStocksFile(), "--volume", "10", "--json"});
    ASSERT_EQ(json.code, kExitOk) << json.err;
    const auto points = nlohmann::json::parse(json.out);
    ASSERT_EQ(points.size(), 3u);
    // More Ca at each lower pCa.
    EXPECT_LT(points[0]["items"][0]["volume_ul"].get<double>(),
              points[2]["items"][0]["volume_ul"].get<double>());

    const CliOutput refused =
        RunIt({"--vary", "TD=0:1:1", "--recipe", DefaultStocksFile(), "--volume", "10"});
    EXPECT_EQ(refused.code, kExitBadInput);
    EXPECT_EQ(refused.err, "molvex-cli: point TD=1: no recipe: ADP: no stock carries ADP (total "
                           "ADP 1.0000 mM); add one to the stocks\n");
}

TEST(MixCli, JsonGivesEveryPointWithTheMixtureRecord) {
    const std::string a = SolutionFile("molvex-relaxing.molvex", "0");
    const std::string b = SolutionFile("molvex-activating.molvex", "10");
    const CliOutput run =
        RunIt({"--mix", a, b, "--target", "PC=7:6:0.5", "--volume", "1", "--json"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    ASSERT_EQ(doc["points"].size(), 3u);
    for (const auto& p : doc["points"]) {
        EXPECT_NEAR(-std::log10(p["record"]["FreeCa"].get<double>()), p["target_pca"].get<double>(),
                    0.0005);
        EXPECT_NEAR(p["volume_a_ul"].get<double>() + p["volume_b_ul"].get<double>(), 1000, 1e-9);
        EXPECT_DOUBLE_EQ(p["record"]["TotalCa"].get<double>(),
                         p["fraction_b"].get<double>() * 0.01);
    }
    const CliOutput out = RunIt({"--mix", a, b, "--target", "PC=4", "--volume", "1"});
    EXPECT_EQ(out.code, kExitBadInput);
    EXPECT_EQ(out.err, "molvex-cli: no ladder: target pCa 4.000 is outside what A and B reach: "
                       "pCa 4.489 to infinity (A infinity, B 4.489)\n");
}

} // namespace
} // namespace molvex

namespace molvex {
namespace {

// A fixture catalog with one ligand of sourced-looking shape; its numbers are for the tests.
std::string BaptaCatalog() {
    return TempFile("molvex-cli-bapta.json",
                    R"({"format": "molvex-constants", "version": 2, "name": "fixture",
      "reference_ionic_strength_m": 0.1, "constants": [],
      "components": [{"name": "BAPTA", "kind": "ligand", "charge": -4, "source": "fixture"}],
      "entries": [{"metal": "H", "ligand": "BAPTA", "protons": 0, "log_k": 6.36, "source": "t"},
                  {"metal": "Ca", "ligand": "BAPTA", "protons": 0, "log_k": 6.97, "sd": 0.05,
                   "source": "t"}]})");
}

std::string PipetteStocks() {
    return TempFile("molvex-cli-pipette.json", R"({"format": "molvex-stocks", "version": 1,
      "stocks": [
        {"name": "K4BAPTA 100 mM", "contains": {"BAPTA": 100, "K": 400}},
        {"name": "CaCl2 100 mM", "contains": {"Ca": 100, "Cl": 200}},
        {"name": "MgCl2 1 M", "contains": {"Mg": 1000, "Cl": 2000}},
        {"name": "Na2ATP 100 mM", "contains": {"ATP": 100, "Na": 200}},
        {"name": "KOH 1 M", "contains": {"K": 1000}, "titrant": true},
        {"name": "KCl 3 M", "contains": {"K": 3000, "Cl": 3000}, "ionic_strength_salt": true}]})");
}

TEST(RecipeCli, AnAddedComponentAndATitrantStockGiveTheirRows) {
    const std::vector<std::string> solution = {"PH=7.2", "IO=0.16", "TC=1", "TM=3", "TT=2", "EG=0"};
    struct Case {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> shown; // in the output, or the error's one line
    };
    const Case cases[] = {
        {{"--components-file", BaptaCatalog(), "--add", "BAPTA=10"},
         kExitOk,
         {"K4BAPTA 100 mM       1000.000        100.000\n", "KOH 1 M  ",
          "Adjust to pH 7.20 with about ", " uL KOH 1 M (",
          "then add KCl 3 M and water to 10.000 ml\n",
          "(every ion, counter-ions and the titrant included)",
          "Ionic strength with salt = 160.000 mM"}},
        // BAPTA not added: its stock is not used, the titrant is still.
        {{"--components-file", BaptaCatalog()}, kExitOk, {"Adjust to pH 7.20 with about "}},
        // The bundled catalog knows no component of that name.
        {{"--add", "TC=1"}, kExitBadInput, {"--add: \"TC\" is no component of the catalog"}},
        {{},
         kExitBadInput,
         {"contains \"BAPTA\", neither a component (Mg Ca ATP EGTA EDTA ADP PO4, or one of the "
          "catalog: --list-components lists them)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = solution;
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (const std::string& a :
             {std::string("--recipe"), PipetteStocks(), std::string("--volume"), std::string("10")})
            args.push_back(a);
        const CliOutput run = RunIt(args);
        ASSERT_EQ(run.code, c.code) << run.err << run.out;
        for (const std::string& s : c.shown)
            EXPECT_NE((c.code == kExitOk ? run.out : run.err).find(s), std::string::npos)
                << s << "\n"
                << run.out << run.err;
        if (c.code == kExitOk && c.args.size() == 2) {
            EXPECT_EQ(run.out.find("K4BAPTA"), std::string::npos) << run.out;
        }
    }
    const CliOutput json = RunIt({"PH=7.2", "IO=0.16", "TC=1", "TM=3", "TT=2", "EG=0",
                                  "--components-file", BaptaCatalog(), "--add", "BAPTA=10",
                                  "--recipe", PipetteStocks(), "--volume", "10", "--json"});
    ASSERT_EQ(json.code, kExitOk) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["titrant"]["stock"], "KOH 1 M");
    EXPECT_NEAR(doc["titrant"]["volume_ul"].get<double>(), doc["titrant"]["mM"].get<double>() * 10,
                1e-9);
    EXPECT_EQ(doc["titrant"]["ph"], 7.2);
}

// The solution solved at the ionic strength its recipe's ions give: the count at the last
// solve is the ionic strength it was solved at, and no salt is added.
TEST(RecipeCli, AComputedIonicStrengthIsTheFixedPointOfTheRecipesCount) {
    const std::vector<std::string> base = {
        "PH=7.2",   "IO=0.16",           "TC=1",         "TM=3",  "TT=2",
        "EG=0",     "--components-file", BaptaCatalog(), "--add", "BAPTA=10",
        "--recipe", PipetteStocks(),     "--volume",     "10",    "--ionic-strength",
        "computed"};
    std::vector<std::string> args = base;
    args.push_back("--json");
    const CliOutput run = RunIt(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    const auto& io = doc["ionic_strength"];
    EXPECT_NEAR(io["computed_M"].get<double>(), io["before_salt_M"].get<double>(), 1e-9);
    EXPECT_GT(io["rounds"].get<int>(), 1);
    EXPECT_TRUE(io["salt"].is_null());
    EXPECT_EQ(io["salt_ul"], 0.0);
    // Not the typed 0.16 M, and the titrant is still there.
    EXPECT_GT(std::fabs(io["computed_M"].get<double>() - 0.16), 0.01);
    EXPECT_GT(doc["titrant"]["volume_ul"].get<double>(), 0);

    args = base;
    args.insert(args.end(), {"--titrant", "NaOH"});
    const CliOutput refused = RunIt(args);
    EXPECT_EQ(refused.code, kExitBadInput);
    EXPECT_EQ(refused.err, "molvex-cli: --ionic-strength computed with --recipe counts the ions "
                           "of the stocks: give the titrant, the buffer and the counter-ions as "
                           "stocks, not --titrant, --buffer or --counter-ions\n");
}

TEST(UncertaintyCli, DrawsTheSdOfAnAddedConstant) {
    const CliOutput run = RunIt({"TC=0.5", "EG=0", "--components-file", BaptaCatalog(), "--add",
                                 "BAPTA=2", "--uncertainty", "--draws", "200"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_NE(run.out.find("\nAdded components: 1 of their 2 constants drawn with their sd, 1 "
                           "without an sd held fixed\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nfree BAPTA       = "), std::string::npos) << run.out;
    // The built-in set gives no sd, yet the band is not 0: no note says it is.
    EXPECT_EQ(run.out.find("so the band is 0"), std::string::npos) << run.out;
    const CliOutput json = RunIt({"TC=0.5", "EG=0", "--components-file", BaptaCatalog(), "--add",
                                  "BAPTA=2", "--uncertainty-method", "linear", "--json"});
    ASSERT_EQ(json.code, kExitOk) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["uncertainty_components"]["constants_with_sd"], 1);
    EXPECT_EQ(doc["uncertainty_components"]["constants_without_sd"], 1);
    EXPECT_EQ(doc["uncertainty_components"]["free"][0]["name"], "BAPTA");
    const auto& ca = doc["uncertainty"]["FreeCa"];
    EXPECT_LT(ca["p2_5"].get<double>(), ca["p97_5"].get<double>());
}

} // namespace
} // namespace molvex

namespace molvex {
namespace {

// Saved with an added ligand, A and B are mixed with it: each point holds it at the mixed
// total, and it takes Ca, so B's share for a pCa is larger than without it.
TEST(MixCli, SolutionsWithAnAddedLigandAreMixedWithIt) {
    const std::vector<std::string> relaxing = {"IO=0.15", "PH=7",  "TM=5.5",
                                               "TC=0",    "EG=10", "TT=5"};
    std::vector<std::string> activating = relaxing;
    activating[3] = "TC=10";
    std::vector<std::string> files;
    for (const bool withBapta : {true, false})
        for (const std::vector<std::string>* texts :
             std::vector<const std::vector<std::string>*>{&relaxing, &activating}) {
            std::vector<std::string> args = *texts;
            if (withBapta)
                args.insert(args.end(), {"--components-file", BaptaCatalog(), "--add", "BAPTA=2"});
            files.push_back(TempFile("mix-" + std::to_string(files.size()) + ".molvex", ""));
            args.insert(args.end(), {"--save", files.back()});
            ASSERT_EQ(RunIt(args).code, kExitOk);
        }
    auto mix = [&](const std::string& a, const std::string& b) {
        const CliOutput run = RunIt({"--mix", a, b, "--target", "PC=7", "--volume", "1", "--json"});
        EXPECT_EQ(run.code, kExitOk) << run.err;
        return nlohmann::json::parse(run.out)["points"][0];
    };
    const auto with = mix(files[0], files[1]), without = mix(files[2], files[3]);
    ASSERT_EQ(with["components"].size(), 1u);
    EXPECT_EQ(with["components"][0]["name"], "BAPTA");
    EXPECT_NEAR(with["components"][0]["total_M"].get<double>(), 0.002, 1e-15);
    EXPECT_FALSE(without.contains("components"));
    EXPECT_GT(with["fraction_b"].get<double>(), without["fraction_b"].get<double>() + 0.01);
}

} // namespace
} // namespace molvex
