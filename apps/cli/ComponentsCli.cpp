#include "cli/ComponentsCli.h"

#include "constants/ConstantSetFile.h"
#include "format/Format.h"
#include "panel/NumberText.h"
#include "solution/Indicator.h"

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

const AddedComponent* IndicatorOf(const Session& s, const ComponentResult& c) {
    const AddedComponent* found = FindComponent(s.catalog, c.name);
    return found && found->indicator ? found : nullptr;
}

std::optional<IndicatorKd> CaKdOf(const Session& s, const ComponentResult& c) {
    return IndicatorKdIn(s.table, s.catalog, c.name, "Ca", s.record.IonicStrength, s.record.PH);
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
void PrintIndicatorLines(std::ostream& out, const Session& s, const ComponentResult& c) {
    for (const BoundShare& b : BoundShares(c)) {
        std::string label = b.metal.substr(0, 5) + "-bound";
        out << "  " << Padded(label, 12) << FormatConcentration(b.held) << " ("
            << FormatRealUnpadded(100 * b.fraction, 10, 3) << " % of the total)\n";
    }
    if (const std::optional<IndicatorKd> kd = CaKdOf(s, c)) {
        out << "  " << Padded("Kd Ca", 12) << FormatConcentration(kd->kd)
            << KdConditions(kd->ionicStrength, kd->pH, std::nullopt) << '\n';
        out << "  " << Padded("measured", 12) << FormatConcentration(kd->measuredKd)
            << KdConditions(kd->measuredIonicStrength, kd->measuredPH, kd->measuredTemperatureC)
            << (kd->measuredPH ? " (an apparent Kd)" : "") << '\n';
    }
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
    if (requested && !requested->catalog.components.empty())
        MergeCatalog(catalog, requested->catalog);
    return catalog;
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
        out << c.name
            << (c.kind == ComponentKind::Metal ? " (added metal)"
                : IndicatorOf(s, c)            ? " (added ligand, indicator)"
                                               : " (added ligand)")
            << '\n';
        out << "  " << Padded("total", 12) << FormatConcentration(c.total) << '\n';
        out << "  " << Padded("free", 12) << FormatConcentration(c.free) << '\n';
        for (const ComponentSpecies& sp : c.species) {
            std::string name = sp.name.size() > 40 ? sp.name.substr(0, 40) : sp.name;
            out << "  " << Padded(name, 12) << (name.size() >= 12 ? " " : "")
                << FormatConcentration(sp.M) << '\n';
        }
        if (IndicatorOf(s, c))
            PrintIndicatorLines(out, s, c);
    }
    if (s.generalSolverUsed)
        out << "Solver: general (Newton on the logarithms of the free metals)\n";
}

nlohmann::ordered_json IndicatorJson(const Session& s, const ComponentResult& c) {
    nlohmann::ordered_json out;
    out["bound"] = nlohmann::ordered_json::array();
    for (const BoundShare& b : BoundShares(c))
        out["bound"].push_back({{"metal", b.metal},
                                {"M", static_cast<double>(b.held)},
                                {"fraction", static_cast<double>(b.fraction)}});
    const std::optional<IndicatorKd> kd = CaKdOf(s, c);
    if (!kd) {
        out["kd_Ca"] = nullptr;
        return out;
    }
    auto optional = [](std::optional<long double> x) {
        return x ? nlohmann::ordered_json(static_cast<double>(*x)) : nlohmann::ordered_json();
    };
    out["kd_Ca"] = {{"M", static_cast<double>(kd->kd)},
                    {"ionic_strength_M", static_cast<double>(kd->ionicStrength)},
                    {"pH", static_cast<double>(kd->pH)},
                    {"follows_pH", kd->protonSteps},
                    {"measured",
                     {{"M", static_cast<double>(kd->measuredKd)},
                      {"ionic_strength_M", static_cast<double>(kd->measuredIonicStrength)},
                      {"pH", optional(kd->measuredPH)},
                      {"temperature_C", optional(kd->measuredTemperatureC)}}},
                    {"caveats", IndicatorKdCaveats(*kd, s.constants.referenceTemperatureC)}};
    return out;
}

namespace {

nlohmann::ordered_json ComponentJson(const ComponentResult& c) {
    nlohmann::ordered_json one;
    one["name"] = c.name;
    one["kind"] = c.kind == ComponentKind::Metal ? "metal" : "ligand";
    one["total_M"] = static_cast<double>(c.total);
    one["free_M"] = static_cast<double>(c.free);
    one["species"] = nlohmann::ordered_json::array();
    for (const ComponentSpecies& sp : c.species)
        one["species"].push_back({{"name", sp.name}, {"M", static_cast<double>(sp.M)}});
    return one;
}

} // namespace

nlohmann::ordered_json ComponentsJson(const Session& s) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ComponentResult& c : s.componentResults) {
        nlohmann::ordered_json one = ComponentJson(c);
        if (IndicatorOf(s, c))
            one["indicator"] = IndicatorJson(s, c);
        list.push_back(one);
    }
    return list;
}

nlohmann::ordered_json ComponentsJson(const std::vector<ComponentResult>& results) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ComponentResult& c : results)
        list.push_back(ComponentJson(c));
    return list;
}

} // namespace molvex
