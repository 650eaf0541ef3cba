#include "solution/ComputeWithComponents.h"

#include "solution/AddedConstants.h"

#include "calc/FloatingPointFaults.h"
#include "calc/GeneralSolve.h"
#include "chem/ActivityTerm.h"
#include "chem/CopyConstants.h"
#include "chem/Numeric.h"
#include "chem/Species.h"

#include <cmath>
#include <string>

namespace molvex {

namespace {

const char* const kLigandNames[kLigands] = {"ATP", "EGTA", "EDTA", "ADP", "PO4"};
const char* const kMetalNames[2] = {"Mg", "Ca"};

// The metals and ligands of one solve: the built-in ones first, in index order, then the
// added ones in the order of their amounts.
struct Layout {
    std::vector<std::string> metals{kMetalNames[0], kMetalNames[1]};
    std::vector<std::string> ligands{kLigandNames, kLigandNames + kLigands};
    std::vector<int> charge; // per ligand, of its free form (negative or 0)
    std::vector<int> metalCharge;
    // Conditional stepwise constants, flat so that a solve allocates little: proton steps
    // [ligand][p], metal [metal][ligand][p].
    std::vector<long double> proton, metal;
    long double& Proton(int j, int k) { return proton[static_cast<std::size_t>(j * kSteps + k)]; }
    long double Proton(int j, int k) const {
        return proton[static_cast<std::size_t>(j * kSteps + k)];
    }
    long double& Metal(int i, int j, int p) {
        return metal[static_cast<std::size_t>((i * static_cast<int>(ligands.size()) + j) * 3 + p)];
    }
    long double Metal(int i, int j, int p) const {
        return metal[static_cast<std::size_t>((i * static_cast<int>(ligands.size()) + j) * 3 + p)];
    }
};

int IndexIn(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

Layout LayoutOf(const ConstantTable& t, const SolutionRecord& r, const ComponentCatalog& catalog,
                const std::vector<ComponentAmount>& amounts) {
    Layout l;
    l.charge.reserve(kLigands + amounts.size());
    for (int i = 0; i < kLigands; ++i)
        l.charge.push_back(BuiltInCharge(kLigandNames[i]));
    l.metalCharge.reserve(2 + amounts.size());
    l.metalCharge = {2, 2};
    for (const ComponentAmount& a : amounts) {
        const AddedComponent* c = FindComponent(catalog, a.name);
        if (c->kind == ComponentKind::Metal) {
            l.metals.push_back(c->name);
            l.metalCharge.push_back(c->charge);
        } else {
            l.ligands.push_back(c->name);
            l.charge.push_back(c->charge);
        }
    }
    const std::size_t nl = l.ligands.size(), nm = l.metals.size();
    l.proton.assign(nl * kSteps, 0);
    l.metal.assign(nm * nl * 3, 0);
    // The built-in constants as the table converted them.
    for (int j = 0; j < kLigands; ++j) {
        for (int k = 0; k < kSteps; ++k)
            l.Proton(j, k) = t.CondK[j][H][k];
        for (int i = 0; i < 2; ++i)
            for (int p = 0; p < 3; ++p)
                l.Metal(i, j, p) = t.CondK[j][i + 1][p];
    }
    for (const ComponentEntry& e : catalog.entries) {
        const int j = IndexIn(l.ligands, e.ligand);
        // Ligands not in this solution, and the proton steps the table holds already.
        if (j < 0 || (j < kLigands && e.metal == "H"))
            continue;
        const int z = -l.charge[j];
        if (e.metal == "H") {
            l.Proton(j, e.protons) = Pow10(AddedLogKAt(t, e, 1, z, r.IonicStrength) - r.PH);
            continue;
        }
        const int i = IndexIn(l.metals, e.metal);
        if (i < 0 || (i < 2 && j < kLigands))
            continue;
        l.Metal(i, j, e.protons) = Pow10(AddedLogKAt(t, e, l.metalCharge[i], z, r.IonicStrength));
    }
    return l;
}

GeneralSystem SystemOf(const Layout& l) {
    GeneralSystem s;
    s.metals = static_cast<int>(l.metals.size());
    s.ligands = static_cast<int>(l.ligands.size());
    s.protonPoly.resize(l.ligands.size());
    for (int j = 0; j < s.ligands; ++j)
        s.protonPoly[j] =
            (((l.Proton(j, 3) + 1) * l.Proton(j, 2) + 1) * l.Proton(j, 1) + 1) * l.Proton(j, 0) + 1;
    s.binding.resize(l.metals.size() * l.ligands.size());
    for (int i = 0; i < s.metals; ++i)
        for (int j = 0; j < s.ligands; ++j)
            s.binding[i * s.ligands + j] =
                (l.Metal(i, j, 2) * l.Proton(j, 1) + l.Metal(i, j, 1)) * l.Proton(j, 0) +
                l.Metal(i, j, 0);
    s.metalFree.assign(s.metals, false);
    s.metalValue.assign(s.metals, 0);
    s.ligandFree.assign(s.ligands, false);
    s.ligandValue.assign(s.ligands, 0);
    return s;
}

std::optional<SolveResult> HoldMode(GeneralSystem& s, SolutionRecord& r, Mode mode) {
    const auto& K = r.WorkK;
    auto total = [&](int j, long double v) { s.ligandValue[j] = v; };
    total(ATP, r.TotalATP);
    total(EGTA, r.TotalEGTA);
    total(EDTA, r.TotalEDTA);
    total(ADP, r.TotalADP);
    total(PO4, r.TotalPO4);
    s.metalValue[0] = r.TotalMg;
    s.metalValue[1] = r.TotalCa;
    auto freeLigand = [&](int j, long double v) {
        s.ligandFree[j] = true;
        s.ligandValue[j] = v;
    };
    auto freeMetal = [&](int i, long double v) {
        s.metalFree[i] = true;
        s.metalValue[i] = v;
    };
    const char* mgText = "free Mg++";
    const char* caText = "free Ca++ (10 to the power -pCa)";
    switch (mode) {
    case 1:
    case 7:
        if (mode == 7)
            freeMetal(1, r.FreeCa);
        break;
    case 2:
    case 3:
        if (!(r.FreeMg > 0))
            return NotPositive(mode == 2 ? mgText : "free Mg++", mode);
        freeMetal(0, r.FreeMg);
        if (mode == 3)
            freeMetal(1, r.FreeCa);
        freeLigand(ATP, r.MgATP / r.FreeMg / K[ATP][Mg][0]);
        freeLigand(ADP, r.MgADP / r.FreeMg / K[ADP][Mg][0]);
        break;
    case 4:
    case 5:
        if (!(r.FreeCa > 0))
            return NotPositive(mode == 4 ? "free Ca++" : caText, mode);
        freeMetal(1, r.FreeCa);
        if (mode == 5)
            freeMetal(0, r.FreeMg);
        freeLigand(ATP, r.CaATP / r.FreeCa / K[ATP][Ca][0]);
        freeLigand(ADP, r.CaADP / r.FreeCa / K[ADP][Ca][0]);
        break;
    case 6: {
        if (!(r.FreeCa > 0))
            return NotPositive(caText, 6);
        if (!(r.CaATP > 0))
            return NotPositive("CaATP", 6);
        const long double freeATP = r.CaATP / r.FreeCa / K[ATP][Ca][0];
        freeLigand(ATP, freeATP);
        freeMetal(1, r.FreeCa);
        freeMetal(0, r.MgATP / freeATP / K[ATP][Mg][0]);
        break;
    }
    }
    return std::nullopt;
}

// The record's computed fields from the general solution, as the mode's own solver
// writes them.
void StoreMode(SolutionRecord& r, const GeneralSystem& s, const GeneralSolution& g, Mode mode) {
    // A given total stays the text's value; only those the mode finds are written.
    r.FreeMg = g.freeMetal[0];
    r.FreeCa = g.freeMetal[1];
    if (s.metalFree[0])
        r.TotalMg = g.totalMetal[0];
    if (s.metalFree[1])
        r.TotalCa = g.totalMetal[1];
    long double* freeL[kLigands] = {&r.FreeATP, &r.FreeEGTA, &r.FreeEDTA, &r.FreeADP, &r.FreePO4};
    long double* totalL[kLigands] = {&r.TotalATP, &r.TotalEGTA, &r.TotalEDTA, &r.TotalADP,
                                     &r.TotalPO4};
    for (int j = 0; j < kLigands; ++j) {
        *freeL[j] = g.freeLigand[j];
        if (s.ligandFree[j])
            *totalL[j] = g.totalLigand[j];
    }
    const auto& K = r.WorkK;
    const int m = mode;
    // The nucleotide complexes a mode does not hold: the whole binding coefficient in the
    // modes whose own solver uses it, the plain complex otherwise.
    const bool whole = m == 2 || m == 4 || m == 6;
    auto fill = [&](long double& field, int ligand, int metal, long double freeMetal,
                    long double freeLigand) {
        field = whole ? freeLigand * freeMetal * r.WorkPoly[ligand][metal]
                      : freeMetal * freeLigand * K[ligand][metal][0];
    };
    const bool mgHeld = m == 2 || m == 3 || m == 6;
    const bool caHeld = m == 4 || m == 5 || m == 6;
    if (!mgHeld)
        fill(r.MgATP, ATP, Mg, r.FreeMg, r.FreeATP);
    if (!(m == 2 || m == 3))
        fill(r.MgADP, ADP, Mg, r.FreeMg, r.FreeADP);
    if (!caHeld)
        fill(r.CaATP, ATP, Ca, r.FreeCa, r.FreeATP);
    if (!(m == 4 || m == 5))
        fill(r.CaADP, ADP, Ca, r.FreeCa, r.FreeADP);
}

std::string ProtonPart(int p) {
    static const char* const kParts[kSteps + 1] = {"", "H", "H2", "H3", "H4"};
    return kParts[p];
}

// The added components' blocks from the free values of the solve.
std::vector<ComponentResult> Blocks(const Layout& l, const GeneralSystem& s,
                                    const GeneralSolution& g, const ComponentCatalog& catalog,
                                    const std::vector<ComponentAmount>& amounts) {
    std::vector<ComponentResult> out;
    const int nl = s.ligands;
    // [ligand][p]: the concentration of H(p)L.
    std::vector<std::vector<long double>> hl(nl, std::vector<long double>(kSteps + 1, 0));
    for (int j = 0; j < nl; ++j) {
        hl[j][0] = g.freeLigand[j];
        for (int p = 1; p <= kSteps; ++p)
            hl[j][p] = l.Proton(j, p - 1) * hl[j][p - 1];
    }
    for (const ComponentAmount& a : amounts) {
        const AddedComponent* c = FindComponent(catalog, a.name);
        ComponentResult res;
        res.name = c->name;
        res.kind = c->kind;
        res.charge = c->charge;
        if (c->kind == ComponentKind::Ligand) {
            const int j = IndexIn(l.ligands, c->name);
            res.total = g.totalLigand[j];
            res.free = g.freeLigand[j];
            for (int p = 1; p <= kSteps; ++p)
                if (l.Proton(j, p - 1) != 0)
                    res.species.push_back({ProtonPart(p) + c->name, hl[j][p], "", l.charge[j] + p});
            for (int i = 0; i < s.metals; ++i)
                for (int p = 0; p < 3; ++p)
                    if (l.Metal(i, j, p) != 0)
                        res.species.push_back({SpeciesName(l.metals[i], p, c->name),
                                               g.freeMetal[i] * l.Metal(i, j, p) * hl[j][p],
                                               l.metals[i], l.metalCharge[i] + l.charge[j] + p});
        } else {
            const int i = IndexIn(l.metals, c->name);
            res.total = s.metalFree[i] ? g.totalMetal[i] : s.metalValue[i];
            res.free = g.freeMetal[i];
            for (int j = 0; j < nl; ++j)
                for (int p = 0; p < 3; ++p)
                    if (l.Metal(i, j, p) != 0)
                        res.species.push_back({SpeciesName(c->name, p, l.ligands[j]),
                                               g.freeMetal[i] * l.Metal(i, j, p) * hl[j][p],
                                               c->name, l.metalCharge[i] + l.charge[j] + p,
                                               j >= kLigands});
        }
        out.push_back(std::move(res));
    }
    return out;
}

bool AnyAmount(const std::vector<ComponentAmount>& amounts) {
    for (const ComponentAmount& a : amounts)
        if (a.value != 0)
            return true;
    return false;
}

} // namespace

GeneralProblem GeneralProblemOf(SolutionRecord& r, const ConstantTable& converted, Mode mode,
                                const ComponentCatalog& catalog,
                                const std::vector<ComponentAmount>& amounts) {
    const Layout l = LayoutOf(converted, r, catalog, amounts);
    GeneralProblem problem;
    problem.system = SystemOf(l);
    problem.fault = HoldMode(problem.system, r, mode);
    if (problem.fault)
        return problem;
    GeneralSystem& s = problem.system;
    for (const ComponentAmount& a : amounts) {
        const AddedComponent* c = FindComponent(catalog, a.name);
        if (c->kind == ComponentKind::Metal) {
            const int i = IndexIn(l.metals, c->name);
            s.metalFree[i] = a.freeGiven;
            s.metalValue[i] = a.value;
        } else {
            s.ligandValue[IndexIn(l.ligands, c->name)] = a.value;
        }
    }
    return problem;
}

std::string SpeciesName(const std::string& metal, int protons, const std::string& ligand) {
    return metal + ProtonPart(protons) + ligand;
}

ComponentSolution ComputeWithComponents(const SolutionRecord& given, const ConstantTable& constants,
                                        Mode mode, const Convergence& convergence,
                                        const ComponentCatalog& catalog,
                                        const std::vector<ComponentAmount>& amounts,
                                        SolverChoice solver) {
    ComponentSolution out;
    if (solver == SolverChoice::Specified && !AnyAmount(amounts)) {
        // Nothing added holds anything: the specified path, and the added components'
        // blocks from its free metals (all zero).
        out.solution = ComputeSolution(given, constants, mode, convergence);
        if (!out.solution.succeeded())
            return out;
        const SolutionRecord& r = out.solution.record;
        const Layout l = LayoutOf(out.solution.table, r, catalog, amounts);
        GeneralSystem s = SystemOf(l);
        GeneralSolution g;
        g.freeMetal.assign(s.metals, 0);
        g.totalMetal.assign(s.metals, 0);
        g.freeLigand.assign(s.ligands, 0);
        g.totalLigand.assign(s.ligands, 0);
        g.freeMetal[0] = r.FreeMg;
        g.freeMetal[1] = r.FreeCa;
        out.components = Blocks(l, s, g, catalog, amounts);
        return out;
    }

    out.general = true;
    SolutionResult& result = out.solution;
    result.record = given;
    result.table = constants;
    SolutionRecord& r = result.record;
    ClearFloatingPointFaults();
    CorrectForIonicStrength(result.table, r.IonicStrength);
    ConvertAtPH(result.table, r.PH);
    CopyConstants(r, result.table);
    const Layout l = LayoutOf(result.table, r, catalog, amounts);
    GeneralProblem problem = GeneralProblemOf(r, result.table, mode, catalog, amounts);
    if (problem.fault) {
        result.solve = *problem.fault;
        return out;
    }
    const GeneralSystem& s = problem.system;
    GeneralSolution g;
    result.solve = SolveGeneral(s, g);
    if (!result.succeeded())
        return out;
    StoreMode(r, s, g, mode);
    ComputeSpecies(r);
    out.components = Blocks(l, s, g, catalog, amounts);
    if (FloatingPointFaultRaised()) {
        const long passes = result.solve.passes;
        result.solve = TakeFloatingPointFault("the general solve");
        result.solve.passes = passes;
        return out;
    }
    for (const auto& f : kRecordFields)
        if (!std::isfinite(r.*f.member)) {
            result.solve.fault = SolveFault::Overflow;
            result.solve.message = "a result is not a finite number";
            return out;
        }
    r.HasResults = true;
    return out;
}

} // namespace molvex
