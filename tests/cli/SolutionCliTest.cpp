// molvex-cli with solution files, series and batches, as a person runs it.

#include "tests/cli/CliRunner.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace molvex {
namespace {

namespace fs = std::filesystem;

using CliOutcome = test::CliRun;
const auto Cli = test::RunIt;
using test::Lines;
using Files = test::TestFolder;

TEST_F(Files, SavedSolutionOpensToTheSameReportAndTakesTextsOverIt) {
    const std::string file = Path("ladder.molvex");
    const CliOutcome saved = Cli({"--mode", "3", "PC=6.5", "MT=p2.5", "--save", file});
    ASSERT_EQ(saved.code, 0) << saved.err;
    const CliOutcome opened = Cli({"--open", file});
    EXPECT_EQ(opened.code, 0) << opened.err;
    EXPECT_EQ(opened.out, saved.out);

    EXPECT_EQ(Cli({"--open", file, "PC=7"}).out, Cli({"--mode", "3", "MT=p2.5", "PC=7"}).out);

    // A failed Calculate saves nothing.
    const std::string none = Path("none.molvex");
    EXPECT_EQ(Cli({"--mode", "2", "FM=0", "--save", none}).code, kExitFault);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(Files, BadFilesExit2WithOneLineNamingTheFile) {
    const std::string cases[] = {
        Write("text.molvex", "hello"),
        Write("other.molvex", R"({"format": "other", "version": 1})"),
        Path("missing.molvex"),
    };
    for (const std::string& file : cases) {
        const CliOutcome run = Cli({"--open", file});
        EXPECT_EQ(run.code, kExitBadInput);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(run.err.rfind("molvex-cli: " + file + ": ", 0), 0u) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }
    // The mode comes from the file.
    const std::string file = Path("good.molvex");
    ASSERT_EQ(Cli({"--save", file}).code, 0);
    EXPECT_EQ(Cli({"--open", file, "--mode", "3"}).code, kExitBadInput);
    // Saving where no file can be made.
    const CliOutcome unsaved = Cli({"--save", Path("no/folder/x.molvex")});
    EXPECT_EQ(unsaved.code, kExitBadInput);
    EXPECT_NE(unsaved.err.find("cannot be saved"), std::string::npos);
}

TEST(Vary, TableRowsHoldTheValuesOfSingleRuns) {
    const CliOutcome run =
        Cli({"--mode", "3", "MT=5", "--vary", "PC=9:4.5:1.5", "--columns", "TotalCa,pCa,FreeCa"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "PC,status,message,TotalCa,pCa,FreeCa");
    const char* texts[] = {"9", "7.5", "6", "4.5"};
    for (int i = 0; i < 4; ++i) {
        const CliOutcome single =
            Cli({"--mode", "3", "MT=5", std::string("PC=") + texts[i], "--json"});
        const auto record = nlohmann::json::parse(single.out)["record"];
        std::istringstream row(lines[static_cast<std::size_t>(i) + 1]);
        std::string text, status, message, totalCa;
        std::getline(row, text, ',');
        std::getline(row, status, ',');
        std::getline(row, message, ',');
        std::getline(row, totalCa, ',');
        EXPECT_EQ(text, texts[i]);
        EXPECT_EQ(status, "ok");
        EXPECT_EQ(std::stod(totalCa), record["TotalCa"].get<double>());
    }
}

TEST(Vary, JsonHoldsEachPointAsTheSingleJsonGivesIt) {
    const CliOutcome run = Cli({"--mode", "4", "--vary", "FC=p7,x,p5", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["mode"], 4);
    EXPECT_EQ(doc["vary"], "FC");
    ASSERT_EQ(doc["points"].size(), 3u);
    const auto single = nlohmann::json::parse(Cli({"--mode", "4", "FC=p5", "--json"}).out);
    const auto& last = doc["points"][2];
    EXPECT_EQ(last["text"], "p5");
    EXPECT_EQ(last["status"], "ok");
    EXPECT_EQ(last["record"], single["record"]);
    EXPECT_EQ(last["passes"], single["passes"]);
    EXPECT_EQ(last["report"], single["report"]);
    const auto& bad = doc["points"][1];
    EXPECT_EQ(bad["status"], "rejected");
    EXPECT_NE(bad["message"].get<std::string>().find("cannot read FC=\"x\""), std::string::npos);
    EXPECT_TRUE(bad["record"].is_null());
}

TEST(Vary, BadDefinitionsExit2) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--mode", "3", "--vary", "TC=1:2:1"}, "--vary TC is not an input in mode 3"},
        {{"--mode", "3", "--vary", "PC=9:4"}, "--vary PC: cannot read the range"},
        {{"--vary", "PC"}, "--vary needs CODE=RANGE"},
        {{"--vary", "XX=1"}, "unknown field code \"XX\""},
        {{"--mode", "3", "--vary", "PC=9", "--columns", "Nope"}, "unknown column \"Nope\""},
        {{"--vary", "TC=1", "--format", "xls"}, "--format"},
    };
    for (const auto& [args, message] : cases) {
        const CliOutcome run = Cli(args);
        EXPECT_EQ(run.code, kExitBadInput) << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(Files, BatchKeepsTheOrderAndBadRowsWhateverTheJobs) {
    // More rows than a round of one or two threads takes (1024 a thread).
    std::string csv = "mode,TC,PC\n";
    for (int i = 0; i < 2500; ++i) {
        if (i % 50 == 7)
            csv += "1,oops,\n";
        else if (i % 50 == 8)
            csv += "3,1\n";
        else if (i % 2)
            csv += "1," + std::to_string(i % 10) + ".25,\n";
        else
            csv += "3,," + std::to_string(5 + i % 4) + ".5\n";
    }
    const std::string file = Write("rows.csv", csv);
    const CliOutcome one = Cli({"--batch", file, "--jobs", "1"});
    const CliOutcome two = Cli({"--batch", file, "--jobs", "2"});
    const CliOutcome four = Cli({"--batch", file, "--jobs", "4"});
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(two.out, one.out);
    EXPECT_EQ(four.out, one.out);
    const auto lines = Lines(one.out);
    ASSERT_EQ(lines.size(), 2501u);
    EXPECT_EQ(lines[0].rfind("row,status,message,IonicStrength,PH,TotalMg,", 0), 0u);
    EXPECT_EQ(lines[8].rfind("8,rejected,\"row 8, column TC: cannot read TC=\"\"oops\"\"", 0), 0u)
        << lines[8];
    EXPECT_EQ(lines[9].rfind("9,rejected,\"row 9 has 2 cells, the header 3\"", 0), 0u) << lines[9];
    EXPECT_EQ(lines[10].rfind("10,ok,,", 0), 0u);

    // JSON lines: each row's record is the single run's.
    const CliOutcome json = Cli({"--batch", file, "--json", "--jobs", "3"});
    const auto rows = Lines(json.out);
    ASSERT_EQ(rows.size(), 2500u);
    const auto row2 = nlohmann::json::parse(rows[1]);
    const auto single = nlohmann::json::parse(Cli({"--mode", "1", "TC=1.25", "--json"}).out);
    EXPECT_EQ(row2["row"], 2);
    EXPECT_EQ(row2["status"], "ok");
    EXPECT_EQ(row2["record"], single["record"]);
    EXPECT_EQ(row2["passes"], single["passes"]);
}

// A point or row warns as the single calculation of its texts does: in its JSON object,
// and on stderr naming it; the CSV keeps its columns.
TEST_F(Files, SeriesAndBatchCarryTheWarningsOfSingleRuns) {
    const auto single = nlohmann::json::parse(Cli({"PH=12.5", "--json"}).out);
    ASSERT_EQ(single["warnings"].size(), 2u);

    const CliOutcome series = Cli({"--vary", "PH=7,12.5", "--json"});
    ASSERT_EQ(series.code, 0) << series.err;
    const auto points = nlohmann::json::parse(series.out)["points"];
    EXPECT_EQ(points[0]["warnings"], nlohmann::json::array());
    EXPECT_EQ(points[1]["warnings"], single["warnings"]);
    const CliOutcome table = Cli({"--vary", "PH=7,12.5", "--columns", "PH"});
    EXPECT_EQ(table.out, "PH,status,message,PH\n7,ok,,7\n12.5,ok,,12.5\n");
    for (const CliOutcome* run : {&series, &table}) {
        const auto lines = Lines(run->err);
        ASSERT_EQ(lines.size(), 2u) << run->err;
        EXPECT_EQ(lines[0],
                  "molvex-cli: warning: PH=12.5: " + single["warnings"][0].get<std::string>());
    }

    const std::string file = Write("warned.csv", "PH,TC\n7,1\n12.5,1\nx,1\n");
    const CliOutcome rows = Cli({"--batch", file, "--json", "--jobs", "2"});
    ASSERT_EQ(rows.code, 0) << rows.err;
    const auto jsonRows = Lines(rows.out);
    ASSERT_EQ(jsonRows.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(jsonRows[0])["warnings"], nlohmann::json::array());
    EXPECT_EQ(nlohmann::json::parse(jsonRows[1])["warnings"], single["warnings"]);
    EXPECT_EQ(nlohmann::json::parse(jsonRows[2])["warnings"], nlohmann::json::array());
    const CliOutcome csv = Cli({"--batch", file, "--columns", "PH"});
    EXPECT_EQ(Lines(csv.out)[0], "row,status,message,PH");
    EXPECT_EQ(Lines(csv.out)[2], "2,ok,,12.5");
    for (const CliOutcome* run : {&rows, &csv}) {
        const auto lines = Lines(run->err);
        ASSERT_EQ(lines.size(), 2u) << run->err;
        EXPECT_EQ(lines[1],
                  "molvex-cli: warning: row 2: " + single["warnings"][1].get<std::string>());
    }
}

TEST_F(Files, BatchHeaderNotUnderstoodExits2BeforeAnyRow) {
    const CliOutcome run = Cli({"--batch", Write("bad.csv", "TC,calcium\n1,2\n")});
    EXPECT_EQ(run.code, kExitBadInput);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("\"calcium\" is neither \"mode\" nor a field code"), std::string::npos)
        << run.err;
    EXPECT_EQ(Cli({"--batch", Path("missing.csv")}).code, kExitBadInput);
    EXPECT_EQ(Cli({"--batch", Write("ok.csv", "TC\n1\n"), "TC=2"}).code, kExitBadInput);
}

} // namespace
} // namespace molvex
