#pragma once
// Saturation indices of the Ca and Mg phosphates that form in such solutions.

#include "base/SolutionRecord.h"

#include <span>
#include <string_view>
#include <vector>

namespace molvex {

// A dissolution reaction: solid = ca Ca+2 + mg Mg+2 + po4 PO4-3 + h H+ (+ water), with its
// log K at 25 C and zero ionic strength.
struct SolidPhase {
    std::string_view name;
    std::string_view formula;
    int ca = 0;
    int mg = 0;
    int po4 = 0;
    int h = 0; // protons released (negative: consumed)
    long double logK = 0;
};

// Every phase is from minteq.v4.dat's phase list; the source text names the file.
std::span<const SolidPhase> SolidPhases();
std::string_view SolidPhaseSource();

struct SaturationIndex {
    SolidPhase phase;
    long double index = 0; // log10(ion activity product) - log K
};

// The index of each phase whose ions the solution holds, activities by Davies' equation at
// the given ionic strength with A of water at `celsius` (DebyeHuckelA), pH read as
// -log a(H+), water at unit activity. The solubility products stay those at 25 C: the phase
// entries' enthalpies are not applied. Meaningful only after ComputeSpecies.
std::vector<SaturationIndex> SaturationIndices(const SolutionRecord& record,
                                               long double ionicStrength, long double celsius);

} // namespace molvex
