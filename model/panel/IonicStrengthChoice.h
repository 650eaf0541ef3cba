#pragma once
// How a solution's ionic strength is taken: as IO says (the default), or counted from every
// ion with a titrant, a pH buffer and counter-ions, in the texts of the command line's
// --titrant, --buffer and --counter-ions.

#include <string>

namespace molvex {

struct IonicStrengthChoice {
    bool computed = false;
    std::string titrant = "KOH";
    std::string buffer;      // NAME=mM, or empty
    std::string counterIons; // K=mM,Na=mM,Cl=mM, or empty
    bool operator==(const IonicStrengthChoice&) const = default;
};

} // namespace molvex
