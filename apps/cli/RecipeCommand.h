#pragma once
// --recipe STOCKS --volume ML: what to pipette for the calculated solution; and
// --mix A B --target PC=RANGE --volume ML: a pCa ladder by mixing two solutions.

#include "document/Solution.h"
#include "panel/Session.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace molvex {

struct RecipeCliOptions {
    std::string stocks;
    double volumeMl = 0;
    double minPipetteUl = 0.5;
    std::vector<std::string> mix;
    std::string target;
};

void AddRecipeOptions(CLI::App& app, RecipeCliOptions& options);

bool WantsRecipe(const RecipeCliOptions& options);
bool WantsMix(const RecipeCliOptions& options);

// Calculates the session's typed solution, then prints its recipe; refusals exit 2. With
// `computedIonicStrength` the solution is solved at the ionic strength its recipe's ions give
// (every species, the stocks' counter-ions, the titrant), found by typing it into IO until it
// settles, and no salt is added.
int RunRecipe(Session& session, const RecipeCliOptions& options, bool json, std::ostream& out,
              std::ostream& err, bool computedIonicStrength = false);

// The recipe of every point of the series --vary CODE=RANGE of the solution, one column per
// point (a JSON array with --json); a point that fails or has no recipe exits 2.
int RunRecipeSeries(const RecipeCliOptions& options, const std::string& vary,
                    const Solution& solution, bool json, std::ostream& out, std::ostream& err);

// Reads A and B, each whole with its own constants, then prints the ladder; refusals (A and
// B under different constants or temperatures among them) exit 2.
int RunMix(const RecipeCliOptions& options, bool json, std::ostream& out, std::ostream& err);

} // namespace molvex
