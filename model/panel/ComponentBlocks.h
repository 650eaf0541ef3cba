#pragma once
// The lines that follow the report of a solution with added components: one block per
// added component (its total, its free concentration and each of its species; an
// indicator's bound shares and Ca Kd), and the solver's line when the general solver
// computed it.

#include "panel/Session.h"

#include <string>
#include <vector>

namespace molvex {

// Of the session's last Calculate; none without added components or the general solver.
std::vector<std::string> ComponentBlockLines(const Session& session);

} // namespace molvex
