#pragma once
// --ionic-strength computed and its companions: the titrant, a pH buffer and the
// counter-ions of the solution as made.

#include "checks/IonicStrengthTexts.h"
#include "chem/IonCount.h"
#include "document/Solution.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace molvex {

// The options' texts as given.
using IonicStrengthCliOptions = IonicStrengthTexts;

void AddIonicStrengthOptions(CLI::App& app, IonicStrengthCliOptions& options);

struct IonicStrengthOptionError {
    std::string message;
};

// The inputs of the count; throws IonicStrengthOptionError naming the option, the text and
// what it accepts. A companion option without --ionic-strength computed is an error too.
std::optional<IonCountInputs> IonCountInputsOf(const IonicStrengthCliOptions& options);

// The options a saved solution's choice gives.
IonicStrengthCliOptions IonicStrengthOptionsOf(const IonicStrengthChoice& choice);

// The options of a run that opened a solution saved with `saved`: without --ionic-strength the
// file's choice holds, and a companion option given (--titrant, --buffer, --counter-ions)
// replaces the file's value of that one.
IonicStrengthCliOptions WithSavedChoice(const IonicStrengthCliOptions& given,
                                        const IonicStrengthChoice& saved);

// The JSON member of a computed ionic strength (its report line: ComputedIonicStrengthLine).
nlohmann::ordered_json ComputedIonicStrengthJson(const IonCount& count, Titrant titrant);

} // namespace molvex
