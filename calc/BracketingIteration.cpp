#include "calc/BracketingIteration.h"

#include <cmath>
#include <string>

namespace molvex {

namespace {

long double MetalSum(const BracketProblem& p, int metal, const long double* ligandBound) {
    long double s = 0;
    bool first = true;
    for (int x : p.sumOrder) {
        const long double ligand = p.iterated[x] ? ligandBound[x] : p.ligandFixed[x];
        const long double term = p.poly[x][metal + 1] * ligand;
        s = first ? term : s + term;
        first = false;
    }
    return s;
}

} // namespace

SolveResult RunBracketingIteration(const BracketProblem& p, const Convergence& conv,
                                   BracketBounds& b) {
    for (int m = 0; m < 2; ++m) {
        b.metalLow[m] = p.sought[m] ? 0 : p.metalFixed[m];
        b.metalHigh[m] = p.sought[m] ? p.metalTotal[m] : p.metalFixed[m];
    }

    SolveResult result;
    for (;;) {
        ++result.passes;
        for (int x = 0; x < kLigands; ++x) {
            if (!p.iterated[x])
                continue;
            const long double* poly = p.poly[x];
            b.ligandLow[x] =
                p.ligandTotal[x] / (poly[H] + poly[Mg] * b.metalHigh[0] + poly[Ca] * b.metalHigh[1]);
            b.ligandHigh[x] =
                p.ligandTotal[x] / (poly[H] + poly[Mg] * b.metalLow[0] + poly[Ca] * b.metalLow[1]);
        }

        bool converged = true;
        bool nan = false;
        for (int m = 0; m < 2; ++m) {
            if (!p.sought[m])
                continue;
            b.metalLow[m] = p.metalTotal[m] / (1 + MetalSum(p, m, b.ligandHigh));
            b.metalHigh[m] = p.metalTotal[m] / (1 + MetalSum(p, m, b.ligandLow));
            const long double r =
                b.metalHigh[m] > conv.MachineEpsilon ? b.metalLow[m] / b.metalHigh[m] : 1;
            if (std::isnan(r))
                nan = true;
            if (!(1 - r < conv.Tolerance))
                converged = false;
        }

        if (nan) {
            result.fault = SolveFault::InvalidOperation;
            result.message = "the iteration met an undefined value (NaN) in pass " +
                             std::to_string(result.passes);
            return result;
        }
        if (converged)
            return result;
        if (result.passes >= kPassLimit) {
            result.fault = SolveFault::NoConvergence;
            result.message = "the calculation did not converge after " +
                             std::to_string(kPassLimit) + " passes";
            return result;
        }
    }
}

} // namespace molvex
