#include "cli/SeriesCommand.h"

#include "cli/CliRun.h"
#include "cli/CliWarnings.h"
#include "cli/ComponentsCli.h"
#include "cli/ErrorLine.h"
#include "cli/RecordJson.h"
#include "format/Quoted.h"
#include "panel/Fields.h"
#include "provenance/Chemistry.h"
#include "series/ResultTable.h"

#include <ostream>

namespace molvex {

namespace {

// The point as its JSON shows it, its message the text a face gives. A record beyond a
// double's range cannot be written: the point faults, as a single --json calculation does,
// and has no warnings.
CalculationOutcome JsonResult(const SeriesPoint& point) {
    CalculationOutcome result = point.result;
    result.message = OutcomeText(result);
    if (result.status == OutcomeStatus::Ok)
        if (const RecordField* f = BeyondJsonRange(result.record)) {
            result.status = OutcomeStatus::Faulted;
            result.message = BeyondJsonRangeMessage(result.record, *f);
            result.warnings.clear();
        }
    return result;
}

nlohmann::ordered_json PointJson(const SeriesPoint& point, const CalculationOutcome& result,
                                 bool withComponents) {
    const bool ok = result.status == OutcomeStatus::Ok;
    nlohmann::ordered_json json;
    // Texts as typed may hold any bytes; JSON holds UTF-8 only, so they are written out as
    // in an error line.
    json["text"] = TerminalSafe(point.text);
    json["status"] = StatusName(result.status);
    json["message"] = TerminalSafe(result.message);
    json["record"] = ok ? RecordJson(result.record) : nlohmann::ordered_json();
    json["passes"] = result.passes;
    json["report"] = ok ? result.report : std::vector<std::string>{};
    json["warnings"] = result.warnings;
    if (withComponents)
        json["components"] = ok ? ComponentsJson(point.components) : nlohmann::ordered_json();
    return json;
}

// A value as a member or an element `indent` blanks deep of a two-space indented document,
// its first line left to the caller.
std::string Indented(const nlohmann::ordered_json& value, std::size_t indent) {
    const std::string text =
        value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    const std::string blanks(indent, ' ');
    std::string indented;
    indented.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        indented += c;
        if (c == '\n')
            indented += blanks;
    }
    return indented;
}

} // namespace

void AddSeriesOptions(CLI::App& app, SeriesOptions& options) {
    app.add_option("--vary", options.vary,
                   "a series: CODE=FROM:TO:STEP (p9:p4.5:0.5 steps in p units) or CODE=T1,T2,...; "
                   "ADD:NAME=RANGE varies an added component's amount")
        ->type_name("CODE=RANGE");
    app.add_option("--columns", options.columns,
                   "the record fields of a series' or a batch's table, NAME,NAME,... (pMg too)")
        ->type_name("NAMES");
    app.add_option("--format", options.format, "a series' table: csv or tsv")
        ->check(CLI::IsMember({"csv", "tsv"}).description(""))
        ->type_name("csv|tsv");
}

std::optional<std::string> SavedSeriesOf(const SeriesOptions& options, SavedSeries& saved) {
    const std::size_t eq = options.vary.find('=');
    if (eq == std::string::npos)
        return "--vary needs CODE=RANGE, got " + Quoted(options.vary);
    saved.vary = options.vary.substr(0, eq);
    saved.range = options.vary.substr(eq + 1);
    if (!FieldFromCode(saved.vary) && saved.vary.rfind(kAddedPrefix, 0) != 0)
        return "--vary: unknown field code \"" + saved.vary + "\" (codes: " + FieldCodeList() +
               ", or ADD:NAME of an added component)";
    if (!options.columns.empty()) {
        std::vector<RecordColumn> columns;
        if (auto error = ParseColumns(options.columns, columns))
            return "--columns: " + *error;
        for (const RecordColumn& c : columns)
            saved.columns.push_back(c.name);
    }
    return std::nullopt;
}

int RunSeriesCommand(const SeriesOptions& options, const Solution& solution, bool json,
                     std::ostream& out, std::ostream& err) {
    SavedSeries saved;
    if (auto error = SavedSeriesOf(options, saved)) {
        WriteErrorLine(err, *error);
        return kExitBadInput;
    }
    SeriesPlan plan;
    const auto field = FieldFromCode(saved.vary);
    if (const auto error =
            field ? PlanSeries(solution, {*field, saved.range}, plan)
                  : PlanComponentSeries(solution, saved.vary.substr(kAddedPrefix.size()),
                                        saved.range, plan)) {
        WriteErrorLine(err, "--vary " + *error);
        return kExitBadInput;
    }
    // Columns of the added components only when there are any: a series without stays as
    // it was.
    std::vector<std::string> componentNames;
    for (const ComponentAmount& a : solution.components.added)
        componentNames.push_back(a.name);
    // Point by point, each written when it is done: a long series never waits in memory.
    CalculationContext context;
    if (json) {
        nlohmann::ordered_json head;
        head["mode"] = solution.mode.number();
        head["vary"] = saved.vary;
        const std::string opening = head.dump(2);
        out << opening.substr(0, opening.rfind("\n}")) << ",\n  \"points\": [";
        for (std::size_t i = 0; i < plan.texts.size() && out; ++i) {
            const SeriesPoint point = RunSeriesPoint(plan, i, &context);
            const CalculationOutcome result = JsonResult(point);
            out << (i ? ",\n    " : "\n    ")
                << Indented(PointJson(point, result, !componentNames.empty()), 4);
            PrintWarnings(err, result.warnings, saved.vary + "=" + point.text);
        }
        out << (plan.texts.empty() ? "]" : "\n  ]")
            << ",\n  \"chemistry\": " << Indented(ChemistryJson(ChemistryOf(solution)), 2)
            << "\n}\n";
        return kExitOk;
    }
    std::vector<RecordColumn> columns = DefaultColumns(solution.mode);
    if (!options.columns.empty())
        ParseColumns(options.columns, columns);
    const TableFormat format = options.format == "tsv" ? TableFormat::Tsv : TableFormat::Csv;
    std::vector<std::string> header = SeriesHeader(saved.vary, columns);
    AppendComponentHeader(componentNames, header);
    out << TableLine(header, format);
    for (std::size_t i = 0; i < plan.texts.size() && out; ++i) {
        const SeriesPoint point = RunSeriesPoint(plan, i, &context);
        // The point's text and message as a terminal may show them, as the batch's table.
        std::vector<std::string> cells = SeriesRowCells(point, columns);
        cells[0] = TerminalSafe(cells[0]);
        cells[2] = TerminalSafe(cells[2]);
        AppendComponentCells(point.result, point.components, componentNames, cells);
        out << TableLine(cells, format);
        PrintWarnings(err, point.result.warnings, saved.vary + "=" + point.text);
    }
    return kExitOk;
}

} // namespace molvex
