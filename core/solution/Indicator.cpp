#include "solution/Indicator.h"

#include "chem/Numeric.h"
#include "format/Format.h"
#include "solution/AddedConstants.h"

#include <cmath>

namespace molvex {

namespace {

std::optional<int> MetalCharge(const ComponentCatalog& catalog, const std::string& metal) {
    if (metal == "H")
        return std::nullopt;
    if (IsBuiltInMetalName(metal))
        return BuiltInCharge(metal);
    const AddedComponent* c = FindComponent(catalog, metal);
    if (c && c->kind == ComponentKind::Metal)
        return c->charge;
    return std::nullopt;
}

std::string Decimals(long double x, int d) {
    return FormatRealUnpadded(x, 10, d);
}

} // namespace

std::optional<IndicatorKd> IndicatorKdIn(const ConstantTable& t, const ComponentCatalog& catalog,
                                         const std::string& indicator, const std::string& metal,
                                         long double ionicStrength, long double pH) {
    const AddedComponent* c = FindComponent(catalog, indicator);
    const std::optional<int> q = MetalCharge(catalog, metal);
    if (!c || c->kind != ComponentKind::Ligand || !q)
        return std::nullopt;
    const int z = -c->charge;
    IndicatorKd out;
    out.indicator = indicator;
    out.metal = metal;
    out.ionicStrength = ionicStrength;
    out.pH = pH;
    long double kh[kSteps] = {0, 0, 0, 0};
    long double km[3] = {0, 0, 0};
    const ComponentEntry* ml = nullptr;
    for (const ComponentEntry& e : catalog.entries) {
        if (e.ligand != indicator)
            continue;
        if (e.metal == "Mg")
            out.magnesium = true;
        if (e.metal == "H") {
            kh[e.protons] = Pow10(AddedLogKAt(t, e, 1, z, ionicStrength) - pH);
            out.protonSteps = true;
        } else if (e.metal == metal) {
            km[e.protons] = Pow10(AddedLogKAt(t, e, *q, z, ionicStrength));
            if (e.protons == 0)
                ml = &e;
        }
    }
    if (!ml)
        return std::nullopt;
    // The same polynomials the general solve builds, so that the Kd shown is the one used.
    const long double poly = (((kh[3] + 1) * kh[2] + 1) * kh[1] + 1) * kh[0] + 1;
    const long double binding = (km[2] * kh[1] + km[1]) * kh[0] + km[0];
    out.kd = poly / binding;
    out.measuredKd = Pow10(-ml->logK);
    out.measuredIonicStrength = ml->ionicStrength;
    out.measuredTemperatureC = ml->temperatureC;
    out.measuredPH = ml->pH;
    out.enthalpy = ml->deltaH.has_value();
    return out;
}

std::vector<std::string> IndicatorKdCaveats(const IndicatorKd& k,
                                            std::optional<long double> solutionC) {
    std::vector<std::string> out;
    const std::string of = "the Kd of " + k.indicator + " for " + k.metal;
    if (!k.protonSteps) {
        if (!k.measuredPH)
            out.push_back("the catalog gives no proton steps of " + k.indicator + ", so " + of +
                          " is taken as independent of pH");
        else if (std::fabs(*k.measuredPH - k.pH) >= 0.005L)
            out.push_back(of + " is an apparent one, measured at pH " + Decimals(*k.measuredPH, 2) +
                          "; the catalog gives no proton steps of " + k.indicator +
                          ", so it is taken unchanged at pH " + Decimals(k.pH, 2));
    }
    if (std::fabs(k.ionicStrength - k.measuredIonicStrength) > 1e-9L)
        out.push_back(of + " is moved from I = " + Decimals(k.measuredIonicStrength, 3) + " M to " +
                      Decimals(k.ionicStrength, 3) +
                      " M by the activity rule every added constant follows; its source does not "
                      "give the effect of the ionic strength");
    if (!k.measuredTemperatureC) {
        out.push_back("the temperature " + of + " was measured at is not given");
    } else if (!solutionC || std::fabs(*solutionC - *k.measuredTemperatureC) >= 0.05L) {
        std::string line = of + " holds at " + Decimals(*k.measuredTemperatureC, 1) +
                           " C, where it was measured; ";
        line += k.enthalpy ? "added constants are not moved to another temperature"
                           : "its source gives no enthalpy to move it by";
        if (solutionC)
            line += " (the constants are at " + Decimals(*solutionC, 1) + " C)";
        out.push_back(line);
    }
    if (k.metal == "Ca" && !k.magnesium)
        out.push_back("the catalog gives no Mg constant of " + k.indicator +
                      ", so its Kd for Ca leaves out the competition of Mg2+");
    return out;
}

std::vector<BoundShare> BoundShares(const ComponentResult& ligand) {
    std::vector<BoundShare> out;
    for (const ComponentSpecies& s : ligand.species) {
        if (s.metal.empty())
            continue;
        BoundShare* share = nullptr;
        for (BoundShare& b : out)
            if (b.metal == s.metal)
                share = &b;
        if (!share) {
            out.push_back({s.metal, 0, 0});
            share = &out.back();
        }
        share->held += s.M;
    }
    for (BoundShare& b : out)
        b.fraction = ligand.total > 0 ? b.held / ligand.total : 0;
    return out;
}

} // namespace molvex
