#pragma once
// Added components as a face is given them (a name from the catalog and the text typed for
// its amount) turned into the amounts a session computes with, the catalog they are chosen
// from, and the solver. Every face (the command line, the Python module, the web page)
// refuses the same inputs with the same words, each naming its own options.

#include "panel/Session.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace molvex {

// How a face names the options its user types; the command line's by default.
struct ComponentOptionNames {
    std::string add = "--add";          // a component's total
    std::string addFree = "--add-free"; // a metal's free concentration
    std::string solver = "--solver";
    std::string list = "--list-components"; // what lists the catalog
};

// ReadCatalog (panel/AddedComponents.h) with the bundled catalog given, for a face that
// reads the bundled files once: `bundled`, then the file `path` when not empty, then `own`.
std::variant<ComponentCatalog, std::string>
ReadCatalog(const ComponentCatalog& bundled, const std::string& path, const ComponentCatalog& own);

// "bracketing" (the specified iteration) or "newton" (the general solver for the built-in
// system too).
std::variant<SolverChoice, std::string> SolverOf(const std::string& text,
                                                 const ComponentOptionNames& names);

// The component `name` of `catalog` at the concentration `text` (mM, or a p text, as the
// fields read it): its total, or for a metal with `freeGiven` its free concentration.
// ReadComponentAmount reads molvex-cli's NAME=TEXT with it.
std::variant<ComponentAmount, std::string>
ComponentAmountOf(const std::string& name, const std::string& text, bool freeGiven,
                  const ComponentCatalog& catalog, const ComponentOptionNames& names);

// Appends `amount`; the message when its component is added already.
std::optional<std::string> AddAmount(std::vector<ComponentAmount>& added,
                                     const ComponentAmount& amount);

} // namespace molvex
