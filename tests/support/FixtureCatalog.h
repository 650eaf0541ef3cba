#pragma once
// The pieces of a fixture catalog that the components' tests build their own from: a
// component and an entry with the fields the tests need, each sourced "fixture".

#include "chem/Components.h"

#include <optional>
#include <string>

namespace molvex::test {

inline AddedComponent FixtureComponent(const std::string& name, ComponentKind kind, int charge) {
    AddedComponent c;
    c.name = name;
    c.kind = kind;
    c.charge = charge;
    c.source = "fixture";
    return c;
}

inline ComponentEntry FixtureEntry(const std::string& metal, const std::string& ligand,
                                   long double logK, std::optional<long double> sd = std::nullopt) {
    ComponentEntry e;
    e.metal = metal;
    e.ligand = ligand;
    e.logK = logK;
    e.ionicStrength = 0.1L;
    e.sd = sd;
    e.source = "fixture";
    return e;
}

} // namespace molvex::test
