#include "cli/BatchCommand.h"
#include "cli/ErrorLine.h"

#include "batch/BatchRow.h"
#include "batch/Csv.h"
#include "batch/Parallel.h"
#include "cli/CliRun.h"
#include "cli/CliWarnings.h"
#include "cli/ComponentsCli.h"
#include "cli/RecordJson.h"
#include "constants/ConstantSetFile.h"
#include "provenance/Chemistry.h"
#include "series/ResultTable.h"

#include "base/FileText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

namespace molvex {

namespace {

// Enough rows per round that every thread stays busy, few enough that output flows. Each
// round waits for its slowest thread; at 64 rows a thread (about 2 ms of work) that wait,
// and the threads started each round, kept 4 threads to 1.3 times one thread on a busy
// machine; 1024 rows (about 30 ms, the first output after a fraction of a second) give 3.2.
constexpr std::size_t kRowsPerThread = 1024;

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

struct Row {
    long number = 0;
    std::vector<std::string> cells;
    std::string line;                  // the output
    std::vector<std::string> warnings; // for standard error
    std::vector<ComponentResult> components;
};

// The batch's component columns, written only when it has any: a batch without stays as
// it was.
struct ComponentColumns {
    std::vector<std::string> names;
    const std::vector<ComponentResult>* results = nullptr;
};

// A record beyond a double's range cannot be written: the row faults, as a single
// --json calculation does, and has no warnings.
std::string JsonLine(long row, CalculationOutcome& result, const nlohmann::ordered_json& chemistry,
                     const ComponentColumns& components) {
    result.message = OutcomeText(result);
    if (result.status == OutcomeStatus::Ok)
        if (const RecordField* f = BeyondJsonRange(result.record)) {
            result.status = OutcomeStatus::Faulted;
            result.message =
                "row " + std::to_string(row) + ": " + BeyondJsonRangeMessage(result.record, *f);
            result.warnings.clear();
        }
    nlohmann::ordered_json json;
    json["row"] = row;
    json["status"] = StatusName(result.status);
    json["message"] = TerminalSafe(result.message);
    json["record"] =
        result.status == OutcomeStatus::Ok ? RecordJson(result.record) : nlohmann::ordered_json();
    json["passes"] = result.passes;
    json["warnings"] = result.warnings;
    if (!components.names.empty())
        json["components"] = result.status == OutcomeStatus::Ok
                                 ? ComponentsJson(*components.results)
                                 : nlohmann::ordered_json();
    json["chemistry"] = chemistry;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

std::string CsvLine(long row, const CalculationOutcome& result,
                    const std::vector<RecordColumn>& columns, const ComponentColumns& components) {
    // The message quotes the row's cells: their control bytes are written out, as in an
    // error line, so that a table shown on a terminal cannot drive it.
    std::vector<std::string> cells = {std::to_string(row), StatusName(result.status),
                                      TerminalSafe(OutcomeText(result))};
    AppendValueCells(result, columns, cells);
    AppendComponentCells(result, *components.results, components.names, cells);
    return TableLine(cells, TableFormat::Csv);
}

// A bar on the terminal: the share of the file read, or the rows done when the size is
// not known (a pipe). The share counts the bytes the reader took: the input is never sought,
// which a pipe cannot do and which would move a file's reading back to its start.
class Progress {
  public:
    Progress(bool shown, long long size) : shown_(shown), size_(size) {}
    void Show(long rows, long long read) {
        if (!shown_)
            return;
        if (size_ > 0) {
            const int percent = static_cast<int>(100 * std::min(read, size_) / size_);
            const int filled = percent * 30 / 100;
            std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                      << std::string(static_cast<std::size_t>(30 - filled), ' ') << "] " << percent
                      << "% " << rows << " rows" << std::flush;
        } else {
            std::cerr << '\r' << rows << " rows" << std::flush;
        }
    }
    // Leaves the line to what is written next.
    void Clear() {
        if (shown_)
            std::cerr << '\r' << std::string(60, ' ') << '\r' << std::flush;
    }
    void Done() {
        if (shown_)
            std::cerr << '\n';
    }

  private:
    bool shown_;
    long long size_;
};

// The size of a regular file, 0 for a pipe or when it cannot be told.
long long FileSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : 0;
}

// Why the input cannot be trusted past this record, or nullopt; `row` is the number the
// record would have, `header` names its columns.
std::optional<std::string> RecordProblem(const CsvRead& read, long row,
                                         const std::vector<std::string>& header) {
    if (read.status != CsvStatus::UnclosedQuote && read.status != CsvStatus::NoLineEnd)
        return std::nullopt;
    std::string at = "row " + std::to_string(row) + ", column " + std::to_string(read.column);
    if (read.column >= 1 && read.column <= header.size())
        at += " (" + header[read.column - 1] + ")";
    if (read.status == CsvStatus::UnclosedQuote)
        return at + ": the quote opened there is not closed before the end of the input";
    return at + ": the last row has no line end; the input may have been cut short (end the "
                "row with a line end)";
}

} // namespace

void AddBatchOptions(CLI::App& app, BatchOptions& options) {
    app.add_option("--batch", options.file,
                   "one calculation per row of the CSV FILE (- for standard input); a header "
                   "of field codes, an optional mode column and ADD:NAME of added components")
        ->type_name("FILE");
    app.add_option("--jobs", options.jobs, "threads of a batch, 1 to 1024 (default: all cores)")
        ->check(CLI::Range(1u, 1024u).description(""))
        ->type_name("N");
}

int RunBatchCommand(const BatchOptions& options, Mode defaultMode, const std::string& columnList,
                    bool json, std::ostream& out, std::ostream& err, const ConstantSet& constants,
                    const SolutionComponents& components) {
    std::vector<RecordColumn> columns;
    for (const RecordField& f : kRecordFields)
        columns.push_back(*ColumnFromName(f.name));
    if (!columnList.empty())
        if (auto error = ParseColumns(columnList, columns)) {
            WriteErrorLine(err, "--columns: " + *error);
            return kExitBadInput;
        }

    std::ifstream file;
    const bool standardInput = options.file == "-";
    if (!standardInput) {
        if (const auto problem = UnreadableFileProblem(options.file)) {
            WriteErrorLine(err, options.file + ": " + *problem);
            return kExitBadInput;
        }
        errno = 0;
        file.open(options.file, std::ios::binary);
        if (!file) {
            WriteErrorLine(err, options.file + ": cannot be opened: " + ErrnoReason(errno));
            return kExitBadInput;
        }
    }
    std::istream& in = standardInput ? std::cin : file;
    const std::string name = standardInput ? "standard input" : options.file;

    std::vector<std::string> cells;
    BatchHeader header;
    const CsvRead headerRead = ReadCsvRecord(in, cells);
    if (headerRead.status == CsvStatus::End) {
        WriteErrorLine(err, name + ": no header");
        return kExitBadInput;
    }
    if (headerRead.status == CsvStatus::UnclosedQuote) {
        WriteErrorLine(err, name + ": header, column " + std::to_string(headerRead.column) +
                                ": the quote opened there is not closed before the end of the "
                                "input");
        return kExitBadInput;
    }
    // Spreadsheets begin a UTF-8 file with a byte-order mark.
    if (!cells.empty() && cells[0].rfind(kByteOrderMark, 0) == 0)
        cells[0].erase(0, kByteOrderMark.size());
    const std::vector<std::string> headerCells = cells;
    if (auto error = ParseBatchHeader(cells, header)) {
        WriteErrorLine(err, name + ": " + *error);
        return kExitBadInput;
    }

    // Columns ADD:NAME name components of the bundled catalog when the command line read
    // none.
    SolutionComponents withCatalog = components;
    if (withCatalog.catalog.components.empty() &&
        std::any_of(header.components.begin(), header.components.end(),
                    [](const std::string& n) { return !n.empty(); })) {
        const ConstantSetOrError bundled = ReadBundledCatalog();
        if (!bundled.ok()) {
            WriteErrorLine(err, bundled.error->Describe());
            return kExitBadInput;
        }
        withCatalog.catalog = bundled.set.catalog;
    }
    const BatchStarts starts = MakeBatchStarts(constants, withCatalog);
    if (auto error = UnknownComponentColumn(header, starts)) {
        WriteErrorLine(err, name + ": " + *error);
        return kExitBadInput;
    }
    const std::vector<std::string> componentNames = BatchComponentNames(header, starts);

    if (!json) {
        std::vector<std::string> names = {"row", "status", "message"};
        for (const RecordColumn& c : columns)
            names.push_back(c.name);
        AppendComponentHeader(componentNames, names);
        out << TableLine(names, TableFormat::Csv);
    }

    // The rows' sessions say which set is in use as a single calculation's would.
    const nlohmann::ordered_json chemistry =
        ChemistryJson(ChemistryOf(SolutionOf(starts.sessions[0])));
    const unsigned jobs = options.jobs > 0 ? options.jobs : AllCores();
    const Mode mode = defaultMode;
    Progress progress(&err == &std::cerr && isatty(STDERR_FILENO),
                      standardInput ? 0 : FileSize(options.file));
    std::vector<Row> rows(kRowsPerThread * jobs);
    std::vector<CalculationContext> reuses(jobs);
    long number = 0;
    long long read = static_cast<long long>(headerRead.bytes);
    std::optional<std::string> problem;
    while (!problem) {
        std::size_t count = 0;
        while (count < rows.size()) {
            const CsvRead record = ReadCsvRecord(in, rows[count].cells);
            read += static_cast<long long>(record.bytes);
            if (record.status == CsvStatus::End)
                break;
            // Blank lines are no rows.
            if (rows[count].cells.size() == 1 && rows[count].cells[0].empty())
                continue;
            if ((problem = RecordProblem(record, number + 1, headerCells)))
                break;
            rows[count++].number = ++number;
        }
        if (count == 0)
            break;
        ParallelFor(count, jobs, [&](std::size_t i, unsigned worker) {
            Row& row = rows[i];
            row.components.clear();
            CalculationOutcome result = RunBatchRow(header, starts, mode, row.number, row.cells,
                                                    &reuses[worker], &row.components);
            const ComponentColumns shown{componentNames, &row.components};
            row.line = json ? JsonLine(row.number, result, chemistry, shown)
                            : CsvLine(row.number, result, columns, shown);
            row.warnings = std::move(result.warnings);
        });
        progress.Clear();
        for (std::size_t i = 0; i < count; ++i) {
            out << rows[i].line;
            PrintWarnings(err, rows[i].warnings, "row " + std::to_string(rows[i].number));
        }
        out.flush();
        // A closed pipe (| head -1) or a full disk: the rows after would be lost as well.
        if (!out)
            return kExitOutputFailed;
        progress.Show(number, read);
    }
    progress.Done();
    if (problem) {
        WriteErrorLine(err, name + ": " + *problem);
        return kExitBadInput;
    }
    return kExitOk;
}

} // namespace molvex
