#include "panel/ConstantsAnalysis.h"

#include "constants/Comparison.h"
#include "constants/Temperature.h"
#include "constants/Uncertainty.h"
#include "format/Format.h"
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

// "at 25 C", or that the set gives none (the built-in one).
std::string TemperatureOf(const ConstantSet& set) {
    if (!set.referenceTemperatureC)
        return "no temperature given";
    return "at " + FormatRealUnpadded(*set.referenceTemperatureC, 5, 1) + " C";
}

void Write(Session& s, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        AddToDisplay(s.display, line);
}

} // namespace

std::optional<std::string> CompareWithSet(Session& s, const ConstantSet& given_other,
                                          const std::string& otherLabel,
                                          const std::string& temperature) {
    SolutionRecord given;
    if (auto error = ReadPanel(s, given))
        return error;
    ConstantSet other = given_other;
    // Compared under the activity term in use: a set read from a file holds none of its own.
    other.activityModel = s.constants.activityModel;
    if (temperature.find_first_not_of(' ') != std::string::npos) {
        const ParsedNumber celsius = ParseNumber(temperature);
        if (!celsius.ok())
            return "Temperature: \"" + temperature + "\" is not a number of degrees Celsius";
        TemperatureMove move = MoveToTemperature(other, celsius.value);
        if (move.error)
            return "with the set " + otherLabel + ": at " + temperature + " C: " + *move.error;
        other = std::move(move.set);
    }
    ConstantTable otherTable = s.table;
    ApplyConstantSet(other, otherTable);
    const SolutionResult a = ComputeSolution(given, s.table, s.panel.mode, s.convergence);
    if (!a.succeeded())
        return "with the constants in use: " + a.solve.message;
    const SolutionResult b = ComputeSolution(given, otherTable, s.panel.mode, s.convergence);
    if (!b.succeeded())
        return "with " + otherLabel + ": " + b.solve.message;
    Write(s, ComparisonLines(s.constants.name + " (in use, " + TemperatureOf(s.constants) + "), " +
                                 MovedByText(s.constants),
                             other.name + " (" + otherLabel + ", " + TemperatureOf(other) + "), " +
                                 MovedByText(other),
                             a.record, b.record));
    AddToDisplay(s.display, std::string(77, '-'));
    return std::nullopt;
}

std::optional<ConstantSds> SdsInUse(const Session& s, const std::string& fallbackSdText,
                                    std::string& error) {
    long double fallbackSd = 0;
    if (fallbackSdText.find_first_not_of(' ') != std::string::npos) {
        const ParsedNumber n = ParseNumber(fallbackSdText);
        if (!n.ok() || !(n.value >= 0)) {
            error = "the sd \"" + fallbackSdText + "\" is not a number of 0 or more (log units)";
            return std::nullopt;
        }
        fallbackSd = n.value;
    }
    return SdsOf(s.constants, fallbackSd);
}

std::optional<std::string> WriteUncertainty(Session& s, const std::string& fallbackSdText) {
    std::string sdError;
    const auto sds = SdsInUse(s, fallbackSdText, sdError);
    if (!sds)
        return sdError;
    const long double fallbackSd = fallbackSdText.find_first_not_of(' ') == std::string::npos
                                       ? 0
                                       : ParseNumber(fallbackSdText).value;
    SolutionRecord given;
    if (auto error = ReadPanel(s, given))
        return error;
    const SolutionResult solved = ComputeSolution(given, s.table, s.panel.mode, s.convergence);
    if (!solved.succeeded())
        return solved.solve.message;
    const UncertaintyOptions options;
    const auto u =
        MonteCarloUncertainty(given, s.table, *sds, s.panel.mode, s.convergence, options);
    if (!u)
        return "every draw of the constants faulted";
    Write(s, UncertaintyLines(*u, solved.record, s.panel.mode, s.constants, fallbackSd,
                              options.seed, "give an sd in the window"));
    AddToDisplay(s.display, std::string(77, '-'));
    return std::nullopt;
}

KeyBands KeyResultBandText(const Session& s, const std::string& fallbackSdText) {
    KeyBands bands;
    std::string sdError;
    const auto sds = SdsInUse(s, fallbackSdText, sdError);
    if (!sds) {
        bands.error = sdError;
        return bands;
    }
    SolutionRecord given;
    if (auto error = ReadPanel(s, given)) {
        bands.error = error;
        return bands;
    }
    const auto u = LinearUncertainty(given, s.table, *sds, s.panel.mode, s.convergence);
    if (!u) {
        bands.error = "the constants could not be moved far enough to find the band";
        return bands;
    }
    const SolutionResult solved = ComputeSolution(given, s.table, s.panel.mode, s.convergence);
    bands.text = "95 % bands, first-order from the constants' sd (Sets > Uncertainty draws "
                 "Monte Carlo ones): " +
                 KeyResultBands(*u, solved.record, s.panel.mode);
    if (u->draws == 0)
        bands.text += " (no constant in use has an sd, so the band is 0: give one in the "
                      "binding-constants window)";
    return bands;
}

} // namespace molvex
