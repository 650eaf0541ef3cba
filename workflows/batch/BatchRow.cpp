#include "batch/BatchRow.h"

#include "document/SolutionDocument.h"
#include "panel/NumberText.h"

#include <algorithm>

namespace molvex {

namespace {

constexpr const char* kModeColumn = "mode";

CalculationOutcome RowError(long row, const std::string& problem) {
    CalculationOutcome result;
    result.status = OutcomeStatus::Rejected;
    result.message = "row " + std::to_string(row) + problem;
    return result;
}

} // namespace

std::optional<std::string> ParseBatchHeader(const std::vector<std::string>& cells,
                                            BatchHeader& header) {
    header = {};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& name = cells[i];
        for (std::size_t j = 0; j < i; ++j)
            if (cells[j] == name)
                return "the header names column \"" + name + "\" twice";
        header.names.push_back(name);
        if (name == kModeColumn) {
            header.modeColumn = i;
            header.fields.emplace_back();
            header.components.emplace_back();
            continue;
        }
        if (name.rfind(kAddedPrefix, 0) == 0 && name.size() > kAddedPrefix.size()) {
            header.fields.emplace_back();
            header.components.push_back(name.substr(kAddedPrefix.size()));
            continue;
        }
        const auto field = FieldFromCode(name);
        if (!field)
            return "the header's column " + std::to_string(i + 1) + " \"" + name +
                   "\" is neither \"mode\" nor a field code (IO PH TM TC FM PC FC TT EG ED TD "
                   "TP MT CT MD CD) nor ADD:NAME of an added component";
        header.fields.push_back(field);
        header.components.emplace_back();
    }
    return std::nullopt;
}

BatchStarts MakeBatchStarts(const ConstantSet& constants, const SolutionComponents& components) {
    BatchStarts starts;
    for (Mode m : kEveryMode) {
        // The mode's own defaults, not a solution's texts: an empty cell keeps them.
        Session& s = starts.sessions[static_cast<std::size_t>(m - 1)];
        StartSession(s);
        if (!IsBuiltInSet(constants))
            UseConstantSet(s, constants);
        s.catalog = components.catalog;
        s.added = components.added;
        s.solver = components.solver;
        SelectMode(s, m);
    }
    return starts;
}

std::optional<std::string> UnknownComponentColumn(const BatchHeader& header,
                                                  const BatchStarts& starts) {
    for (std::size_t i = 0; i < header.components.size(); ++i) {
        const std::string& name = header.components[i];
        if (!name.empty() && !FindComponent(starts.sessions[0].catalog, name))
            return "the header's column " + std::to_string(i + 1) + " \"" + header.names[i] +
                   "\": \"" + name +
                   "\" is no component of the catalog (--list-components lists them)";
    }
    return std::nullopt;
}

std::vector<std::string> BatchComponentNames(const BatchHeader& header, const BatchStarts& starts) {
    std::vector<std::string> names;
    for (const ComponentAmount& a : starts.sessions[0].added)
        names.push_back(a.name);
    for (const std::string& name : header.components)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return names;
}

CalculationOutcome RunBatchRow(const BatchHeader& header, const BatchStarts& starts,
                               Mode defaultMode, long row, const std::vector<std::string>& cells,
                               CalculationContext* context,
                               std::vector<ComponentResult>* components) {
    if (cells.size() != header.names.size())
        return RowError(row, " has " + std::to_string(cells.size()) + " cells, the header " +
                                 std::to_string(header.names.size()));
    Mode mode = defaultMode;
    if (header.modeColumn && !cells[*header.modeColumn].empty()) {
        const std::string& text = cells[*header.modeColumn];
        const auto given = text.size() == 1 ? Mode::FromNumber(text[0] - '0') : std::nullopt;
        if (!given)
            return RowError(row, ", column mode: \"" + text + "\" is not a mode (give 1 to 7)");
        mode = *given;
    }
    // Made only when no context is given: a context holds a whole session.
    std::optional<CalculationContext> local;
    Session& session = Restart(context ? *context : local.emplace(),
                               starts.sessions[static_cast<std::size_t>(mode - 1)]);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto& field = header.fields[i];
        if (cells[i].empty())
            continue;
        if (!header.components[i].empty()) {
            // Read as --add reads its text, so that a row equals that single calculation.
            const std::string& name = header.components[i];
            const ParsedConcentration parsed = ParseConcentration(cells[i]);
            if (!parsed.number.ok() || !(parsed.molar() >= 0))
                return RowError(row, ", column " + header.names[i] + ": cannot read \"" + cells[i] +
                                         "\": give mM, 0 or more, or p and an exponent (p6 is "
                                         "1 uM)");
            auto amount = std::find_if(session.added.begin(), session.added.end(),
                                       [&](const ComponentAmount& a) { return a.name == name; });
            if (amount == session.added.end()) {
                if (!FindComponent(session.catalog, name))
                    return RowError(row, ", column " + header.names[i] + ": \"" + name +
                                             "\" is no component of the catalog");
                session.added.push_back({name, false, 0});
                amount = session.added.end() - 1;
            }
            amount->value = parsed.molar();
            continue;
        }
        if (!field)
            continue;
        if (!IsEditable(session.panel[*field])) {
            std::string message = ", column ";
            message += header.names[i];
            message += ": ";
            message += header.names[i];
            message += " is not an input in mode ";
            message += std::to_string(mode);
            message += " (inputs: ";
            message += InputCodeList(mode);
            message += ")";
            return RowError(row, message);
        }
        SetFieldText(session.panel, *field, cells[i]);
    }
    CalculationOutcome result = CalculateResult(session);
    if (components && result.ok())
        *components = session.componentResults;
    if (result.status == OutcomeStatus::Rejected)
        result.message =
            "row " + std::to_string(row) + ", column " + result.field + ": " + result.message;
    return result;
}

} // namespace molvex
