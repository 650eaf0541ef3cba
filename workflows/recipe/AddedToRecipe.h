#pragma once
// What the added components of a solved solution (ligands and metals beyond the built-in
// ones) ask of its recipe: the total of each, for the stocks' volumes, and each of their
// species with its charge, for the ionic strength and the charge balance of the mixture.

#include "chem/Components.h"

#include <string>
#include <vector>

namespace molvex {

struct AddedTotal {
    std::string name;
    long double molar = 0; // the total the solve holds or found (for a free-given metal)
};

struct ChargedMolar {
    long double molar = 0;
    int charge = 0;
};

struct AddedToRecipe {
    std::vector<AddedTotal> totals; // in the order of the solution's amounts
    // Every species of the added components once: the free forms, the protonated forms and
    // each complex (a complex of an added metal with an added ligand is in both blocks).
    std::vector<ChargedMolar> species;
};

// From the results of a solve with the catalog it used; empty without added components.
AddedToRecipe AddedToRecipeOf(const std::vector<ComponentResult>& results,
                              const ComponentCatalog& catalog);

// Half the sum of concentration x charge squared over `added.species`, mol/l.
long double IonicStrengthOfAdded(const AddedToRecipe& added);

// The sum of concentration x charge over `added.species`, mol/l.
long double ChargeOfAdded(const AddedToRecipe& added);

} // namespace molvex
