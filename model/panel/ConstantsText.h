#pragma once
// The texts of a comparison of two constant sets and of the uncertainty of a calculation, as
// the command line prints them and the display window shows them.

#include "base/Mode.h"
#include "base/SolutionRecord.h"
#include "constants/ConstantSet.h"
#include "constants/Uncertainty.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace molvex {

// "A: label", "B: label", a header, then each record field under both with the difference
// (pCa and pMg in p units).
std::vector<std::string> ComparisonLines(const std::string& labelA, const std::string& labelB,
                                         const SolutionRecord& a, const SolutionRecord& b);

// One more row of such a comparison, for a concentration the record does not hold (an added
// component's total or free concentration): `name` padded as a field's, A, B and B - A.
std::string ComparedConcentrationLine(const std::string& name, long double a, long double b);

// A heading naming the draws, then every value the mode finds in `solved` with its 95 % band.
// `noSdHint` ends the note shown when no constant has an sd.
std::vector<std::string> UncertaintyLines(const Uncertainty& uncertainty,
                                          const SolutionRecord& solved, Mode mode,
                                          const ConstantSet& set, long double fallbackSd,
                                          std::uint64_t seed, const std::string& noSdHint);

// The mode's key results with their bands on one line: the free metals it finds as pCa and
// pMg, the metal totals it finds in mM ("pCa = 6.500, 95 % between 6.470 and 6.530; ...").
std::string KeyResultBands(const Uncertainty& uncertainty, const SolutionRecord& solved, Mode mode);

} // namespace molvex
