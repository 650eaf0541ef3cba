// molvex for Python: a thin face over the engine that molvex-cli and the desktop program
// use. Every call makes one solution of its mode, texts and constant set (Solutions.h) and
// computes it from a fresh start, as a person would type it in.

#include "base/Indices.h"
#include "checks/ComputedIonicStrength.h"
#include "document/SolutionDocument.h"
#include "faces/ConstantsGrid.h"
#include "faces/FieldTexts.h"
#include "panel/AddedComponents.h"
#include "panel/ModeCaptions.h"
#include "python/Choices.h"
#include "python/Conversions.h"
#include "python/Solutions.h"
#include "python/States.h"
#include "python/Tables.h"
#include "series/RecordColumns.h"
#include "series/Series.h"
#include "version/Version.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <limits>

namespace py = pybind11;
using namespace molvex;

namespace {

struct Result {
    Mode mode = 1;
    SolutionRecord record;
    long passes = 0;
    std::vector<std::string> report;
    std::vector<std::string> warnings;
    py::dict chemistry;
    // With added components or a solver chosen: each added component's results (and the
    // member "components" of to_dict(), as of molvex-cli --json).
    bool withComponents = false;
    py::list components;
    py::object ionicStrength = py::none(); // {computed_M, titrant, titrant_mM} when computed
    bool generalSolver = false;            // the general solver computed it
    // What molvex-cli prints after the report: the computed ionic strength's line, the
    // components' blocks and the solver's line.
    std::vector<std::string> after;
};

struct Constants {
    ConstantsGrid grid;
};

// The solution computed whole: its set, its mode, its texts, its components and its
// ionic-strength choice, as molvex-cli --open computes a solution file.
Result CalculateSolution(const Solution& solution) {
    const std::optional<IonCountInputs> ions = IonCountOf(solution);
    Session session = SessionOf(solution);
    Result result;
    if (ions) {
        auto found = FindComputedIonicStrength(session, *ions);
        if (const std::string* message = std::get_if<std::string>(&found))
            RaiseCalculation(*message);
        const IonCount& count = std::get<ComputedIonicStrength>(found).count;
        py::dict ionic;
        ionic["computed_M"] = static_cast<double>(count.ionicStrength);
        ionic["titrant"] = std::string(TitrantName(ions->titrant));
        ionic["titrant_mM"] = static_cast<double>(count.titrant * 1000);
        result.ionicStrength = ionic;
        result.after.push_back(ComputedIonicStrengthLine(count, ions->titrant));
    }
    CalculationOutcome run = CalculateResult(session);
    switch (run.status) {
    case OutcomeStatus::Rejected:
        RaiseInput(run.message, py::str(run.field));
    case OutcomeStatus::Faulted:
        RaiseCalculation(OutcomeText(run));
    case OutcomeStatus::Ok:
        break;
    }
    result.mode = solution.mode;
    result.record = run.record;
    result.passes = run.passes;
    result.report = std::move(run.report);
    result.warnings = std::move(run.warnings);
    result.chemistry = ChemistryDict(session);
    result.withComponents = !session.added.empty() || session.solver != SolverChoice::Specified;
    result.components = ComponentResultsList(session);
    result.generalSolver = session.generalSolverUsed;
    for (std::string& line : ComponentBlockLines(session))
        result.after.push_back(std::move(line));
    return result;
}

Result CalculateCall(long long mode, const py::object& constants, const py::object& temperature,
                     const py::object& activity, const py::object& add, const py::object& addFree,
                     const py::object& componentsFile, const py::object& solver,
                     const py::object& ionicStrength, const py::object& titrant,
                     const py::object& buffer, const py::object& counterIons,
                     const py::kwargs& fields) {
    Solution solution = SolutionOfCall(ModeOf(mode), fields, constants, temperature, activity);
    ApplyChoices(CallChoices{add, addFree, componentsFile, solver, ionicStrength, titrant, buffer,
                             counterIons},
                 solution);
    return CalculateSolution(solution);
}

py::dict ResultDict(const Result& r);

// A solution file as molvex.Solution: the solution whole, with the file's title and notes.
struct OpenedSolution {
    SolutionDocument document;
};

OpenedSolution OpenSolution(const std::string& path) {
    try {
        return OpenedSolution{OpenDocumentFile(path)};
    } catch (const DocumentError& error) {
        RaiseInput(error.what());
    }
}

py::dict RecordDict(const SolutionRecord& record) {
    py::dict d;
    for (const RecordField& f : kRecordFields)
        d[py::str(std::string(f.name))] = static_cast<double>(record.*f.member);
    return d;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// mode, record, passes, report, warnings, ionic_strength, chemistry, components and solver,
// as molvex-cli --json writes them, each member only where the command line writes it.
py::dict ResultDict(const Result& r) {
    py::dict d;
    d["mode"] = r.mode.number();
    d["record"] = RecordDict(r.record);
    d["passes"] = r.passes;
    d["report"] = r.report;
    d["warnings"] = r.warnings;
    if (!r.ionicStrength.is_none())
        d["ionic_strength"] = r.ionicStrength;
    d["chemistry"] = r.chemistry;
    if (r.withComponents)
        d["components"] = r.components;
    if (r.generalSolver)
        d["solver"] = "newton";
    return d;
}

std::string ConstantsText(const BindingConstantsView& view) {
    std::string text = view.title + '\n';
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j) {
            std::string caption = kConstantRowCaptions[3 * i + j];
            caption.resize(8, ' ');
            text += caption;
            for (int k = 0; k < kSteps; ++k)
                text += view.texts[i][j][k];
            text += '\n';
        }
    return text;
}

Constants ConstantsCall(const py::object& ionicStrength, bool reference,
                        const py::object& constants, const py::object& temperature,
                        const py::object& activity) {
    std::string text = Started(1).panel[Field::IO].text;
    if (!ionicStrength.is_none())
        text = FieldTextOf("IO", ionicStrength);
    auto grid = ConstantsAt(text, reference, SetOfCall(constants, temperature, activity));
    if (auto* message = std::get_if<std::string>(&grid))
        RaiseInput(*message, py::str("IO"));
    return Constants{std::get<ConstantsGrid>(std::move(grid))};
}

py::array_t<double> LogKArray(const Constants& c) {
    py::array_t<double> a({kLigands, kCations, kSteps});
    auto v = a.mutable_unchecked<3>();
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k)
                v(i, j, k) = c.grid.present[i][j][k] ? static_cast<double>(c.grid.logK[i][j][k])
                                                     : std::numeric_limits<double>::quiet_NaN();
    return a;
}

