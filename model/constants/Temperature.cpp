#include "constants/Temperature.h"

#include <numbers>

namespace molvex {

long double VanTHoff(long double logK, long double deltaH, long double refC, long double toC) {
    const long double t = toC + kZeroCelsiusInKelvin;
    const long double tRef = refC + kZeroCelsiusInKelvin;
    return logK -
           deltaH * 1000 / (kGasConstant * std::numbers::ln10_v<long double>)*(1 / t - 1 / tRef);
}

std::optional<std::string> TemperatureOutsideRange(long double celsius) {
    if (celsius >= kLowestTemperatureC && celsius <= kHighestTemperatureC)
        return std::nullopt;
    return "the temperature must be from 0 to 60 C, where the sources of the enthalpies and of "
           "water's properties hold";
}

TemperatureMove MoveToTemperature(const ConstantSet& set, long double celsius) {
    TemperatureMove move;
    move.set = set;
    if (auto outside = TemperatureOutsideRange(celsius)) {
        move.error = std::move(outside);
        return move;
    }
    if (!set.referenceTemperatureC) {
        move.error = "the constant set \"" + set.name +
                     "\" gives no reference temperature, so its constants cannot be moved to "
                     "another temperature";
        return move;
    }
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                SetConstant& c = move.set.at(i, j, k);
                if (!c.present)
                    continue;
                if (!c.deltaH || c.fromBuiltIn) {
                    move.notMoved.push_back(EntryName(i, j, k));
                    continue;
                }
                c.logK = VanTHoff(c.logK, *c.deltaH, *set.referenceTemperatureC, celsius);
            }
    std::vector<std::string> added =
        MoveCatalogToTemperature(move.set.catalog, celsius, set.referenceTemperatureC);
    move.notMoved.insert(move.notMoved.end(), added.begin(), added.end());
    move.set.referenceTemperatureC = celsius;
    return move;
}

std::string CatalogEntryName(const ComponentEntry& entry) {
    std::string name = entry.metal;
    name += '-';
    name += entry.ligand;
    if (entry.metal == "H") {
        name += " step ";
        name += std::to_string(entry.protons + 1);
        return name;
    }
    static constexpr const char* kSpecies[] = {" ML", " MHL", " MH2L"};
    name += entry.protons >= 0 && entry.protons <= 2 ? kSpecies[entry.protons] : " M?L";
    return name;
}

std::vector<std::string> MoveCatalogToTemperature(ComponentCatalog& catalog, long double celsius,
                                                  std::optional<long double> defaultC) {
    std::vector<std::string> notMoved;
    for (ComponentEntry& e : catalog.entries) {
        const std::optional<long double> from = e.temperatureC ? e.temperatureC : defaultC;
        if (from && *from == celsius)
            continue;
        if (!e.deltaH || !from) {
            notMoved.push_back(CatalogEntryName(e));
            continue;
        }
        e.logK = VanTHoff(e.logK, *e.deltaH, *from, celsius);
        e.temperatureC = celsius;
    }
    return notMoved;
}

} // namespace molvex
