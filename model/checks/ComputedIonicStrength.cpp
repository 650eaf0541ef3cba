#include "checks/ComputedIonicStrength.h"

#include "checks/IonicStrengthTexts.h"

#include "format/Format.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

namespace molvex {

namespace {

// Enough digits that the value read back differs from the count by far less than the
// tolerance.
std::string IonicStrengthText(long double i) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lf", i);
    return buffer;
}

std::string Millimolar(long double m) {
    return FormatRealUnpadded(m * 1000, 10, 3) + " mM";
}

} // namespace

std::optional<std::string> GivenTwice(const std::vector<ComponentAmount>& added,
                                      const IonCountInputs& inputs) {
    for (const ComponentAmount& a : added) {
        if (inputs.buffer && FindPhBuffer(a.name) &&
            FindPhBuffer(a.name)->name == inputs.buffer->name)
            return a.name + " is both an added component and the pH buffer: give it once";
        const bool k = a.name == "K";
        if (!k && a.name != "Na")
            continue;
        const long double counter = k ? inputs.potassium : inputs.sodium;
        if (counter == 0 || (!a.freeGiven && a.value == counter))
            continue;
        return a.name + " is both an added component (" +
               (a.freeGiven ? "free " + Millimolar(a.value) : Millimolar(a.value)) +
               ") and a counter-ion (" + Millimolar(counter) +
               "): give it once, or the same total in both";
    }
    return std::nullopt;
}

std::optional<std::string> GivenTwiceRefusal(const std::vector<ComponentAmount>& added,
                                             const IonCountInputs& inputs,
                                             const IonicStrengthOptionNames& names) {
    std::optional<std::string> twice = GivenTwice(added, inputs);
    if (twice)
        twice = names.add + " with " + names.counterIons + " or " + names.buffer + ": " + *twice;
    return twice;
}

std::variant<IonCountInputs, std::string> IonCountInputsOf(const IonicStrengthChoice& choice) {
    // The choice's `computed` aside.
    const IonicStrengthTexts texts{"computed", choice.titrant, choice.buffer, choice.counterIons};
    auto read = IonCountInputsOf(texts, IonicStrengthOptionNames{});
    if (const std::string* message = std::get_if<std::string>(&read))
        return *message;
    return *std::get<std::optional<IonCountInputs>>(read);
}

std::string ComputedIonicStrengthLine(const IonCount& count, Titrant titrant) {
    return "Ionic strength computed from every ion = " +
           FormatRealUnpadded(count.ionicStrength, 8, 4) + " M (titrant " +
           FormatRealUnpadded(count.titrant * 1000, 8, 3) + " mM " +
           std::string(TitrantName(titrant)) + ")";
}

std::variant<ComputedIonicStrength, std::string>
FindComputedIonicStrength(Session& session, const IonCountInputs& inputs) {
    const DisplayText display = session.display;
    const std::string typed = session.panel[Field::IO].text;
    auto fail = [&](std::string message) {
        session.display = display;
        SetFieldText(session.panel, Field::IO, typed);
        return message;
    };
    if (auto twice = GivenTwice(session.added, inputs))
        return *twice;
    ComputedIonicStrength found;
    for (found.iterations = 1; found.iterations <= 200; ++found.iterations) {
        const CalculationOutcome outcome = Calculate(session);
        if (outcome.status == OutcomeStatus::Rejected)
            return fail(outcome.message);
        if (outcome.status == OutcomeStatus::Faulted)
            return fail("the calculation failed: " + outcome.message);
        const long double used = session.record.IonicStrength;
        found.count = CountIons(session.record, session.componentResults, inputs, used,
                                DaviesTemperatureC(session.constants));
        if (found.count.titrant < 0) {
            const bool acid = inputs.titrant != Titrant::HCl;
            return fail("the solution needs " + Millimolar(-found.count.titrant) + " of " +
                        (acid ? "an acid (HCl)" : "a base (KOH or NaOH)") + ", not " +
                        std::string(TitrantName(inputs.titrant)) + ", to reach its pH");
        }
        if (std::fabs(found.count.ionicStrength - used) <= kIonicStrengthTolerance) {
            // A Calculate writes the fields back at the report's precision: the next one
            // must read the value this one used.
            SetFieldText(session.panel, Field::IO, IonicStrengthText(used));
            session.display = display;
            if (inputs.buffer && !found.count.bufferPKaMoved)
                found.warnings.push_back(
                    "at " + FormatRealUnpadded(DaviesTemperatureC(session.constants), 0, 1) +
                    " C the pKa of " + std::string(inputs.buffer->name) + " is its 25 C value, " +
                    FormatRealUnpadded(found.count.bufferPKa, 0, 3) +
                    ": no source read gives how it moves with temperature");
            return found;
        }
        SetFieldText(session.panel, Field::IO, IonicStrengthText(found.count.ionicStrength));
    }
    return fail("the computed ionic strength did not settle within 200 rounds");
}

} // namespace molvex
