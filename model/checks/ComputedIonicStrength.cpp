#include "checks/ComputedIonicStrength.h"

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

struct Refusal {
    std::string message;
};

[[noreturn]] void Refuse(const std::string& message) {
    throw Refusal{message};
}

// A concentration in mM, finite and not below 0, as mol/l.
long double ReadMillimolar(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    long double value = 0;
    try {
        value = std::stold(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value) || value < 0)
        Refuse(option + ": \"" + text + "\" is not a concentration in mM (a number not below 0)");
    return value / 1000;
}

void ReadCounterIons(const std::string& text, IonCountInputs& in) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const std::size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        if (eq == std::string::npos || (name != "K" && name != "Na" && name != "Cl"))
            Refuse("--counter-ions: \"" + item + "\" is not ION=mM with ION one of K, Na, Cl");
        const long double c = ReadMillimolar("--counter-ions " + name, item.substr(eq + 1));
        (name == "K" ? in.potassium : name == "Na" ? in.sodium : in.chloride) += c;
    }
}

void ReadBuffer(const std::string& text, IonCountInputs& in) {
    const std::size_t eq = text.find('=');
    std::string names;
    for (const PhBuffer& b : PhBuffers())
        if (HasPKa(b))
            names += (names.empty() ? "" : ", ") + std::string(b.name);
    const std::optional<PhBuffer> b =
        eq == std::string::npos ? std::nullopt : FindPhBuffer(text.substr(0, eq));
    if (!b)
        Refuse("--buffer: \"" + text + "\" is not NAME=mM with NAME one of " + names);
    if (!HasPKa(*b))
        Refuse("--buffer: no source read for MOLVEX gives the pKa of " + std::string(b->name) +
               " (buffers with a pKa: " + names + ")");
    in.buffer = *b;
    in.bufferTotal = ReadMillimolar("--buffer " + std::string(b->name), text.substr(eq + 1));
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

std::variant<IonCountInputs, std::string> IonCountInputsOf(const IonicStrengthChoice& choice) {
    const std::optional<Titrant> titrant = TitrantFromName(choice.titrant);
    if (!titrant)
        return "--titrant: \"" + choice.titrant + "\" is not KOH, NaOH or HCl";
    IonCountInputs in;
    in.titrant = *titrant;
    try {
        if (!choice.buffer.empty())
            ReadBuffer(choice.buffer, in);
        if (!choice.counterIons.empty())
            ReadCounterIons(choice.counterIons, in);
    } catch (const Refusal& refusal) {
        return refusal.message;
    }
    return in;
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
