#include "series/ResultTable.h"

#include <charconv>
#include <cmath>

namespace molvex {

std::string NumberCell(long double value) {
    // pCa and pMg of a free value of 0: no number a spreadsheet reads.
    if (!std::isfinite(value))
        return std::string();
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    return std::string(buffer, end.ptr);
}

std::string TableLine(const std::vector<std::string>& cells, TableFormat format) {
    std::string line;
    const char separator = format == TableFormat::Csv ? ',' : '\t';
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += separator;
        const std::string& cell = cells[i];
        if (format == TableFormat::Tsv) {
            for (char c : cell)
                line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        } else if (cell.find_first_of(",\"\r\n") == std::string::npos) {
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
    return line + '\n';
}

std::vector<std::string> SeriesHeader(std::string_view varyCode,
                                      const std::vector<RecordColumn>& columns) {
    std::vector<std::string> cells = {std::string(varyCode), "status", "message"};
    for (const RecordColumn& c : columns)
        cells.push_back(c.name);
    return cells;
}

void AppendValueCells(const CalculationResult& result, const std::vector<RecordColumn>& columns,
                      std::vector<std::string>& cells) {
    for (const RecordColumn& c : columns)
        cells.push_back(result.status == PointStatus::Ok ? NumberCell(ColumnValue(result.record, c))
                                                         : std::string());
}

std::vector<std::string> SeriesRowCells(const SeriesPoint& point,
                                        const std::vector<RecordColumn>& columns) {
    std::vector<std::string> cells = {point.text, StatusName(point.result.status),
                                      point.result.message};
    AppendValueCells(point.result, columns, cells);
    return cells;
}

} // namespace molvex
