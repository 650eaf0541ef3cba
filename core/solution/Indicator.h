#pragma once
// Fluorescent indicators among the added components: the Kd they have in a solution, the
// fraction of them each metal binds, and what their Kd does not account for.

#include "chem/Components.h"
#include "chem/ConstantTable.h"

#include <optional>
#include <string>
#include <vector>

namespace molvex {

// The dissociation constant of metal with an indicator in one solution, and the entry it
// comes from.
struct IndicatorKd {
    std::string indicator;
    std::string metal;
    // mol/l: the free ligand's binding polynomial over the metal's binding coefficient, from
    // the constants at the solution's ionic strength and pH, as the solve takes them.
    long double kd = 0;
    long double ionicStrength = 0; // of the solution, mol/l
    long double pH = 0;            // of the solution
    // The ML entry as the catalog gives it: 1 / K at the ionic strength of the entry.
    long double measuredKd = 0;
    long double measuredIonicStrength = 0;
    std::optional<long double> measuredTemperatureC;
    std::optional<long double> measuredPH; // an apparent Kd: the pH it was measured at
    bool protonSteps = false;              // the catalog gives the indicator's proton steps
    bool enthalpy = false;                 // the ML entry gives its enthalpy
    bool magnesium = false;                // the catalog gives a Mg constant of the indicator
};

// nullopt when `indicator` is no ligand of `catalog` or the catalog has no ML constant of
// `metal` (a built-in metal or one of the catalog) with it.
std::optional<IndicatorKd> IndicatorKdIn(const ConstantTable& table,
                                         const ComponentCatalog& catalog,
                                         const std::string& indicator, const std::string& metal,
                                         long double ionicStrength, long double pH);

// What the Kd does not follow, one sentence each: the pH where the catalog has no proton
// steps of the indicator, an ionic strength other than the entry's (moved by the general
// rule, not by anything its source gives), the temperature (added constants keep the temperature
// they were measured at; `solutionC` is the constants' temperature, nullopt when they give none),
// and Mg2+ competition for a Ca indicator without a Mg constant.
std::vector<std::string> IndicatorKdCaveats(const IndicatorKd& kd,
                                            std::optional<long double> solutionC);

// The share of an added ligand's total that one metal holds, and the concentration of that
// metal it holds (every complex holds one metal).
struct BoundShare {
    std::string metal;
    long double fraction = 0; // 0 to 1 of the ligand's total; 0 for a total of 0
    long double held = 0;     // mol/l
};
// One per metal with a species of the ligand, in the order of the species.
std::vector<BoundShare> BoundShares(const ComponentResult& ligand);

} // namespace molvex
