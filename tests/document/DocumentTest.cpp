// Solution files: a saved solution opens to the same report; every bad file is refused
// with a message naming it and the problem, and leaves what was there as it was.

#include "document/SolutionDocument.h"

#include "panel/Session.h"
#include "tests/document/SameResult.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace molvex {
namespace {

namespace fs = std::filesystem;

struct TypedSolution {
    const char* name;
    Mode mode;
    std::vector<std::pair<Field, std::string>> texts;
};

Session Typed(const TypedSolution& s) {
    Session session;
    StartSession(session);
    SelectMode(session, s.mode);
    for (const auto& [field, text] : s.texts)
        SetFieldText(session.panel, field, text);
    return session;
}

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir_ = fs::temp_directory_path() / ("molvex-doc-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class RoundTrip : public TempDir, public ::testing::WithParamInterface<TypedSolution> {};

TEST_P(RoundTrip, SavedSolutionOpensToTheSameReport) {
    Session typed = Typed(GetParam());
    SolutionDocument document;
    document.solution = SolutionOf(typed);
    document.title = "Ladder \"A\", ä";
    document.notes = "line 1\nline 2";
    document.series =
        SavedSeries{"PC", "p9:p4.5:0.5", {"TotalCa", "pCa"}, "pCa", {"TotalCa"}, false, true, true};
    ASSERT_EQ(Calculate(typed).status, OutcomeStatus::Ok);

    const std::string path = Path("solution.molvex");
    ASSERT_FALSE(SaveDocumentFile(path, document));
    const SolutionDocument opened = OpenDocumentFile(path);
    EXPECT_EQ(opened.title, document.title);
    EXPECT_EQ(opened.notes, document.notes);
    EXPECT_EQ(opened.solution.mode, document.solution.mode);
    EXPECT_EQ(opened.solution.texts, document.solution.texts);
    ASSERT_TRUE(opened.series);
    EXPECT_EQ(opened.series->range, "p9:p4.5:0.5");
    EXPECT_EQ(opened.series->columns, document.series->columns);
    EXPECT_EQ(opened.series->plotY, document.series->plotY);
    EXPECT_TRUE(opened.series->logY && opened.series->stacked && !opened.series->logX);

    Session reopened;
    StartFrom(reopened, opened.solution);
    ASSERT_EQ(Calculate(reopened).status, OutcomeStatus::Ok);
    EXPECT_EQ(reopened.display.text, typed.display.text);
    test::ExpectSameRecord(reopened.record, typed.record);
    // Nothing but the file in its folder: no temporary is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RoundTrip,
    ::testing::Values(TypedSolution{"Mode1Defaults", 1, {}},
                      TypedSolution{"Mode3Ladder", 3, {{Field::PC, "6.25"}, {Field::MT, "p2.5"}}},
                      TypedSolution{"Mode4FreeCa", 4, {{Field::FC, "p6.5"}, {Field::CT, "0.05"}}},
                      TypedSolution{"Mode7", 7, {{Field::FC, "0.0003"}, {Field::TT, "5"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::string text;
    std::string problem; // part of the message
};

std::string Valid(const std::string& replace, const std::string& by) {
    SolutionDocument document;
    Session s;
    StartSession(s);
    SelectMode(s, 3);
    document.solution = SolutionOf(s);
    std::string text = WriteDocumentText(document);
    if (!replace.empty()) {
        const auto at = text.find(replace);
        EXPECT_NE(at, std::string::npos) << replace;
        text.replace(at, replace.size(), by);
    }
    return text;
}

// The valid file without the line that holds `key`.
std::string WithoutLine(const std::string& key) {
    std::string text = Valid("", "");
    const auto at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    const auto start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', at) + 1 - start);
    return text;
}

class BadFiles : public TempDir, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, AreRefusedNamingTheFileAndTheProblem) {
    const std::string path = Path("bad.molvex");
    WriteText(path, GetParam().text);
    try {
        OpenDocumentFile(path);
        FAIL() << "opened";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.problem();
        EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile{"NotJson", "format: molvex", "not JSON: at line 1, column 2: syntax error"},
        BadFile{"Empty", "", "not JSON"}, BadFile{"NotAnObject", "[1, 2]", "no JSON object"},
        BadFile{"OtherFormat", Valid("molvex-solution", "molvex-recipe"),
                "its \"format\" is \"molvex-recipe\""},
        BadFile{"NoFormat", Valid("\"format\"", "\"form\""), "lacks \"format\""},
        BadFile{"NewerVersion", Valid("\"version\": 1", "\"version\": 3"), "newer"},
        BadFile{"VersionText", Valid("\"version\": 1", "\"version\": \"1\""), "\"version\""},
        BadFile{"NoMode", Valid("\"mode\"", "\"mood\""), "lacks \"mode\""},
        BadFile{"ModeEight", Valid("\"mode\": 3", "\"mode\": 8"), "from 1 to 7"},
        BadFile{"NumberBeyondADouble", Valid("\"mode\": 3", "\"mode\": 1e400"), "number overflow"},
        BadFile{"NoFields", Valid("\"fields\"", "\"field\""), "lacks \"fields\""},
        BadFile{"LacksAnInput", WithoutLine("\"PC\""), "lacks PC, an input in mode 3"},
        BadFile{"KeyTwice", Valid("\"PC\"", "\"TC\""), "has the key \"TC\" twice in fields"},
        BadFile{"UnknownCode", Valid("\"PC\"", "\"PC\": \"9\", \"XX\""),
                "unknown field code \"XX\""},
        BadFile{"TextNotString", Valid("\"PH\": \"8.000\"", "\"PH\": 8"), "the text of PH"},
        BadFile{"RejectedText", Valid("\"PH\": \"8.000\"", "\"PH\": \"8,0\""),
                "cannot read PH=\"8,0\": give the pH as a plain number"},
        BadFile{"TitleNotString", Valid("\"title\": \"\"", "\"title\": 5"), "\"title\""},
        BadFile{"SeriesUnknownField",
                Valid("\"mode\"", "\"series\": {\"vary\": \"Q\", \"range\": \"1\"}, \"mode\""),
                "not a field code"},
        BadFile{"SeriesNoRange", Valid("\"mode\"", "\"series\": {\"vary\": \"PC\"}, \"mode\""),
                "lacks \"range\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempDir, MissingFileIsNamed) {
    try {
        OpenDocumentFile(Path("none.molvex"));
        FAIL();
    } catch (const DocumentError& e) {
        EXPECT_NE(e.problem().find("cannot be opened"), std::string::npos);
    }
}

// The writer's own tests hold every case; here, that a save says why it failed.
TEST_F(TempDir, FailedSaveSaysWhy) {
    const auto failure = SaveDocumentFile(Path("no/such/folder.molvex"), SolutionDocument{});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Describe(),
              Path("no/such/folder.molvex") + ": cannot be saved: No such file or directory");
}

} // namespace
} // namespace molvex
