#include "python/Choices.h"

#include "checks/ComputedIonicStrength.h"
#include "constants/ConstantSetFile.h"
#include "panel/AddedComponents.h"
#include "provenance/ComponentsJson.h"
#include "python/Conversions.h"
#include "python/Solutions.h"

#include <pybind11/stl.h>

namespace py = pybind11;

namespace molvex {

namespace {

// A keyword that takes a text: its str, "" for None.
std::string TextOf(const char* keyword, const py::handle& value, const char* accepted) {
    if (value.is_none())
        return "";
    if (!py::isinstance<py::str>(value))
        RaiseInput(std::string(keyword) + "=" + py::repr(value).cast<std::string>() + ": give " +
                   accepted);
    return value.cast<std::string>();
}

std::string PathOf(const py::handle& value) {
    if (value.is_none())
        return "";
    const py::object fspath = py::module_::import("os").attr("fspath");
    py::object path;
    try {
        path = fspath(value);
    } catch (const py::error_already_set&) {
        RaiseInput("components_file=" + py::repr(value).cast<std::string>() +
                   ": give the path of a molvex-constants file");
    }
    if (!py::isinstance<py::str>(path))
        RaiseInput("components_file=" + py::repr(value).cast<std::string>() +
                   ": give the path of a molvex-constants file");
    return path.cast<std::string>();
}

template <class T> const T& Checked(const std::variant<T, std::string>& read) {
    if (const std::string* message = std::get_if<std::string>(&read))
        RaiseInput(*message);
    return std::get<T>(read);
}

// Each NAME: value of a dict, the value written as a field's number is.
void AddAll(const py::handle& amounts, bool freeGiven, const ComponentCatalog& catalog,
            std::vector<ComponentAmount>& added) {
    if (amounts.is_none())
        return;
    const char* keyword = freeGiven ? "add_free" : "add";
    if (!py::isinstance<py::dict>(amounts) && !py::hasattr(amounts, "items"))
        RaiseInput(std::string(keyword) + "=" + py::repr(amounts).cast<std::string>() +
                   ": give a dict of component names and concentrations (mM, or p texts)");
    for (const py::handle item : amounts.attr("items")()) {
        const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        if (!py::isinstance<py::str>(pair[0]))
            RaiseInput(std::string(keyword) + ": " + py::repr(pair[0]).cast<std::string>() +
                       " is no component name (give its name as a str)");
        const std::string name = pair[0].cast<std::string>();
        const std::string text = FieldTextOf(std::string(keyword) + " " + name, pair[1]);
        const ComponentAmount& amount =
            Checked(ComponentAmountOf(name, text, freeGiven, catalog, PythonComponentNames()));
        if (auto twice = AddAmount(added, amount))
            RaiseInput(*twice);
    }
}

// The bundled catalog, read at the first call that needs it: some 120 kB of JSON, which would
// cost a call with an added component a millisecond each time. Guarded by the interpreter
// lock; a bad bundled file is read again at the next call.
std::variant<ComponentCatalog, std::string> CatalogOf(const std::string& file,
                                                      const ComponentCatalog* own) {
    static const ComponentCatalog none;
    static std::optional<ComponentCatalog> bundled;
    if (!bundled) {
        ConstantSetOrError read = ReadBundledCatalog();
        if (!read.ok())
            return read.error->Describe();
        bundled = std::move(read.set.catalog);
    }
    return ReadCatalog(*bundled, file, own ? *own : none);
}

// A dict of amounts that holds one at least (a value that is no dict is refused later).
bool Given(const py::handle& amounts) {
    return !amounts.is_none() && (!py::hasattr(amounts, "__len__") || py::len(amounts) > 0);
}

const char* KindName(ComponentKind kind) {
    return kind == ComponentKind::Metal ? "metal" : "ligand";
}

} // namespace

ComponentCatalog CatalogForCall(const std::string& file, const ComponentCatalog* own) {
    return Checked(CatalogOf(file, own));
}

const ComponentOptionNames& PythonComponentNames() {
    static const ComponentOptionNames names{"add", "add_free", "solver",
                                            "molvex.list_components()"};
    return names;
}

const IonicStrengthOptionNames& PythonIonicStrengthNames() {
    static const IonicStrengthOptionNames names{"ionic_strength", "titrant", "buffer",
                                                "counter_ions",   "add",     "add_free"};
    return names;
}

void ApplyChoices(const CallChoices& c, Solution& solution) {
    const IonicStrengthTexts ionic{
        TextOf("ionic_strength", c.ionicStrength, "\"typed\" or \"computed\""),
        TextOf("titrant", c.titrant, "\"KOH\", \"NaOH\" or \"HCl\""),
        TextOf("buffer", c.buffer, "NAME=mM as a str (\"HEPES=20\")"),
        TextOf("counter_ions", c.counterIons, "K=mM,Na=mM,Cl=mM as a str (\"K=140,Cl=4\")")};
    Checked(IonCountInputsOf(ionic, PythonIonicStrengthNames()));
    solution.ionicStrength = IonicStrengthChoiceOf(ionic);

    const bool adding = Given(c.add) || Given(c.addFree);
    const std::string solverText = c.solver.is_none()
                                       ? "bracketing"
                                       : TextOf("solver", c.solver, "\"bracketing\" or \"newton\"");
    const SolverChoice solver = Checked(SolverOf(solverText, PythonComponentNames()));
    const std::string file = PathOf(c.componentsFile);
    const ComponentCatalog* own =
        solution.constants.catalog.components.empty() ? nullptr : &solution.constants.catalog;
    if (!adding && solver == SolverChoice::Specified && file.empty() && !own)
        return;
    const ComponentCatalog catalog = Checked(CatalogOf(file, own));
    SolutionComponents& components = solution.components;
    components.catalog = catalog;
    components.added.clear();
    AddAll(c.add, false, catalog, components.added);
    AddAll(c.addFree, true, catalog, components.added);
    components.solver = solver;
    if (!components.added.empty())
        solution.constants.catalog = CatalogInUse(catalog, components.added);
    if (const std::optional<IonCountInputs> ions = IonCountOf(solution))
        if (auto twice = GivenTwiceRefusal(components.added, *ions, PythonIonicStrengthNames()))
            RaiseInput(*twice);
}

std::optional<IonCountInputs> IonCountOf(const Solution& solution) {
    return Checked(
        IonCountInputsOf(IonicStrengthTextsOf(solution.ionicStrength), PythonIonicStrengthNames()));
}

py::list ComponentResultsList(const Session& session) {
    // The command line's JSON itself, read by Python's json: the same members and the same
    // doubles (nlohmann-json writes each with the digits that read back to it).
    return py::module_::import("json").attr("loads")(ComponentsJson(session).dump());
}

py::list CatalogList(const py::object& componentsFile, const py::object& constants) {
    const ConstantSet set = SetOfCall(constants, py::none());
    const ComponentCatalog* own = set.catalog.components.empty() ? nullptr : &set.catalog;
    const ComponentCatalog catalog = Checked(CatalogOf(PathOf(componentsFile), own));
    py::list list;
    for (const AddedComponent& c : catalog.components)
        list.append(py::make_tuple(
            c.name, KindName(c.kind), c.charge,
            c.molarMass ? py::object(py::float_(static_cast<double>(*c.molarMass))) : py::none(),
            c.source, c.file, c.indicator));
    return list;
}

} // namespace molvex
