#include "panel/AddedComponents.h"

#include "panel/ComponentChoice.h"

#include "constants/ConstantSetFile.h"
#include "format/Format.h"
#include "panel/NumberText.h"

#include <algorithm>

namespace molvex {

namespace {

bool InUse(const std::vector<ComponentAmount>& added, const std::string& name) {
    return IsBuiltInLigandName(name) || IsBuiltInMetalName(name) ||
           std::any_of(added.begin(), added.end(),
                       [&](const ComponentAmount& a) { return a.name == name; });
}

std::string Padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

std::string KdConditions(long double ionicStrength, std::optional<long double> pH,
                         std::optional<long double> celsius) {
    std::string out = " at I = " + FormatRealUnpadded(ionicStrength, 10, 3) + " M";
    if (pH)
        out += ", pH " + FormatRealUnpadded(*pH, 10, 2);
    if (celsius)
        out += ", " + FormatRealUnpadded(*celsius, 10, 1) + " C";
    return out;
}

// An indicator's lines after its species: what each metal holds of it, and its Ca Kd in
// the solution beside the one its source measured.
void AddIndicatorLines(std::vector<std::string>& lines, const Session& s,
                       const ComponentResult& c) {
    for (const BoundShare& b : BoundShares(c)) {
        std::string label = b.metal.substr(0, 5) + "-bound";
        lines.push_back("  " + Padded(label, 12) + FormatConcentration(b.held) + " (" +
                        FormatRealUnpadded(100 * b.fraction, 10, 3) + " % of the total)");
    }
    if (const std::optional<IndicatorKd> kd = CaKdOf(s, c)) {
        lines.push_back("  " + Padded("Kd Ca", 12) + FormatConcentration(kd->kd) +
                        KdConditions(kd->ionicStrength, kd->pH, std::nullopt));
        lines.push_back(
            "  " + Padded("measured", 12) + FormatConcentration(kd->measuredKd) +
            KdConditions(kd->measuredIonicStrength, kd->measuredPH, kd->measuredTemperatureC) +
            (kd->measuredPH ? " (an apparent Kd)" : ""));
    }
}

} // namespace

const AddedComponent* IndicatorOf(const Session& s, const ComponentResult& c) {
    const AddedComponent* found = FindComponent(s.catalog, c.name);
    return found && found->indicator ? found : nullptr;
}

std::optional<IndicatorKd> CaKdOf(const Session& s, const ComponentResult& c) {
    return IndicatorKdIn(s.table, s.catalog, c.name, "Ca", s.record.IonicStrength, s.record.PH);
}

std::optional<std::string> AddCatalogFile(ComponentCatalog& catalog, const std::string& path) {
    ConstantSetOrError more = ReadConstantSetFile(path);
    if (!more.ok())
        return more.error->Describe();
    for (AddedComponent& c : more.set.catalog.components)
        c.file = path;
    MergeCatalog(catalog, more.set.catalog);
    return std::nullopt;
}

std::variant<ComponentCatalog, std::string> ReadCatalog(const std::string& path,
                                                        const ComponentCatalog& own) {
    ConstantSetOrError bundled = ReadBundledCatalog();
    if (!bundled.ok())
        return bundled.error->Describe();
    return ReadCatalog(bundled.set.catalog, path, own);
}

std::variant<ComponentAmount, std::string> ReadComponentAmount(const std::string& assignment,
                                                               bool freeGiven,
                                                               const ComponentCatalog& catalog) {
    const std::size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        return std::string(freeGiven ? "--add-free" : "--add") + " expects NAME=TEXT, got \"" +
               assignment + "\"";
    return ComponentAmountOf(assignment.substr(0, eq), assignment.substr(eq + 1), freeGiven,
                             catalog, ComponentOptionNames{});
}

ComponentCatalog CatalogInUse(const ComponentCatalog& catalog,
                              const std::vector<ComponentAmount>& added) {
    ComponentCatalog inUse;
    for (const ComponentAmount& a : added)
        inUse.components.push_back(*FindComponent(catalog, a.name));
    for (const ComponentEntry& e : catalog.entries)
        if (InUse(added, e.metal) && InUse(added, e.ligand))
            inUse.entries.push_back(e);
    return inUse;
}

std::vector<std::string> ComponentBlockLines(const Session& s) {
    std::vector<std::string> lines;
    for (const ComponentResult& c : s.componentResults) {
        lines.push_back(c.name + (c.kind == ComponentKind::Metal ? " (added metal)"
                                  : IndicatorOf(s, c)            ? " (added ligand, indicator)"
                                                                 : " (added ligand)"));
        lines.push_back("  " + Padded("total", 12) + FormatConcentration(c.total));
        lines.push_back("  " + Padded("free", 12) + FormatConcentration(c.free));
        for (const ComponentSpecies& sp : c.species) {
            std::string name = sp.name.size() > 40 ? sp.name.substr(0, 40) : sp.name;
            std::string line = "  " + Padded(name, 12);
            if (name.size() >= 12)
                line += ' ';
            line += FormatConcentration(sp.M);
            lines.push_back(line);
        }
        if (IndicatorOf(s, c))
            AddIndicatorLines(lines, s, c);
    }
    if (s.generalSolverUsed)
        lines.push_back("Solver: general (Newton on the logarithms of the free metals)");
    return lines;
}

} // namespace molvex
