#include "recipe/LadderComponentsOf.h"

#include "constants/ConstantSetFile.h"

namespace molvex {

std::optional<std::string> LadderComponentsOf(const Session& a, const Session& b,
                                              std::optional<LadderComponents>& components) {
    if (a.componentResults.empty() && b.componentResults.empty() &&
        a.solver == SolverChoice::Specified) {
        components.reset();
        return std::nullopt;
    }
    LadderComponents c;
    c.catalog = a.catalog;
    if (!(a.catalog == b.catalog))
        if (auto clash = MergeCatalog(c.catalog, b.catalog))
            return "the components of A and B differ: " + *clash;
    c.solver = a.solver;
    for (const ComponentResult& r : a.componentResults)
        c.a.push_back({r.name, false, r.total});
    for (const ComponentResult& r : b.componentResults)
        c.b.push_back({r.name, false, r.total});
    components = std::move(c);
    return std::nullopt;
}

} // namespace molvex
