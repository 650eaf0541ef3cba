#include "calc/BracketingIteration.h"
#include "calc/MassBalance.h"
#include "calc/Solvers.h"

namespace molvex {

SolveResult SolveMode1(SolutionRecord& r, const Convergence& conv) {
    BracketProblem p;
    p.poly = r.WorkPoly;
    p.sought[0] = p.sought[1] = true;
    p.metalTotal[0] = r.TotalMg;
    p.metalTotal[1] = r.TotalCa;
    const long double totals[kLigands] = {r.TotalATP, r.TotalEGTA, r.TotalEDTA, r.TotalADP,
                                          r.TotalPO4};
    for (int x = 0; x < kLigands; ++x) {
        p.iterated[x] = true;
        p.ligandTotal[x] = totals[x];
    }

    BracketBounds b;
    SolveResult result = RunBracketingIteration(p, conv, b);
    if (!result.succeeded())
        return result;

    r.FreeMg = (b.metalLow[0] + b.metalHigh[0]) / 2;
    r.FreeCa = (b.metalLow[1] + b.metalHigh[1]) / 2;
    r.FreeATP = MeanLigand(b, ATP);
    r.FreeEGTA = MeanLigand(b, EGTA);
    r.FreeEDTA = MeanLigand(b, EDTA);
    r.FreeADP = MeanLigand(b, ADP);
    r.FreePO4 = MeanLigand(b, PO4);
    StorePlainNucleotideComplexes(r);
    return result;
}

} // namespace molvex
