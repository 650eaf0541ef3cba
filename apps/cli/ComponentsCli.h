#pragma once
// The command line's added components: --add, --add-free, --components-file, --solver and
// --list-components, and the blocks and JSON of their results.

#include "panel/Session.h"
#include "provenance/ComponentsJson.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace molvex {

struct ComponentsCliOptions {
    std::vector<std::string> add;     // NAME=TEXT, a total
    std::vector<std::string> addFree; // NAME=TEXT, a metal's free concentration
    std::string catalog;              // a file added to the bundled catalog
    std::string solver = "bracketing";
    bool list = false;
};

struct ComponentsCliError {
    std::string message;
};

void AddComponentsOptions(CLI::App& app, ComponentsCliOptions& options);

bool WantsComponents(const ComponentsCliOptions& options);

// The bundled catalog files, then --components-file and the constants file's own components,
// merged in that order.
ComponentCatalog ReadCatalog(const ComponentsCliOptions& options,
                             const std::optional<ConstantSet>& requested);

// Reads the catalog (the bundled files, then --components-file and the constants file's own
// components), prints it for --list-components (returning the exit code), and puts the
// amounts and the solver into the session. `requested` gains the components in use so
// that an exported or saved set holds them.
std::optional<int> ApplyComponentsOptions(const ComponentsCliOptions& options,
                                          std::optional<ConstantSet>& requested, Session& session,
                                          std::ostream& out);

// One block per added component after the report, and the solver's line when it is not
// the specified one.
void PrintComponentBlocks(std::ostream& out, const Session& session);

} // namespace molvex
