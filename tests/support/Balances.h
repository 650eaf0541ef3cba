#pragma once
// The equations every solve must leave, checked from the record alone, and how closely
// each one holds in each mode: the one mass-balance fixture of the solver and property tests.
//
// The closed-form balances are the solver's own formulas evaluated once more: a few
// roundings of the extended reals on either side, so 32 units of the last place
// (LDBL_EPSILON = 2^-63) bound them.
//
// The bracketing iteration ends in a pass whose metal bounds l <= m <= h have
// 1 - l/h = w < Tolerance and whose iterated ligand bounds have 1 - low/high <
// kLigandTolerance, the ligand bounds coming from that pass's starting metal bounds
// l' <= l, h <= h'. With D(m) the ligand's side-reaction sum, free X = (T/D(h') +
// T/D(l'))/2 and D(l') <= D(free) <= D(h'), so |free X D(free) - T| / T <= (D(h')/D(l') -
// 1)/2 < kLigandTolerance / (2 (1 - kLigandTolerance)). A sought metal is (l + h)/2 and its binding
// sum, taken at the mean of the ligand bounds that gave l and h, is the mean of the two
// denominators T/l and T/h: the balance is off by (h - l)^2 / (4 l h) = w^2 / (4 (1 - w)) <
// Tolerance^2 / (4 (1 - Tolerance)).

#include "base/Mode.h"
#include "base/SolutionRecord.h"
#include "calc/BracketingIteration.h"
#include "chem/Numeric.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace molvex::test {

inline constexpr long double kDirect = 32 * LDBL_EPSILON;

inline long double IteratedLigandBound() {
    return kLigandTolerance / (2 * (1 - kLigandTolerance)) + kDirect;
}

inline long double IteratedMetalBound(const Convergence& c) {
    return c.Tolerance * c.Tolerance / (4 * (1 - c.Tolerance)) + kDirect;
}

enum class Held { Direct, Iterated };
// How a metal–nucleotide complex relates to the free values: the plain complex (K1) or
// all of the metal on the nucleotide, protonated complex included (WorkPoly).
enum class Complex { Plain, Whole };

struct ModeBalances {
    Held ligand[kLigands]; // ATP EGTA EDTA ADP PO4
    Held metal[2];         // Mg Ca
    Complex complex[4];    // MgATP MgADP CaATP CaADP
};

inline const ModeBalances& BalancesOf(Mode mode) {
    constexpr Held D = Held::Direct, I = Held::Iterated;
    constexpr Complex P = Complex::Plain, W = Complex::Whole;
    static const ModeBalances kModes[7] = {
        {{I, I, I, I, I}, {I, I}, {P, P, P, P}}, // 1
        {{D, I, I, D, I}, {D, I}, {P, P, W, W}}, // 2
        {{D, D, D, D, D}, {D, D}, {P, P, P, P}}, // 3
        {{D, I, I, D, I}, {I, D}, {W, W, P, P}}, // 4
        {{D, D, D, D, D}, {D, D}, {P, P, P, P}}, // 5
        {{D, D, D, D, D}, {D, D}, {P, W, P, W}}, // 6
        {{I, I, I, I, I}, {I, D}, {P, P, P, P}}, // 7
    };
    return kModes[mode - 1];
}

inline long double FreeLigand(const SolutionRecord& r, int x) {
    const long double free[kLigands] = {r.FreeATP, r.FreeEGTA, r.FreeEDTA, r.FreeADP, r.FreePO4};
    return free[x];
}

inline long double TotalLigand(const SolutionRecord& r, int x) {
    const long double total[kLigands] = {r.TotalATP, r.TotalEGTA, r.TotalEDTA, r.TotalADP,
                                         r.TotalPO4};
    return total[x];
}

// The ligand's proton sum + free Mg x its Mg sum + free Ca x its Ca sum.
inline long double LigandSideSum(const SolutionRecord& r, int x) {
    const auto& B = r.WorkPoly[x];
    return B[H] + r.FreeMg * B[Mg] + r.FreeCa * B[Ca];
}

