#include "panel/Session.h"

#include "calc/FloatingPointFaults.h"
#include "format/Format.h"
#include "report/Report.h"
#include "solution/ComputeSolution.h"

namespace molvex {

namespace {

CalculationOutcome Faulted(const SolveResult& solve) {
    CalculationOutcome outcome;
    outcome.status = OutcomeStatus::Faulted;
    outcome.message = solve.message;
    outcome.fault = solve.fault;
    outcome.passes = solve.passes;
    return outcome;
}

// Results whose numbers are too wide for the report's lines, which would show only part of one.
SolveResult BeyondTheReport(const SolutionRecord& r, long passes) {
    SolveResult fault;
    fault.fault = SolveFault::Overflow;
    fault.message = "the results are beyond what the report can show at ionic strength " +
                    FormatRealUnpadded(r.IonicStrength, 5, 3) + " M and pH " +
                    FormatRealUnpadded(r.PH, 5, 2) +
                    ": a number would be cut at the end of its line";
    fault.passes = passes;
    return fault;
}

} // namespace

void StartSession(Session& s) {
    s.constants = BuiltInConstantSet();
    s.panel.mode = 1;
    s.convergence = InitConvergence();
    SetModeDefaults(s.panel.values, s.panel.mode);
    ResetSolution(s.record, s.panel.values);
    LoadConstantsAt(s.table, s.record.IonicStrength, s.record.PH);
    RefreshPanel(s.panel);
}

CalculationOutcome Calculate(Session& s) {
    CalculationOutcome outcome;
    SolutionRecord given = s.record;
    if (auto error = ReadInputs(s.panel, given)) {
        outcome.status = OutcomeStatus::Rejected;
        outcome.message = error->Describe();
        outcome.field = InfoOf(error->field).code;
        return outcome;
    }

    std::vector<ComponentResult> components;
    bool general = false;
    SolutionResult solution;
    if (s.added.empty() && s.solver == SolverChoice::Specified) {
        solution = ComputeSolution(given, s.table, s.panel.mode, s.convergence, s.constantsReuse);
    } else {
        ComponentSolution withComponents = ComputeWithComponents(
            given, s.table, s.panel.mode, s.convergence, s.catalog, s.added, s.solver);
        solution = std::move(withComponents.solution);
        components = std::move(withComponents.components);
        general = withComponents.general;
    }
    outcome.passes = solution.solve.passes;
    if (!solution.succeeded())
        return Faulted(solution.solve);

    // The report goes straight onto the display, cut off again on a fault.
    const std::size_t shown = s.display.text.size();
    ClearFloatingPointFaults();
    const bool whole = WriteReport(s.display, solution.record, ConstantsLine(s));
    if (FloatingPointFaultRaised()) {
        s.display.text.resize(shown);
        SolveResult fault = TakeFloatingPointFault("the report");
        fault.passes = outcome.passes;
        return Faulted(fault);
    }

    // A result that no field could show is refused here, before the panel can be asked to.
    PanelValues values = s.panel.values;
    StoreResultsToPanel(solution.record, values);
    if (const std::optional<Field> f = FieldBeyondItsText(values)) {
        s.display.text.resize(shown);
        SolveResult fault;
        fault.fault = SolveFault::Overflow;
        const bool concentration = InfoOf(*f).kind == FieldKind::Concentration;
        fault.message = "the result " + std::string(InfoOf(*f).code) + " = " +
                        FormatRealUnpadded(values[static_cast<int>(*f)], 5, 3) +
                        (concentration ? " M is beyond what its field can show in mM"
                                       : " is beyond what its field can show");
        fault.passes = outcome.passes;
        return Faulted(fault);
    }

    if (!whole) {
        s.display.text.resize(shown);
        return Faulted(BeyondTheReport(solution.record, outcome.passes));
    }

    // Everything or nothing: the commit comes after the last check.
    s.record = solution.record;
    s.table = solution.table;
    s.panel.values = values;
    s.componentResults = std::move(components);
    s.generalSolverUsed = general;
    s.reportTail.clear();
    outcome.record = s.record;
    s.panel.calculated = true;
    return outcome;
}

bool Results(Session& s) {
    if (!s.record.HasResults)
        return false;
    WriteReport(s.display, s.record, ConstantsLine(s));
    for (const std::string& line : s.reportTail)
        AddToDisplay(s.display, line);
    return true;
}

void Freshen(Session& s) {
    s.panel.mode = 1;
    SetModeDefaults(s.panel.values, s.panel.mode);
    ResetSolution(s.record, s.panel.values);
    s.constants = BuiltInConstantSet();
    LoadConstantsAt(s.table, s.record.IonicStrength, s.record.PH);
    s.catalog = {};
    s.added.clear();
    s.solver = SolverChoice::Specified;
    s.componentResults.clear();
    s.generalSolverUsed = false;
    s.ionicStrength = {};
    s.reportTail.clear();
    ClearDisplay(s.display);
    RefreshPanel(s.panel);
    s.panel.focus = Field::IO;
}

void UseConstantSet(Session& s, const ConstantSet& set) {
    s.panel.calculated = false;
    s.constants = set;
    ApplyConstantSet(set, s.table);
    CorrectForIonicStrength(s.table, s.record.IonicStrength);
    ConvertAtPH(s.table, s.record.PH);
}

std::string ConstantsLine(const Session& s) {
    if (HoldsBuiltInConstants(s.table))
        return "";
    std::string line = "Binding constants: " + s.constants.name;
    if (s.constants.referenceTemperatureC)
        line += " at " + FormatRealUnpadded(*s.constants.referenceTemperatureC, 6, 1) + " C";
    if (s.table.reference.activityModel == ActivityModel::Davies)
        line += "; moved between ionic strengths by Davies' equation, A = " +
                FormatRealUnpadded(s.table.reference.activityCoefficient, 0, 4) + " (water at " +
                FormatRealUnpadded(DaviesTemperatureC(s.constants), 0, 1) + " C" +
                (s.constants.referenceTemperatureC ? "" : ", the set giving no temperature") + ")";
    return line;
}

void SelectMode(Session& s, Mode mode) {
    RadioGroup1Click(s.panel, mode, s.record.HasResults);
}

} // namespace molvex