// pCa and pMg of the solution, as a table's columns compute them.
double LogColumn(const Result& r, const char* name) {
    return static_cast<double>(ColumnValue(r.record, *ColumnFromName(name)));
}

py::tuple ResultState(const Result& r) {
    return py::make_tuple(3, r.mode.number(), r.passes, r.report, r.warnings, RecordState(r.record),
                          r.chemistry, r.withComponents, r.components, r.ionicStrength,
                          r.generalSolver, r.after);
}

// Version 2 keeps the chemistry of the result, version 3 its components and its ionic
// strength too; a version 2 state reads as a result without them.
Result ResultFromState(const py::tuple& state) {
    const bool withComponents = state.size() == 12 && state[0].cast<long>() == 3;
    if (!withComponents)
        CheckState(state, 7, 2, "Result");
    Result r;
    r.mode = ModeOf(state[1].cast<long long>());
    r.record = RecordFromState(state[5]);
    r.passes = state[2].cast<long>();
    r.report = state[3].cast<std::vector<std::string>>();
    r.warnings = state[4].cast<std::vector<std::string>>();
    r.chemistry = state[6].cast<py::dict>();
    if (withComponents) {
        r.withComponents = state[7].cast<bool>();
        r.components = state[8].cast<py::list>();
        r.ionicStrength = state[9];
        r.generalSolver = state[10].cast<bool>();
        r.after = state[11].cast<std::vector<std::string>>();
    }
    return r;
}

