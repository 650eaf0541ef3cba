#include "panel/ComponentChoice.h"

#include "constants/ConstantSetFile.h"
#include "panel/AddedComponents.h"
#include "panel/NumberText.h"

namespace molvex {

std::variant<ComponentCatalog, std::string>
ReadCatalog(const ComponentCatalog& bundled, const std::string& path, const ComponentCatalog& own) {
    ComponentCatalog catalog = bundled;
    if (!path.empty())
        if (auto problem = AddCatalogFile(catalog, path))
            return *problem;
    MergeCatalog(catalog, own);
    return catalog;
}

std::variant<SolverChoice, std::string> SolverOf(const std::string& text,
                                                 const ComponentOptionNames& names) {
    if (text == "bracketing")
        return SolverChoice::Specified;
    if (text == "newton")
        return SolverChoice::Newton;
    return names.solver + " is \"" + text + "\"; give bracketing or newton";
}

std::variant<ComponentAmount, std::string>
ComponentAmountOf(const std::string& name, const std::string& text, bool freeGiven,
                  const ComponentCatalog& catalog, const ComponentOptionNames& names) {
    const std::string& option = freeGiven ? names.addFree : names.add;
    ComponentAmount a;
    a.name = name;
    a.freeGiven = freeGiven;
    const AddedComponent* c = FindComponent(catalog, name);
    if (!c)
        return option + ": \"" + name + "\" is no component of the catalog (" + names.list +
               " lists them)";
    if (freeGiven && c->kind != ComponentKind::Metal)
        return option + " " + name +
               ": a free concentration is given for a metal only; give a ligand's total with " +
               names.add;
    const ParsedConcentration parsed = ParseConcentration(text);
    if (!parsed.number.ok() || !(parsed.molar() >= 0))
        return option + " " + name + "=\"" + text +
               "\" is not a concentration (a number in mM, 0 or more, or p and an exponent: "
               "p6 is 1 uM)";
    a.value = parsed.molar();
    return a;
}

std::optional<std::string> AddAmount(std::vector<ComponentAmount>& added,
                                     const ComponentAmount& amount) {
    for (const ComponentAmount& before : added)
        if (before.name == amount.name)
            return amount.name + " is added twice";
    added.push_back(amount);
    return std::nullopt;
}

} // namespace molvex
