// Files that are not what they say, and places that are not files: every reader refuses them
// with one line naming the file and the problem, exit 2, and never crashes, hangs or takes
// the memory; texts that are not UTF-8 keep their row or point, and every JSON written is
// UTF-8. Each case is a past finding.

#include "tests/cli/CliRunner.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>

namespace molvex {
namespace {

namespace fs = std::filesystem;

using CliOutcome = test::CliRun;
const auto Cli = test::RunIt;
using test::Lines;

// A solution file whose "format" is nested `levels` deep.
std::string Deep(const std::string& before, int levels) {
    return before + std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']') + "}";
}

const std::string kSolution =
    R"({"format": "molvex-solution", "version": 1, "mode": 1, "fields": {"IO": "0.2", "PH": "8",
       "TM": "2.2", "TC": "0.5", "TT": "0.22", "EG": "2", "ED": "0", "TD": "0", "TP": "0"}})";

using Hostile = test::TestFolder;

struct RefusedCase {
    const char* name;
    std::function<std::vector<std::string>(const Hostile&)> args;
    const char* problem; // what the error line says after the file's name
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedFiles : public Hostile, public ::testing::WithParamInterface<RefusedCase> {};

using Args = std::vector<std::string>;

const RefusedCase kRefused[] = {
    {"DeepSolution",
     [](const Hostile& h) {
         return Args{"--open", h.Write("deep.molvex", Deep(R"({"format": )", 70000))};
     },
     "deep.molvex: not JSON this program reads: nested deeper than 64 levels"},
    {"DeepConstantSet",
     [](const Hostile& h) {
         return Args{"--constants-file", h.Write("deep.json", Deep(R"({"format": )", 70000))};
     },
     "deep.json: not JSON this program reads: nested deeper than 64 levels"},
    {"DeepStocks",
     [](const Hostile& h) {
         return Args{"--recipe", h.Write("deep.json", Deep(R"({"format": )", 70000)), "--volume",
                     "10"};
     },
     "deep.json: not JSON this program reads: nested deeper than 64 levels"},
    {"DeepMode",
     [](const Hostile& h) {
         return Args{"--open", h.Write("mode.molvex", Deep(R"({"format": "molvex-solution",
             "version": 1, "mode": )",
                                                           63))};
     },
     // 64 levels are read; what is quoted of them is cut, with its length.
     "mode.molvex: \"mode\" must be a whole number from 1 to 7, not "
     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]... "
     "(126 bytes)"},
    {"Directory",
     [](const Hostile& h) {
         return Args{"--open", h.dir_.string()};
     },
     ": is a directory"},
    {"DirectoryAsBatch",
     [](const Hostile& h) {
         return Args{"--batch", h.dir_.string()};
     },
     ": is a directory"},
    {"DirectoryAsStocks",
     [](const Hostile& h) {
         return Args{"--recipe", h.dir_.string(), "--volume", "10"};
     },
     ": is a directory"},
    {"Device",
     [](const Hostile&) {
         return Args{"--constants-file", "/dev/zero"};
     },
     "/dev/zero: is not a regular file or a pipe (it is a character device)"},
    {"DeviceAsBatch",
     [](const Hostile&) {
         return Args{"--batch", "/dev/zero"};
     },
     "/dev/zero: is not a regular file or a pipe (it is a character device)"},
    {"Missing",
     [](const Hostile& h) {
         return Args{"--open", h.Path("none.molvex")};
     },
     "none.molvex: cannot be opened: No such file or directory"},
    {"MissingBatch",
     [](const Hostile& h) {
         return Args{"--batch", h.Path("none.csv")};
     },
     "none.csv: cannot be opened: No such file or directory"},
    {"TooLarge",
     [](const Hostile& h) {
         return Args{"--open", h.Write("large.molvex", std::string(5 << 20, ' ') + kSolution)};
     },
     "large.molvex: is larger than 4194304 bytes, the most this program reads"},
    {"DuplicateKey",
     [](const Hostile& h) {
         return Args{"--open", h.Write("twice.molvex", R"({"mode": 1, "mode": 2})")};
     },
     "twice.molvex: has the key \"mode\" twice"},
    {"DuplicateKeyInConstants",
     [](const Hostile& h) {
         return Args{"--constants-file",
                     h.Write("twice.json", R"({"constants": [{"log_k": 1, "log_k": 2}]})")};
     },
     "twice.json: has the key \"log_k\" twice in constants[0]"},
    {"ManyKeys",
     [](const Hostile& h) {
         std::string text = "{";
         for (int i = 0; i < 160000; ++i)
             text += "\"k" + std::to_string(i) + "\": 0,";
         return Args{"--open", h.Write("keys.molvex", text + "\"end\": 0}")};
     },
     "keys.molvex: has more than 256 members in one object, more than this program reads"},
    {"LongFormat",
     [](const Hostile& h) {
         return Args{"--open",
                     h.Write("long.molvex", "{\"format\": \"" + std::string(200000, 'x') + "\"}")};
     },
     "long.molvex: not a MOLVEX solution: its \"format\" is \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (200002 bytes), not "
     "\"molvex-solution\""},
    {"UnclosedString",
     [](const Hostile& h) {
         return Args{"--open", h.Write("open.molvex", "{\"title\": \"" + std::string(100000, 'y'))};
     },
     "open.molvex: not JSON: at line 1, column 100012: syntax error while parsing value - "
     "invalid string: missing closing quote; last read: '\"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
    {"NulInField",
     [](const Hostile& h) {
         return Args{"--open", h.Write("nul.molvex", R"({"format": "molvex-solution", "version": 1,
                 "mode": 1, "fields": {"IO": "0.2\u0000x", "PH": "8", "TM": "2.2", "TC": "0.5",
                 "TT": "0.22", "EG": "2", "ED": "0", "TD": "0", "TP": "0"}})")};
     },
     "0.2\\x00x"},
    {"UnclosedQuoteInBatch",
     [](const Hostile& h) {
         return Args{"--batch", h.Write("quote.csv", "TM,TC\n1,2\n3,\"4\n5,6\n")};
     },
     "quote.csv: row 2, column 2 (TC): the quote opened there is not closed before the end "
     "of the input"},
    {"BatchCutShort",
     [](const Hostile& h) {
         return Args{"--batch", h.Write("cut.csv", "TM,TP\n1,0.095\n2,0.09")};
     },
     "cut.csv: row 2, column 2 (TP): the last row has no line end; the input may have been "
     "cut short"},
    {"ComponentNameWithALineEnd",
     [](const Hostile& h) {
         return Args{"--components-file",
                     h.Write("forged.json", R"({"format": "molvex-constants", "version": 2,
                 "name": "forged", "reference_ionic_strength_m": 0.1, "constants": [],
                 "components": [{"name":
                 "Bap\nfree Ca++ =   1.000 mM", "kind": "ligand", "charge": -4}], "entries": []})"),
                     "--add", "Bap=1"};
     },
     "forged.json: components[0] has the \"name\" \"Bap\\nfree Ca++ =   1.000 mM\", which "
     "holds a line end"},
    {"SaveNotUtf8",
     [](const Hostile& h) {
         return Args{"--vary", "TC=1,\xff", "--save", h.Path("latin1.molvex")};
     },
     "latin1.molvex: cannot be saved: the range of the series is not UTF-8: \"1,\\xff\""},
};

