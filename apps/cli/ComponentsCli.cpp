#include "cli/ComponentsCli.h"

#include "panel/AddedComponents.h"

#include <variant>

namespace molvex {

namespace {

ComponentAmount AmountOf(const std::string& assignment, bool freeGiven,
                         const ComponentCatalog& catalog) {
    auto read = ReadComponentAmount(assignment, freeGiven, catalog);
    if (const std::string* message = std::get_if<std::string>(&read))
        throw ComponentsCliError{*message};
    return std::get<ComponentAmount>(read);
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

ComponentCatalog ReadCatalog(const ComponentsCliOptions& o,
                             const std::optional<ConstantSet>& requested) {
    const bool own = requested && !requested->catalog.components.empty();
    auto read = ReadCatalog(o.catalog, own ? requested->catalog : ComponentCatalog{});
    if (const std::string* message = std::get_if<std::string>(&read))
        throw ComponentsCliError{*message};
    return std::get<ComponentCatalog>(std::move(read));
}

std::optional<int> ApplyComponentsOptions(const ComponentsCliOptions& o,
                                          std::optional<ConstantSet>& requested, Session& s,
                                          std::ostream& out) {
    if (o.solver != "bracketing" && o.solver != "newton")
        throw ComponentsCliError{"--solver is \"" + o.solver + "\"; give bracketing or newton"};
    const bool ownComponents = requested && !requested->catalog.components.empty();
    if (!WantsComponents(o) && !ownComponents)
        return std::nullopt;
    const ComponentCatalog catalog = ReadCatalog(o, requested);
    if (o.list) {
        for (const AddedComponent& c : catalog.components) {
            out << c.name << " (" << (c.kind == ComponentKind::Metal ? "metal" : "ligand")
                << ", charge " << (c.charge > 0 ? "+" : "") << c.charge
                << (c.indicator ? ", indicator" : "") << ") from " << c.file << '\n';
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
        requested->catalog = CatalogInUse(catalog, s.added);
    }
    return std::nullopt;
}

void PrintComponentBlocks(std::ostream& out, const Session& s) {
    for (const std::string& line : ComponentBlockLines(s))
        out << line << '\n';
}

} // namespace molvex
