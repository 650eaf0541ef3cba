#pragma once
// One row of a batch: a calculation from a fresh start, the mode's defaults, then the
// row's texts typed into the fields its header names.

#include "series/Series.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace molvex {

// The columns of a batch's header: "mode", field codes and ADD:NAME of added components.
struct BatchHeader {
    std::vector<std::string> names;
    std::vector<std::optional<Field>> fields; // per column; empty for "mode" and ADD:NAME
    std::vector<std::string> components;      // per column: NAME of ADD:NAME, else empty
    std::optional<std::size_t> modeColumn;
};

// Why the header is not understood (an unknown or repeated column), or nothing.
std::optional<std::string> ParseBatchHeader(const std::vector<std::string>& cells,
                                            BatchHeader& header);

// A fresh session of each mode: started, the mode selected, nothing typed.
struct BatchStarts {
    std::array<Session, kLastMode> sessions;
};

// Every row of a batch is computed under the batch's one set of constants, with the added
// components (their catalog, their amounts as every row's default, the solver).
BatchStarts MakeBatchStarts(const ConstantSet& constants,
                            const SolutionComponents& components = {});

// Why a column ADD:NAME names no component of the starts' catalog, or nothing.
std::optional<std::string> UnknownComponentColumn(const BatchHeader& header,
                                                  const BatchStarts& starts);

// The components a batch's rows may add: the starts' added ones, then those of the
// header's ADD:NAME columns, each once.
std::vector<std::string> BatchComponentNames(const BatchHeader& header, const BatchStarts& starts);

// The row numbered `row` (1 for the first after the header). A row without a mode
// column or with its mode cell empty takes defaultMode; an empty cell keeps the mode's
// default text. A cell of a column ADD:NAME is the component's total (its free
// concentration when the starts give that) as --add reads it; empty, the starts' amount
// holds, or the component is not added. A malformed row (another number of cells than the
// header, a bad mode, a text for a field that is no input of the mode, an amount that
// cannot be read) is Rejected with a message naming the row, the column and the problem.
// Calculated in `context` (one per thread) when given, in a fresh one otherwise;
// `components`, when given, receives each added component's results of an ok row.
CalculationOutcome RunBatchRow(const BatchHeader& header, const BatchStarts& starts,
                               Mode defaultMode, long row, const std::vector<std::string>& cells,
                               CalculationContext* context = nullptr,
                               std::vector<ComponentResult>* components = nullptr);

} // namespace molvex
