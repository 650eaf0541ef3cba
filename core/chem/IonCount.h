#pragma once
// The ionic strength of the solution as made: every species of a solved record with its
// charge, the counter-ions, the charged forms of a pH buffer and the titrant that closes
// the charge balance at the record's pH.

#include "base/SolutionRecord.h"
#include "chem/PhBuffers.h"

#include <optional>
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
    // Mg and Ca enter as chlorides; false where their counter-ions are counted among the
    // others (a recipe's stocks name theirs).
    bool metalsAsChlorides = true;
};

struct IonCount {
    // Sum of c*z over everything but the titrant; the titrant's ion cancels it.
    long double chargeBeforeTitrant = 0;
    long double titrant = 0; // mol/l; negative when the chosen titrant has the wrong sign
    long double ionicStrength = 0;
    // Protonated fraction of the buffer at the record's pH and ionic strength.
    long double bufferProtonated = 0;
};

// Every species of the species table counts. The stated assumptions: ligands enter as their free
// acids (their charge is that of the species counted), Mg and Ca as chlorides, the buffer as its
// acid (Tris as its base, the neutral form), the typed counter-ions as fully dissociated salts, and
// the titrant alone brings the solution to the record's pH. The buffer's pKa is moved to the ionic
// strength with the Davies term of coefficient 0.5091 (limited to the buffer's pKa at 25 C).
// Meaningful only after ComputeSpecies.
IonCount CountIons(const SolutionRecord& record, const IonCountInputs& inputs,
                   long double ionicStrength);

// log10 of the activity coefficient of a unit charge, Davies form: A (sqrt I / (1 + sqrt I)
// - 0.3 I), with A = 0.5091 (the coefficient of the built-in table).
long double DaviesUnitTerm(long double ionicStrength);

} // namespace molvex
