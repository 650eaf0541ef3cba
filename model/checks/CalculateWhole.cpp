#include "checks/CalculateWhole.h"

#include "checks/CalculateWithWarnings.h"
#include "checks/ComputedIonicStrength.h"
#include "panel/AddedComponents.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace molvex {

namespace {

CalculationOutcome Refused(std::string message) {
    CalculationOutcome outcome;
    outcome.status = OutcomeStatus::Faulted;
    outcome.message = std::move(message);
    return outcome;
}

} // namespace

CalculationOutcome CalculateWhole(Session& s) {
    std::optional<IonCount> count;
    Titrant titrant = Titrant::KOH;
    std::vector<std::string> countWarnings;
    if (s.ionicStrength.computed) {
        // A field Calculate rejects is named as Calculate names it, before any count.
        SolutionRecord given = s.record;
        if (ReadInputs(s.panel, given))
            return CalculateWithWarnings(s);
        auto inputs = IonCountInputsOf(s.ionicStrength);
        if (const std::string* message = std::get_if<std::string>(&inputs))
            return Refused("the computed ionic strength: " + *message);
        titrant = std::get<IonCountInputs>(inputs).titrant;
        auto found = FindComputedIonicStrength(s, std::get<IonCountInputs>(inputs));
        if (const std::string* message = std::get_if<std::string>(&found))
            return Refused("the computed ionic strength: " + *message);
        count = std::get<ComputedIonicStrength>(found).count;
        countWarnings = std::get<ComputedIonicStrength>(found).warnings;
    }
    CalculationOutcome outcome = CalculateWithWarnings(s);
    if (outcome.status != OutcomeStatus::Ok)
        return outcome;
    outcome.warnings.insert(outcome.warnings.end(), countWarnings.begin(), countWarnings.end());
    if (count)
        s.reportTail.push_back(ComputedIonicStrengthLine(*count, titrant));
    for (std::string& line : ComponentBlockLines(s))
        s.reportTail.push_back(std::move(line));
    for (const std::string& line : s.reportTail)
        AddToDisplay(s.display, line);
    return outcome;
}

} // namespace molvex
