#pragma once
// A pCa ladder made by mixing two solutions: a relaxing solution A and an activating
// solution B of one pH and ionic strength, mixed by volume so that each mixture reaches a
// target pCa.

#include "base/SolutionRecord.h"
#include "chem/ConstantTable.h"
#include "chem/Numeric.h"
#include "solution/ComputeWithComponents.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace molvex {

struct MixingPoint {
    long double targetPCa = 0;
    long double fractionB = 0; // volume of B over the final volume
    long double volumeAUl = 0;
    long double volumeBUl = 0;
    long double pCa = 0; // reached, -log10 of the mixture's free Ca++
    // The mixture's ionic strength when A and B were each made up to their IO with salt:
    // their counter-ions and salt mix by volume, the species re-equilibrate.
    long double ionicStrength = 0;
    SolutionRecord record;                   // the mixture's completed mode-1 record
    std::vector<ComponentResult> components; // the added components' results, if any
};

// The added components of A and B: their totals (mol/l; a total only, a free-given metal's
// as its solve found it), mixed by volume as the built-in totals are, and the catalog and
// solver each mixture is computed with. A name only one of them holds is 0 in the other.
struct LadderComponents {
    ComponentCatalog catalog;
    std::vector<ComponentAmount> a, b;
    SolverChoice solver = SolverChoice::Specified;
};

// The added totals of the mixture (1 - f) A + f B, in the order of A's names, then B's.
std::vector<ComponentAmount> MixtureAmounts(const LadderComponents& components,
                                            long double fractionB);

struct MixingLadder {
    long double volumeMl = 0;
    long double pCaOfA = 0; // infinite when A holds no Ca
    long double pCaOfB = 0;
    std::vector<MixingPoint> points;
    // A volume of A or B that a pipette does not deliver, one line each.
    std::vector<std::string> warnings;
};

struct MixingOutcome {
    std::optional<MixingLadder> ladder;
    std::string refusal; // when there is no ladder: names the target or the difference
};

// The totals of A and B weighted by volume: (1 - f) A + f B, at A's ionic strength and pH.
// The record holds inputs only.
SolutionRecord MixtureInputs(const SolutionRecord& a, const SolutionRecord& b,
                             long double fractionB);

// Mixtures of A and B for every target pCa, in the order given, each calculated in mode 1
// with the binding constants of `constants` (as a session holds them). Refused: A and B of another
// pH or ionic strength, a target outside the pCa range of the mixtures (the message gives
// that range), a mixture whose calculation fails. A volume of A or B above 0 and below
// `minPipetteUl` is warned of, as a recipe warns of its stocks.
// With `components`, every mixture holds the added components mixed by the same volumes
// and is computed with them; their species count in its ionic strength.
MixingOutcome MixLadder(const SolutionRecord& a, const SolutionRecord& b,
                        const std::vector<long double>& targets, long double volumeMl,
                        const ConstantTable& constants, const Convergence& convergence,
                        long double minPipetteUl = 0.5L,
                        const LadderComponents* components = nullptr);

// The decimals, 3 or more, at which `target` and every finite bound print apart: a refused
// target just outside the range would otherwise print as one of its ends.
int DecimalsApart(long double target, std::initializer_list<long double> bounds);

} // namespace molvex
