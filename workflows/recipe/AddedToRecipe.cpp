#include "recipe/AddedToRecipe.h"

#include <set>

namespace molvex {

AddedToRecipe AddedToRecipeOf(const std::vector<ComponentResult>& results,
                              const ComponentCatalog& catalog) {
    AddedToRecipe added;
    std::set<std::string> counted;
    for (const ComponentResult& r : results) {
        added.totals.push_back({r.name, r.total});
        const AddedComponent* c = FindComponent(catalog, r.name);
        added.species.push_back({r.free, c ? c->charge : 0});
        for (const ComponentSpecies& s : r.species)
            if (counted.insert(s.name).second)
                added.species.push_back({s.M, s.charge});
    }
    return added;
}

long double IonicStrengthOfAdded(const AddedToRecipe& added) {
    long double sum = 0;
    for (const ChargedMolar& s : added.species)
        sum += s.molar * s.charge * s.charge;
    return sum / 2;
}

long double ChargeOfAdded(const AddedToRecipe& added) {
    long double sum = 0;
    for (const ChargedMolar& s : added.species)
        sum += s.molar * s.charge;
    return sum;
}

} // namespace molvex
