#pragma once
// Components beyond the built-in ones: a ligand (the charge of its free form, up to four
// proton steps) or a metal (charge 1 to 3), and the stepwise constants that join a metal
// to a ligand, each at the ionic strength it was measured at and with its source.

#include <optional>
#include <string>
#include <vector>

namespace molvex {

enum class ComponentKind { Ligand, Metal };

struct AddedComponent {
    std::string name;
    ComponentKind kind = ComponentKind::Ligand;
    int charge = 0;                       // of the free, fully deprotonated form
    std::optional<long double> molarMass; // g/mol
    std::string molarMassSource;
    std::string source;
    std::string file; // the file it was read from, for --list-components
    // A fluorescent indicator: its blocks show the fraction bound and the metal it holds, and
    // --calibrate turns a measurement of it into free Ca.
    bool indicator = false;
    bool operator==(const AddedComponent&) const = default;
};

// metal "H" with protons p: H+ + H(p)L -> H(p+1)L; any other metal: M + H(p)L -> MH(p)L.
struct ComponentEntry {
    std::string metal;
    std::string ligand;
    int protons = 0;
    long double logK = 0;
    long double ionicStrength = 0; // mol/l, of this value
    std::optional<long double> temperatureC;
    std::optional<long double> sd;
    std::optional<long double> deltaH; // kJ/mol
    std::string source;
    std::string conversion;
    // The pH an apparent (conditional) constant was measured at, which holds the proton
    // competition its source folded into it; nullopt for a true stepwise constant.
    std::optional<long double> pH;
    bool operator==(const ComponentEntry&) const = default;
};

struct ComponentCatalog {
    std::vector<AddedComponent> components;
    std::vector<ComponentEntry> entries;
    bool operator==(const ComponentCatalog&) const = default;
};

// The built-in names an entry may join an added component with.
bool IsBuiltInLigandName(const std::string& name);
bool IsBuiltInMetalName(const std::string& name); // Mg, Ca and H
// The charge of a built-in ligand's free form or of a built-in metal (H: 1).
int BuiltInCharge(const std::string& name);

const AddedComponent* FindComponent(const ComponentCatalog& catalog, const std::string& name);

// An added component in a solution: its total, or (a metal only) its free concentration.
struct ComponentAmount {
    std::string name;
    bool freeGiven = false;
    long double value = 0; // mol/l
    bool operator==(const ComponentAmount&) const = default;
};

// What a solve gives for one added component.
struct ComponentSpecies {
    std::string name;
    long double M = 0;
    std::string metal; // the metal it holds; empty for a protonated free ligand
    int charge = 0;    // for the ionic strength and the charge balance: MHpL carries zM + zL + p
    // A complex of an added metal with an added ligand: the ligand's block lists it too.
    bool alsoInLigandBlock = false;
};
struct ComponentResult {
    std::string name;
    ComponentKind kind = ComponentKind::Ligand;
    int charge = 0; // of the free form
    long double total = 0;
    long double free = 0;
    std::vector<ComponentSpecies> species;
};

} // namespace molvex
