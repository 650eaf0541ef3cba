#include "panel/Session.h"

#include "calc/FloatingPointFaults.h"
#include "calc/Solve.h"
#include "chem/Species.h"
#include "format/Format.h"
#include "report/Report.h"

#include <cmath>

namespace molvex {

namespace {

bool AllFinite(const SolutionRecord& r) {
    for (const auto& f : kRecordFields)
        if (!std::isfinite(r.*f.member))
            return false;
    return true;
}

CalculateOutcome Faulted(SolveResult solve) {
    CalculateOutcome outcome;
    outcome.status = CalculateStatus::Faulted;
    outcome.solve = std::move(solve);
    return outcome;
}

// A number as the panel shows it, without the blanks that align it in a field.
std::string Shown(long double x, int w, int d) {
    std::string text = FormatReal(x, w, d);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string Conditions(const SolutionRecord& r) {
    return "ionic strength " + Shown(r.IonicStrength, 5, 3) + " M and pH " + Shown(r.PH, 5, 2);
}

} // namespace

void StartSession(Session& s) {
    s.panel.mode = 1;
    s.convergence = InitConvergence();
    SetModeDefaults(s.panel.values, s.panel.mode);
    ResetSolution(s.record, s.panel.values);
    LoadConstantsAt(s.table, s.record.IonicStrength, s.record.PH);
    RefreshPanel(s.panel);
}

CalculateOutcome Calculate(Session& s) {
    CalculateOutcome outcome;
    SolutionRecord record = s.record;
    if (auto error = ReadInputs(s.panel, record)) {
        outcome.status = CalculateStatus::Rejected;
        outcome.rejected = std::move(error);
        return outcome;
    }

    ConstantTable table = s.table;
    ClearFloatingPointFaults();
    CorrectForIonicStrength(table, record.IonicStrength);
    ConvertAtPH(table, record.PH);
    if (FloatingPointFaultRaised())
        return Faulted(TakeFloatingPointFault("the conversion of the binding constants at " +
                                              Conditions(record)));

    outcome.solve = Solve(record, table, s.panel.mode, s.convergence);
    if (!outcome.solve.succeeded())
        return Faulted(outcome.solve);

    ClearFloatingPointFaults();
    ComputeSpecies(record);
    record.HasResults = true;
    DisplayText report;
    WriteReport(report, record);
    if (FloatingPointFaultRaised() || !AllFinite(record)) {
        SolveResult fault = TakeFloatingPointFault("the species and the report");
        if (fault.succeeded()) {
            fault.fault = SolveFault::Overflow;
            fault.message = "a result is not a finite number at " + Conditions(record);
        }
        fault.passes = outcome.solve.passes;
        return Faulted(fault);
    }

    // A result that no field could show is refused here, before the panel can be asked to.
    PanelValues values = s.panel.values;
    StoreResultsToPanel(record, values);
    if (const std::optional<Field> f = FieldBeyondItsText(values)) {
        SolveResult fault;
        fault.fault = SolveFault::Overflow;
        const bool concentration = InfoOf(*f).kind == FieldKind::Concentration;
        fault.message = "the result " + std::string(InfoOf(*f).code) + " = " +
                        Shown(values[static_cast<int>(*f)], 5, 3) +
                        (concentration ? " M is beyond what its field can show in mM"
                                       : " is beyond what its field can show");
        fault.passes = outcome.solve.passes;
        return Faulted(fault);
    }

    s.record = record;
    s.table = table;
    s.panel.values = values;
    s.display.text += report.text;
    return outcome;
}

bool Results(Session& s) {
    if (!s.record.HasResults)
        return false;
    WriteReport(s.display, s.record);
    return true;
}

void Freshen(Session& s) {
    s.panel.mode = 1;
    SetModeDefaults(s.panel.values, s.panel.mode);
    ResetSolution(s.record, s.panel.values);
    LoadConstantsAt(s.table, s.record.IonicStrength, s.record.PH);
    ClearDisplay(s.display);
    RefreshPanel(s.panel);
    s.panel.focus = Field::IO;
}

void SelectMode(Session& s, Mode mode) {
    RadioGroup1Click(s.panel, mode, s.record.HasResults);
}

} // namespace molvex
