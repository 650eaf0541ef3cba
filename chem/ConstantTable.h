#pragma once
// The binding-constant store: reference log K at 0.1 M, log K at the current ionic
// strength, the constants in use at the current pH and the binding polynomials.

#include "base/Indices.h"

namespace molvex {

struct ConstantTable {
    // [ligand][cation][k - 1]; 0 marks an entry that does not exist.
    long double RefLogK[kLigands][kCations][kSteps] = {};
    long double LogK[kLigands][kCations][kSteps] = {};
    // Metal entries 10^LogK; proton entries 10^(LogK - pH), that is K * [H+].
    long double CondK[kLigands][kCations][kSteps] = {};
    // Per ligand: the proton polynomial (H) and the summed metal affinities (Mg, Ca).
    long double BindingPoly[kLigands][kCations] = {};
};

// An entry exists exactly when its reference value is above 0.
inline bool IsPresent(const ConstantTable& t, int ligand, int cation, int k) {
    return t.RefLogK[ligand][cation][k - 1] > 0;
}

// Fills RefLogK with the built-in defaults; the other layers are left alone.
void LoadDefaultConstants(ConstantTable& table);
// Rewrites LogK from RefLogK at the given ionic strength (mol/l, not negative).
void CorrectForIonicStrength(ConstantTable& table, long double ionicStrength);
// Rewrites CondK and BindingPoly from LogK at the given pH.
void ConvertAtPH(ConstantTable& table, long double pH);

// The whole pipeline: the defaults, corrected to the ionic strength, converted at the pH.
void LoadConstantsAt(ConstantTable& table, long double ionicStrength, long double pH);

} // namespace molvex
