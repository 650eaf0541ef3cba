#include "python/Solutions.h"

#include "constants/ConstantSetFile.h"
#include "constants/Temperature.h"
#include "faces/FieldTexts.h"
#include "panel/NumberText.h"
#include "python/Conversions.h"
#include "python/States.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <limits>

namespace py = pybind11;

namespace molvex {

namespace {

const ConstantSet& BuiltIn() {
    static const ConstantSet set = BuiltInConstantSet();
    return set;
}

// What molvex-cli accepts after --temperature, in the words of its messages (the range is
// kLowestTemperatureC to kHighestTemperatureC).
constexpr const char* kTemperatureAccepted = "degrees Celsius from 0 to 60";

// The temperature as the text the command line would be given: a str as it is, a number
// as calculate() writes a field's number.
std::string TemperatureText(const py::handle& value) {
    const bool number = !py::isinstance<py::bool_>(value) &&
                        (py::isinstance<py::int_>(value) || py::hasattr(value, "__index__") ||
                         py::hasattr(value, "__float__"));
    if (!py::isinstance<py::str>(value) && !number)
        RaiseInput("temperature=" + py::repr(value).cast<std::string>() + ": give " +
                   kTemperatureAccepted + ", a number or its text");
    return FieldTextOf("temperature", value);
}

ConstantSet AtTemperature(const ConstantSet& set, const py::handle& temperature) {
    const std::string text = TemperatureText(temperature);
    const ParsedNumber celsius = ParseNumber(text);
    if (!celsius.ok())
        RaiseInput("temperature " + text + " is not a number (give " + kTemperatureAccepted + ")");
    TemperatureMove move = MoveToTemperature(set, celsius.value);
    if (move.error)
        RaiseInput("temperature " + text + ": " + *move.error);
    if (!move.notMoved.empty()) {
        std::string warning = "at " + text +
                              " C these constants keep their values at the set's reference "
                              "temperature, having no enthalpy:";
        for (std::size_t n = 0; n < move.notMoved.size(); ++n)
            warning += (n ? ", " : " ") + move.notMoved[n];
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0)
            throw py::error_already_set();
    }
    return std::move(move.set);
}

// The reference log K of every entry, NaN where the set has none.
py::array_t<double> ReferenceLogK(const SetHandle& h) {
    py::array_t<double> a({kLigands, kCations, kSteps});
    auto v = a.mutable_unchecked<3>();
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const SetConstant& c = h.set.at(i, j, k);
                v(i, j, k - 1) = c.present ? static_cast<double>(c.logK)
                                           : std::numeric_limits<double>::quiet_NaN();
            }
    return a;
}

py::object Optional(const std::optional<long double>& value) {
    return value ? py::object(py::float_(static_cast<double>(*value))) : py::object(py::none());
}

SetHandle LoadConstants(const std::string& path) {
    ConstantSetOrError read = ReadConstantSetFile(path);
    if (!read.ok())
        RaiseInput(read.error->Describe());
    return SetHandle{std::move(read.set)};
}

// The state pickle keeps: the set's file, which reads back to the same bits.
py::tuple SetState(const SetHandle& h) {
    return py::make_tuple(1, ConstantSetText(h.set));
}

SetHandle SetFromState(const py::tuple& state) {
    CheckState(state, 2, 1, "ConstantSet");
    ConstantSetOrError read = ParseConstantSet(state[1].cast<std::string>(), "pickle");
    if (!read.ok())
        throw py::value_error("not a pickled molvex.ConstantSet: " + read.error->Describe());
    return SetHandle{std::move(read.set)};
}

constexpr const char* kLoadDoc = "load_constants(path): see molvex.load_constants";

} // namespace

const Session& Started(Mode mode) {
    static const std::array<Session, kLastMode> sessions = [] {
        std::array<Session, kLastMode> all;
        for (Mode m : kEveryMode)
            all[m - 1] = StartedSession(m);
        return all;
    }();
    return sessions[mode - 1];
}

