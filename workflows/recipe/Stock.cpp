#include "recipe/Stock.h"

namespace molvex {

std::optional<Component> ComponentFromName(const std::string& name) {
    for (int c = 0; c < kComponents; ++c)
        if (name == kComponentNames[c])
            return static_cast<Component>(c);
    return std::nullopt;
}

long double LabelledMM(const Stock& stock, const std::string& entry) {
    for (const auto& [name, mm] : stock.contains)
        if (name == entry)
            return mm;
    return 0;
}

long double ComponentMolar(const Stock& stock, Component c) {
    long double molar = LabelledMM(stock, kComponentNames[static_cast<int>(c)]) * stock.purity;
    if (c == Component::Ca)
        molar += stock.contaminantCaMM;
    return molar / 1000;
}

long double EntryMolar(const Stock& stock, const std::string& entry) {
    if (const auto c = ComponentFromName(entry))
        return ComponentMolar(stock, *c);
    return LabelledMM(stock, entry) * stock.purity / 1000;
}

std::optional<int> ChargeOf(const StockLibrary& library, const std::string& ion) {
    for (const IonCharge& known : KnownIons())
        if (known.name == ion)
            return known.charge;
    for (const IonCharge& named : library.ions)
        if (named.name == ion)
            return named.charge;
    return std::nullopt;
}

const std::pair<std::string, long double>* AmountEntry(const Stock& stock) {
    for (const auto& entry : stock.contains)
        if (ComponentFromName(entry.first))
            return &entry;
    return stock.contains.empty() ? nullptr : &stock.contains.front();
}

long double UmolIn(const Stock& stock, long double volumeUl) {
    const auto* entry = AmountEntry(stock);
    return entry ? entry->second * stock.purity * volumeUl / 1000 : 0;
}

std::optional<std::size_t> SaltIndex(const StockLibrary& library) {
    for (std::size_t i = 0; i < library.stocks.size(); ++i)
        if (library.stocks[i].ionicStrengthSalt)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> TitrantIndex(const StockLibrary& library) {
    for (std::size_t i = 0; i < library.stocks.size(); ++i)
        if (library.stocks[i].titrant)
            return i;
    return std::nullopt;
}

std::optional<long double> SolidMassG(const Stock& stock, long double volumeMl) {
    const auto* entry = AmountEntry(stock);
    if (!stock.molarMassGPerMol || !entry)
        return std::nullopt;
    return entry->second / 1000 * (volumeMl / 1000) * *stock.molarMassGPerMol;
}

} // namespace molvex
