// molvex-cli with constant sets: export and read back in every mode, a changed constant,
// bad set files, temperature, uncertainty and comparison.

#include "cli/CliRun.h"
#include "constants/ConstantSetFile.h"
#include "panel/Session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace molvex {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunIt(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

class ConstantsCli : public testing::Test {
  protected:
    std::string Path(const std::string& name) const {
        return (std::filesystem::temp_directory_path() /
                ("molvex-constants-" + std::to_string(::getpid()) + "-" + name))
            .string();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }
    void TearDown() override {
        for (const auto& p : written_)
            std::remove(p.c_str());
    }
    std::vector<std::string> written_;
};

TEST_F(ConstantsCli, TheExportedBuiltInSetGivesTheSameReportInEveryMode) {
    const std::string file = Path("builtin.json");
    written_.push_back(file);
    ASSERT_EQ(RunIt({"--export-constants", file}).code, kExitOk);
    for (const char* mode : {"1", "2", "3", "4", "5", "6", "7"})
        for (bool json : {false, true}) {
            std::vector<std::string> plain = {"--mode", mode};
            if (json)
                plain.push_back("--json");
            std::vector<std::string> withFile = plain;
            withFile.insert(withFile.end(), {"--constants-file", file});
            const Outcome a = RunIt(plain), b = RunIt(withFile);
            EXPECT_EQ(a.code, kExitOk);
            EXPECT_EQ(b.code, kExitOk) << b.err;
            EXPECT_EQ(a.out, b.out) << "mode " << mode;
        }
    EXPECT_EQ(RunIt({"--constants", "--constants-file", file}).out, RunIt({"--constants"}).out);
}

// The report of a set file is the report of a table changed in code, and one line more.
TEST_F(ConstantsCli, AChangedConstantGivesTheReportOfTheChangedTable) {
    const std::string file = Write("egta.json", R"({
      "format": "molvex-constants", "version": 1, "name": "EGTA-Ca 10.5", "source": "test",
      "reference_ionic_strength_m": 0.1,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.5}]})");
    const Outcome run = RunIt({"--constants-file", file});
    ASSERT_EQ(run.code, kExitOk) << run.err;

    Session changed;
    StartSession(changed);
    changed.table.RefLogK[EGTA][Ca][0] = 10.5L;
    changed.constants.name = "EGTA-Ca 10.5";
    ASSERT_EQ(Calculate(changed).status, OutcomeStatus::Ok);
    std::string expected;
    for (const std::string& line : DisplayLines(changed.display))
        expected += line + "\n";
    EXPECT_EQ(run.out, expected);
    const std::string rule(77, '-');
    EXPECT_NE(run.out.find("Binding constants: EGTA-Ca 10.5\n" + rule + "\n"), std::string::npos);

    Session builtIn;
    StartSession(builtIn);
    Calculate(builtIn);
    EXPECT_EQ(DisplayLines(builtIn.display).size() + 1, DisplayLines(changed.display).size());
    EXPECT_EQ(RunIt({}).out.find("Binding constants:"), std::string::npos);
}

// A series and a batch run every point with the set, as a single calculation does.
TEST_F(ConstantsCli, SeriesAndBatchesRunWithTheSet) {
    const std::string file = Write("egta.json", R"({
      "format": "molvex-constants", "version": 1, "name": "EGTA-Ca 10.5", "source": "test",
      "reference_ionic_strength_m": 0.1,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.5}]})");
    const std::string rows = Write("rows.csv", "TC\n0.5\n1\n");
    auto pCaColumn = [](const std::string& table) {
        std::vector<std::string> values;
        std::istringstream in(table);
        std::string line;
        std::getline(in, line); // the header
        while (std::getline(in, line))
            values.push_back(line.substr(line.rfind(',') + 1));
        return values;
    };
    const auto series = RunIt({"--vary", "TC=0.5,1", "--columns", "pCa", "--constants-file", file});
    const auto batch = RunIt({"--batch", rows, "--columns", "pCa", "--constants-file", file});
    ASSERT_EQ(series.code, kExitOk) << series.err;
    ASSERT_EQ(batch.code, kExitOk) << batch.err;
    EXPECT_EQ(pCaColumn(series.out), pCaColumn(batch.out));
    EXPECT_EQ(pCaColumn(series.out).front().substr(0, 5), "8.235") << "pCa 8.236 of its report";
    EXPECT_NE(pCaColumn(series.out),
              pCaColumn(RunIt({"--vary", "TC=0.5,1", "--columns", "pCa"}).out));

    const Outcome refused = RunIt({"--batch", rows, "--logk-sd", "0.1"});
    EXPECT_EQ(refused.code, kExitBadInput);
    EXPECT_EQ(refused.err, "molvex-cli: --uncertainty and --logk-sd go with a single "
                           "calculation, not --vary or --batch\n");
}