ConstantSet SetOfCall(const py::handle& constants, const py::handle& temperature,
                      const py::handle& activity) {
    if (!constants.is_none() && !py::isinstance<SetHandle>(constants))
        RaiseInput("constants=" + py::repr(constants).cast<std::string>() +
                   ": give a molvex.ConstantSet (load_constants(path), builtin_constants()) "
                   "or None for the built-in one");
    const ConstantSet& given = constants.is_none() ? BuiltIn() : constants.cast<SetHandle&>().set;
    if (activity.is_none())
        return temperature.is_none() ? given : AtTemperature(given, temperature);
    // The term is chosen before the move, as molvex-cli --activity chooses it: a set moved
    // between temperatures says which term moved it.
    const std::string text = py::isinstance<py::str>(activity) ? activity.cast<std::string>() : "";
    if (text != "piecewise" && text != "davies")
        RaiseInput("activity=" + py::repr(activity).cast<std::string>() +
                   ": give \"piecewise\" (the default) or \"davies\"");
    ConstantSet set = given;
    set.activityModel = text == "davies" ? ActivityModel::Davies : ActivityModel::Piecewise;
    return temperature.is_none() ? set : AtTemperature(set, temperature);
}

Solution SolutionOfCall(Mode mode, const py::kwargs& fields, const py::handle& constants,
                        const py::handle& temperature, const py::handle& activity) {
    Session session = Started(mode);
    std::vector<TypedField> typed;
    typed.reserve(fields.size());
    for (const auto& [key, value] : fields) {
        const std::string code = key.cast<std::string>();
        typed.push_back({code, FieldTextOf(code, value)});
    }
    if (auto fault = TypeFieldTexts(session, typed))
        RaiseInput(fault->message, py::str(fault->code));
    Solution solution = SolutionOf(session);
    solution.constants = SetOfCall(constants, temperature, activity);
    return solution;
}

Session SessionOf(const Solution& solution) {
    Session session;
    if (!IsBuiltInSet(solution.constants) || !(solution.components == SolutionComponents{})) {
        StartFrom(session, solution);
        return session;
    }
    // StartFrom without starting anew: the started session of the mode, the texts that
    // differ typed in.
    session = Started(solution.mode);
    for (const FieldInfo& info : kFields) {
        const std::string& text = solution.texts[static_cast<std::size_t>(info.field)];
        if (IsEditable(session.panel[info.field]) && session.panel[info.field].text != text)
            SetFieldText(session.panel, info.field, text);
    }
    return session;
}

void BindConstantSets(py::module_& m) {
    py::class_<SetHandle>(m, "ConstantSet",
                          "A set of binding constants as a molvex-constants file holds it: "
                          "log K at the set's reference conditions, with their sources.")
        .def_property_readonly("name", [](const SetHandle& h) { return h.set.name; })
        .def_property_readonly("source", [](const SetHandle& h) { return h.set.source; })
        .def_property_readonly(
            "reference_ionic_strength",
            [](const SetHandle& h) { return static_cast<double>(h.set.referenceIonicStrength); },
            "mol/l")
        .def_property_readonly(
            "temperature_c",
            [](const SetHandle& h) { return Optional(h.set.referenceTemperatureC); },
            "the set's reference temperature, degrees Celsius; None when it gives none (it "
            "then cannot be moved to another)")
        .def_property_readonly("log_k", &ReferenceLogK,
                               "log10 K at the set's reference conditions as a (ligand, "
                               "cation, step) array; NaN where none")
        .def(
            "at_temperature",
            [](const SetHandle& h, const py::object& celsius) {
                return SetHandle{SetOfCall(py::cast(h), celsius)};
            },
            py::arg("temperature"),
            "the set moved to `temperature` (degrees Celsius) by van 't Hoff, as "
            "molvex-cli --temperature moves it")
        .def("__copy__", [](const SetHandle& h) { return h; })
        .def(
            "__deepcopy__", [](const SetHandle& h, const py::handle&) { return h; },
            py::arg("memo"))
        .def(py::pickle(&SetState, &SetFromState))
        .def("__str__", [](const SetHandle& h) { return ConstantSetText(h.set); })
        .def("__repr__",
             [](const SetHandle& h) { return "<molvex.ConstantSet \"" + h.set.name + "\">"; });
    m.def("load_constants", &LoadConstants, py::arg("path"), kLoadDoc);
    m.def(
        "builtin_constants", [] { return SetHandle{BuiltIn()}; },
        "the constants the program holds, as molvex-cli uses them without --constants-file");
}

} // namespace molvex
