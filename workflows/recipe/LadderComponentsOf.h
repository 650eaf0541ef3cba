#pragma once
// The added components two calculated solutions bring to the ladder that mixes them, as
// molvex-cli --mix and the Recipe window's ladder take them.

#include "panel/Session.h"
#include "recipe/MixingLadder.h"

#include <optional>
#include <string>

namespace molvex {

// The added components of `a` and `b`, at the totals their solves hold (a free-given metal's
// as its solve found it), under the catalog of both and a's solver; nothing in `components`
// when neither adds any and the solver is the specified one. The error says how the two
// catalogs clash; `components` is then unchanged.
std::optional<std::string> LadderComponentsOf(const Session& a, const Session& b,
                                              std::optional<LadderComponents>& components);

} // namespace molvex