// A solution saved with a set opens to the report of that set, without --constants-file.
TEST_F(ConstantsCli, ASavedSolutionKeepsItsSet) {
    const std::string file = Write("egta.json", R"({
      "format": "molvex-constants", "version": 1, "name": "EGTA-Ca 10.5", "source": "test",
      "reference_ionic_strength_m": 0.1,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.5}]})");
    const std::string solution = Path("solution.molvex");
    written_.push_back(solution);
    const Outcome saved = RunIt({"--constants-file", file, "--save", solution, "TC=1"});
    ASSERT_EQ(saved.code, kExitOk) << saved.err;
    const Outcome opened = RunIt({"--open", solution});
    ASSERT_EQ(opened.code, kExitOk) << opened.err;
    EXPECT_EQ(opened.out, saved.out);
    EXPECT_NE(opened.out.find("Binding constants: EGTA-Ca 10.5\n"), std::string::npos);
}

TEST_F(ConstantsCli, ABadSetFileExitsTwoNamingTheFileAndTheEntry) {
    const std::string file = Write("bad.json", R"({
      "format": "molvex-constants", "version": 1, "name": "bad",
      "reference_ionic_strength_m": 0.1,
      "constants": [{"ligand": "ATP", "cation": "Zn", "step": 1, "log_k": 5}]})");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--constants-file", file},
          std::vector<std::string>{"--constants", "--constants-file", file},
          std::vector<std::string>{"--compare", "builtin", file}}) {
        const Outcome run = RunIt(args);
        EXPECT_EQ(run.code, kExitBadInput);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "molvex-cli: " + file +
                               ": constants[0] names an unknown cation \"Zn\" (give one of H, "
                               "Mg, Ca)\n");
    }
    const Outcome missing = RunIt({"--constants-file", Path("none.json")});
    EXPECT_EQ(missing.code, kExitBadInput);
    EXPECT_EQ(missing.err, "molvex-cli: " + Path("none.json") +
                               ": cannot be opened: No such file or directory\n");
}

TEST_F(ConstantsCli, TemperatureMovesWhatItCanAndRefusesASetWithoutOne) {
    const Outcome builtIn = RunIt({"--temperature", "37"});
    EXPECT_EQ(builtIn.code, kExitBadInput);
    EXPECT_EQ(builtIn.err, "molvex-cli: --temperature 37: the constant set \"MOLVEX built-in\" "
                           "gives no reference temperature, so its constants cannot be moved "
                           "to another temperature\n");

    const std::string file = Write("warm.json", R"({
      "format": "molvex-constants", "version": 1, "name": "warm", "source": "test",
      "reference_ionic_strength_m": 0.1, "reference_temperature_c": 25,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.97,
                     "delta_h_kj_per_mol": -20, "source": "test"}]})");
    const Outcome moved =
        RunIt({"--constants", "--reference", "--constants-file", file, "--temperature", "37"});
    ASSERT_EQ(moved.code, kExitOk) << moved.err;
    // 10.97 + 20000 / (R ln 10) * (1/310.15 - 1/298.15) = 10.834433
    EXPECT_NE(moved.out.find("EGTA-Ca     10.834"), std::string::npos) << moved.out;
    EXPECT_NE(moved.err.find("warning: at 37 C these constants keep"), std::string::npos);
    EXPECT_NE(moved.err.find("ATP-H step 1"), std::string::npos);
    EXPECT_EQ(moved.err.find("EGTA-Ca step 1"), std::string::npos);

    const Outcome report = RunIt({"--constants-file", file, "--temperature", "37"});
    EXPECT_NE(report.out.find("Binding constants: warm at 37.0 C\n"), std::string::npos);
    EXPECT_EQ(RunIt({"--temperature", "warm"}).err,
              "molvex-cli: --temperature warm is not a number (give degrees Celsius from 0 "
              "to 60)\n");
}

