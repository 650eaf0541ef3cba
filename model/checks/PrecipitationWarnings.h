#pragma once
// Warnings that a completed solution is supersaturated with a Ca or Mg phosphate.

#include "base/SolutionRecord.h"

#include <string>
#include <vector>

namespace molvex {

// One line per phase whose saturation index is above 0, at the record's ionic strength and
// activities of water at `celsius`, naming the phase, its index and the source of its
// solubility product.
std::vector<std::string> PrecipitationWarnings(const SolutionRecord& record, long double celsius);

} // namespace molvex
