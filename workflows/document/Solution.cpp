#include "document/Solution.h"

#include "format/Format.h"

namespace molvex {

std::string ConstantsCaption(const Solution& solution) {
    std::string caption = "Binding constants: " + solution.constants.name;
    if (const auto t = TemperatureOf(solution))
        caption += " at " + FormatRealUnpadded(*t, 6, 1) + " C";
    return caption;
}

Solution SolutionOf(const Session& session) {
    Solution solution;
    solution.mode = session.panel.mode;
    for (int i = 0; i < kFieldCount; ++i)
        solution.texts[static_cast<std::size_t>(i)] =
            session.panel.fields[static_cast<std::size_t>(i)].text;
    if (!HoldsBuiltInConstants(session.table))
        solution.constants = SetOfTable(session.table, session.constants);
    solution.components = {session.catalog, session.added, session.solver};
    solution.ionicStrength = session.ionicStrength;
    return solution;
}

void StartFrom(Session& session, const Solution& solution) {
    StartSession(session);
    if (!IsBuiltInSet(solution.constants))
        UseConstantSet(session, solution.constants);
    session.catalog = solution.components.catalog;
    session.added = solution.components.added;
    session.solver = solution.components.solver;
    session.ionicStrength = solution.ionicStrength;
    SelectMode(session, solution.mode);
    for (const FieldInfo& info : kFields) {
        const std::string& text = solution.texts[static_cast<std::size_t>(info.field)];
        if (IsEditable(session.panel[info.field]) && session.panel[info.field].text != text)
            SetFieldText(session.panel, info.field, text);
    }
}

} // namespace molvex
