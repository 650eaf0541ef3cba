#pragma once
// The ionic strength of the solution as made, found by typing it into the IO field until
// the ions of the solved solution give back the value it was solved at.

#include "checks/IonicStrengthTexts.h"
#include "chem/IonCount.h"
#include "panel/IonicStrengthChoice.h"
#include "panel/Session.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace molvex {

// Stops when the count changes I by at most this much (mol/l).
inline constexpr long double kIonicStrengthTolerance = 1e-9L;

struct ComputedIonicStrength {
    IonCount count; // at the last solution
    int iterations = 0;
    // What the output must say beside the count: a buffer's pKa not moved to the temperature.
    std::vector<std::string> warnings;
};

// What the count would take twice. An added K or Na is the counter-ion of its name: the
// counter-ions may give it too only with the same total, so that it counts once. A buffer
// added as a component is counted from its species: the inputs' buffer may not name it too.
// The message, or nullopt when nothing is given twice.
std::optional<std::string> GivenTwice(const std::vector<ComponentAmount>& added,
                                      const IonCountInputs& inputs);
// The same, worded with a face's names of the options: "--add with --counter-ions or
// --buffer: ...".
std::optional<std::string> GivenTwiceRefusal(const std::vector<ComponentAmount>& added,
                                             const IonCountInputs& inputs,
                                             const IonicStrengthOptionNames& names);

// Calculates, counts the ions (the added components' species among them), types the count
// into IO, and again, until it moves I by at most kIonicStrengthTolerance (at most 200
// rounds). On success the IO field holds the
// value the last solve used and the display is as it was before the first round, so that
// the next Calculate gives the one report of the solution. A failed calculation, a
// titrant of the wrong sign or no convergence is the message; the IO text is then put back.
std::variant<ComputedIonicStrength, std::string>
FindComputedIonicStrength(Session& session, const IonCountInputs& inputs);

// The inputs of the count that a choice's texts give (its `computed` aside): the titrant
// KOH, NaOH or HCl, the buffer NAME=mM, the counter-ions K=mM,Na=mM,Cl=mM. The message
// names the command line's option, the text and what it accepts.
std::variant<IonCountInputs, std::string> IonCountInputsOf(const IonicStrengthChoice& choice);

// The report's line of a computed ionic strength.
std::string ComputedIonicStrengthLine(const IonCount& count, Titrant titrant);

} // namespace molvex
