#include "checks/ComputedIonicStrength.h"

#include "checks/IonicStrengthTexts.h"

#include "format/Format.h"

#include <cmath>
#include <cstdio>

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
    ComputedIonicStrength found;
    for (found.iterations = 1; found.iterations <= 200; ++found.iterations) {
        const CalculationOutcome outcome = Calculate(session);
        if (outcome.status == OutcomeStatus::Rejected)
            return fail(outcome.message);
        if (outcome.status == OutcomeStatus::Faulted)
            return fail("the calculation failed: " + outcome.message);
        const long double used = session.record.IonicStrength;
        found.count = CountIons(session.record, inputs, used);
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
            return found;
        }
        SetFieldText(session.panel, Field::IO, IonicStrengthText(found.count.ionicStrength));
    }
    return fail("the computed ionic strength did not settle within 200 rounds");
}

} // namespace molvex
