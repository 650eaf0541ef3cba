#include "constants/Comparison.h"

#include "chem/Numeric.h"
#include "format/Format.h"

namespace molvex {

std::vector<ComparedField> CompareRecords(const SolutionRecord& a, const SolutionRecord& b) {
    std::vector<ComparedField> rows;
    for (const auto& f : kRecordFields)
        if (f.member != &SolutionRecord::PCa)
            rows.push_back({f.name, a.*f.member, b.*f.member, b.*f.member - a.*f.member, false});
    // From the free metals: a record's PCa field holds a value only in the modes that give it.
    const long double pCaA = PFromMolar(a.FreeCa), pCaB = PFromMolar(b.FreeCa);
    const long double pMgA = PFromMolar(a.FreeMg), pMgB = PFromMolar(b.FreeMg);
    rows.push_back({"pCa", pCaA, pCaB, pCaB - pCaA, true});
    rows.push_back({"pMg", pMgA, pMgB, pMgB - pMgA, true});
    return rows;
}

std::string MovedByText(const ConstantSet& set) {
    const std::string a = FormatRealUnpadded(ReferenceConditionsOf(set).activityCoefficient, 0, 4);
    if (set.activityModel != ActivityModel::Davies)
        return "moved by the piecewise term, A = " + a;
    return "moved by Davies' equation, A = " + a + " (water at " +
           FormatRealUnpadded(DaviesTemperatureC(set), 0, 1) + " C" +
           (set.referenceTemperatureC ? "" : ", the set giving no temperature") + ")";
}

} // namespace molvex
