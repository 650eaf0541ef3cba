#include "recipe/SettledRecipe.h"

#include "format/Format.h"
#include "recipe/AddedToRecipe.h"

#include <cmath>
#include <cstdio>

namespace molvex {

namespace {

// Enough digits that IO reads back the count far inside the tolerance.
std::string ExactText(long double i) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lf", i);
    return buffer;
}

} // namespace

SettledRecipe MakeSettledRecipe(Session& session, const StockLibrary& library, long double volumeMl,
                                const RecipeOptions& options) {
    SettledRecipe settled;
    const DisplayText display = session.display;
    for (settled.rounds = 1; settled.rounds <= kMostRecipeRounds; ++settled.rounds) {
        session.display = display;
        const CalculationOutcome outcome = Calculate(session);
        if (outcome.status != OutcomeStatus::Ok) {
            settled.refusal = outcome.message;
            settled.faulted = outcome.status == OutcomeStatus::Faulted;
            return settled;
        }
        RecipeOutcome made = MakeRecipe(session.record, library, volumeMl, options,
                                        AddedToRecipeOf(session.componentResults, session.catalog));
        if (made.refusal) {
            settled.refusal = "no recipe: " + made.refusal->message;
            return settled;
        }
        settled.recipe = std::move(made.recipe);
        if (!options.computedIonicStrength)
            return settled;
        const long double used = session.record.IonicStrength;
        const long double counted = settled.recipe->ionicStrength.beforeSaltM;
        if (std::fabs(counted - used) <= kRecipeIonicStrengthTolerance)
            return settled;
        SetFieldText(session.panel, Field::IO, ExactText(counted));
    }
    settled.recipe.reset();
    settled.rounds = kMostRecipeRounds + 1;
    settled.refusal = "no recipe: the ionic strength of the recipe's ions did not settle within " +
                      std::to_string(kMostRecipeRounds) + " rounds";
    return settled;
}

std::string SettledIonicStrengthLine(long double ionicStrength) {
    std::string line = "Ionic strength computed from the recipe's ions = ";
    line += FormatConcentrationUnpadded(ionicStrength);
    line += " (the solution solved at it, no salt added)";
    return line;
}

} // namespace molvex
