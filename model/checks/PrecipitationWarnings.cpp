#include "checks/PrecipitationWarnings.h"

#include "chem/Saturation.h"
#include "format/Format.h"

namespace molvex {

namespace {

// The log K the index was taken with, and how it was reached. At 25 C it is the entry's own
// value and needs no more words, and the line reads as it did before enthalpies applied.
std::string LogKText(const SaturationIndex& s, long double celsius) {
    std::string text = "log K " + FormatRealUnpadded(s.logK, 9, 3);
    if (celsius == kSolidPhaseReferenceC)
        return text;
    const std::string at = FormatRealUnpadded(celsius, 0, 1) + " C";
    if (s.phase.deltaH)
        return text + " at " + at + ", by van 't Hoff from " +
               FormatRealUnpadded(s.phase.logK, 9, 3) + " at 25 C with delta H " +
               FormatRealUnpadded(*s.phase.deltaH, 0, 1) + " kJ/mol";
    return text + ", the 25 C value: the phase entry gives no enthalpy to move it to " + at;
}

} // namespace

std::vector<std::string> PrecipitationWarnings(const SolutionRecord& record, long double celsius) {
    std::vector<std::string> out;
    for (const SaturationIndex& s : SaturationIndices(record, record.IonicStrength, celsius))
        if (s.index > 0)
            out.push_back("the solution is supersaturated with " + std::string(s.phase.formula) +
                          ": saturation index " + FormatRealUnpadded(s.index, 8, 2) + " (" +
                          LogKText(s, celsius) + (celsius == kSolidPhaseReferenceC ? ", " : "; ") +
                          std::string(SolidPhaseSource()) +
                          "; Davies activities); it may precipitate");
    return out;
}

} // namespace molvex
