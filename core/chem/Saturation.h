#pragma once
// Saturation indices of the Ca and Mg phosphates that form in such solutions.

#include "base/SolutionRecord.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace molvex {

// A dissolution reaction: solid = ca Ca+2 + mg Mg+2 + po4 PO4-3 + h H+ (+ water), with its
// log K at 25 C and zero ionic strength and, where the entry gives one, its enthalpy.
struct SolidPhase {
    std::string_view name;
    std::string_view formula;
    int ca = 0;
    int mg = 0;
    int po4 = 0;
    int h = 0; // protons released (negative: consumed)
    long double logK = 0;
    std::optional<long double> deltaH; // kJ/mol at 25 C; empty where the entry gives none
};

// The temperature the phases' log K and enthalpies are given at, degrees Celsius.
inline constexpr long double kSolidPhaseReferenceC = 25;

// The phase's log K at `celsius`: van 't Hoff from 25 C with the entry's enthalpy held
// constant; the 25 C value for a phase without one (and at 25 C, exactly that value).
long double SolidPhaseLogK(const SolidPhase& phase, long double celsius);

// Every phase is from minteq.v4.dat's phase list; the source text names the file.
std::span<const SolidPhase> SolidPhases();
std::string_view SolidPhaseSource();

struct SaturationIndex {
    SolidPhase phase;
    long double logK = 0;  // at the temperature asked for (SolidPhaseLogK)
    long double index = 0; // log10(ion activity product) - logK
};

// The index of each phase whose ions the solution holds, activities by Davies' equation at
// the given ionic strength with A of water at `celsius` (DebyeHuckelA), pH read as
// -log a(H+), water at unit activity, log K at `celsius` (SolidPhaseLogK). Meaningful only
// after ComputeSpecies.
std::vector<SaturationIndex> SaturationIndices(const SolutionRecord& record,
                                               long double ionicStrength, long double celsius);

} // namespace molvex
