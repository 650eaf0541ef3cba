#include "series/Series.h"

#include "checks/CalculateWithWarnings.h"
#include "document/SolutionDocument.h"
#include "panel/NumberText.h"
#include "series/SeriesRange.h"

namespace molvex {

std::optional<std::string> PlanSeries(const Solution& solution, const SeriesDefinition& definition,
                                      SeriesPlan& plan) {
    const FieldInfo& info = InfoOf(definition.field);
    if (!IsInputIn(definition.field, solution.mode)) {
        return std::string(info.code) + " is not an input in mode " +
               std::to_string(solution.mode) + " (inputs: " + InputCodeList(solution.mode) + ")";
    }
    if (auto error = ExpandRange(definition.range, info.kind, plan.texts))
        return std::string(info.code) + ": " + *error;
    StartFrom(plan.start, solution);
    plan.field = definition.field;
    return std::nullopt;
}

std::optional<std::string> PlanComponentSeries(const Solution& solution, const std::string& name,
                                               const std::string& range, SeriesPlan& plan) {
    std::string code(kAddedPrefix);
    code += name;
    const std::vector<ComponentAmount>& added = solution.components.added;
    std::size_t index = 0;
    while (index < added.size() && added[index].name != name)
        ++index;
    if (index == added.size()) {
        code += ": ";
        code += name;
        code += " is not added (give --add NAME=TEXT, or --add-free NAME=TEXT for a metal's free "
                "concentration; the range replaces its amount)";
        return code;
    }
    if (auto error = ExpandRange(range, FieldKind::Concentration, plan.texts)) {
        code += ": ";
        code += *error;
        return code;
    }
    StartFrom(plan.start, solution);
    plan.component = index;
    return std::nullopt;
}

CalculationOutcome CalculateResult(Session& session) {
    CalculationOutcome outcome = CalculateWithWarnings(session);
    if (outcome.ok())
        outcome.report = DisplayLines(session.display);
    return outcome;
}

Session& Restart(CalculationContext& context, const Session& start) {
    Session& s = context.session;
    if (context.start != &start) {
        ConstantsReuse kept = std::move(s.constantsReuse);
        s = start;
        s.constantsReuse = std::move(kept);
        context.start = &start;
        return s;
    }
    s.panel = start.panel;
    s.record = start.record;
    s.table = start.table;
    s.convergence = start.convergence;
    s.added = start.added; // a component's series or a batch row may have changed an amount
    // Cleared, not copied: the text keeps its capacity from one report to the next.
    s.display.text.assign(start.display.text);
    return s;
}

SeriesPoint RunSeriesPoint(const SeriesPlan& plan, std::size_t index, CalculationContext* context) {
    // Made only when no context is given: a context holds a whole session.
    std::optional<CalculationContext> local;
    Session& session = Restart(context ? *context : local.emplace(), plan.start);
    SeriesPoint point;
    point.text = plan.texts.at(index);
    if (!plan.component) {
        SetFieldText(session.panel, plan.field, point.text);
    } else {
        // Read as --add reads its text, so that a point equals that single calculation.
        ComponentAmount& amount = session.added[*plan.component];
        const ParsedConcentration parsed = ParseConcentration(point.text);
        if (!parsed.number.ok() || !(parsed.molar() >= 0)) {
            point.result.status = OutcomeStatus::Rejected;
            point.result.field = std::string(kAddedPrefix) + amount.name;
            point.result.message = "cannot read " + point.result.field + "=\"" + point.text +
                                   "\": give mM, 0 or more, or p and an exponent (p6 is 1 uM)";
            return point;
        }
        amount.value = parsed.molar();
    }
    point.result = CalculateResult(session);
    if (point.result.ok())
        point.components = session.componentResults;
    return point;
}

SeriesRun RunSeries(const Solution& solution, const SeriesDefinition& definition) {
    SeriesRun run;
    SeriesPlan plan;
    run.error = PlanSeries(solution, definition, plan);
    if (run.error)
        return run;
    run.points.reserve(plan.texts.size());
    CalculationContext context;
    for (std::size_t i = 0; i < plan.texts.size(); ++i)
        run.points.push_back(RunSeriesPoint(plan, i, &context));
    return run;
}

} // namespace molvex
