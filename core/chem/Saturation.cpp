#include "chem/Saturation.h"

#include "chem/ActivityTerm.h"
#include "chem/Water.h"

#include <array>
#include <cmath>

namespace molvex {

namespace {

// minteq.v4.dat, the database distributed with PHREEQC 3 (usgs-coupled/phreeqc3,
// database/minteq.v4.dat, commit 0cf6b06b39f3832bc838ad0c66459cda1550cb2e), phase entries,
// each reaction and log_k as written there. No calcium citrate phase was found in it, so
// none is listed.
const std::array<SolidPhase, 7> kPhases = {{
    {"CaHPO4:2H2O", "CaHPO4.2H2O (brushite)", 1, 0, 1, 1, -18.995L},
    {"CaHPO4", "CaHPO4 (monetite)", 1, 0, 1, 1, -19.275L},
    {"Ca3(PO4)2(beta)", "beta-Ca3(PO4)2", 3, 0, 2, 0, -28.92L},
    {"Ca4H(PO4)3:3H2O", "Ca4H(PO4)3.3H2O (octacalcium phosphate)", 4, 0, 3, 1, -47.08L},
    {"Hydroxylapatite", "Ca5(PO4)3OH", 5, 0, 3, -1, -44.333L},
    {"Mg3(PO4)2", "Mg3(PO4)2", 0, 3, 2, 0, -23.28L},
    {"MgHPO4:3H2O", "MgHPO4.3H2O", 0, 1, 1, 1, -18.175L},
}};

} // namespace

std::span<const SolidPhase> SolidPhases() {
    return kPhases;
}

std::string_view SolidPhaseSource() {
    return "minteq.v4.dat (PHREEQC 3), phase entries";
}

std::vector<SaturationIndex> SaturationIndices(const SolutionRecord& r, long double ionicStrength,
                                               long double celsius) {
    std::vector<SaturationIndex> out;
    if (!(r.FreePO4 > 0))
        return out;
    const long double d = DaviesTerm(ionicStrength, DebyeHuckelA(celsius));
    const long double logCa = r.FreeCa > 0 ? std::log10(r.FreeCa) - 4 * d : 0;
    const long double logMg = r.FreeMg > 0 ? std::log10(r.FreeMg) - 4 * d : 0;
    const long double logPo4 = std::log10(r.FreePO4) - 9 * d;
    const long double logH = -r.PH;
    for (const SolidPhase& p : kPhases) {
        if ((p.ca > 0 && !(r.FreeCa > 0)) || (p.mg > 0 && !(r.FreeMg > 0)))
            continue;
        const long double logIap = p.ca * logCa + p.mg * logMg + p.po4 * logPo4 + p.h * logH;
        out.push_back({p, logIap - p.logK});
    }
    return out;
}

} // namespace molvex
