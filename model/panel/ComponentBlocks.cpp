#include "panel/ComponentBlocks.h"

#include "format/Format.h"

namespace molvex {

namespace {

std::string Padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.resize(width, ' ');
    return s;
}

} // namespace

std::vector<std::string> ComponentBlockLines(const Session& s) {
    std::vector<std::string> lines;
    for (const ComponentResult& c : s.componentResults) {
        lines.push_back(c.name +
                        (c.kind == ComponentKind::Metal ? " (added metal)" : " (added ligand)"));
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
    }
    if (s.generalSolverUsed)
        lines.push_back("Solver: general (Newton on the logarithms of the free metals)");
    return lines;
}

} // namespace molvex