TEST_P(RefusedFiles, Exit2WithOneLineNamingTheFileAndTheProblem) {
    const CliOutcome run = Cli(GetParam().args(*this));
    EXPECT_EQ(run.code, kExitBadInput) << run.err;
    const auto lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err.substr(0, 2000);
    EXPECT_LE(run.err.size(), 600u) << run.err.substr(0, 2000);
    EXPECT_NE(run.err.find(GetParam().problem), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\0'), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Findings, RefusedFiles, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte that is not UTF-8 (a Latin-1 micro sign from a spreadsheet) in a row or a point:
// that row or point is rejected with its message, the others are computed, and every JSON
// line parses with the strict UTF-8 check.
TEST_F(Hostile, TextsThatAreNotUtf8KeepTheirRowOrPointAndTheJsonValid) {
    const std::string file = Write("latin1.csv", "TC,TM\n1,2\n1\xb5,2\n\xff\x1b[2J,3\n");
    const CliOutcome rows = Cli({"--batch", file, "--json", "--jobs", "2"});
    ASSERT_EQ(rows.code, 0) << rows.err;
    const auto lines = Lines(rows.out);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<nlohmann::json> parsed;
    for (const std::string& line : lines)
        parsed.push_back(nlohmann::json::parse(line)); // throws on bytes that are not UTF-8
    EXPECT_EQ(parsed[0]["status"], "ok");
    EXPECT_EQ(parsed[1]["status"], "rejected");
    EXPECT_NE(parsed[1]["message"].get<std::string>().find("1\\xb5"), std::string::npos)
        << parsed[1]["message"];
    EXPECT_EQ(parsed[2]["status"], "rejected");

    // The CSV table writes control bytes out as an error line does.
    const CliOutcome table = Cli({"--batch", file});
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_EQ(table.out.find('\x1b'), std::string::npos) << table.out;
    EXPECT_NE(Lines(table.out)[3].find("\\xff\\x1b[2J"), std::string::npos) << table.out;

    const CliOutcome points = Cli({"--vary", "TM=\xff,2", "--json"});
    ASSERT_EQ(points.code, 0) << points.err;
    const auto doc = nlohmann::json::parse(points.out);
    ASSERT_EQ(doc["points"].size(), 2u);
    EXPECT_EQ(doc["points"][0]["status"], "rejected");
    EXPECT_EQ(doc["points"][0]["text"], "\\xff");
    EXPECT_EQ(doc["points"][1]["status"], "ok");
    const CliOutcome pointTable = Cli({"--vary", "TM=\xff\x07,2", "--columns", "TotalMg"});
    ASSERT_EQ(pointTable.code, 0) << pointTable.err;
    EXPECT_EQ(Lines(pointTable.out)[1].rfind("\\xff\\x07,rejected,", 0), 0u) << pointTable.out;
}

// The byte-order mark spreadsheets begin a UTF-8 file with is no part of the first code.
TEST_F(Hostile, BatchHeaderAfterAByteOrderMarkIsRead) {
    const CliOutcome run =
        Cli({"--batch", Write("bom.csv", "\xef\xbb\xbfTC,TM\n1,2\n"), "--columns", "TotalCa"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "row,status,message,TotalCa\n1,ok,,0.001\n");
}

// A series as JSON written point by point reads as the one document it always was.
TEST_F(Hostile, StreamedSeriesJsonIsOneDocument) {
    const CliOutcome run = Cli({"--mode", "3", "--vary", "PC=9:4:1", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto doc = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(doc["points"].size(), 6u);
    EXPECT_EQ(run.out, doc.dump(2) + "\n");
}

// An output that fails (a closed pipe, a full disk) stops the batch at the round it failed
// in: the rows after it are not calculated, so their warnings never come.
class FailingAfter : public std::streambuf {
  public:
    explicit FailingAfter(std::size_t bytes) : left_(bytes) {}

  protected:
    int_type overflow(int_type c) override {
        if (left_ == 0)
            return traits_type::eof();
        --left_;
        return c;
    }

  private:
    std::size_t left_;
};

TEST_F(Hostile, BatchStopsAtTheFirstFailedWrite) {
    // A round of one thread is 1024 rows; the last row, in the second round, warns.
    std::string csv = "PH,TC\n";
    for (int i = 0; i < 1100; ++i)
        csv += "7,1\n";
    csv += "12.5,1\n";
    const std::string file = Write("rows.csv", csv);
    ASSERT_NE(Cli({"--batch", file, "--jobs", "1"}).err.find("row 1101"), std::string::npos);
    FailingAfter sink(100);
    std::ostream out(&sink);
    std::ostringstream err;
    EXPECT_EQ(RunCli({"--batch", file, "--jobs", "1"}, out, err), kExitOutputFailed);
    EXPECT_EQ(err.str().find("row 1101"), std::string::npos) << err.str();
}

} // namespace
} // namespace molvex

namespace molvex {
namespace {

// With a terminal on standard error the batch draws its progress bar. The bar once sought
// the input to learn its size: a file's header came back as row 1, and a pipe gave no rows
// at all. Run under `script`, which gives the program a terminal, for each kind of input.
struct TerminalCase {
    const char* name;
    const char* setup; // shell lines before the batch
    const char* input; // what --batch is given, "$ROWS" the file of rows
    const char* feed;  // shell lines while the batch runs
};

void PrintTo(const TerminalCase& c, std::ostream* os) {
    *os << c.name;
}

class BatchOnATerminal : public Hostile, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(BatchOnATerminal, ComputesEveryRowOnce) {
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "script (util-linux) is not installed";
    const TerminalCase& c = GetParam();
    const std::string rows = Write("rows.csv", "TC,TM\n1,2\n2,2\n3,2\n");
    const std::string run =
        Write("run.sh", "ROWS='" + rows + "'\nFIFO='" + Path("fifo") + "'\n" + c.setup + "\n" +
                            MOLVEX_CLI_PATH + " --batch " + c.input + " --columns TotalCa > '" +
                            Path("out.csv") + "' &\n" + c.feed + "\nwait $!\n");
    const std::string shell =
        "script -qec 'bash " + run + "' /dev/null > '" + Path("terminal.txt") + "'";
    ASSERT_EQ(std::system(shell.c_str()), 0) << shell;
    const auto read = [&](const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read("out.csv"),
              "row,status,message,TotalCa\n1,ok,,0.001\n2,ok,,0.002\n3,ok,,0.003\n");
    EXPECT_NE(read("terminal.txt").find("3 rows"), std::string::npos) << read("terminal.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BatchOnATerminal,
    ::testing::Values(TerminalCase{"RegularFile", "", "\"$ROWS\"", ""},
                      TerminalCase{"ProcessSubstitution", "", "<(cat \"$ROWS\")", ""},
                      TerminalCase{"StandardInput", "", "- < <(cat \"$ROWS\")", ""},
                      TerminalCase{"Fifo", "mkfifo \"$FIFO\"", "\"$FIFO\"",
                                   "cat \"$ROWS\" > \"$FIFO\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace molvex
