#include "panel/ComponentBlocks.h"

#include "format/Format.h"
#include "solution/Indicator.h"

namespace molvex {

namespace {

std::string Padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

const AddedComponent* IndicatorOf(const Session& s, const ComponentResult& c) {
    const AddedComponent* found = FindComponent(s.catalog, c.name);
    return found && found->indicator ? found : nullptr;
}

std::string KdConditions(long double ionicStrength, std::optional<long double> pH,
                         std::optional<long double> celsius) {
    std::string out = " at I = " + FormatRealUnpadded(ionicStrength, 10, 3) + " M";
    if (pH)
        out += ", pH " + FormatRealUnpadded(*pH, 10, 2);
    if (celsius)
        out += ", " + FormatRealUnpadded(*celsius, 10, 1) + " C";
    return out;
}

// An indicator's lines after its species: what each metal holds of it, and its Ca Kd in
// the solution beside the one its source measured.
void AddIndicatorLines(std::vector<std::string>& lines, const Session& s,
                       const ComponentResult& c) {
    for (const BoundShare& b : BoundShares(c)) {
        std::string label = b.metal.substr(0, 5) + "-bound";
        lines.push_back("  " + Padded(label, 12) + FormatConcentration(b.held) + " (" +
                        FormatRealUnpadded(100 * b.fraction, 10, 3) + " % of the total)");
    }
    const std::optional<IndicatorKd> kd =
        IndicatorKdIn(s.table, s.catalog, c.name, "Ca", s.record.IonicStrength, s.record.PH);
    if (!kd)
        return;
    lines.push_back("  " + Padded("Kd Ca", 12) + FormatConcentration(kd->kd) +
                    KdConditions(kd->ionicStrength, kd->pH, std::nullopt));
    lines.push_back(
        "  " + Padded("measured", 12) + FormatConcentration(kd->measuredKd) +
        KdConditions(kd->measuredIonicStrength, kd->measuredPH, kd->measuredTemperatureC) +
        (kd->measuredPH ? " (an apparent Kd)" : ""));
}

} // namespace

std::vector<std::string> ComponentBlockLines(const Session& s) {
    std::vector<std::string> lines;
    for (const ComponentResult& c : s.componentResults) {
        const bool indicator = IndicatorOf(s, c) != nullptr;
        lines.push_back(c.name + (c.kind == ComponentKind::Metal ? " (added metal)"
                                  : indicator                    ? " (added ligand, indicator)"
                                                                 : " (added ligand)"));
        lines.push_back("  " + Padded("total", 12) + FormatConcentration(c.total));
        lines.push_back("  " + Padded("free", 12) + FormatConcentration(c.free));
        for (const ComponentSpecies& sp : c.species) {
            // A name of 12 or more keeps a blank before its number; one beyond 40 is cut, so
            // that the line stays within 100 characters.
            std::string name = sp.name.size() > 40 ? sp.name.substr(0, 40) : sp.name;
            std::string line = "  " + Padded(name, 12);
            if (name.size() >= 12)
                line += ' ';
            line += FormatConcentration(sp.M);
            lines.push_back(std::move(line));
        }
        if (indicator)
            AddIndicatorLines(lines, s, c);
    }
    if (s.generalSolverUsed)
        lines.push_back("Solver: general (Newton on the logarithms of the free metals)");
    return lines;
}

} // namespace molvex
