#pragma once
// A recipe for one solution: the volume of each stock that meets every total of a
// completed calculation, the ionic-strength salt that brings the mixture to the ionic
// strength of the IO field, and the water that fills up to the final volume.

#include "base/SolutionRecord.h"
#include "recipe/AddedToRecipe.h"
#include "recipe/Stock.h"

#include <optional>
#include <string>
#include <vector>

namespace molvex {

struct RecipeOptions {
    // Below this a pipette does not deliver reliably, uL.
    long double minPipetteUl = 0.5L;
    // The ionic strength is what the mixture's ions give, not IO: no salt is added, and the
    // caller solves at the count (FindRecipeIonicStrength).
    bool computedIonicStrength = false;
};

// What the command line and the Recipe window accept, each saying it in its own words: a
// final volume is a finite number of ml above 0, a pipette limit a finite number of uL, 0 or
// more (an infinite limit would warn of every volume).
bool IsFinalVolume(long double volumeMl);
bool IsPipetteLimit(long double minPipetteUl);

struct RecipeItem {
    std::size_t stock = 0; // index in the library
    long double volumeUl = 0;
    long double umol = 0; // of the stock's amount entry (AmountEntry), purity included
};

struct RecipeIonicStrength {
    // The titrant, when the library marks one: its volume and the mM of its ion it brings.
    std::optional<std::size_t> titrant;
    long double titrantUl = 0;
    long double titrantMM = 0;
    long double beforeSaltM =
        0; // every ion as mixed (the titrant's too), water to the final volume
    std::optional<std::size_t> salt; // the ionic-strength salt, when the library marks one
    long double saltUl = 0;
    long double afterSaltM = 0;
    long double targetM = 0; // the IO field
};

// A warning about one row of the recipe (stock empty for the whole recipe).
struct RecipeWarning {
    std::string stock;
    std::string message;
};

struct Recipe {
    long double volumeMl = 0;
    long double pH = 0;            // of the solution, which the titrant reaches
    std::vector<RecipeItem> items; // in library order
    long double waterUl = 0;
    RecipeIonicStrength ionicStrength;
    std::vector<RecipeWarning> warnings;
};

// The µL of stock `stock` that `recipe` adds, the ionic-strength salt's included; 0 when
// it adds none.
long double StockVolumeUl(const Recipe& recipe, std::size_t stock);

// Why no recipe exists: the component (or "ionic strength", "volume") and the stock that
// the problem concerns, and a sentence that says both.
struct RecipeRefusal {
    std::string component;
    std::string stock;
    std::string message;
};

struct RecipeOutcome {
    std::optional<Recipe> recipe;
    std::optional<RecipeRefusal> refusal;
};

// The recipe for `volumeMl` of the solution of a completed record. The fewest stocks that
// meet every total with volumes not below 0 are used; among as few, those listed first.
// Every stock with a final concentration (Stock::finalMM) is added at it. The totals of
// `added` (the solution's added components) are met as the built-in ones are, and their
// species count in the ionic strength. A titrant stock's volume closes the charge balance
// at the record's pH; the salt then makes up the ionic strength.
RecipeOutcome MakeRecipe(const SolutionRecord& record, const StockLibrary& library,
                         long double volumeMl, const RecipeOptions& options = {},
                         const AddedToRecipe& added = {});

// The totals of the record in mol/l, in component order.
std::array<long double, kComponents> ComponentTotals(const SolutionRecord& record);

} // namespace molvex
