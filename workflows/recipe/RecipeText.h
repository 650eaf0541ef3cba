#pragma once
// Recipes and ladders as lines of text, for the command line and the printed sheet.

#include "recipe/MixingLadder.h"
#include "recipe/Recipe.h"

#include <string>
#include <vector>

namespace molvex {

// The recipe table (stock, volume in uL, amount in umol; the salt; the water), the
// ionic-strength lines and the warnings. With checkboxes each addition starts with "[ ]".
std::vector<std::string> RecipeLines(const Recipe& recipe, const StockLibrary& library,
                                     bool checkboxes = false);

// The titrant as a step of the making: "Adjust to pH 7.20 with about 31.0 uL KOH 1 M
// (3.101 mM), then add KCl 3 M and water to 10.000 ml"; empty for a recipe without one.
std::string TitrantStep(const Recipe& recipe, const StockLibrary& library);

// Several recipes side by side, one column of volumes (uL) per solution under its heading.
std::vector<std::string> RecipeColumnLines(const std::vector<Recipe>& recipes,
                                           const std::vector<std::string>& headings,
                                           const StockLibrary& library, bool checkboxes = false);

// The ladder: one row per mixture with its target, fraction of B, the volumes of A and B,
// and what drifts along the ladder (free Mg++, MgATP, ionic strength of the species).
std::vector<std::string> LadderLines(const MixingLadder& ladder, bool checkboxes = false);

// The mass to weigh for `volumeMl` of each stock made from a solid with a molar mass, and
// the solid's form on a line of its own.
std::vector<std::string> SolidLines(const StockLibrary& library, long double volumeMl);

} // namespace molvex
