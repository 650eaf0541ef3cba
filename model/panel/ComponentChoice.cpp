#include "panel/ComponentChoice.h"

#include "constants/ConstantSetFile.h"
#include "panel/NumberText.h"

namespace molvex {

std::variant<ComponentCatalog, std::string> ReadComponentCatalog(const ComponentCatalog& bundled,
                                                                 const std::string& file,
                                                                 const ComponentCatalog* own) {
    ComponentCatalog catalog = bundled;
    if (!file.empty()) {
        ConstantSetOrError more = ReadConstantSetFile(file);
        if (!more.ok())
            return more.error->Describe();
        for (AddedComponent& c : more.set.catalog.components)
            c.file = file;
        MergeCatalog(catalog, more.set.catalog);
    }
    if (own)
        MergeCatalog(catalog, *own);
    return catalog;
}

std::variant<ComponentCatalog, std::string> ReadComponentCatalog(const std::string& file,
                                                                 const ComponentCatalog* own) {
    ConstantSetOrError bundled = ReadBundledCatalog();
    if (!bundled.ok())
        return bundled.error->Describe();
    return ReadComponentCatalog(bundled.set.catalog, file, own);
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

namespace {

bool InUse(const std::vector<ComponentAmount>& added, const std::string& name) {
    if (IsBuiltInLigandName(name) || IsBuiltInMetalName(name))
        return true;
    for (const ComponentAmount& a : added)
        if (a.name == name)
            return true;
    return false;
}

} // namespace

ComponentCatalog ComponentsInUse(const ComponentCatalog& catalog,
                                 const std::vector<ComponentAmount>& added) {
    ComponentCatalog inUse;
    for (const ComponentAmount& a : added)
        if (const AddedComponent* c = FindComponent(catalog, a.name))
            inUse.components.push_back(*c);
    for (const ComponentEntry& e : catalog.entries)
        if (InUse(added, e.metal) && InUse(added, e.ligand))
            inUse.entries.push_back(e);
    return inUse;
}

} // namespace molvex
