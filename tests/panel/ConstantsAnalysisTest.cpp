// The window's comparison and uncertainty: their text after the display's, the solution they
// describe, and the refusals that write nothing.

#include "panel/ConstantsAnalysis.h"
#include "constants/Temperature.h"

#include "panel/Session.h"

#include <gtest/gtest.h>

namespace molvex {
namespace {

Session Started() {
    Session s;
    StartSession(s);
    return s;
}

TEST(CompareWithSet, WritesBothSolutionsAfterTheDisplayAndChangesNothingElse) {
    Session s = Started();
    Calculate(s);
    const std::string before = s.display.text;
    const ConstantTable table = s.table;
    ConstantSet other = BuiltInConstantSet();
    other.name = "EGTA-Ca 10.5";
    other.at(EGTA, Ca, 1).logK = 10.5L;

    ASSERT_EQ(CompareWithSet(s, other, "egta.json"), std::nullopt);
    ASSERT_EQ(s.display.text.rfind(before, 0), 0u);
    const std::string added = s.display.text.substr(before.size());
    EXPECT_EQ(added.rfind("A: MOLVEX built-in (in use, no temperature given), moved by the "
                          "piecewise term, A = 0.5091\r\n"
                          "B: EGTA-Ca 10.5 (egta.json, no temperature given), moved by the "
                          "piecewise term, A = 0.5091\r\n",
                          0),
              0u)
        << added;
    // The default pCa 8.706 and that of log K 10.5 (8.236, as its own report gives).
    EXPECT_NE(added.find("pCa                   8.706        8.236      -0.470 (p units)"),
              std::string::npos)
        << added;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k) {
                EXPECT_EQ(s.table.RefLogK[i][j][k], table.RefLogK[i][j][k]);
                EXPECT_EQ(s.table.CondK[i][j][k], table.CondK[i][j][k]);
            }
}

// A temperature moves the other set as --compare with --temperature moves both: a set that
// gives no reference temperature is refused with the command line's reason, and each side is
// named with the temperature it was computed at.
TEST(CompareWithSet, MovesTheOtherSetToTheTemperatureOrRefusesItAsTheCommandLineDoes) {
    Session s = Started();
    const auto refused = CompareWithSet(s, BuiltInConstantSet(), "builtin", "37");
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "with the set builtin: at 37 C: " +
                            *MoveToTemperature(BuiltInConstantSet(), 37).error);
    EXPECT_EQ(s.display.text, "");

    ConstantSet other = BuiltInConstantSet();
    other.name = "warm";
    other.referenceTemperatureC = 25;
    ASSERT_EQ(CompareWithSet(s, other, "warm.json", "37"), std::nullopt);
    EXPECT_NE(s.display.text.find("B: warm (warm.json, at 37.0 C), moved by"), std::string::npos)
        << s.display.text;
    EXPECT_NE(CompareWithSet(s, other, "warm.json", "hot"), std::nullopt);
}

// A set read from a file holds no activity term: it is compared under the one in use, so that
// the same constants under Davies' equation compare equal, and each side names the term.
TEST(CompareWithSet, TheOtherSetIsMovedByTheActivityTermInUse) {
    Session s = Started();
    ConstantSet davies = BuiltInConstantSet();
    davies.activityModel = ActivityModel::Davies;
    UseConstantSet(s, davies);
    // The default 0.2 M is away from the sets' reference 0.1 M, where the two terms differ
    // (pCa 8.706 piecewise).
    const ConstantSet fromFile = BuiltInConstantSet(); // the model a file reads: piecewise
    ASSERT_EQ(CompareWithSet(s, fromFile, "same.json"), std::nullopt);
    const std::string& text = s.display.text;
    EXPECT_NE(text.find("pCa                   8.714        8.714           0 (p units)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("B: MOLVEX built-in (same.json, no temperature given), moved by Davies' "
                        "equation, A = 0.5108 (water at 25.0 C, the set giving no temperature)"),
              std::string::npos)
        << text;
}

// A solution without Ca has no free Ca and no pCa: the row shows "-", not the pCa 0 of 1 M.
TEST(CompareWithSet, NoFreeCaShowsNoPCa) {
    Session s = Started();
    SetFieldText(s.panel, Field::TC, "0");
    Calculate(s);
    ASSERT_EQ(s.record.FreeCa, 0);
    ConstantSet other = BuiltInConstantSet();
    other.name = "other";
    ASSERT_EQ(CompareWithSet(s, other, "other.json"), std::nullopt);
    EXPECT_NE(s.display.text.find(
                  "\r\npCa                       -            -           - (p units)\r\n"),
              std::string::npos)
        << s.display.text;
}

TEST(CompareWithSet, ARejectedFieldWritesNothing) {
    Session s = Started();
    SetFieldText(s.panel, Field::TM, "abc");
    const auto error = CompareWithSet(s, BuiltInConstantSet(), "builtin");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("abc"), std::string::npos) << *error;
    EXPECT_EQ(s.display.text, "");
}

TEST(WriteUncertainty, WritesTheBandsAndRefusesABadSd) {
    Session s = Started();
    ASSERT_EQ(WriteUncertainty(s, "0.05"), std::nullopt);
    EXPECT_EQ(s.display.text.rfind("Uncertainty from the binding constants: 1000 of 1000 draws, "
                                   "seed 1, sd 0.05 log units",
                                   0),
              0u);
    EXPECT_NE(s.display.text.find("pCa       = 8.706, 95 % between 8.565 and 8.838"),
              std::string::npos)
        << "the same band as the command line's";

    Session zero = Started();
    ASSERT_EQ(WriteUncertainty(zero, ""), std::nullopt);
    EXPECT_NE(zero.display.text.find("gives an sd, so the band is 0; give an sd in the window"),
              std::string::npos);
    EXPECT_NE(zero.display.text.find("pCa       = 8.706, 95 % between 8.706 and 8.706"),
              std::string::npos);

    Session bad = Started();
    EXPECT_EQ(WriteUncertainty(bad, "-1"),
              "the sd \"-1\" is not a number of 0 or more (log units)");
    EXPECT_EQ(bad.display.text, "");
}

} // namespace
} // namespace molvex
