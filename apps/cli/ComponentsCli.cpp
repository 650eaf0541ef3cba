#include "cli/ComponentsCli.h"

#include "constants/ConstantSetFile.h"
#include "format/Format.h"
#include "panel/NumberText.h"

namespace molvex {

namespace {

bool InUse(const Session& s, const std::string& name) {
    if (IsBuiltInLigandName(name) || IsBuiltInMetalName(name))
        return true;
    for (const ComponentAmount& a : s.added)
        if (a.name == name)
            return true;
    return false;
}

ComponentAmount AmountOf(const std::string& assignment, bool freeGiven,
                         const ComponentCatalog& catalog) {
    const char* option = freeGiven ? "--add-free" : "--add";
    const std::size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        throw ComponentsCliError{std::string(option) + " expects NAME=TEXT, got \"" + assignment +
                                 "\""};
    ComponentAmount a;
    a.name = assignment.substr(0, eq);
    a.freeGiven = freeGiven;
    const AddedComponent* c = FindComponent(catalog, a.name);
    if (!c)
        throw ComponentsCliError{std::string(option) + ": \"" + a.name +
                                 "\" is no component of the catalog (--list-components lists "
                                 "them)"};
    if (freeGiven && c->kind != ComponentKind::Metal)
        throw ComponentsCliError{"--add-free " + a.name +
                                 ": a free concentration is given for a metal only; give a "
                                 "ligand's total with --add"};
    const std::string text = assignment.substr(eq + 1);
    const ParsedConcentration parsed = ParseConcentration(text);
    if (!parsed.number.ok() || !(parsed.molar() >= 0))
        throw ComponentsCliError{std::string(option) + " " + a.name + "=\"" + text +
                                 "\" is not a concentration (a number in mM, 0 or more, or p "
                                 "and an exponent: p6 is 1 uM)"};
    a.value = parsed.molar();
    return a;
}

std::string Padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

} // namespace

void AddComponentsOptions(CLI::App& app, ComponentsCliOptions& o) {
    app.add_option("--add", o.add,
                   "NAME=TEXT: add a component of the catalog at a total (mM, or p text)")
        ->type_name("NAME=TEXT")
        ->allow_extra_args(false);
    app.add_option("--add-free", o.addFree,
                   "NAME=TEXT: add a metal of the catalog at a free concentration; its total "
                   "is a result")
        ->type_name("NAME=TEXT")
        ->allow_extra_args(false);
    app.add_option("--components-file", o.catalog,
                   "FILE: a molvex-constants file (version 2) whose components join the "
                   "bundled catalog")
        ->type_name("FILE");
    app.add_option(
           "--solver", o.solver,
           "bracketing (the default: the bracketing iteration) or newton: the general solver "
           "for the built-in system too")
        ->type_name("NAME");
    app.add_flag("--list-components", o.list, "print the catalog's components with their sources");
}

bool WantsComponents(const ComponentsCliOptions& o) {
    return !o.add.empty() || !o.addFree.empty() || o.solver != "bracketing" || o.list ||
           !o.catalog.empty();
}

std::optional<int> ApplyComponentsOptions(const ComponentsCliOptions& o,
                                          std::optional<ConstantSet>& requested, Session& s,
                                          std::ostream& out) {
    if (o.solver != "bracketing" && o.solver != "newton")
        throw ComponentsCliError{"--solver is \"" + o.solver + "\"; give bracketing or newton"};
    const bool ownComponents = requested && !requested->catalog.components.empty();
    if (!WantsComponents(o) && !ownComponents)
        return std::nullopt;
    ConstantSetOrError bundled = ReadBundledCatalog();
    if (!bundled.ok())
        throw ComponentsCliError{bundled.error->Describe()};
    ComponentCatalog catalog = bundled.set.catalog;
    if (!o.catalog.empty()) {
        ConstantSetOrError more = ReadConstantSetFile(o.catalog);
        if (!more.ok())
            throw ComponentsCliError{more.error->Describe()};
        for (AddedComponent& c : more.set.catalog.components)
            c.file = o.catalog;
        MergeCatalog(catalog, more.set.catalog);
    }
    if (ownComponents)
        MergeCatalog(catalog, requested->catalog);
    if (o.list) {
        for (const AddedComponent& c : catalog.components) {
            out << c.name << " (" << (c.kind == ComponentKind::Metal ? "metal" : "ligand")
                << ", charge " << (c.charge > 0 ? "+" : "") << c.charge << ") from " << c.file
                << '\n';
            if (!c.source.empty())
                out << "  " << c.source << '\n';
        }
        return 0;
    }
    s.catalog = catalog;
    s.added.clear();
    auto add = [&](const ComponentAmount& a) {
        for (const ComponentAmount& before : s.added)
            if (before.name == a.name)
                throw ComponentsCliError{a.name + " is added twice"};
        s.added.push_back(a);
    };
    for (const std::string& a : o.add)
        add(AmountOf(a, false, catalog));
    for (const std::string& a : o.addFree)
        add(AmountOf(a, true, catalog));
    s.solver = o.solver == "newton" ? SolverChoice::Newton : SolverChoice::Specified;
    if (!s.added.empty()) {
        if (!requested)
            requested = s.constants;
        ComponentCatalog inUse;
        for (const ComponentAmount& a : s.added)
            inUse.components.push_back(*FindComponent(catalog, a.name));
        for (const ComponentEntry& e : catalog.entries)
            if (InUse(s, e.metal) && InUse(s, e.ligand))
                inUse.entries.push_back(e);
        requested->catalog = inUse;
    }
    return std::nullopt;
}

void PrintComponentBlocks(std::ostream& out, const Session& s) {
    for (const ComponentResult& c : s.componentResults) {
        out << c.name << (c.kind == ComponentKind::Metal ? " (added metal)" : " (added ligand)")
            << '\n';
        out << "  " << Padded("total", 12) << FormatConcentration(c.total) << '\n';
        out << "  " << Padded("free", 12) << FormatConcentration(c.free) << '\n';
        for (const ComponentSpecies& sp : c.species) {
            std::string name = sp.name.size() > 40 ? sp.name.substr(0, 40) : sp.name;
            out << "  " << Padded(name, 12) << (name.size() >= 12 ? " " : "")
                << FormatConcentration(sp.M) << '\n';
        }
    }
    if (s.generalSolverUsed)
        out << "Solver: general (Newton on the logarithms of the free metals)\n";
}

nlohmann::ordered_json ComponentsJson(const Session& s) {
    return ComponentsJson(s.componentResults);
}

nlohmann::ordered_json ComponentsJson(const std::vector<ComponentResult>& results) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ComponentResult& c : results) {
        nlohmann::ordered_json one;
        one["name"] = c.name;
        one["kind"] = c.kind == ComponentKind::Metal ? "metal" : "ligand";
        one["total_M"] = static_cast<double>(c.total);
        one["free_M"] = static_cast<double>(c.free);
        one["species"] = nlohmann::ordered_json::array();
        for (const ComponentSpecies& sp : c.species)
            one["species"].push_back({{"name", sp.name}, {"M", static_cast<double>(sp.M)}});
        list.push_back(one);
    }
    return list;
}

} // namespace molvex
