#include "checks/PrecipitationWarnings.h"

#include "chem/Saturation.h"
#include "format/Format.h"

namespace molvex {

std::vector<std::string> PrecipitationWarnings(const SolutionRecord& record, long double celsius) {
    std::vector<std::string> out;
    for (const SaturationIndex& s : SaturationIndices(record, record.IonicStrength, celsius))
        if (s.index > 0)
            out.push_back("the solution is supersaturated with " + std::string(s.phase.formula) +
                          ": saturation index " + FormatRealUnpadded(s.index, 8, 2) + " (log K " +
                          FormatRealUnpadded(s.phase.logK, 9, 3) + ", " +
                          std::string(SolidPhaseSource()) +
                          "; Davies activities); it may precipitate");
    return out;
}

} // namespace molvex
