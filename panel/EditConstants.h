#pragma once
// The commands of the binding-constants window that change the constants: SetValues reads
// the typed entries into the session's set, LoadDefault restores the built-in set. Cancel
// changes nothing: the window shows its view again.

#include "panel/BindingConstantsView.h"
#include "panel/Session.h"

#include <optional>
#include <string>

namespace molvex {

using ConstantTexts = std::string[kLigands][kCations][kSteps];

struct ConstantEntryError {
    int ligand = 0, cation = 0, k = 1;
    std::string message;
    std::string Describe() const; // "ATP -Mg, k = 2: ..."
};

// Reads every entry whose text differs from what `shown` wrote there (an untouched entry keeps
// its exact value, not the digits shown), as a log K of the view shown: at the reference ionic
// strength, or at the view's ionic strength and moved to the reference by the program's own
// correction. An empty or unreadable entry, or one typed into a constant the set does not
// have, rejects the whole command: nothing is applied and the error names the first such
// entry. On success the next Calculate uses the edited set.
std::optional<ConstantEntryError> SetValues(Session& session, const BindingConstantsView& shown,
                                            const ConstantTexts& typed);

// The built-in set, for the next Calculate.
void LoadDefault(Session& session);

} // namespace molvex
