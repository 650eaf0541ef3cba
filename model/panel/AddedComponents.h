#pragma once
// The added components as every face takes them: the catalog read from its files, an amount
// read from its NAME=TEXT against the catalog, the part of the catalog a solution uses, and
// the lines that follow the report with each added component's results.

#include "chem/Components.h"
#include "panel/Session.h"
#include "solution/Indicator.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace molvex {

// Adds the components and entries of the file `path` to `catalog` (MergeCatalog), each
// component marked with the file; a bad file is the message, naming it, and changes nothing.
std::optional<std::string> AddCatalogFile(ComponentCatalog& catalog, const std::string& path);

// The bundled catalog, then the file `path` when not empty (its components marked with its
// name), then `own` (the components of the constant set in use), merged in that order; the
// first bad file is the message, naming it.
std::variant<ComponentCatalog, std::string> ReadCatalog(const std::string& path,
                                                        const ComponentCatalog& own);

// NAME=TEXT of --add (a total) or, with freeGiven, of --add-free (a metal's free
// concentration); TEXT in mM or as a p text, as the fields read it. The message names the
// option, the text and what is accepted.
std::variant<ComponentAmount, std::string>
ReadComponentAmount(const std::string& assignment, bool freeGiven, const ComponentCatalog& catalog);

// The components the amounts name and every entry joining two components in use (the
// built-in ones included): what a set must hold to compute the solution again.
ComponentCatalog CatalogInUse(const ComponentCatalog& catalog,
                              const std::vector<ComponentAmount>& added);

// The catalog's component of a result when it is an indicator, else null; and its Ca Kd in
// the solution of the last Calculate, beside the one its source measured.
const AddedComponent* IndicatorOf(const Session& session, const ComponentResult& result);
std::optional<IndicatorKd> CaKdOf(const Session& session, const ComponentResult& result);

// After the report: one block per added component of the last Calculate (its total, its
// free concentration, each species; an indicator's share held by each metal and its Ca Kd),
// then the solver's line when the general solver computed.
std::vector<std::string> ComponentBlockLines(const Session& session);

} // namespace molvex
