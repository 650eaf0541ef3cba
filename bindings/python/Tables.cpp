#include "python/Tables.h"

#include "batch/BatchRow.h"
#include "batch/Parallel.h"
#include "document/SolutionDocument.h"
#include "faces/FieldTexts.h"
#include "python/Choices.h"
#include "python/Conversions.h"
#include "python/Solutions.h"
#include "python/States.h"
#include "series/RecordColumns.h"
#include "series/ResultTable.h"
#include "series/Series.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace py = pybind11;

namespace molvex {

namespace {

// The points of a series or the rows of a batch, in order.
struct Table {
    std::string varied;             // the series' field code; empty for a batch
    std::vector<std::string> texts; // the series' texts of the varied field
    std::vector<int> modes;
    std::vector<CalculationOutcome> results;
    py::dict chemistry;
    py::object index = py::none(); // the batch's DataFrame index, for to_pandas()
    // The columns of added components, NAME_total_M and NAME_free_M, as molvex-cli --vary
    // writes them, and their values (mol/l) row by row, NaN where a row has none.
    std::vector<std::string> componentColumns;
    std::vector<std::vector<long double>> componentValues;
};

unsigned JobsOf(const py::object& jobs) {
    if (jobs.is_none())
        return AllCores();
    const long long n = jobs.cast<long long>();
    if (n < 1 || n > 1024)
        RaiseInput("jobs=" + std::to_string(n) +
                   ": give 1 to 1024 threads, or None for every CPU the process may use");
    return static_cast<unsigned>(n);
}

py::array_t<double> Column(const Table& t, const RecordColumn& column) {
    py::array_t<double> a(static_cast<py::ssize_t>(t.results.size()));
    auto v = a.mutable_unchecked<1>();
    for (std::size_t i = 0; i < t.results.size(); ++i) {
        const CalculationOutcome& r = t.results[i];
        v(static_cast<py::ssize_t>(i)) = r.status == OutcomeStatus::Ok
                                             ? static_cast<double>(ColumnValue(r.record, column))
                                             : std::numeric_limits<double>::quiet_NaN();
    }
    return a;
}

// The typed pCa has a name that cannot be taken for the solution's pCa; PCa, as
// molvex-cli names the column, stays.
constexpr const char* kTypedPCa = "typed_pCa";

std::optional<RecordColumn> TableColumn(const std::string& name) {
    return ColumnFromName(name == kTypedPCa ? "PCa" : name);
}

py::tuple ColumnNames(const Table& t) {
    py::list names;
    for (const RecordColumn& c : AllColumns())
        names.append(c.name);
    for (const std::string& name : t.componentColumns)
        names.append(name);
    return py::tuple(names);
}

std::optional<py::array_t<double>> AnyColumn(const Table& t, const std::string& name) {
    if (const auto column = TableColumn(name))
        return Column(t, *column);
    const auto at = std::find(t.componentColumns.begin(), t.componentColumns.end(), name);
    if (at == t.componentColumns.end())
        return std::nullopt;
    const auto k = static_cast<std::size_t>(at - t.componentColumns.begin());
    py::array_t<double> a(static_cast<py::ssize_t>(t.componentValues.size()));
    auto v = a.mutable_unchecked<1>();
    for (std::size_t i = 0; i < t.componentValues.size(); ++i)
        v(static_cast<py::ssize_t>(i)) = static_cast<double>(t.componentValues[i][k]);
    return a;
}

py::array_t<double> ColumnNamed(const Table& t, const std::string& name) {
    auto column = AnyColumn(t, name);
    if (!column)
        throw py::key_error("no column \"" + name +
                            "\" (columns: the record's fields, pCa, pMg, typed_pCa, and "
                            "NAME_total_M and NAME_free_M of each added component)");
    return std::move(*column);
}

// The component columns of a table of `names`, and the values of one row.
std::vector<std::string> NamesOf(const std::vector<ComponentAmount>& added) {
    std::vector<std::string> names;
    for (const ComponentAmount& a : added)
        names.push_back(a.name);
    return names;
}

std::vector<std::string> ComponentColumnsOf(const std::vector<std::string>& names) {
    std::vector<std::string> columns;
    AppendComponentHeader(names, columns);
    return columns;
}

std::vector<long double> ComponentValuesOf(const CalculationOutcome& result,
                                           const std::vector<ComponentResult>& components,
                                           const std::vector<std::string>& names) {
    std::vector<long double> values;
    for (const std::string& name : names) {
        const auto found = std::find_if(components.begin(), components.end(),
                                        [&](const ComponentResult& c) { return c.name == name; });
        const bool shown = result.status == OutcomeStatus::Ok && found != components.end();
        values.push_back(shown ? found->total : std::numeric_limits<long double>::quiet_NaN());
        values.push_back(shown ? found->free : std::numeric_limits<long double>::quiet_NaN());
    }
    return values;
}

py::list Statuses(const Table& t) {
    py::list l;
    for (const CalculationOutcome& r : t.results)
        l.append(StatusName(r.status));
    return l;
}

py::list Messages(const Table& t) {
    py::list l;
    for (const CalculationOutcome& r : t.results)
        l.append(OutcomeText(r));
    return l;
}

py::array_t<long long> Passes(const Table& t) {
    py::array_t<long long> a(static_cast<py::ssize_t>(t.results.size()));
    auto v = a.mutable_unchecked<1>();
    for (std::size_t i = 0; i < t.results.size(); ++i)
        v(static_cast<py::ssize_t>(i)) = t.results[i].passes;
    return a;
}

py::object ToPandas(const Table& t) {
    py::module_ pandas;
    try {
        pandas = py::module_::import("pandas");
    } catch (const py::error_already_set&) {
        throw py::import_error("to_pandas() needs pandas (Debian: python3-pandas); the "
                               "columns are numpy arrays without it");
    }
    py::dict columns;
    if (!t.varied.empty())
        columns[py::str(t.varied)] = t.texts;
    columns["mode"] = t.modes;
    columns["status"] = Statuses(t);
    columns["message"] = Messages(t);
    columns["passes"] = Passes(t);
    for (const RecordColumn& c : AllColumns())
        columns[py::str(c.name)] = Column(t, c);
    for (const std::string& name : t.componentColumns)
        columns[py::str(name)] = *AnyColumn(t, name);
    return pandas.attr("DataFrame")(columns, py::arg("index") = t.index);
}

py::tuple TableState(const Table& t) {
    py::list rows;
    for (const CalculationOutcome& r : t.results)
        rows.append(RowState(r));
    py::list values;
    for (const std::vector<long double>& row : t.componentValues) {
        py::list texts;
        for (long double v : row)
            texts.append(Digits(v));
        values.append(py::tuple(texts));
    }
    return py::make_tuple(3, t.varied, t.texts, t.modes, rows, t.index, t.chemistry,
                          t.componentColumns, values);
}

Table TableFromState(const py::tuple& state) {
    // Version 2 keeps the chemistry of the table, version 3 its components' columns too; a
    // version 2 state reads as a table without them.
    const bool withComponents = state.size() == 9 && state[0].cast<long>() == 3;
    if (!withComponents)
        CheckState(state, 7, 2, "Table");
    Table t;
    t.varied = state[1].cast<std::string>();
    t.texts = state[2].cast<std::vector<std::string>>();
    t.modes = state[3].cast<std::vector<int>>();
    for (const py::handle row : state[4])
        t.results.push_back(RowFromState(row));
    t.index = py::reinterpret_borrow<py::object>(state[5]);
    t.chemistry = state[6].cast<py::dict>();
    if (withComponents) {
        t.componentColumns = state[7].cast<std::vector<std::string>>();
        for (const py::handle row : state[8]) {
            std::vector<long double> values;
            for (const std::string& text : row.cast<std::vector<std::string>>())
                values.push_back(FromDigits(text));
            if (values.size() != t.componentColumns.size())
                throw py::value_error("not a pickled molvex.Table: a row's components differ "
                                      "from its columns");
            t.componentValues.push_back(std::move(values));
        }
    } else {
        t.componentValues.assign(t.results.size(), {});
    }
    if (t.modes.size() != t.results.size() || t.componentValues.size() != t.results.size())
        throw py::value_error("not a pickled molvex.Table: modes and rows differ in number");
    return t;
}

Table SeriesCall(const std::string& code, const py::object& values, long long mode,
                 const py::object& jobs, const py::object& constants, const py::object& temperature,
                 const py::object& activity, const py::object& add, const py::object& addFree,
                 const py::object& componentsFile, const py::object& solver,
                 const py::kwargs& fields) {
    const Mode m = ModeOf(mode);
    const bool component = code.rfind(kAddedPrefix, 0) == 0;
    const auto field = FieldFromCode(code);
    if (!field && !component)
        RaiseInput("unknown field code \"" + code + "\" (codes: " + FieldCodeList() +
                       ", or ADD:NAME of an added component)",
                   py::str(code));
    Solution solution = SolutionOfCall(m, fields, constants, temperature, activity);
    CallChoices choices;
    choices.add = add;
    choices.addFree = addFree;
    choices.componentsFile = componentsFile;
    choices.solver = solver;
    ApplyChoices(choices, solution);

    // A text is a range (FROM:TO:STEP or T1,T2,...); anything else, one text per value.
    const bool range = py::isinstance<py::str>(values);
    SeriesPlan plan;
    const std::string rangeText = range ? values.cast<std::string>() : "0";
    if (auto error = component ? PlanComponentSeries(solution, code.substr(kAddedPrefix.size()),
                                                     rangeText, plan)
                               : PlanSeries(solution, {*field, rangeText}, plan))
        RaiseInput(*error, py::str(code));
    if (!range) {
        plan.texts.clear();
        for (const py::handle value : values)
            plan.texts.push_back(FieldTextOf(code, value));
    }

    Table table;
    table.chemistry = ChemistryDict(plan.start);
    table.varied = code;
    table.texts = plan.texts;
    table.modes.assign(plan.texts.size(), m.number());
    table.results.resize(plan.texts.size());
    const std::vector<std::string> added = NamesOf(solution.components.added);
    table.componentColumns = ComponentColumnsOf(added);
    table.componentValues.resize(plan.texts.size());
    const unsigned threads = JobsOf(jobs);
    {
        py::gil_scoped_release released;
        std::vector<CalculationContext> reuses(threads);
        ParallelFor(plan.texts.size(), threads, [&](std::size_t i, unsigned worker) {
            SeriesPoint point = RunSeriesPoint(plan, i, &reuses[worker]);
            table.componentValues[i] = ComponentValuesOf(point.result, point.components, added);
            table.results[i] = std::move(point.result);
        });
    }
    return table;
}

// A cell's text: empty for a missing value, which keeps the mode's default. A mode is
// read as an int, so that the float column pandas makes of a column with gaps (1.0, NaN)
// still names modes.
std::string CellText(const std::string& name, const py::handle& value) {
    if (IsMissing(value))
        return "";
    if (name == "mode" && !py::isinstance<py::str>(value) && !py::isinstance<py::bool_>(value) &&
        !py::hasattr(value, "__index__") && py::hasattr(value, "__float__")) {
        const double number = py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
        if (std::abs(number) < 1e9 && number == std::floor(number))
            return std::to_string(static_cast<long long>(number));
    }
    return FieldTextOf(name, value);
}

// The cells of one column: a sequence (a list, a numpy array, a pandas Series) or one
// value for every row.
std::vector<std::string> Cells(const std::string& name, const py::handle& values,
                               std::optional<std::size_t>& rows) {
    std::vector<std::string> cells;
    const bool sequence = !py::isinstance<py::str>(values) && py::hasattr(values, "__len__");
    if (!sequence) {
        cells.push_back(CellText(name, values));
        return cells;
    }
    for (const py::handle value : values)
        cells.push_back(CellText(name, value));
    if (rows && *rows != cells.size())
        RaiseInput("column " + name + " has " + std::to_string(cells.size()) +
                       " values, the columns before it " + std::to_string(*rows),
                   py::str(name));
    rows = cells.size();
    return cells;
}

Table BatchCall(const py::object& data, long long mode, const py::object& jobs,
                const py::object& constants, const py::object& temperature,
                const py::object& activity, const py::object& addAmounts, const py::object& addFree,
                const py::object& componentsFile, const py::object& solver,
                const py::kwargs& columns) {
    const Mode defaultMode = ModeOf(mode);
    // Every row is a solution of its own texts under the batch's one set, with the
    // components added for every row.
    Solution common;
    common.constants = SetOfCall(constants, temperature, activity);
    CallChoices choices;
    choices.add = addAmounts;
    choices.addFree = addFree;
    choices.componentsFile = componentsFile;
    choices.solver = solver;
    ApplyChoices(choices, common);
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> cells;
    std::optional<std::size_t> rows;
    auto add = [&](const std::string& name, const py::handle& values) {
        names.push_back(name);
        cells.push_back(Cells(name, values, rows));
    };
    py::object index = py::none();
    if (!data.is_none()) {
        // A mapping of column names to values: a dict, or a pandas DataFrame.
        const bool frame = py::hasattr(data, "columns");
        const py::object keys = frame ? data.attr("columns") : data.attr("keys")();
        for (const py::handle key : keys)
            add(py::str(key).cast<std::string>(), data[key]);
        if (frame && py::hasattr(data, "index"))
            index = data.attr("index");
    }
    for (const auto& [key, value] : columns)
        add(key.cast<std::string>(), value);

    for (const std::string& name : names)
        if (name != "mode" && !FieldFromCode(name) && name.rfind(kAddedPrefix, 0) != 0)
            RaiseInput("unknown column \"" + name + "\": give field codes (" + FieldCodeList() +
                           "), ADD:NAME of a component or mode",
                       py::str(name));
    BatchHeader header;
    if (auto error = ParseBatchHeader(names, header))
        RaiseInput(*error);
    // Columns ADD:NAME name components of the bundled catalog when the keywords read none,
    // as molvex-cli --batch reads them.
    SolutionComponents& components = common.components;
    if (components.catalog.components.empty() &&
        std::any_of(header.components.begin(), header.components.end(),
                    [](const std::string& n) { return !n.empty(); }))
        components.catalog = CatalogForCall("", nullptr);
    const std::size_t count = rows.value_or(1);
    Table table;
    if (!index.is_none() && py::len(index) == count)
        table.index = index;
    table.modes.resize(count);
    table.results.resize(count);
    table.componentValues.resize(count);
    const BatchStarts starts = MakeBatchStarts(common.constants, components);
    if (auto error = UnknownComponentColumn(header, starts))
        RaiseInput(*error);
    const std::vector<std::string> added = BatchComponentNames(header, starts);
    table.componentColumns = ComponentColumnsOf(added);
    table.chemistry = ChemistryDict(starts.sessions[0]);
    const unsigned threads = JobsOf(jobs);
    {
        py::gil_scoped_release released;
        std::vector<CalculationContext> reuses(threads);
        ParallelFor(count, threads, [&](std::size_t i, unsigned worker) {
            std::vector<std::string> row;
            row.reserve(cells.size());
            for (const auto& column : cells)
                row.push_back(column.size() == 1 ? column[0] : column[i]);
            std::vector<ComponentResult> rowComponents;
            table.results[i] = RunBatchRow(header, starts, defaultMode, static_cast<long>(i + 1),
                                           row, &reuses[worker], &rowComponents);
            table.componentValues[i] = ComponentValuesOf(table.results[i], rowComponents, added);
            const auto given = header.modeColumn && !row[*header.modeColumn].empty() &&
                                       row[*header.modeColumn].size() == 1
                                   ? Mode::FromNumber(row[*header.modeColumn][0] - '0')
                                   : std::nullopt;
            table.modes[i] = given.value_or(defaultMode).number();
        });
    }
    return table;
}

// molvex.series() and molvex.batch() document them.
constexpr const char* kSeriesDoc =
    "series(field, values, mode, jobs, constants, temperature, activity, add, add_free, "
    "components_file, solver, **fields): see molvex.series";
constexpr const char* kBatchDoc =
    "batch(data, mode, jobs, constants, temperature, activity, add, add_free, components_file, "
    "solver, **columns): see molvex.batch";

} // namespace

void BindTables(py::module_& m) {
    py::class_<Table>(m, "Table",
                      "The points of a series or the rows of a batch, a mapping of column "
                      "names to numpy columns: table[name] is the column of a record field "
                      "(mol/l; PH plain; PCa, also typed_pCa, the typed pCa) or of the "
                      "solution's pCa and pMg, NaN where the calculation did not complete. "
                      "keys(), items() and iteration give the names; len() counts the rows.")
        .def("__len__", [](const Table& t) { return t.results.size(); })
        .def("__getitem__", &ColumnNamed, py::arg("name"))
        .def_property_readonly("columns", &ColumnNames)
        .def("keys", &ColumnNames, "the column names, as columns")
        .def("__iter__", [](const Table& t) { return py::iter(ColumnNames(t)); })
        .def(
            "__contains__",
            [](const Table& t, const py::handle& name) {
                if (!py::isinstance<py::str>(name))
                    return false;
                const std::string text = name.cast<std::string>();
                return TableColumn(text).has_value() ||
                       std::find(t.componentColumns.begin(), t.componentColumns.end(), text) !=
                           t.componentColumns.end();
            },
            py::arg("name"))
        .def(
            "items",
            [](const Table& t) {
                py::list items;
                for (const py::handle name : ColumnNames(t))
                    items.append(py::make_tuple(name, *AnyColumn(t, name.cast<std::string>())));
                return items;
            },
            "(name, column) of every column")
        .def(
            "values",
            [](const Table& t) {
                py::list values;
                for (const py::handle name : ColumnNames(t))
                    values.append(*AnyColumn(t, name.cast<std::string>()));
                return values;
            },
            "every column, in the order of columns")
        .def(
            "get",
            [](const Table& t, const std::string& name, const py::object& fallback) -> py::object {
                if (auto column = AnyColumn(t, name))
                    return std::move(*column);
                return fallback;
            },
            py::arg("name"), py::arg("default") = py::none())
        .def_readonly("index", &Table::index,
                      "the index of the DataFrame a batch was given, which to_pandas() keeps; "
                      "None otherwise")
        .def("__copy__", [](const Table& t) { return t; })
        .def(
            "__deepcopy__", [](const Table& t, const py::handle&) { return t; }, py::arg("memo"))
        .def(py::pickle(&TableState, &TableFromState))
        .def_readonly("field", &Table::varied, "the varied field's code ('' for a batch)")
        .def_readonly("texts", &Table::texts, "the varied field's text of every point")
        .def_readonly("chemistry", &Table::chemistry,
                      "the constant set's name, its SHA-256 and the temperature of every row")
        .def_property_readonly(
            "modes",
            [](const Table& t) { return py::array_t<int>(t.modes.size(), t.modes.data()); })
        .def_property_readonly("status", &Statuses, "'ok', 'rejected' or 'faulted' per row")
        .def_property_readonly("messages", &Messages, "why, where a row did not complete")
        .def_property_readonly("passes", &Passes)
        .def_property_readonly(
            "reports",
            [](const Table& t) {
                py::list l;
                for (const CalculationOutcome& r : t.results)
                    l.append(r.report);
                return l;
            },
            "the report's lines of every row (empty where it did not complete)")
        .def("to_pandas", &ToPandas,
             "a pandas DataFrame of every column (needs pandas), with the index of the "
             "DataFrame a batch was given")
        .def("__repr__", [](const Table& t) {
            return "<molvex.Table " + std::to_string(t.results.size()) +
                   (t.varied.empty() ? " rows>" : " points of " + t.varied + ">");
        });

    m.def("series", &SeriesCall, py::arg("field"), py::arg("values"), py::arg("mode") = 1,
          py::arg("jobs") = py::none(), py::arg("constants") = py::none(),
          py::arg("temperature") = py::none(), py::arg("activity") = py::none(),
          py::arg("add") = py::none(), py::arg("add_free") = py::none(),
          py::arg("components_file") = py::none(), py::arg("solver") = py::none(), kSeriesDoc);
    m.def("batch", &BatchCall, py::arg("data") = py::none(), py::arg("mode") = 1,
          py::arg("jobs") = py::none(), py::arg("constants") = py::none(),
          py::arg("temperature") = py::none(), py::arg("activity") = py::none(),
          py::arg("add") = py::none(), py::arg("add_free") = py::none(),
          py::arg("components_file") = py::none(), py::arg("solver") = py::none(), kBatchDoc);
}

} // namespace molvex
