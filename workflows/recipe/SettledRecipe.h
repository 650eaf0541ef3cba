#pragma once
// The recipe of a session's solution; with the ionic strength computed from the recipe's own
// ions, the solution is solved again at the count until the two agree, so that the solution
// the recipe makes is the one calculated. molvex-cli --recipe and the Recipe window share it.

#include "panel/Session.h"
#include "recipe/Recipe.h"
#include "recipe/Stock.h"

#include <optional>
#include <string>

namespace molvex {

// As the computed ionic strength of one calculation settles.
inline constexpr long double kRecipeIonicStrengthTolerance = 1e-9L;
inline constexpr int kMostRecipeRounds = 200;

struct SettledRecipe {
    std::optional<Recipe> recipe;
    int rounds = 0; // the calculations made, 1 with IO as typed
    // Without a recipe: the whole message (a rejected field's, or "no recipe: ..."); with
    // `faulted` the calculation itself failed and the message is its fault.
    std::string refusal;
    bool faulted = false;
};

// Calculates `session` and makes its recipe with its added components. With
// options.computedIonicStrength, IO takes the count of the recipe's ions (before salt) until
// it moves I by at most kRecipeIonicStrengthTolerance; the session is left calculated at the
// settled IO. More than kMostRecipeRounds rounds is a refusal.
SettledRecipe MakeSettledRecipe(Session& session, const StockLibrary& library, long double volumeMl,
                                const RecipeOptions& options);

// "Ionic strength computed from the recipe's ions = I (...)", the line that follows a recipe
// made at the ionic strength its ions settled at.
std::string SettledIonicStrengthLine(long double ionicStrength);

} // namespace molvex
