#include "checks/CalculateWithWarnings.h"

#include "checks/PlausibilityWarnings.h"
#include "checks/PrecipitationWarnings.h"

namespace molvex {

CalculationOutcome CalculateWithWarnings(Session& s) {
    // Asked before the calculation: afterwards the carried value is the solution's own.
    const auto carried = CarriedPCaWarning(s.record, s.panel, true);
    CalculationOutcome result = Calculate(s);
    if (!result.ok())
        return result;
    if (carried)
        result.warnings.push_back(*carried);
    for (std::string& w : PlausibilityWarnings(s.record, s.panel.mode))
        result.warnings.push_back(std::move(w));
    // Water at the temperature the constants are at, as the Davies term takes it.
    for (std::string& w : PrecipitationWarnings(s.record, DaviesTemperatureC(s.constants)))
        result.warnings.push_back(std::move(w));
    return result;
}

} // namespace molvex