py::tuple ConstantsState(const Constants& c) {
    py::list texts, logK;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k) {
                texts.append(c.grid.view.texts[i][j][k]);
                logK.append(c.grid.present[i][j][k] ? Digits(c.grid.logK[i][j][k]) : "");
            }
    return py::make_tuple(1, c.grid.view.title, c.grid.view.reference,
                          Digits(c.grid.view.ionicStrength), py::tuple(texts), py::tuple(logK));
}

Constants ConstantsFromState(const py::tuple& state) {
    CheckState(state, 6, 1, "Constants");
    const auto texts = state[4].cast<std::vector<std::string>>();
    const auto logK = state[5].cast<std::vector<std::string>>();
    constexpr std::size_t kCount = kLigands * kCations * kSteps;
    if (texts.size() != kCount || logK.size() != kCount)
        throw py::value_error("not a pickled molvex.Constants: not " + std::to_string(kCount) +
                              " constants");
    Constants c;
    c.grid.view.title = state[1].cast<std::string>();
    c.grid.view.reference = state[2].cast<bool>();
    c.grid.view.ionicStrength = FromDigits(state[3].cast<std::string>());
    std::size_t n = 0;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 0; k < kSteps; ++k, ++n) {
                c.grid.view.texts[i][j][k] = texts[n];
                c.grid.present[i][j][k] = !logK[n].empty();
                c.grid.logK[i][j][k] = logK[n].empty() ? 0 : FromDigits(logK[n]);
            }
    return c;
}

// Per mode: its number, the selector's caption, its input codes in the panel's order with
// their default texts, and the columns molvex-cli --vary shows by default.
py::list ModesData() {
    py::list modes;
    for (Mode m : kEveryMode) {
        const Session& started = Started(m);
        py::list inputs;
        py::dict defaults;
        for (Field f : kRefreshOrder)
            if (IsEditable(started.panel[f])) {
                const std::string code(InfoOf(f).code);
                inputs.append(code);
                defaults[py::str(code)] = started.panel[f].text;
            }
        py::list found;
        for (const RecordColumn& c : DefaultColumns(m))
            found.append(c.name);
        modes.append(py::make_tuple(m.number(), std::string(kModeCaptions[m - 1]),
                                    py::tuple(inputs), defaults, py::tuple(found)));
    }
    return modes;
}

// Per field: its code, the panel's label and unit.
py::list FieldsData() {
    py::list fields;
    for (const FieldInfo& info : kFields)
        fields.append(
            py::make_tuple(std::string(info.code), std::string(info.name), std::string(info.unit)));
    return fields;
}

// The module's functions are molvex.calculate() and molvex.constants(), which document them
// and give them a signature that inspect reads.
constexpr const char* kCalculateDoc =
    "calculate(mode, constants, temperature, activity, add, add_free, components_file, solver, "
    "ionic_strength, titrant, buffer, counter_ions, **fields): see molvex.calculate";
constexpr const char* kConstantsDoc =
    "constants(ionic_strength, reference, constants, temperature, activity): see molvex.constants";
constexpr const char* kOpenDoc = "open_solution(path): see molvex.open_solution";
constexpr const char* kListDoc =
    "list_components(components_file, constants): see molvex.list_components";

} // namespace

