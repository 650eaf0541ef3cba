#pragma once
// --batch FILE|-: one calculation per CSV row, in parallel, printed in input order.

#include "base/Mode.h"
#include "constants/ConstantSet.h"
#include "document/Solution.h"

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace molvex {

struct BatchOptions {
    std::string file;
    unsigned jobs = 0; // 0: all cores
};

void AddBatchOptions(CLI::App& app, BatchOptions& options);

// Rows without a mode take defaultMode; columns is --columns (empty: every record
// field). Returns the exit code.
// Every row is computed under `constants`, the batch's one set, with `components` (the
// command line's --add as every row's default; columns ADD:NAME give a row's own).
int RunBatchCommand(const BatchOptions& options, Mode defaultMode, const std::string& columns,
                    bool json, std::ostream& out, std::ostream& err, const ConstantSet& constants,
                    const SolutionComponents& components = {});

} // namespace molvex
