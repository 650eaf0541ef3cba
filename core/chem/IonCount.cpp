#include "chem/IonCount.h"

#include "chem/ActivityTerm.h"
#include "chem/SpeciesTable.h"
#include "chem/Water.h"

#include <cmath>

namespace molvex {

namespace {

// log10 Kw at 25 C and zero ionic strength: minteq.v4.dat (PHREEQC 3, database/minteq.v4.dat,
// commit 0cf6b06b39f3832bc838ad0c66459cda1550cb2e), "H2O = OH- + H+", log_k -13.997 (NIST46.4).
constexpr long double kLogKw = -13.997L;

struct Sums {
    long double charge = 0;
    long double squares = 0;
    void Add(long double c, int z) {
        charge += c * z;
        squares += c * z * z;
    }
};

} // namespace

std::string_view TitrantName(Titrant t) {
    switch (t) {
    case Titrant::NaOH:
        return "NaOH";
    case Titrant::HCl:
        return "HCl";
    default:
        return "KOH";
    }
}

std::optional<Titrant> TitrantFromName(std::string_view name) {
    for (Titrant t : {Titrant::KOH, Titrant::NaOH, Titrant::HCl})
        if (TitrantName(t) == name)
            return t;
    return std::nullopt;
}

bool HoldsComponent(std::span<const ComponentResult> added, std::string_view name) {
    for (const ComponentResult& c : added)
        if (c.name == name)
            return true;
    return false;
}

IonCount CountIons(const SolutionRecord& r, std::span<const ComponentResult> added,
                   const IonCountInputs& in, long double ionicStrength, long double celsius) {
    Sums s;
    // Every species of the one table: free metals, each ligand form, each complex.
    for (const SpeciesInfo& species : kSpecies)
        s.Add(SpeciesMolar(r, species), species.charge);
    if (in.metalsAsChlorides)
        s.Add(2 * (r.TotalMg + r.TotalCa), -1); // the chlorides of Mg and Ca
    for (const ComponentResult& c : added) {
        s.Add(c.free, c.charge);
        // A metal's block repeats the complexes with added ligands, which theirs list.
        for (const ComponentSpecies& species : c.species)
            if (!species.alsoInLigandBlock)
                s.Add(species.M, species.charge);
        if (in.metalsAsChlorides && c.kind == ComponentKind::Metal && c.name != "K" &&
            c.name != "Na")
            s.Add(c.total * c.charge, -1); // its chloride
    }
    if (!HoldsComponent(added, "K"))
        s.Add(in.potassium, 1);
    if (!HoldsComponent(added, "Na"))
        s.Add(in.sodium, 1);
    s.Add(in.chloride, -1);
    const long double hydrogen = std::pow(10.0L, -r.PH);
    s.Add(hydrogen, 1);
    s.Add(std::pow(10.0L, kLogKw + r.PH), -1);

    IonCount count;
    if (in.buffer && in.bufferTotal > 0) {
        const int za = in.buffer->acidCharge;
        const int zb = za - 1;
        // log([base]/[acid]) = pH - pKa + D (zb^2 - za^2), pH read as -log a(H+).
        const BufferPKa pKa = PKaAt(*in.buffer, celsius);
        count.bufferPKa = pKa.pKa;
        count.bufferPKaMoved = pKa.moved;
        const long double logRatio =
            r.PH - pKa.pKa + DaviesTerm(ionicStrength, DebyeHuckelA(celsius)) * (zb * zb - za * za);
        count.bufferProtonated = 1 / (1 + std::pow(10.0L, logRatio));
        s.Add(in.bufferTotal * count.bufferProtonated, za);
        s.Add(in.bufferTotal * (1 - count.bufferProtonated), zb);
    }
    count.chargeBeforeTitrant = s.charge;
    // A base adds its cation, an acid its anion; either cancels the net charge.
    count.titrant = in.titrant == Titrant::HCl ? s.charge : -s.charge;
    count.ionicStrength = (s.squares + std::fabs(count.titrant)) / 2;
    return count;
}

} // namespace molvex