PYBIND11_MODULE(_molvex, m) {
    m.doc() = "Free and bound Mg++, Ca++ and ligands in solutions of ATP, EGTA, EDTA, ADP and "
              "phosphate.";
    m.attr("__version__") = kVersion;

    RegisterErrors(m);

    py::list codes;
    for (const FieldInfo& info : kFields)
        codes.append(std::string(info.code));
    m.attr("FIELD_CODES") = py::tuple(codes);
    py::list names;
    for (const RecordField& f : kRecordFields)
        names.append(std::string(f.name));
    m.attr("RECORD_FIELDS") = py::tuple(names);

    py::class_<Result> result(m, "Result", "The record, passes and report of one calculation.");
    result.def_property_readonly("mode", [](const Result& r) { return r.mode.number(); })
        .def_readonly("passes", &Result::passes, "passes of the iteration (0 in closed form)")
        .def_readonly("chemistry", &Result::chemistry,
                      "the constant set's name, the SHA-256 of its canonical form and the "
                      "temperature the result was computed with")
        .def_readonly("report", &Result::report, "the report's display lines")
        .def_readonly("warnings", &Result::warnings,
                      "why an input or a result lies outside what a laboratory solution can "
                      "be, one line each, as molvex-cli prints them")
        .def_readonly("components", &Result::components,
                      "each added component's name, kind, total_M, free_M and species, as "
                      "molvex-cli --json writes \"components\"; empty without any")
        .def_readonly("ionic_strength", &Result::ionicStrength,
                      "the ionic strength computed from every ion: computed_M, titrant and "
                      "titrant_mM; None when it is taken as typed")
        .def_property_readonly(
            "solver", [](const Result& r) { return r.generalSolver ? "newton" : "bracketing"; },
            "the solver that computed the result: bracketing (the specified iteration) or "
            "newton (the general solver)")
        .def("to_dict", &ResultDict,
             "mode, record, passes, report, warnings and chemistry, with the ionic strength, "
             "the components and the solver where there are any, as molvex-cli --json prints "
             "them")
        .def_property_readonly(
            "text", [](const Result& r) { return Joined(r.report) + Joined(r.after); },
            "what molvex-cli prints: the report, then the computed ionic strength's line and "
            "each added component's block")
        .def_property_readonly(
            "pCa", [](const Result& r) { return LogColumn(r, "pCa"); },
            "the solution's pCa, -log10 of the free Ca++ in mol/l, as the report shows it")
        .def_property_readonly(
            "pMg", [](const Result& r) { return LogColumn(r, "pMg"); },
            "the solution's pMg, -log10 of the free Mg++ in mol/l")
        .def_property_readonly(
            "typed_pCa", [](const Result& r) { return static_cast<double>(r.record.PCa); },
            "the pCa typed into the PC field in modes 3, 5 and 6; 0 in the others (the "
            "solution's pCa is pCa)")
        .def("__copy__", [](const Result& r) { return r; })
        .def(
            "__deepcopy__", [](const Result& r, const py::handle&) { return r; }, py::arg("memo"))
        .def(py::pickle([](const Result& r) { return ResultState(r); }, &ResultFromState))
        .def("__str__", [](const Result& r) { return Joined(r.report) + Joined(r.after); })
        .def("__repr__", [](const Result& r) {
            return "<molvex.Result mode " + std::to_string(r.mode.number()) + ", " +
                   std::to_string(r.passes) + " passes>";
        });
    for (const RecordField& f : kRecordFields) {
        const auto member = f.member;
        result.def_property_readonly(
            std::string(f.name).c_str(),
            [member](const Result& r) { return static_cast<double>(r.record.*member); },
            member == &SolutionRecord::PCa
                ? "the typed pCa, as typed_pCa (kept for callers of earlier versions; the "
                  "solution's pCa is pCa)"
                : "mol/l for concentrations and the ionic strength, plain for PH; a value "
                  "beyond the range of a float reads as inf (the report shows it)");
    }

    py::class_<Constants>(m, "Constants", "The binding-constants grid.")
        .def_property_readonly("title", [](const Constants& c) { return c.grid.view.title; })
        .def_property_readonly("log_k", &LogKArray,
                               "log10 K as a (ligand, cation, step) array; NaN where none")
        .def_property_readonly(
            "texts",
            [](const Constants& c) {
                py::list rows;
                for (int i = 0; i < kLigands; ++i)
                    for (int j = 0; j < kCations; ++j) {
                        py::list row;
                        for (int k = 0; k < kSteps; ++k)
                            row.append(c.grid.view.texts[i][j][k]);
                        rows.append(row);
                    }
                return rows;
            },
            "the 15 rows of 4 texts the window shows, row = 3 * ligand + cation")
        .def("__copy__", [](const Constants& c) { return c; })
        .def(
            "__deepcopy__", [](const Constants& c, const py::handle&) { return c; },
            py::arg("memo"))
        .def(py::pickle(&ConstantsState, &ConstantsFromState))
        .def("__str__", [](const Constants& c) { return ConstantsText(c.grid.view); });
    py::list captions;
    for (const char* caption : kConstantRowCaptions)
        captions.append(caption);
    m.attr("CONSTANT_ROWS") = py::tuple(captions);
    m.attr("LIGANDS") = py::make_tuple("ATP", "EGTA", "EDTA", "ADP", "PO4");
    m.attr("CATIONS") = py::make_tuple("H", "Mg", "Ca");

    BindConstantSets(m);
    py::class_<OpenedSolution>(m, "Solution",
                               "A solution as a .molvex file holds it: the mode, the field "
                               "texts and the constant set, with the file's title and notes.")
        .def_property_readonly(
            "mode", [](const OpenedSolution& o) { return o.document.solution.mode.number(); })
        .def_property_readonly(
            "texts",
            [](const OpenedSolution& o) {
                const Solution& s = o.document.solution;
                py::dict texts;
                for (Field f : kRefreshOrder)
                    if (IsEditable(Started(s.mode).panel[f]))
                        texts[py::str(std::string(InfoOf(f).code))] =
                            s.texts[static_cast<std::size_t>(f)];
                return texts;
            },
            "the text of each input of the mode, by its code, in the panel's order")
        .def_property_readonly(
            "constants",
            [](const OpenedSolution& o) { return SetHandle{o.document.solution.constants}; },
            "the solution's constant set (at its temperature)")
        .def_property_readonly("title", [](const OpenedSolution& o) { return o.document.title; })
        .def_property_readonly("notes", [](const OpenedSolution& o) { return o.document.notes; })
        .def(
            "calculate",
            [](const OpenedSolution& o) { return CalculateSolution(o.document.solution); },
            "the report and record of the solution, as molvex-cli --open computes them")
        .def("__repr__", [](const OpenedSolution& o) {
            return "<molvex.Solution mode " + std::to_string(o.document.solution.mode.number()) +
                   ", \"" + o.document.solution.constants.name + "\">";
        });
    m.def("open_solution", &OpenSolution, py::arg("path"), kOpenDoc);
    m.def("calculate", &CalculateCall, py::arg("mode") = 1, py::arg("constants") = py::none(),
          py::arg("temperature") = py::none(), py::arg("activity") = py::none(),
          py::arg("add") = py::none(), py::arg("add_free") = py::none(),
          py::arg("components_file") = py::none(), py::arg("solver") = py::none(),
          py::arg("ionic_strength") = py::none(), py::arg("titrant") = py::none(),
          py::arg("buffer") = py::none(), py::arg("counter_ions") = py::none(), kCalculateDoc);
    m.def("list_components", &CatalogList, py::arg("components_file") = py::none(),
          py::arg("constants") = py::none(), kListDoc);
    m.def("_modes", &ModesData);
    m.def("_fields", &FieldsData);
    m.def("constants", &ConstantsCall, py::arg("ionic_strength") = py::none(),
          py::arg("reference") = false, py::arg("constants") = py::none(),
          py::arg("temperature") = py::none(), py::arg("activity") = py::none(), kConstantsDoc);
    BindTables(m);
}