TEST_F(ConstantsCli, UncertaintyFollowsTheReportAndFillsTheJson) {
    const Outcome text = RunIt({"--logk-sd", "0.05"});
    ASSERT_EQ(text.code, kExitOk) << text.err;
    const Outcome plain = RunIt({});
    ASSERT_EQ(text.out.rfind(plain.out, 0), 0u) << "the report itself is unchanged";
    const std::string section = text.out.substr(plain.out.size());
    EXPECT_EQ(section.rfind("Uncertainty from the binding constants: 1000 of 1000 draws, seed 1, "
                            "sd 0.05 log units for each constant whose set gives none\n",
                            0),
              0u)
        << section;
    EXPECT_NE(section.find("pCa       = 8.706, 95 % between "), std::string::npos) << section;
    EXPECT_EQ(section.find("total Mg"), std::string::npos) << "an input of mode 1 is not found";

    const auto doc = nlohmann::json::parse(RunIt({"--json", "--logk-sd", "0.05"}).out);
    const auto& freeCa = doc["uncertainty"]["FreeCa"];
    EXPECT_LT(freeCa["p2_5"].get<double>(), doc["record"]["FreeCa"].get<double>());
    EXPECT_GT(freeCa["p97_5"].get<double>(), doc["record"]["FreeCa"].get<double>());
    EXPECT_EQ(doc["uncertainty"].size(), 45u);

    const auto zero = nlohmann::json::parse(RunIt({"--json", "--uncertainty"}).out);
    EXPECT_EQ(zero["uncertainty"]["FreeCa"]["sd"].get<double>(), 0.0);
    EXPECT_EQ(RunIt({"--logk-sd", "-1"}).code, kExitBadInput);
}

// What the bands' own precision is: the draws that made them and how far their edges move;
// and, for the first-order method, when its sd is past what it holds for.
struct BandNoteCase {
    const char* name;
    std::vector<std::string> args;
    std::string note; // the line after the heading; empty: the heading goes straight on
};

class BandNotes : public testing::TestWithParam<BandNoteCase> {};

