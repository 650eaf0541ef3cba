#pragma once
// The ionic-strength choice as a face is given it (typed or computed, and for a computed one
// the titrant, a pH buffer and the counter-ions, in the texts of molvex-cli's --titrant,
// --buffer and --counter-ions), read into the inputs of the count, with the words of the
// face's own options in every refusal.

#include "chem/IonCount.h"
#include "panel/IonicStrengthChoice.h"

#include <optional>
#include <string>
#include <variant>

namespace molvex {

// As given; empty when not given.
struct IonicStrengthTexts {
    std::string ionicStrength; // typed (also when empty) or computed
    std::string titrant;       // KOH when empty
    std::string buffer;        // NAME=mM
    std::string counterIons;   // K=mM,Na=mM,Cl=mM
};

// How a face names its options; the command line's by default.
struct IonicStrengthOptionNames {
    std::string ionicStrength = "--ionic-strength";
    std::string titrant = "--titrant";
    std::string buffer = "--buffer";
    std::string counterIons = "--counter-ions";
    std::string add = "--add";
    std::string addFree = "--add-free";
};

// True for a computed ionic strength.
bool WantsComputedIonicStrength(const IonicStrengthTexts& texts);

// The inputs of the count, nullopt for a typed ionic strength; or the message naming the
// option, the text and what it accepts. A companion given without a computed ionic strength
// is refused too.
std::variant<std::optional<IonCountInputs>, std::string>
IonCountInputsOf(const IonicStrengthTexts& texts, const IonicStrengthOptionNames& names);

// The texts a saved solution's choice gives, and the choice the texts make.
IonicStrengthTexts IonicStrengthTextsOf(const IonicStrengthChoice& choice);
IonicStrengthChoice IonicStrengthChoiceOf(const IonicStrengthTexts& texts);

} // namespace molvex
