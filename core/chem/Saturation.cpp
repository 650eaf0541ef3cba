#include "chem/Saturation.h"

#include "chem/ActivityTerm.h"
#include "chem/Water.h"

#include <array>
#include <cmath>
#include <numbers>

namespace molvex {

namespace {

// The molar gas constant, J/(mol K), exact since the 2019 definition of the SI units; the
// value the constant sets' and the pH buffers' van 't Hoff moves take.
constexpr long double kR = 8.314462618153240L;
constexpr long double kZeroCelsius = 273.15L;

// minteq.v4.dat, the database distributed with PHREEQC 3 (usgs-coupled/phreeqc3,
// database/minteq.v4.dat, commit 0cf6b06b39f3832bc838ad0c66459cda1550cb2e), PHASES block,
// the entry of each name below: its reaction, its log_k and its delta_h (kJ), as written
// there. Four entries write "delta_h -0 kJ", a zero with the sign of a reversed reaction,
// which the file writes for a great many phases of every kind: it is read here as no
// enthalpy given, so those phases keep their 25 C log K at every temperature (a zero
// enthalpy would give the same number) and their warning says so. No calcium citrate phase
// was found in the file, so none is listed.
const std::array<SolidPhase, 7> kPhases = {{
    // CaHPO4:2H2O = Ca+2 + H+ + PO4-3 + 2H2O; log_k -18.995; delta_h 23 kJ
    {"CaHPO4:2H2O", "CaHPO4.2H2O (brushite)", 1, 0, 1, 1, -18.995L, 23.0L},
    // CaHPO4 = Ca+2 + H+ + PO4-3; log_k -19.275; delta_h 31 kJ
    {"CaHPO4", "CaHPO4 (monetite)", 1, 0, 1, 1, -19.275L, 31.0L},
    // Ca3(PO4)2 = 3Ca+2 + 2PO4-3; log_k -28.92; delta_h 54 kJ
    {"Ca3(PO4)2(beta)", "beta-Ca3(PO4)2", 3, 0, 2, 0, -28.92L, 54.0L},
    // Ca4H(PO4)3:3H2O = 4Ca+2 + H+ + 3PO4-3 + 3H2O; log_k -47.08; delta_h -0 kJ
    {"Ca4H(PO4)3:3H2O", "Ca4H(PO4)3.3H2O (octacalcium phosphate)", 4, 0, 3, 1, -47.08L, {}},
    // Ca5(PO4)3OH + H+ = 5Ca+2 + 3PO4-3 + H2O; log_k -44.333; delta_h -0 kJ
    {"Hydroxylapatite", "Ca5(PO4)3OH", 5, 0, 3, -1, -44.333L, {}},
    // Mg3(PO4)2 = 3Mg+2 + 2PO4-3; log_k -23.28; delta_h -0 kJ
    {"Mg3(PO4)2", "Mg3(PO4)2", 0, 3, 2, 0, -23.28L, {}},
    // MgHPO4:3H2O = Mg+2 + H+ + PO4-3 + 3H2O; log_k -18.175; delta_h -0 kJ
    {"MgHPO4:3H2O", "MgHPO4.3H2O", 0, 1, 1, 1, -18.175L, {}},
}};

} // namespace

std::span<const SolidPhase> SolidPhases() {
    return kPhases;
}

std::string_view SolidPhaseSource() {
    return "minteq.v4.dat (PHREEQC 3), phase entries";
}

long double SolidPhaseLogK(const SolidPhase& p, long double celsius) {
    if (!p.deltaH)
        return p.logK;
    const long double t = celsius + kZeroCelsius;
    const long double tRef = kSolidPhaseReferenceC + kZeroCelsius;
    return p.logK - *p.deltaH * 1000 / (kR * std::numbers::ln10_v<long double>)*(1 / t - 1 / tRef);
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
        const long double logK = SolidPhaseLogK(p, celsius);
        out.push_back({p, logK, logIap - logK});
    }
    return out;
}

} // namespace molvex
