#include "panel/ConstantsAnalysis.h"

#include "constants/Uncertainty.h"
#include "panel/ConstantsText.h"
#include "panel/NumberText.h"
#include "panel/ReadInputs.h"
#include "solution/ComputeSolution.h"

namespace molvex {

namespace {

// The panel's fields as a Calculate would read them, or why they cannot be.
std::optional<std::string> ReadPanel(const Session& s, SolutionRecord& given) {
    Panel panel = s.panel;
    given = s.record;
    if (const auto error = ReadInputs(panel, given))
        return error->Describe();
    return std::nullopt;
}

void Write(Session& s, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        AddToDisplay(s.display, line);
}

} // namespace

std::optional<std::string> CompareWithSet(Session& s, const ConstantSet& other,
                                          const std::string& otherLabel) {
    SolutionRecord given;
    if (auto error = ReadPanel(s, given))
        return error;
    ConstantTable otherTable = s.table;
    ApplyConstantSet(other, otherTable);
    const SolutionResult a = ComputeSolution(given, s.table, s.panel.mode, s.convergence);
    if (!a.succeeded())
        return "with the constants in use: " + a.solve.message;
    const SolutionResult b = ComputeSolution(given, otherTable, s.panel.mode, s.convergence);
    if (!b.succeeded())
        return "with " + otherLabel + ": " + b.solve.message;
    Write(s, ComparisonLines(s.constants.name + " (in use)", other.name + " (" + otherLabel + ")",
                             a.record, b.record));
    AddToDisplay(s.display, std::string(77, '-'));
    return std::nullopt;
}

std::optional<std::string> WriteUncertainty(Session& s, const std::string& fallbackSdText) {
    long double fallbackSd = 0;
    if (fallbackSdText.find_first_not_of(' ') != std::string::npos) {
        const ParsedNumber n = ParseNumber(fallbackSdText);
        if (!n.ok() || n.value < 0)
            return "the sd \"" + fallbackSdText + "\" is not a number of 0 or more (log units)";
        fallbackSd = n.value;
    }
    SolutionRecord given;
    if (auto error = ReadPanel(s, given))
        return error;
    const SolutionResult solved = ComputeSolution(given, s.table, s.panel.mode, s.convergence);
    if (!solved.succeeded())
        return solved.solve.message;
    const UncertaintyOptions options;
    const auto u = MonteCarloUncertainty(given, s.table, SdsOf(s.constants, fallbackSd),
                                         s.panel.mode, s.convergence, options);
    if (!u)
        return "every draw of the constants faulted";
    Write(s, UncertaintyLines(*u, solved.record, s.panel.mode, s.constants, fallbackSd,
                              options.seed, "give an sd in the window"));
    AddToDisplay(s.display, std::string(77, '-'));
    return std::nullopt;
}

} // namespace molvex
