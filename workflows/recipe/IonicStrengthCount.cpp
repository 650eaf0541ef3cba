#include "recipe/IonicStrengthCount.h"

#include "chem/SpeciesTable.h"

#include <algorithm>

namespace molvex {

std::vector<ChargedSpecies> SpeciesWithCharges(const SolutionRecord& r) {
    std::vector<ChargedSpecies> species;
    species.reserve(kSpecies.size());
    for (const SpeciesInfo& s : kSpecies)
        species.push_back({s.name, SpeciesMolar(r, s), s.charge});
    return species;
}

long double IonicStrengthOfSpecies(const SolutionRecord& record) {
    long double sum = 0;
    for (const ChargedSpecies& s : SpeciesWithCharges(record))
        sum += s.molar * s.charge * s.charge;
    return sum / 2;
}

long double IonicStrengthOfStockIons(const Stock& stock, const StockLibrary& library,
                                     const std::vector<std::string>& components) {
    long double sum = 0;
    for (const auto& [entry, mm] : stock.contains) {
        if (ComponentFromName(entry) ||
            std::find(components.begin(), components.end(), entry) != components.end())
            continue;
        const int z = ChargeOf(library, entry).value_or(0);
        sum += mm * stock.purity / 1000 * z * z;
    }
    return sum / 2;
}

} // namespace molvex