// Free X x its side-reaction sum: the total the free ligand stands for.
inline long double LigandFromFree(const SolutionRecord& r, int x) {
    return FreeLigand(r, x) * LigandSideSum(r, x);
}

// Free M x (1 + its binding by every ligand), summed from the last ligand on.
inline long double MetalFromFree(const SolutionRecord& r, int cation) {
    long double bound = 0;
    for (int x = kLigands - 1; x >= 0; --x)
        bound += r.WorkPoly[x][cation] * FreeLigand(r, x);
    return (cation == Mg ? r.FreeMg : r.FreeCa) * (1 + bound);
}

inline long double ComplexFromFree(const SolutionRecord& r, int index, Complex form) {
    const int cation = index < 2 ? Mg : Ca;
    const int ligand = index % 2 == 0 ? ATP : ADP;
    const long double metal = cation == Mg ? r.FreeMg : r.FreeCa;
    const long double k =
        form == Complex::Plain ? r.WorkK[ligand][cation][0] : r.WorkPoly[ligand][cation];
    return metal * FreeLigand(r, ligand) * k;
}

inline long double ComplexField(const SolutionRecord& r, int index) {
    const long double fields[4] = {r.MgATP, r.MgADP, r.CaATP, r.CaADP};
    return fields[index];
}

// |value - expected| within `relative` of |expected| (exactly equal when that is 0).
inline ::testing::AssertionResult Within(const char* what, long double value, long double expected,
                                         long double relative) {
    const long double off = std::fabs(value - expected);
    if (off <= relative * std::fabs(expected))
        return ::testing::AssertionSuccess();
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s: %.21Lg against %.21Lg, off by %.3Lg relative (bound %.3Lg)", what, value,
                  expected, expected != 0 ? off / std::fabs(expected) : off, relative);
    return ::testing::AssertionFailure() << text;
}

inline constexpr const char* kLigandNames[kLigands] = {"ATP", "EGTA", "EDTA", "ADP", "PO4"};
inline constexpr const char* kComplexNames[4] = {"MgATP", "MgADP", "CaATP", "CaADP"};

// The seven mass balances (five ligands, two metals), each to within `relative`.
inline ::testing::AssertionResult MassBalancesWithin(const SolutionRecord& r,
                                                     long double relative) {
    for (int x = 0; x < kLigands; ++x) {
        const std::string what = std::string("total ") + kLigandNames[x];
        if (auto ok = Within(what.c_str(), LigandFromFree(r, x), TotalLigand(r, x), relative); !ok)
            return ok;
    }
    if (auto ok = Within("total Mg", MetalFromFree(r, Mg), r.TotalMg, relative); !ok)
        return ok;
    return Within("total Ca", MetalFromFree(r, Ca), r.TotalCa, relative);
}

// Every mass balance and complex of the solver contract, to the bound of its mode.
inline ::testing::AssertionResult BalancesHold(const SolutionRecord& r, Mode mode,
                                               const Convergence& c) {
    const ModeBalances& b = BalancesOf(mode);
    for (int x = 0; x < kLigands; ++x) {
        const long double bound = b.ligand[x] == Held::Direct ? kDirect : IteratedLigandBound();
        const std::string what = std::string("total ") + kLigandNames[x];
        if (auto ok = Within(what.c_str(), LigandFromFree(r, x), TotalLigand(r, x), bound); !ok)
            return ok;
    }
    const long double totals[2] = {r.TotalMg, r.TotalCa};
    for (int m = 0; m < 2; ++m) {
        const long double bound = b.metal[m] == Held::Direct ? kDirect : IteratedMetalBound(c);
        const char* what = m == 0 ? "total Mg" : "total Ca";
        if (auto ok = Within(what, MetalFromFree(r, m + 1), totals[m], bound); !ok)
            return ok;
    }
    for (int i = 0; i < 4; ++i)
        if (auto ok = Within(kComplexNames[i], ComplexFromFree(r, i, b.complex[i]),
                             ComplexField(r, i), kDirect);
            !ok)
            return ok;
    return ::testing::AssertionSuccess();
}

} // namespace molvex::test
