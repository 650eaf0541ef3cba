#pragma once
// The ionic strength of a mixture counted from every ion it holds: each species of the
// calculation with its own charge, and the ions the stocks bring beside the components.

#include "base/SolutionRecord.h"
#include "recipe/Stock.h"

#include <string>
#include <vector>

namespace molvex {

// One species of the calculation: its concentration (mol/l) and its charge.
struct ChargedSpecies {
    const char* name;
    long double molar;
    int charge;
};

// Every species of a completed record, from its free concentrations and WorkK: the free
// metals, each ligand in all its protonation forms (the third and fourth too, which the
// record does not store) and each metal complex. Their sums give back the totals.
// H+ and OH- are left out: at the pH of these solutions they are below 1e-6 M.
std::vector<ChargedSpecies> SpeciesWithCharges(const SolutionRecord& record);

// Half the sum of concentration x charge squared over SpeciesWithCharges, mol/l.
long double IonicStrengthOfSpecies(const SolutionRecord& record);

// Half the sum over the stock's ions that are not components (true concentrations:
// labelled x purity), mol/l; the contribution of the undiluted stock. The names of
// `components` (the solution's added components: K when K is added) are components too.
long double IonicStrengthOfStockIons(const Stock& stock, const StockLibrary& library,
                                     const std::vector<std::string>& components = {});

} // namespace molvex
