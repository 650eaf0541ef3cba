#pragma once
// The general solver: any number of metals and ligands, each metal binding each ligand
// through one binding coefficient (its ML, MHL and MH2L terms at the pH), each ligand
// with its proton polynomial. A metal or a ligand is either held at a free
// concentration or given a total. The unknowns are the free metals with a total; the
// free ligands follow from their binding polynomials. Newton on the logarithms of the
// unknowns, kept inside brackets that always hold the solution, with a sweep of
// one-metal bisections where Newton does not shrink the residual.

#include "calc/SolveResult.h"

#include <vector>

namespace molvex {

struct GeneralSystem {
    int metals = 0;
    int ligands = 0;
    std::vector<long double> protonPoly; // per ligand: 1 + K1[H] + K1K2[H]^2 + ...
    std::vector<long double> binding;    // [metal * ligands + ligand]
    std::vector<char> metalFree;         // true: metalValue is the free concentration
    std::vector<long double> metalValue; // the free concentration or the total, mol/l
    std::vector<char> ligandFree;
    std::vector<long double> ligandValue;
};

// Working room of a solve, kept with its solution so that a caller solving many systems
// allocates it once.
struct GeneralScratch {
    std::vector<int> unknown, moving, pivot;
    std::vector<long double> reals;
};

struct GeneralSolution {
    std::vector<long double> freeMetal, totalMetal, freeLigand, totalLigand;
    long iterations = 0;
    GeneralScratch scratch;
};

// Closes every metal balance to a relative residual of 1e-13 or less, each free metal to
// 1e-13 of itself where the rounding of the sums allows. A fault only for a value that is
// negative or not finite, or (never seen) no convergence. Reusing `solution` for many
// systems allocates nothing once its room has grown.
SolveResult SolveGeneral(const GeneralSystem& system, GeneralSolution& solution);

} // namespace molvex
