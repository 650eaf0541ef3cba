#pragma once
// The state of one run of MOLVEX and the commands of its main window, without a
// toolkit: a window and the command line are two faces of this one model.

#include "base/SolutionRecord.h"
#include "calc/SolveResult.h"
#include "chem/ConstantTable.h"
#include "chem/Numeric.h"
#include "constants/ConstantSet.h"
#include "panel/CalculationOutcome.h"
#include "panel/IonicStrengthChoice.h"
#include "panel/Panel.h"
#include "panel/ReadInputs.h"
#include "report/DisplayText.h"
#include "solution/ComputeWithComponents.h"
#include "solution/ConstantsReuse.h"

#include <optional>
#include <string>
#include <vector>

namespace molvex {

struct Session {
    // The set whose values the table's reference layer holds: its name and sources.
    ConstantSet constants;
    ConstantTable table;
    SolutionRecord record;
    Panel panel;
    Convergence convergence;
    DisplayText display;
    // The last conversion of the constants, reused while the table, the ionic strength and
    // the pH of a Calculate stay bit for bit those it was made for.
    ConstantsReuse constantsReuse;
    // Components beyond the built-in ones: those that can be added, those added with their
    // amounts, the solver, and each added one's results of the last Calculate.
    ComponentCatalog catalog;
    std::vector<ComponentAmount> added;
    SolverChoice solver = SolverChoice::Specified;
    std::vector<ComponentResult> componentResults;
    bool generalSolverUsed = false; // by the last Calculate
    // Whether a face computes the ionic strength from every ion before it calculates; the
    // panel's Calculate itself takes IO as typed.
    IonicStrengthChoice ionicStrength;
    // The lines a face added to the display after the last report (the computed ionic
    // strength, the components' blocks), for Results to show with it again; each Calculate
    // clears them.
    std::vector<std::string> reportTail;
};

// Mode 1, the epsilon and tolerance, the mode-1 defaults, the constants at the default
// ionic strength and pH, and the fields filled.
void StartSession(Session& session);

// Reads the fields, solves and appends the report; the outcome holds the solved record. A
// rejected field or a fault leaves the record, the constants, the panel values, the flags
// and the display as they were.
CalculationOutcome Calculate(Session& session);

// The message of Results when no calculation has completed.
inline constexpr const char* kNoResultsMessage = "\r\nThere is no results.\r\n";

// Appends the report of the last calculation once more, with its reportTail; false when
// there is none.
bool Results(Session& session);

// Back to mode 1 with its defaults, no results, the default constants, no added component,
// the specified solver, the ionic strength as typed and an empty display.
void Freshen(Session& session);

// Makes `set` the constants of the next Calculate, converted to the table's reference ionic
// strength, and brings the table's other layers to the record's ionic strength and pH.
void UseConstantSet(Session& session, const ConstantSet& set);

// The report line that names the constants in use; empty for the built-in constants.
std::string ConstantsLine(const Session& session);

// A click on the mode selector.
void SelectMode(Session& session, Mode mode);

} // namespace molvex
