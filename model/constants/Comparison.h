#pragma once
// The same solution under two constant sets, field by field.

#include "base/SolutionRecord.h"
#include "constants/ConstantSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace molvex {

struct ComparedField {
    std::string_view name;
    long double a = 0;
    long double b = 0;
    // b - a; for the free metals the difference of their p values (pMg, pCa), so that a
    // reader sees the shift in the units a pCa is read in. No free metal: an infinite p value
    // (PFromMolar), and no difference.
    long double difference = 0;
    bool pUnits = false;
};

// Every record field but PCa in record order, then pCa and pMg from the free metals.
std::vector<ComparedField> CompareRecords(const SolutionRecord& a, const SolutionRecord& b);

// The activity term that moves `set` from its reference ionic strength to the solution's, as
// a comparison names it beside each set: "moved by the piecewise term, A = 0.5091" or "moved by
// Davies' equation, A = 0.5108 (water at 25.0 C)". Two sets moved by different terms differ by
// that too, not by their constants alone.
std::string MovedByText(const ConstantSet& set);

} // namespace molvex
