// Reads only what a mixture needs of a solution file: "format", "mode" and the texts of
// "fields". The full solution document reader replaces this once it is in the engine.
#include "recipe/SolutionFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace molvex {

std::optional<std::string> CalculateSolutionFile(const std::string& path, Session& session) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return path + ": cannot be opened for reading";
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return path + ": not JSON: " + e.what();
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != "molvex-solution")
        return path + ": \"format\" must be \"molvex-solution\"";
    const std::optional<Mode> mode = doc.contains("mode") && doc["mode"].is_number_integer()
                                         ? Mode::FromNumber(doc["mode"].get<long long>())
                                         : std::nullopt;
    if (!mode)
        return path + ": \"mode\" must be a mode, 1 to 7";
    if (!doc.contains("fields") || !doc["fields"].is_object())
        return path + ": \"fields\" must be an object of field codes and their texts";
    StartSession(session);
    SelectMode(session, *mode);
    for (const auto& [code, value] : doc["fields"].items()) {
        const auto field = FieldFromCode(code);
        if (!field)
            return path + ": unknown field code \"" + code + "\"";
        if (!value.is_string())
            return path + ": the text of " + code + " must be a text";
        if (IsEditable(session.panel[*field]))
            SetFieldText(session.panel, *field, value.get<std::string>());
    }
    const CalculateOutcome outcome = Calculate(session);
    if (outcome.status == CalculateStatus::Rejected)
        return path + ": " + outcome.rejected->Describe();
    if (outcome.status == CalculateStatus::Faulted)
        return path + ": the calculation failed: " + outcome.solve.message;
    return std::nullopt;
}

} // namespace molvex
