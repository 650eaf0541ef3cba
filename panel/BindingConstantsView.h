#pragma once
// What the binding-constants window shows: a title line and the 60 constants as log10
// values, corrected to the panel's ionic strength or at the reference 0.1 M.

#include "chem/Indices.h"
#include "panel/Session.h"

#include <optional>
#include <string>

namespace molvex {

struct BindingConstantsView {
    std::string title;
    std::string texts[kLigands][kCations][kSteps]; // [ligand][cation][k - 1]
};

// The view at the ionic strength of the panel's IO field; nullopt (and the focus on IO)
// when that field holds no valid ionic strength. Reads the session only.
std::optional<BindingConstantsView> ShowBindingConstants(Session& session, bool reference);

// The name of the edit of one constant: "EditATH1" is ATP-H, k = 1.
std::string ConstantEditName(int ligand, int cation, int k);

} // namespace molvex
