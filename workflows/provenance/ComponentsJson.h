#pragma once
// The "components" member of every JSON output of a solution with added components: each
// one's name, kind, total, free concentration and species, and an indicator's "indicator"
// member (what each metal holds of it and its Ca Kd in the solution). molvex-cli --json
// writes it, and the Python module gives the same value.

#include "panel/Session.h"

#include <nlohmann/json.hpp>

namespace molvex {

nlohmann::ordered_json ComponentsJson(const Session& session);
// The same list for the results of a series point or a batch row (without an indicator's
// "indicator" member, which needs the point's session).
nlohmann::ordered_json ComponentsJson(const std::vector<ComponentResult>& results);
// An indicator's "indicator" member: what each metal holds of it and its Ca Kd.
nlohmann::ordered_json IndicatorJson(const Session& session, const ComponentResult& indicator);

} // namespace molvex
