#pragma once
// A series: one input field of a solution varied over a range, every other text as
// given. Each point is a full Calculate from the solution's texts with the point's text
// typed into the field, so it gives the report that typing that text by hand gives.

#include "base/SolutionRecord.h"
#include "constants/ConstantSet.h"
#include "constants/Uncertainty.h"
#include "document/Solution.h"
#include "solution/ConstantsReuse.h"

#include <optional>
#include <string>
#include <vector>

namespace molvex {

struct SeriesDefinition {
    Field field = Field::PC;
    std::string range; // FROM:TO:STEP or T1,T2,...
};

struct SeriesPoint {
    std::string text; // typed into the varied field, or the varied component's amount
    CalculationOutcome result;
    // Each added component's results when the result is ok, in the order they were added.
    std::vector<ComponentResult> components;
    // The bands of its values from the constants' uncertainty, when the run asked for them.
    std::optional<Uncertainty> bands;
};

// A checked series, ready to run point by point (from any thread: the plan is only
// read).
struct SeriesPlan {
    Session start; // the solution's texts typed in, nothing calculated
    Field field = Field::PC;
    // Set when the series varies an added component instead of a field: its place among
    // the start's added amounts, whose total (or free concentration) each text replaces.
    std::optional<std::size_t> component;
    std::vector<std::string> texts;
};

// Why the series cannot run (the field is no input of the mode, the range cannot be
// read), or nothing with the plan filled. Every point is computed under the solution's
// constants.
std::optional<std::string> PlanSeries(const Solution& solution, const SeriesDefinition& definition,
                                      SeriesPlan& plan);

// The same for a series of the added component `name`: its total, or its free concentration
// when the solution gives that, over `range` as a concentration field reads it (mM or p
// texts). Why it cannot run (the component is not added, the range cannot be read), or
// nothing with the plan filled.
std::optional<std::string> PlanComponentSeries(const Solution& solution, const std::string& name,
                                               const std::string& range, SeriesPlan& plan);

// Where series points or batch rows are calculated one after another on one thread. The
// session is copied whole from a start only when the start changes; before each other
// calculation only what a calculation changes (the panel, the record, the table, the
// display) is set back from the start, the constant set is not copied again, and the
// conversion of the constants stays in place: points at one ionic strength and pH convert
// them once, with the same results to the bit. A context serves the starts of one plan or
// one batch, which outlive it.
struct CalculationContext {
    Session session;
    const Session* start = nullptr; // the start `session` was last copied from
};

// The context's session as `start` is, the conversion of the constants kept.
Session& Restart(CalculationContext& context, const Session& start);

// Calculate with its warnings on a session as it stands, with the report's lines: the
// warnings a single Calculate of the same texts gives.
CalculationOutcome CalculateResult(Session& session);

// One point from the plan's start session, in `context` (one per thread) when given, in a
// fresh one otherwise.
SeriesPoint RunSeriesPoint(const SeriesPlan& plan, std::size_t index,
                           CalculationContext* context = nullptr);

struct SeriesRun {
    std::optional<std::string> error; // the series did not run
    std::vector<SeriesPoint> points;
};

SeriesRun RunSeries(const Solution& solution, const SeriesDefinition& definition);

} // namespace molvex
