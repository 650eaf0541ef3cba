#include "calc/BracketingIteration.h"

#include <cmath>
#include <string>

namespace molvex {

namespace {

// The problem gathered into flat local arrays, iterated ligands in the order of the
// metal sums, so that a pass touches nothing but these.
struct Kernel {
    int n = 0;
    long double total[kLigands] = {};
    long double A[kLigands] = {};
    long double B[2][kLigands] = {}; // [metal][iterated ligand]
    bool hasFixed[2] = {};
    long double fixedSum[2] = {}; // the fixed ligands' terms, added first
};

Kernel Gather(const BracketProblem& p) {
    Kernel k;
    for (int x : p.sumOrder) {
        if (p.iterated[x]) {
            k.total[k.n] = p.ligandTotal[x];
            k.A[k.n] = p.poly[x][H];
            k.B[0][k.n] = p.poly[x][Mg];
            k.B[1][k.n] = p.poly[x][Ca];
            ++k.n;
            continue;
        }
        for (int m = 0; m < 2; ++m) {
            const long double term = p.poly[x][m + 1] * p.ligandFixed[x];
            k.fixedSum[m] = k.hasFixed[m] ? k.fixedSum[m] + term : term;
            k.hasFixed[m] = true;
        }
    }
    return k;
}

// One pass's ligand bounds from the given metal bounds.
inline void LigandBounds(const Kernel& k, const long double* low, const long double* high,
                         long double* ligandLow, long double* ligandHigh) {
    for (int i = 0; i < k.n; ++i) {
        ligandLow[i] = k.total[i] / (k.A[i] + k.B[0][i] * high[0] + k.B[1][i] * high[1]);
        ligandHigh[i] = k.total[i] / (k.A[i] + k.B[0][i] * low[0] + k.B[1][i] * low[1]);
    }
}

// The free ligands are the means of a pass's ligand bounds, so the iteration may end only
// when those brackets are closed enough for a mean to be a free value (kLigandTolerance).
// A bound not above MachineEpsilon counts as closed, as for the metals.
bool LigandBracketsClosed(const Kernel& k, const Convergence& conv, const long double* low,
                          const long double* high, bool& nan) {
    long double ligandLow[kLigands], ligandHigh[kLigands];
    LigandBounds(k, low, high, ligandLow, ligandHigh);
    bool closed = true;
    for (int i = 0; i < k.n; ++i) {
        const long double r =
            ligandHigh[i] > conv.MachineEpsilon ? ligandLow[i] / ligandHigh[i] : 1;
        nan = nan || std::isnan(r);
        closed = closed && 1 - r < kLigandTolerance;
    }
    return closed;
}

// The passes, for the metals that `Sought` marks (bit 0 Mg, bit 1 Ca). Returns whether
// they converged; low and high hold the final bounds, before the bounds with which the
// last pass began.
template <int Sought>
bool RunPasses(const BracketProblem& p, const Kernel& k, const Convergence& conv, long double* low,
               long double* high, long double* lowBefore, long double* highBefore, long& passes,
               bool& nan) {
    for (;;) {
        ++passes;
        lowBefore[0] = low[0];
        lowBefore[1] = low[1];
        highBefore[0] = high[0];
        highBefore[1] = high[1];
        // Ligand bounds and the metal sums in one sweep, terms added left to right.
        long double sumHigh[2] = {k.fixedSum[0], k.fixedSum[1]}; // from the high ligand bounds
        long double sumLow[2] = {k.fixedSum[0], k.fixedSum[1]};  // from the low ones
        for (int i = 0; i < k.n; ++i) {
            const long double lo =
                k.total[i] / (k.A[i] + k.B[0][i] * high[0] + k.B[1][i] * high[1]);
            const long double hi = k.total[i] / (k.A[i] + k.B[0][i] * low[0] + k.B[1][i] * low[1]);
            for (int m = 0; m < 2; ++m) {
                if (!((Sought >> m) & 1))
                    continue;
                const bool first = i == 0 && !k.hasFixed[m];
                sumHigh[m] = first ? k.B[m][i] * hi : sumHigh[m] + k.B[m][i] * hi;
                sumLow[m] = first ? k.B[m][i] * lo : sumLow[m] + k.B[m][i] * lo;
            }
        }

        bool converged = true;
        for (int m = 0; m < 2; ++m) {
            if (!((Sought >> m) & 1))
                continue;
            low[m] = p.metalTotal[m] / (1 + sumHigh[m]);
            high[m] = p.metalTotal[m] / (1 + sumLow[m]);
            const long double r = high[m] > conv.MachineEpsilon ? low[m] / high[m] : 1;
            nan = nan || std::isnan(r) || std::isnan(low[m]) || std::isnan(high[m]);
            converged = converged && 1 - r < conv.Tolerance;
        }
        if (converged && !nan)
            converged = LigandBracketsClosed(k, conv, lowBefore, highBefore, nan);
        if (nan || converged || passes >= kPassLimit)
            return converged;
    }
}

} // namespace

SolveResult RunBracketingIteration(const BracketProblem& p, const Convergence& conv,
                                   BracketBounds& b) {
    const Kernel k = Gather(p);
    long double low[2], high[2], lowBefore[2], highBefore[2];
    for (int m = 0; m < 2; ++m) {
        low[m] = p.sought[m] ? 0 : p.metalFixed[m];
        high[m] = p.sought[m] ? p.metalTotal[m] : p.metalFixed[m];
    }

    SolveResult result;
    bool nan = false;
    const int sought = (p.sought[0] ? 1 : 0) | (p.sought[1] ? 2 : 0);
    bool converged = true;
    if (sought == 3)
        converged = RunPasses<3>(p, k, conv, low, high, lowBefore, highBefore, result.passes, nan);
    else if (sought == 1)
        converged = RunPasses<1>(p, k, conv, low, high, lowBefore, highBefore, result.passes, nan);
    else if (sought == 2)
        converged = RunPasses<2>(p, k, conv, low, high, lowBefore, highBefore, result.passes, nan);

    for (int m = 0; m < 2; ++m) {
        b.metalLow[m] = low[m];
        b.metalHigh[m] = high[m];
    }
    // The ligand bounds of the last pass, computed again from the bounds it began with:
    // the same operations on the same values, so the same results.
    long double ligandLow[kLigands] = {}, ligandHigh[kLigands] = {};
    if (result.passes > 0)
        LigandBounds(k, lowBefore, highBefore, ligandLow, ligandHigh);
    int i = 0;
    for (int x : p.sumOrder)
        if (p.iterated[x]) {
            b.ligandLow[x] = ligandLow[i];
            b.ligandHigh[x] = ligandHigh[i];
            ++i;
        }

    if (nan) {
        result.fault = SolveFault::InvalidOperation;
        result.message =
            "the iteration met an undefined value (NaN) in pass " + std::to_string(result.passes);
    } else if (!converged) {
        result.fault = SolveFault::NoConvergence;
        result.message =
            "the calculation did not converge after " + std::to_string(kPassLimit) + " passes";
    }
    return result;
}

} // namespace molvex
