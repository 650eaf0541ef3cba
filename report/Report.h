#pragma once
// The results report of a solved record.

#include "base/SolutionRecord.h"
#include "report/DisplayText.h"

namespace molvex {

// Appends one report of the record to the display: conditions, metals, totals, one
// block per ligand present, the ionic-strength estimate and a closing rule.
void WriteReport(DisplayText& display, const SolutionRecord& record);

} // namespace molvex