TEST_P(BandNotes, FollowTheHeading) {
    const Outcome run = RunIt(GetParam().args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const std::size_t heading = run.out.find("Uncertainty from the binding constants");
    ASSERT_NE(heading, std::string::npos) << run.out;
    const std::size_t start = run.out.find('\n', heading) + 1;
    const std::string next = run.out.substr(start, run.out.find('\n', start) - start);
    if (GetParam().note.empty())
        EXPECT_EQ(next.rfind('(', 0), std::string::npos) << next;
    else
        EXPECT_EQ(next, GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandNotes,
    testing::Values(
        BandNoteCase{"ThousandDraws",
                     {"--logk-sd", "0.05"},
                     "(with 1000 draws the edges of each band are uncertain by about 4.3 % of "
                     "its half-width)"},
        BandNoteCase{"HundredThousandDraws",
                     {"--logk-sd", "0.05", "--draws", "100000"},
                     "(with 100000 draws the edges of each band are uncertain by about 0.4 % "
                     "of its half-width)"},
        BandNoteCase{"LinearAtALargeSd",
                     {"--logk-sd", "0.3", "--uncertainty-method", "linear"},
                     "(an sd of 0.3 log units is outside the range of first-order propagation, "
                     "which holds up to about 0.05: its bands can be tens of per cent off; Monte "
                     "Carlo holds)"},
        BandNoteCase{
            "LinearAtASmallSd", {"--logk-sd", "0.05", "--uncertainty-method", "linear"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Davies' equation moves the constants of every set, the built-in one too, and the report
// names it with its A; the specified term, named or not, is the report as it always was.
TEST_F(ConstantsCli, DaviesIsNamedInTheReportAndTheSpecifiedTermChangesNothing) {
    const Outcome plain = RunIt({});
    EXPECT_EQ(RunIt({"--activity", "piecewise"}).out, plain.out);
    const Outcome davies = RunIt({"--activity", "davies"});
    ASSERT_EQ(davies.code, kExitOk) << davies.err;
    EXPECT_NE(davies.out, plain.out);
    EXPECT_NE(davies.out.find("Binding constants: MOLVEX built-in; moved between ionic strengths "
                              "by Davies' equation, A = 0.5108 (water at 25.0 C, the set giving "
                              "no temperature)\n"),
              std::string::npos)
        << davies.out;
    EXPECT_EQ(RunIt({"--activity", "debye"}).code, kExitBadInput);
    const Outcome refused = RunIt({"--temperature", "150"});
    EXPECT_EQ(refused.code, kExitBadInput);
    EXPECT_EQ(refused.err, "molvex-cli: --temperature 150: the temperature must be from 0 to 60 C, "
                           "where the sources of the enthalpies and of water's properties hold\n");
}

// The first-order propagation against the Monte Carlo at a small sd, where both should give
// the same band: every field whose Monte Carlo band is not 0 agrees on its sd within 10 % and
// on each percentile within 10 % of the band's half-width (4,000 draws: the sampling error of
// the sd alone is about 1 %).
struct MethodCase {
    const char* name;
    std::vector<std::string> args;
};

class LinearAgainstMonteCarlo : public testing::TestWithParam<MethodCase> {};

TEST_P(LinearAgainstMonteCarlo, AgreeOnEveryBandAtASmallSd) {
    std::vector<std::string> args = GetParam().args;
    for (const char* a : {"--json", "--logk-sd", "0.01"})
        args.push_back(a);
    std::vector<std::string> mc = args, linear = args;
    for (const char* a : {"--draws", "4000"})
        mc.push_back(a);
    for (const char* a : {"--uncertainty-method", "linear"})
        linear.push_back(a);
    const Outcome a = RunIt(mc), b = RunIt(linear);
    ASSERT_EQ(a.code, kExitOk) << a.err;
    ASSERT_EQ(b.code, kExitOk) << b.err;
    const auto m = nlohmann::json::parse(a.out), l = nlohmann::json::parse(b.out);
    EXPECT_EQ(m["record"], l["record"]);
    EXPECT_EQ(l["uncertainty_method"]["method"], "linear");
    EXPECT_FALSE(l.contains("uncertainty_draws"));
    int compared = 0;
    for (const auto& [field, band] : m["uncertainty"].items()) {
        const auto& lin = l["uncertainty"][field];
        const double sd = band["sd"].get<double>();
        const double half = (band["p97_5"].get<double>() - band["p2_5"].get<double>()) / 2;
        if (sd == 0) {
            EXPECT_EQ(lin["sd"].get<double>(), 0.0) << field;
            continue;
        }
        ++compared;
        EXPECT_NEAR(lin["sd"].get<double>(), sd, 0.1 * sd) << field;
        EXPECT_NEAR(lin["p2_5"].get<double>(), band["p2_5"].get<double>(), 0.1 * half) << field;
        EXPECT_NEAR(lin["p97_5"].get<double>(), band["p97_5"].get<double>(), 0.1 * half) << field;
    }
    EXPECT_GE(compared, 5) << "the case moves too few values to test anything";
}

INSTANTIATE_TEST_SUITE_P(Cases, LinearAgainstMonteCarlo,
                         testing::Values(MethodCase{"ModeOneDefaults", {}},
                                         MethodCase{"ModeThree",
                                                    {"--mode", "3", "PC=6.5", "MT=p2.5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstantsCli, TheLinearMethodNamesItselfAndIsAChoiceOfTwo) {
    const Outcome text = RunIt({"--uncertainty-method", "linear", "--logk-sd", "0.05"});
    ASSERT_EQ(text.code, kExitOk) << text.err;
    const std::string section = text.out.substr(RunIt({}).out.size());
    EXPECT_EQ(section.rfind("Uncertainty from the binding constants: first-order propagation over "
                            "33 constants, sd 0.05 log units for each constant whose set gives "
                            "none\n",
                            0),
              0u)
        << section;
    EXPECT_NE(section.find("pCa       = 8.706, 95 % between "), std::string::npos) << section;
    EXPECT_EQ(RunIt({"--uncertainty-method", "mc", "--logk-sd", "0.05"}).out,
              RunIt({"--logk-sd", "0.05"}).out)
        << "mc is the default";
    const Outcome bad = RunIt({"--uncertainty-method", "taylor"});
    EXPECT_EQ(bad.code, kExitBadInput);
    EXPECT_NE(bad.err.find("--uncertainty-method"), std::string::npos) << bad.err;
}

TEST_F(ConstantsCli, CompareShowsBothSetsAndTheirDifference) {
    const std::string file = Write("egta.json", R"({
      "format": "molvex-constants", "version": 1, "name": "EGTA-Ca 10.5", "source": "test",
      "reference_ionic_strength_m": 0.1,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 10.5}]})");
    const Outcome json = RunIt({"--compare", "builtin", file, "--json", "TC=1"});
    ASSERT_EQ(json.code, kExitOk) << json.err;
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc["sets"][0]["name"], "MOLVEX built-in");
    EXPECT_EQ(doc["sets"][1]["name"], "EGTA-Ca 10.5");
    EXPECT_EQ(doc["records"][0], nlohmann::json::parse(RunIt({"--json", "TC=1"}).out));
    EXPECT_EQ(doc["records"][1],
              nlohmann::json::parse(RunIt({"--json", "TC=1", "--constants-file", file}).out));

    const Outcome text = RunIt({"--compare", "builtin", file});
    ASSERT_EQ(text.code, kExitOk) << text.err;
    EXPECT_NE(text.out.find("pCa "), std::string::npos);
    EXPECT_NE(text.out.find("(p units)"), std::string::npos);
    const Outcome same = RunIt({"--compare", "builtin", "builtin"});
    EXPECT_NE(same.out.find("pCa                   8.706        8.706           0 (p units)"),
              std::string::npos)
        << same.out;
    // Each side would save the file, the second over the first: refused, nothing written.
    const std::string saved = Path("compared.molvex");
    const Outcome save = RunIt({"--compare", "builtin", file, "--save", saved});
    EXPECT_EQ(save.code, kExitBadInput);
    EXPECT_EQ(save.err, "molvex-cli: --compare computes the solution under two sets, and --save "
                        "would keep only the second: save with --constants-file SET instead\n");
    EXPECT_FALSE(std::filesystem::exists(saved));
}

// --activity moves both sets of a comparison, as it moves the one set of a calculation, and
// each side says which term moved it: a set at 0 M lands at the solution's 0.2 M otherwise.
TEST_F(ConstantsCli, CompareMovesBothSetsByTheActivityTermAndSaysWhich) {
    const std::string file = Write("zero.json", R"({
      "format": "molvex-constants", "version": 1, "name": "EGTA-Ca at 0 M", "source": "test",
      "reference_ionic_strength_m": 0, "reference_temperature_c": 25,
      "constants": [{"ligand": "EGTA", "cation": "Ca", "step": 1, "log_k": 11.0}]})");
    struct Row {
        const char* activity;
        const char* movedBy; // of the file's set
    };
    for (const Row& row :
         {Row{"piecewise", "moved by the piecewise term, A = 0.5091"},
          Row{"davies", "moved by Davies' equation, A = 0.5108 (water at 25.0 C)"}}) {
        const Outcome json =
            RunIt({"--compare", "builtin", file, "--json", "--activity", row.activity});
        ASSERT_EQ(json.code, kExitOk) << json.err;
        const auto doc = nlohmann::json::parse(json.out);
        EXPECT_EQ(doc["records"][1],
                  nlohmann::json::parse(
                      RunIt({"--json", "--activity", row.activity, "--constants-file", file}).out))
            << row.activity;
        EXPECT_EQ(doc["sets"][1]["activity"]["model"], row.activity);
        const Outcome text = RunIt({"--compare", "builtin", file, "--activity", row.activity});
        ASSERT_EQ(text.code, kExitOk) << text.err;
        EXPECT_NE(text.out.find("B: EGTA-Ca at 0 M (" + file + "), " + row.movedBy + "\n"),
                  std::string::npos)
            << text.out;
    }
    // The two terms move the set at 0 M differently to 0.2 M.
    const auto piecewise = nlohmann::json::parse(
        RunIt({"--compare", "builtin", file, "--json", "--activity", "piecewise"}).out);
    const auto davies = nlohmann::json::parse(
        RunIt({"--compare", "builtin", file, "--json", "--activity", "davies"}).out);
    EXPECT_NE(piecewise["records"][1]["record"]["FreeCa"],
              davies["records"][1]["record"]["FreeCa"]);
    EXPECT_EQ(davies["sets"][0]["activity"]["water_c"], 25.0);
}

} // namespace
} // namespace molvex
