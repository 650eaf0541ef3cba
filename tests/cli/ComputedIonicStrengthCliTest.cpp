// --ionic-strength computed: the iteration's fixed point, the report's added line and JSON,
// the refusals of its options, and the typed path left as it was.

#include "CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace molvex {
namespace {

using test::CliRun;
using test::RunIt;

const std::vector<std::string> kRelaxing = {
    "--mode",           "3",        "MT=5",     "EG=10",    "PH=7.0",         "PC=9",
    "--ionic-strength", "computed", "--buffer", "HEPES=20", "--counter-ions", "K=100,Cl=100"};

TEST(ComputedIonicStrength, IsAFixedPointOfTheCount) {
    std::vector<std::string> args = kRelaxing;
    args.push_back("--json");
    const CliRun run = RunIt(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto doc = nlohmann::ordered_json::parse(run.out);
    const double computed = doc["ionic_strength"]["computed_M"];
    EXPECT_EQ(doc["ionic_strength"]["titrant"], "KOH");
    EXPECT_GT(doc["ionic_strength"]["titrant_mM"].get<double>(), 0);
    // The solution the report shows was solved at that ionic strength.
    EXPECT_NEAR(doc["record"]["IonicStrength"].get<double>(), computed, 1e-9);
    // Started at the answer instead of the typed 0.2 M, the count stays there.
    std::vector<std::string> again = args;
    again.push_back("IO=" + std::to_string(computed));
    const auto doc2 = nlohmann::ordered_json::parse(RunIt(again).out);
    EXPECT_NEAR(doc2["ionic_strength"]["computed_M"].get<double>(), computed, 2e-9);
}

TEST(ComputedIonicStrength, AddsOneLineAfterTheReport) {
    const CliRun computed = RunIt(kRelaxing);
    ASSERT_EQ(computed.code, kExitOk) << computed.err;
    const std::size_t line = computed.out.find("Ionic strength computed from every ion = ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(computed.out.find("mM KOH)\n", line), std::string::npos);
    EXPECT_NE(computed.out.find("Ionic strength >="), std::string::npos) << "specified line kept";
}

TEST(ComputedIonicStrength, TypedLeavesTheOutputAsItWas) {
    const std::vector<std::string> plain = {"--mode", "3", "MT=5", "EG=10", "PC=9"};
    std::vector<std::string> typed = plain;
    typed.insert(typed.end(), {"--ionic-strength", "typed"});
    EXPECT_EQ(RunIt(plain).out, RunIt(typed).out);
}

struct Refusal {
    std::vector<std::string> args;
    std::string message; // part of the error line
    int code;
};

TEST(ComputedIonicStrength, RefusesWhatItCannotCount) {
    const Refusal cases[] = {
        {{"--ionic-strength", "guessed"}, "is not typed or computed", kExitBadInput},
        {{"--ionic-strength", "computed", "--titrant", "LiOH"},
         "is not KOH, NaOH or HCl",
         kExitBadInput},
        {{"--titrant", "NaOH"}, "need --ionic-strength computed", kExitBadInput},
        {{"--ionic-strength", "computed", "--buffer", "PIPES=20"}, "no source read", kExitBadInput},
        {{"--ionic-strength", "computed", "--buffer", "HEPES"}, "is not NAME=mM", kExitBadInput},
        {{"--ionic-strength", "computed", "--counter-ions", "Li=5"},
         "ION one of K, Na, Cl",
         kExitBadInput},
        {{"--ionic-strength", "computed", "--counter-ions", "K=-1"}, "not below 0", kExitBadInput},
        {{"--ionic-strength", "computed", "--vary", "PH=7,7.2"},
         "do not take it yet",
         kExitBadInput},
        // The default solution's acids need a base: HCl cannot bring it to its pH.
        {{"--ionic-strength", "computed", "--titrant", "HCl"},
         "of a base (KOH or NaOH), not HCl",
         kExitFault},
    };
    for (const Refusal& c : cases) {
        const CliRun run = RunIt(c.args);
        EXPECT_EQ(run.code, c.code) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.message;
    }
}

// The computed line of a run, or its error line.
std::string ComputedLine(const std::vector<std::string>& args) {
    const CliRun run = RunIt(args);
    const std::size_t at = run.out.find("Ionic strength computed from every ion");
    return at == std::string::npos ? run.err : run.out.substr(at, run.out.find('\n', at) - at);
}

// Added components count with their species. K added is the counter-ion K+ itself (it binds
// nothing in this solution): the same count with its total repeated in --counter-ions or
// given there not at all, and refused with another total.
TEST(ComputedIonicStrength, CountsAddedComponentsAndAnAddedKOnce) {
    const std::string plain = ComputedLine(kRelaxing);
    ASSERT_EQ(plain.rfind("Ionic strength computed", 0), 0u) << plain;
    std::vector<std::string> onlyChloride = kRelaxing;
    onlyChloride.back() = "Cl=100";
    struct Row {
        std::vector<std::string> args;
        std::string line; // the computed line, or part of the error
    };
    auto with = [](std::vector<std::string> args, std::vector<std::string> more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const Row rows[] = {
        {with(kRelaxing, {"--add", "K=100"}), plain},
        {with(onlyChloride, {"--add", "K=100"}), plain},
        {with(kRelaxing, {"--add", "K=90"}),
         "K is both an added component (90.000 mM) and a counter-ion (100.000 mM)"},
    };
    for (const Row& row : rows)
        EXPECT_NE(ComputedLine(row.args).find(row.line), std::string::npos)
            << ComputedLine(row.args);
    EXPECT_EQ(RunIt(with(kRelaxing, {"--add", "K=90"})).code, kExitBadInput);
    // 5 mM citrate, taken as its free acid, takes more KOH and raises I; saved with the
    // solution, it is counted again on opening.
    const std::string citrate = ComputedLine(with(kRelaxing, {"--add", "Citrate=5"}));
    ASSERT_EQ(citrate.rfind("Ionic strength computed", 0), 0u) << citrate;
    EXPECT_NE(citrate, plain);
    const std::string file =
        (std::filesystem::temp_directory_path() / "molvex-cli-computed-citrate.molvex").string();
    ASSERT_EQ(RunIt(with(kRelaxing, {"--add", "Citrate=5", "--save", file})).code, kExitOk);
    EXPECT_EQ(ComputedLine({"--open", file}), citrate);
    std::filesystem::remove(file);
}

// Saved with the solution: --open computes it again, a companion option given beside it
// replacing the file's; --ionic-strength typed overrides the file; a file of a typed ionic
// strength holds no such member.
TEST(ComputedIonicStrength, IsSavedWithTheSolution) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "molvex-cli-computed-ionic-strength";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string computed = (dir / "computed.molvex").string();
    const std::string typed = (dir / "typed.molvex").string();
    std::vector<std::string> save = kRelaxing;
    save.insert(save.end(), {"--save", computed});
    const CliRun saved = RunIt(save);
    ASSERT_EQ(saved.code, kExitOk) << saved.err;
    EXPECT_EQ(RunIt({"--open", computed}).out, saved.out);
    // A companion option replaces the file's value of that one and keeps the others.
    std::vector<std::string> moreSalt = kRelaxing;
    moreSalt.back() = "K=150,Cl=150";
    EXPECT_EQ(ComputedLine({"--open", computed, "--counter-ions", "K=150,Cl=150"}),
              ComputedLine(moreSalt));
    EXPECT_NE(ComputedLine(moreSalt), ComputedLine(kRelaxing));
    EXPECT_EQ(RunIt({"--open", computed, "--ionic-strength", "typed"})
                  .out.find("Ionic strength computed"),
              std::string::npos);
    ASSERT_EQ(RunIt({"--mode", "3", "PC=9", "--save", typed}).code, kExitOk);
    std::stringstream text;
    text << std::ifstream(typed).rdbuf();
    EXPECT_EQ(text.str().find("ionic_strength"), std::string::npos);
    std::string bad = text.str();
    bad.insert(bad.rfind('}'), ",\n  \"ionic_strength\": {\"taken\": \"guessed\"}\n");
    std::ofstream(typed) << bad;
    const CliRun refused = RunIt({"--open", typed});
    EXPECT_EQ(refused.code, kExitBadInput);
    EXPECT_NE(refused.err.find("\"taken\" of \"ionic_strength\" is \"guessed\""), std::string::npos)
        << refused.err;
    fs::remove_all(dir);
}

} // namespace
} // namespace molvex
