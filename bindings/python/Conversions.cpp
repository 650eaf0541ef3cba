#include "python/Conversions.h"

#include "document/Solution.h"
#include "provenance/Chemistry.h"

#include <cmath>
#include <optional>

namespace py = pybind11;

namespace molvex {

namespace {

// The module's attributes own the two types, for the interpreter's life.
PyObject* inputErrorType = nullptr;
PyObject* calculationErrorType = nullptr;

[[noreturn]] void Raise(PyObject* type, const std::string& message, py::object field) {
    py::object error = py::reinterpret_borrow<py::object>(type)(message);
    error.attr("field") = std::move(field);
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

} // namespace

void RaiseInput(const std::string& message, py::object field) {
    Raise(inputErrorType, message, std::move(field));
}

void RaiseCalculation(const std::string& message) {
    Raise(calculationErrorType, message, py::none());
}

void RegisterErrors(py::module_& m) {
    inputErrorType = PyErr_NewExceptionWithDoc(
        "molvex.InputError", "A field or argument was rejected; .field names the field.",
        PyExc_ValueError, nullptr);
    calculationErrorType = PyErr_NewExceptionWithDoc(
        "molvex.CalculationError", "The calculation failed; nothing was reported.",
        PyExc_RuntimeError, nullptr);
    m.attr("InputError") = py::reinterpret_steal<py::object>(inputErrorType);
    m.attr("CalculationError") = py::reinterpret_steal<py::object>(calculationErrorType);
}

// A module the caller has imported, or None: numpy and pandas are never imported here.
py::object LoadedModule(const char* name) {
    PyObject* module = PyImport_GetModule(py::str(name).ptr());
    if (!module) {
        if (PyErr_Occurred())
            throw py::error_already_set();
        return py::none();
    }
    return py::reinterpret_steal<py::object>(module);
}

namespace {

bool IsNumpyFloating(const py::handle& value) {
    const py::object numpy = LoadedModule("numpy");
    return !numpy.is_none() && py::isinstance(value, numpy.attr("floating"));
}

} // namespace

std::string FieldTextOf(const std::string& code, const py::handle& value) {
    if (py::isinstance<py::str>(value))
        return value.cast<std::string>();
    if (!py::isinstance<py::bool_>(value)) {
        // numpy's integers are no int subclass; they carry __index__.
        if (py::isinstance<py::int_>(value) || py::hasattr(value, "__index__"))
            return py::str(py::int_(py::reinterpret_borrow<py::object>(value))).cast<std::string>();
        // A numpy float prints the shortest decimal of its own precision: float32 0.1 is
        // "0.1", where float() of it would write 0.10000000149011612.
        if (!PyFloat_CheckExact(value.ptr()) && IsNumpyFloating(value))
            return py::str(value).cast<std::string>();
        if (py::hasattr(value, "__float__"))
            return py::repr(py::float_(py::reinterpret_borrow<py::object>(value)))
                .cast<std::string>();
    }
    RaiseInput(code + "=" + py::repr(value).cast<std::string>() +
                   ": give a number or the text typed into the field",
               py::str(code));
}

bool IsMissing(const py::handle& value) {
    if (value.is_none())
        return true;
    const py::object pandas = LoadedModule("pandas");
    if (!pandas.is_none() && value.is(pandas.attr("NA")))
        return true;
    if (py::isinstance<py::str>(value) || py::isinstance<py::bool_>(value) ||
        py::hasattr(value, "__index__") || !py::hasattr(value, "__float__"))
        return false;
    return std::isnan(py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>());
}

Mode ModeOf(long long number) {
    const std::optional<Mode> mode = Mode::FromNumber(number);
    if (!mode)
        RaiseInput("mode " + NotAModeMessage(number));
    return *mode;
}

namespace {

py::dict DictOf(const Chemistry& chemistry) {
    py::dict d;
    d["set"] = chemistry.setName;
    d["set_sha256"] = chemistry.setSha256;
    d["temperature_c"] = chemistry.temperatureC
                             ? py::object(py::float_(static_cast<double>(*chemistry.temperatureC)))
                             : py::object(py::none());
    if (chemistry.activityModel == ActivityModel::Davies)
        d["activity"] = "davies";
    return d;
}

// The chemistry SolutionOf(session) names depends on the table's reference layer (SetOfTable)
// and on the set the session was given, nothing else.
struct LastChemistry {
    ConstantTable table;
    ConstantSet constants;
    Chemistry chemistry;
};

} // namespace

py::dict ChemistryDict(const Session& session) {
    // The canonical text and its SHA-256 cost some ten times the calculation: the built-in
    // constants, which every table holding them names (SolutionOf), are hashed once, and
    // another set once for the calls that follow under it. The interpreter lock guards
    // both; a copy goes out, for a caller may change it.
    if (HoldsBuiltInConstants(session.table)) {
        static const Chemistry builtIn = ChemistryOf(SolutionOf(session));
        return DictOf(builtIn);
    }
    static std::optional<LastChemistry> last;
    if (!last || !(last->constants == session.constants) ||
        last->table.reference.ionicStrength != session.table.reference.ionicStrength ||
        !SameReferenceLayer(last->table, session.table))
        last = LastChemistry{session.table, session.constants, ChemistryOf(SolutionOf(session))};
    return DictOf(last->chemistry);
}

} // namespace molvex
