#include "provenance/ComponentsJson.h"

#include "solution/Indicator.h"

namespace molvex {

namespace {

bool IsIndicator(const Session& s, const ComponentResult& c) {
    const AddedComponent* found = FindComponent(s.catalog, c.name);
    return found && found->indicator;
}

} // namespace

nlohmann::ordered_json IndicatorJson(const Session& s, const ComponentResult& c) {
    nlohmann::ordered_json out;
    out["bound"] = nlohmann::ordered_json::array();
    for (const BoundShare& b : BoundShares(c))
        out["bound"].push_back({{"metal", b.metal},
                                {"M", static_cast<double>(b.held)},
                                {"fraction", static_cast<double>(b.fraction)}});
    const std::optional<IndicatorKd> kd =
        IndicatorKdIn(s.table, s.catalog, c.name, "Ca", s.record.IonicStrength, s.record.PH);
    if (!kd) {
        out["kd_Ca"] = nullptr;
        return out;
    }
    auto optional = [](std::optional<long double> x) {
        return x ? nlohmann::ordered_json(static_cast<double>(*x)) : nlohmann::ordered_json();
    };
    out["kd_Ca"] = {{"M", static_cast<double>(kd->kd)},
                    {"ionic_strength_M", static_cast<double>(kd->ionicStrength)},
                    {"pH", static_cast<double>(kd->pH)},
                    {"follows_pH", kd->protonSteps},
                    {"measured",
                     {{"M", static_cast<double>(kd->measuredKd)},
                      {"ionic_strength_M", static_cast<double>(kd->measuredIonicStrength)},
                      {"pH", optional(kd->measuredPH)},
                      {"temperature_C", optional(kd->measuredTemperatureC)}}},
                    {"caveats", IndicatorKdCaveats(*kd, s.constants.referenceTemperatureC)}};
    return out;
}

namespace {

nlohmann::ordered_json ComponentJson(const ComponentResult& c) {
    nlohmann::ordered_json one;
    one["name"] = c.name;
    one["kind"] = c.kind == ComponentKind::Metal ? "metal" : "ligand";
    one["total_M"] = static_cast<double>(c.total);
    one["free_M"] = static_cast<double>(c.free);
    one["species"] = nlohmann::ordered_json::array();
    for (const ComponentSpecies& sp : c.species)
        one["species"].push_back({{"name", sp.name}, {"M", static_cast<double>(sp.M)}});
    return one;
}

} // namespace

nlohmann::ordered_json ComponentsJson(const Session& s) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ComponentResult& c : s.componentResults) {
        nlohmann::ordered_json one = ComponentJson(c);
        if (IsIndicator(s, c))
            one["indicator"] = IndicatorJson(s, c);
        list.push_back(one);
    }
    return list;
}

nlohmann::ordered_json ComponentsJson(const std::vector<ComponentResult>& results) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ComponentResult& c : results)
        list.push_back(ComponentJson(c));
    return list;
}

} // namespace molvex
