// The command line's tables keep their columns when a volume is so small that it is
// written in the short exponent form.

#include "recipe/RecipeText.h"

#include "recipe/Recipe.h"
#include "tests/recipe/RecipeFixture.h"

namespace molvex {
namespace {

using test::Solved;

// A pCa-9 total Ca takes 1e-4 uL of the 100 mM CaCl2 for 10 ml.
Recipe TinyCaRecipe(const std::string& totalCa) {
    const RecipeOutcome outcome =
        MakeRecipe(Solved(1, {{Field::TC, totalCa}}), DefaultStocks(), 10);
    EXPECT_TRUE(outcome.recipe);
    return *outcome.recipe;
}

// The lines from the heading (line 1) to the water row.
std::vector<std::string> TableRows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        rows.push_back(lines[i]);
        if (lines[i].rfind("water", 0) == 0)
            break;
    }
    return rows;
}

TEST(RecipeText, ATinyVolumeKeepsItsColumnInTheRecipeAndTheSeriesTables) {
    const StockLibrary library = DefaultStocks();
    const Recipe tiny = TinyCaRecipe("p9");
    const std::vector<std::string> single = TableRows(RecipeLines(tiny, library));
    ASSERT_GE(single.size(), 3u);
    EXPECT_NE(single[1].find("E-"), std::string::npos) << single[1];
    for (std::size_t i = 1; i + 1 < single.size(); ++i)
        EXPECT_EQ(single[i].size(), single[0].size()) << single[i] << "\n" << single[0];

    const std::vector<std::string> columns =
        TableRows(RecipeColumnLines({tiny, TinyCaRecipe("p5")}, {"TC=p9", "TC=p5"}, library));
    for (const std::string& row : columns)
        EXPECT_EQ(row.size(), columns[0].size()) << row << "\n" << columns[0];
}

TEST(RecipeText, ATinyFractionKeepsItsColumnInTheLadderTable) {
    MixingLadder ladder;
    ladder.volumeMl = 1;
    ladder.pCaOfB = 4.5L;
    for (long double fraction : {1e-7L, 0.5L}) {
        MixingPoint p;
        p.pCa = 8;
        p.fractionB = fraction;
        p.volumeBUl = fraction * 1000;
        p.volumeAUl = 1000 - p.volumeBUl;
        ladder.points.push_back(p);
    }
    const std::vector<std::string> lines = LadderLines(ladder);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2].size(), lines[1].size()) << lines[2] << "\n" << lines[1];
    EXPECT_EQ(lines[3].size(), lines[1].size()) << lines[3] << "\n" << lines[1];
}

} // namespace
} // namespace molvex
