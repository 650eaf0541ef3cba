#include "constants/Comparison.h"

#include "chem/Numeric.h"

namespace molvex {

namespace {

long double PValue(long double molar) {
    return molar > 0 ? -Log10(molar) : 0;
}

} // namespace

std::vector<ComparedField> CompareRecords(const SolutionRecord& a, const SolutionRecord& b) {
    std::vector<ComparedField> rows;
    for (const auto& f : kRecordFields) {
        ComparedField row{f.name, a.*f.member, b.*f.member, b.*f.member - a.*f.member, false};
        if (f.member == &SolutionRecord::PCa)
            row.pUnits = true;
        rows.push_back(row);
    }
    const long double pMgA = PValue(a.FreeMg);
    const long double pMgB = PValue(b.FreeMg);
    rows.push_back({"pMg", pMgA, pMgB, pMgB - pMgA, true});
    return rows;
}

} // namespace molvex
