#pragma once
// --ionic-strength computed and its companions: the titrant, a pH buffer and the
// counter-ions of the solution as made.

#include "chem/IonCount.h"
#include "document/Solution.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace molvex {

struct IonicStrengthCliOptions {
    std::string ionicStrength; // typed (also when empty) or computed
    std::string titrant;       // KOH when empty
    std::string buffer;        // NAME=mM
    std::string counterIons;   // K=mM,Na=mM,Cl=mM
};

void AddIonicStrengthOptions(CLI::App& app, IonicStrengthCliOptions& options);

// True for --ionic-strength computed.
bool WantsComputedIonicStrength(const IonicStrengthCliOptions& options);

struct IonicStrengthOptionError {
    std::string message;
};

// The inputs of the count; throws IonicStrengthOptionError naming the option, the text and
// what it accepts. A companion option without --ionic-strength computed is an error too.
std::optional<IonCountInputs> IonCountInputsOf(const IonicStrengthCliOptions& options);

// The options a saved solution's choice gives, and the choice the options make.
IonicStrengthCliOptions IonicStrengthOptionsOf(const IonicStrengthChoice& choice);

// The options of a run that opened a solution saved with `saved`: without --ionic-strength the
// file's choice holds, and a companion option given (--titrant, --buffer, --counter-ions)
// replaces the file's value of that one.
IonicStrengthCliOptions WithSavedChoice(const IonicStrengthCliOptions& given,
                                        const IonicStrengthChoice& saved);
IonicStrengthChoice IonicStrengthChoiceOf(const IonicStrengthCliOptions& options);

// The JSON member of a computed ionic strength (its report line: ComputedIonicStrengthLine).
nlohmann::ordered_json ComputedIonicStrengthJson(const IonCount& count, Titrant titrant);

} // namespace molvex
