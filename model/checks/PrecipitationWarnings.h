#pragma once
// Warnings that a completed solution is supersaturated with a Ca or Mg phosphate.

#include "base/SolutionRecord.h"

#include <string>
#include <vector>

namespace molvex {

// One line per phase whose saturation index is above 0, at the record's ionic strength and
// activities and log K of water at `celsius`, naming the phase, its index, its log K (away
// from 25 C, how it was moved there, or that it stays the 25 C one) and its source.
std::vector<std::string> PrecipitationWarnings(const SolutionRecord& record, long double celsius);

} // namespace molvex
