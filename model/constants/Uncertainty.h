#pragma once
// How far the results of one calculation can be trusted, given the uncertainty of the
// binding constants: a seeded Monte Carlo over the constants' reference values.

#include "base/Mode.h"
#include "base/SolutionRecord.h"
#include "chem/ConstantTable.h"
#include "chem/Numeric.h"
#include "constants/ConstantSet.h"
#include "solution/ComputeWithComponents.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace molvex {

// Standard deviation of each reference log K, log units; 0 for absent entries.
struct ConstantSds {
    long double sd[kLigands][kCations][kSteps] = {};
};

// Each present constant's sd from the set; `fallback` for those that give none.
ConstantSds SdsOf(const ConstantSet& set, long double fallback);

// The largest sd of `sds`, log units.
long double LargestSd(const ConstantSds& sds);

// Above this sd (log units) first-order propagation is outside its range: measured on the
// mode-1 defaults against 20 000 Monte Carlo draws, its lower MgATP band edge lies 7 % (of the
// distance from the mean) from Monte Carlo's at sd 0.03, 19 % at 0.1 and 40 % at 0.3.
inline constexpr long double kLinearLargestSd = 0.05L;

// How uncertain the edge of a Monte Carlo band is, as a fraction of the band's half-width:
// the standard error of the 2.5 % quantile of n draws of a normal deviate,
// sqrt(p (1 - p) / n) / phi(z), over z = 1.96. About 0.043 for 1 000 draws.
long double BandEdgeRelativeError(int draws);

struct UncertaintyOptions {
    int draws = 1000;
    std::uint64_t seed = 1;
};

// Mean, standard deviation and the 2.5 and 97.5 percentiles of one record field.
struct Band {
    long double mean = 0;
    long double sd = 0;
    long double p2_5 = 0;
    long double p97_5 = 0;
};

enum class UncertaintyMethod { MonteCarlo, Linear };

struct Uncertainty {
    std::array<Band, kRecordFields.size()> bands; // in the order of kRecordFields
    UncertaintyMethod method = UncertaintyMethod::MonteCarlo;
    int draws = 0; // Monte Carlo draws; for the linear method the constants moved

    int faulted = 0; // draws whose calculation failed; they are left out of the bands

    // With added components: the band of each one's free concentration (in the order of the
    // amounts), and of their constants in use how many were drawn with their sd and how many
    // had none and stayed fixed.
    std::vector<Band> addedFree;
    int addedWithSd = 0;
    int addedWithoutSd = 0;
};

// The added components of the solution the draws compute, and the solver they take.
struct AddedComponentsDraw {
    ComponentCatalog catalog;
    std::vector<ComponentAmount> amounts;
    SolverChoice solver = SolverChoice::Specified;
};

// The indices of the catalog's entries that a solve of `amounts` uses: an added component
// on at least one side, the other side built-in or added too.
std::vector<std::size_t> AddedEntriesInUse(const ComponentCatalog& catalog,
                                           const std::vector<ComponentAmount>& amounts);

// Each draw moves every present reference log K of `table` by sd times a standard normal
// deviate and computes the solution of `inputs` (the record as read, before its solve) in
// `mode`. The same seed gives the same bands. nullopt when every draw failed. With `added`,
// each draw computes the added components too, and each of their constants in use with an
// sd (ComponentEntry::sd) moves by its sd times a deviate drawn after the built-in ones.
std::optional<Uncertainty> MonteCarloUncertainty(const SolutionRecord& inputs,
                                                 const ConstantTable& table, const ConstantSds& sds,
                                                 Mode mode, const Convergence& convergence,
                                                 const UncertaintyOptions& options,
                                                 const AddedComponentsDraw* added = nullptr);

// First-order propagation: each present reference log K with an sd is moved by +-h and the
// solution computed again; the central differences give each field's sensitivity, and the
// sds add in quadrature. A field that stays positive is propagated in its logarithm (the
// constants act multiplicatively), so its band is that of a log-normal value and never
// crosses zero; the others linearly. mean is the solution itself, the percentiles are
// mean -+ 1.96 sd (in the logarithm for the positive ones). A side whose calculation fails
// gives a one-sided difference and counts in `faulted`; nullopt when the solution itself or
// both sides of a constant fail.
// With `added`, the added constants in use with an sd are moved as the built-in ones are.
std::optional<Uncertainty> LinearUncertainty(const SolutionRecord& inputs,
                                             const ConstantTable& table, const ConstantSds& sds,
                                             Mode mode, const Convergence& convergence,
                                             const AddedComponentsDraw* added = nullptr);

} // namespace molvex
