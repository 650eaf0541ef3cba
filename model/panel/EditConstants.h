#pragma once
// The commands of the binding-constants window that change the constants: SetValues reads
// the typed entries into the session's set, LoadDefault restores the built-in set, a
// temperature moves the set, and sets are saved and opened. Cancel changes nothing: the
// window shows its view again.

#include "constants/ConstantSetFile.h"
#include "fileio/AtomicFile.h"
#include "panel/BindingConstantsView.h"
#include "panel/Session.h"

#include <optional>
#include <string>
#include <vector>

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

// The built-in set, for the next Calculate. The activity term chosen stays: it is a choice of
// the calculation, not data of a set; so does it when a set is opened.
void LoadDefault(Session& session);

// The set in use once more, moved between ionic strengths by `model` from the next
// Calculate on (molvex-cli's --activity).
void UseActivityModel(Session& session, ActivityModel model);

struct TemperatureOutcome {
    std::optional<std::string> error;  // nothing was moved
    std::vector<std::string> notMoved; // constants without an enthalpy, by EntryName
};

// Moves the constants in use to the temperature `text` (degrees Celsius, the panel's number
// syntax) by van 't Hoff; an empty text leaves them at their set's temperature.
TemperatureOutcome MoveConstantsToTemperature(Session& session, const std::string& text);

struct WindowApplyOutcome {
    std::optional<ConstantEntryError> entry;     // a refused entry
    std::optional<std::string> temperatureError; // a refused temperature
    std::vector<std::string> notMoved;           // constants without an enthalpy
    bool ok() const { return !entry && !temperatureError; }
};

// The window's SetValues: the typed entries, then the move to the typed temperature. Either
// refused, nothing is applied.
WindowApplyOutcome SetValuesAndTemperature(Session& session, const BindingConstantsView& shown,
                                           const ConstantTexts& typed,
                                           const std::string& temperature);

// The constants in use for a solution file: nullopt for the built-in ones.
std::optional<ConstantSet> ConstantsToSave(const Session& session);

// The constants in use as a set file, with the added components and their entries (as
// CatalogInUse gives them); the entries taken from the built-in set are left out.
std::optional<WriteFailure> SaveConstants(const Session& session, const std::string& path);

// Reads a set file and uses it for the next Calculate; a bad file changes nothing.
std::optional<ConstantSetError> OpenConstants(Session& session, const std::string& path);

} // namespace molvex
