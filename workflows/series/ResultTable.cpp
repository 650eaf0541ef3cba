#include "series/ResultTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace molvex {

namespace {

#if !defined(__cpp_lib_to_chars)
// Where the C++ library has no floating-point to_chars (emscripten's), the same text from
// printf: the fewest significant digits that read back to x, written fixed or with an
// exponent, whichever is shorter (fixed on a tie).
std::string ShortestText(double x) {
    char digits[40];
    int precision = 0;
    for (; precision < 17; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*e", precision, x);
        if (std::strtod(digits, nullptr) == x)
            break;
    }
    const int exponent = std::atoi(std::strchr(digits, 'e') + 1);
    char scientific[40];
    char fixed[400];
    // to_chars writes the exponent with at least two digits, as printf does.
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, x);
    const int decimals = std::max(0, precision - exponent);
    std::snprintf(fixed, sizeof fixed, "%.*f", decimals, x);
    return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}
#endif

} // namespace

std::string NumberCell(long double value) {
    // pCa and pMg of a free value of 0: no number a spreadsheet reads.
    if (!std::isfinite(value))
        return std::string();
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    return std::string(buffer, end.ptr);
#else
    return ShortestText(static_cast<double>(value));
#endif
}

namespace {

// A comma, a quote or a line end; one comparison per character, where find_first_of
// searches the four for each.
bool NeedsQuotes(const std::string& cell) {
    for (char c : cell)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

} // namespace

std::string TableLine(const std::vector<std::string>& cells, TableFormat format) {
    std::string line;
    std::size_t length = cells.size() + 1;
    for (const std::string& cell : cells)
        length += cell.size();
    line.reserve(length);
    const char separator = format == TableFormat::Csv ? ',' : '\t';
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator;
        const std::string& cell = cells[i];
        if (format == TableFormat::Tsv) {
            for (char c : cell)
                line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        } else if (!NeedsQuotes(cell)) {
            line += cell;
        } else {
            line += '"';
            for (char c : cell) {
                if (c == '"')
                    line += '"';
                line += c;
            }
            line += '"';
        }
    }
    line += '\n';
    return line;
}

std::vector<std::string> SeriesHeader(std::string_view varyCode,
                                      const std::vector<RecordColumn>& columns) {
    std::vector<std::string> cells = {std::string(varyCode), "status", "message"};
    for (const RecordColumn& c : columns)
        cells.push_back(c.name);
    return cells;
}

void AppendValueCells(const CalculationOutcome& result, const std::vector<RecordColumn>& columns,
                      std::vector<std::string>& cells) {
    for (const RecordColumn& c : columns)
        cells.push_back(result.status == OutcomeStatus::Ok
                            ? NumberCell(ColumnValue(result.record, c))
                            : std::string());
}

void AppendComponentHeader(const std::vector<std::string>& names, std::vector<std::string>& cells) {
    for (const std::string& name : names) {
        cells.push_back(name + "_total_M");
        cells.push_back(name + "_free_M");
    }
}

void AppendComponentCells(const CalculationOutcome& result,
                          const std::vector<ComponentResult>& components,
                          const std::vector<std::string>& names, std::vector<std::string>& cells) {
    for (const std::string& name : names) {
        const auto found = std::find_if(components.begin(), components.end(),
                                        [&](const ComponentResult& c) { return c.name == name; });
        const bool shown = result.status == OutcomeStatus::Ok && found != components.end();
        cells.push_back(shown ? NumberCell(found->total) : std::string());
        cells.push_back(shown ? NumberCell(found->free) : std::string());
    }
}

std::vector<std::string> SeriesRowCells(const SeriesPoint& point,
                                        const std::vector<RecordColumn>& columns) {
    std::vector<std::string> cells = {point.text, StatusName(point.result.status),
                                      OutcomeText(point.result)};
    AppendValueCells(point.result, columns, cells);
    return cells;
}

} // namespace molvex
