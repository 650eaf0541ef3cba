#pragma once
// Results as table text: CSV for files, tab-separated for the clipboard and --format tsv.
// Numbers are doubles in their shortest form that reads back to the same double; a value
// that is not finite (the pMg of no free Mg++) is an empty cell.

#include "series/RecordColumns.h"
#include "series/Series.h"

#include <string>
#include <string_view>
#include <vector>

namespace molvex {

enum class TableFormat { Csv, Tsv };

std::string NumberCell(long double value);

// The cells as one line with its line end: CSV quotes a cell holding a comma, a quote or
// a line end; TSV puts a blank for a tab or a line end inside a cell.
std::string TableLine(const std::vector<std::string>& cells, TableFormat format);

// The varied field's code, "status", "message", then the column names.
std::vector<std::string> SeriesHeader(std::string_view varyCode,
                                      const std::vector<RecordColumn>& columns);

// The point's text, its status and message, then its values (empty unless ok).
std::vector<std::string> SeriesRowCells(const SeriesPoint& point,
                                        const std::vector<RecordColumn>& columns);

// The values of a result's columns, empty cells unless it is ok.
void AppendValueCells(const CalculationOutcome& result, const std::vector<RecordColumn>& columns,
                      std::vector<std::string>& cells);

// Two columns per added component, "NAME_total_M" and "NAME_free_M", in the order given.
void AppendComponentHeader(const std::vector<std::string>& names, std::vector<std::string>& cells);

// Their values from a result's components (mol/l), empty cells unless it is ok or where the
// result has no such component.
void AppendComponentCells(const CalculationOutcome& result,
                          const std::vector<ComponentResult>& components,
                          const std::vector<std::string>& names, std::vector<std::string>& cells);

} // namespace molvex
