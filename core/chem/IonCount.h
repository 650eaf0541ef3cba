#pragma once
// The ionic strength of the solution as made: every species of a solved record with its
// charge, the counter-ions, the charged forms of a pH buffer and the titrant that closes
// the charge balance at the record's pH.

#include "base/SolutionRecord.h"
#include "chem/Components.h"
#include "chem/PhBuffers.h"

#include <optional>
#include <span>
#include <string_view>

namespace molvex {

enum class Titrant { KOH, NaOH, HCl };

std::string_view TitrantName(Titrant t);
std::optional<Titrant> TitrantFromName(std::string_view name);

// What the record does not hold. mol/l.
struct IonCountInputs {
    long double potassium = 0;
    long double sodium = 0;
    long double chloride = 0;
    std::optional<PhBuffer> buffer;
    long double bufferTotal = 0;
    Titrant titrant = Titrant::KOH;
    // Mg, Ca and added metals enter as chlorides; false where their counter-ions are counted among
    // the others (a recipe's stocks name theirs).
    bool metalsAsChlorides = true;
};

struct IonCount {
    // Sum of c*z over everything but the titrant; the titrant's ion cancels it.
    long double chargeBeforeTitrant = 0;
    long double titrant = 0; // mol/l; negative when the chosen titrant has the wrong sign
    long double ionicStrength = 0;
    // Protonated fraction of the buffer at the record's pH and ionic strength.
    long double bufferProtonated = 0;
    // The buffer's pKa at zero ionic strength and the temperature of the count (PKaAt), and
    // whether a source moved it there from 25 C.
    long double bufferPKa = 0;
    bool bufferPKaMoved = true;
};

// Every species of the species table counts, and every species of the added components'
// blocks once (charge zM + p + zL for a complex MHpL). The stated assumptions: ligands, added
// ones too, enter as their free acids (their charge is that of the species counted), Mg, Ca
// and every added metal but K and Na as chlorides, the buffer as its acid (Tris as its base,
// the neutral form), the typed counter-ions as fully dissociated salts, and the titrant alone
// brings the solution to the record's pH. An added K or Na is that counter-ion, with its
// binding: its species stand for the counter-ion of its name (the inputs' potassium or
// sodium is then not counted again), and its anion is the inputs' chloride. The buffer's pKa is
// moved to the ionic strength with Davies' equation, A that of water at `celsius` (DebyeHuckelA),
// the pKa itself the one at `celsius` (PKaAt). Meaningful only after the solve.
IonCount CountIons(const SolutionRecord& record, std::span<const ComponentResult> added,
                   const IonCountInputs& inputs, long double ionicStrength, long double celsius);

// True when `added` holds the component of that name (an added K or Na replaces the
// counter-ion of its name).
bool HoldsComponent(std::span<const ComponentResult> added, std::string_view name);

} // namespace molvex
