#include "recipe/MixingLadder.h"

#include "recipe/PlainNumber.h"

#include "format/Format.h"
#include "recipe/AddedToRecipe.h"
#include "recipe/IonicStrengthCount.h"
#include "solution/ComputeSolution.h"

#include <cmath>
#include <limits>

namespace molvex {

namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
// The search stops far inside the half of the last decimal that a ladder's pCa shows
// (0.0005), yet above the noise of the solver's own
// tolerance: the secant steps converge fast, and a fraction then does not depend on where
// the search for it started.
constexpr long double kSearchTolerance = 1e-5L;
constexpr int kMaxEvaluations = 200;

// The mixture's mode-1 calculation.
struct Mixer {
    const SolutionRecord& a;
    const SolutionRecord& b;
    const ConstantTable& constants;
    const Convergence& convergence;
    const LadderComponents* components;
    std::string fault;
    std::vector<ComponentResult> added; // of the last mixture evaluated

    bool Evaluate(long double f, SolutionRecord& mixture) {
        SolutionResult result;
        if (components) {
            ComponentSolution solved = ComputeWithComponents(
                MixtureInputs(a, b, f), constants, 1, convergence, components->catalog,
                MixtureAmounts(*components, f), components->solver);
            result = std::move(solved.solution);
            added = std::move(solved.components);
        } else {
            result = ComputeSolution(MixtureInputs(a, b, f), constants, 1, convergence);
        }
        if (!result.succeeded()) {
            fault = result.solve.message;
            return false;
        }
        mixture = result.record;
        return true;
    }

    // The ionic strength of every species of the mixture, the added components' too.
    long double SpeciesIonicStrength(const SolutionRecord& r,
                                     const std::vector<ComponentResult>& results) const {
        const long double builtIn = IonicStrengthOfSpecies(r);
        if (!components)
            return builtIn;
        return builtIn + IonicStrengthOfAdded(AddedToRecipeOf(results, components->catalog));
    }
};

long double PCaOf(const SolutionRecord& r) {
    return PFromMolar(r.FreeCa);
}

long double FromLogit(long double u) {
    return 1 / (1 + std::exp(-u));
}

// The fraction of B whose mixture reaches `target`, into point.fractionB and point.record;
// why none does, or nothing. pCa against the log-odds of the fraction is close to a
// straight line for a Ca buffer, so the secant steps there converge in a few calculations;
// the bracket keeps them safe. Every search starts at equal volumes, so that a target's
// fraction does not depend on the others.
std::optional<std::string> SearchFraction(Mixer& mixer, long double target, long double pCaOfA,
                                          MixingPoint& point) {
    const long double signA = pCaOfA > target ? 1 : -1;
    long double lo = -kInfinity, hi = kInfinity; // g has the sign of A at lo
    long double u0 = 0, g0 = 0, u1 = 0, g1 = 0;
    bool havePrevious = false;
    SolutionRecord mixture;
    long double u = u0;
    for (int n = 0; n < kMaxEvaluations; ++n) {
        if (!mixer.Evaluate(FromLogit(u), mixture))
            return "the calculation of the mixture for pCa " + Plain(target, 3) +
                   " failed: " + mixer.fault;
        const long double g = PCaOf(mixture) - target;
        if (std::fabs(g) <= kSearchTolerance) {
            point.fractionB = FromLogit(u);
            point.record = mixture;
            point.components = mixer.added;
            return std::nullopt;
        }
        if (g * signA > 0)
            lo = u;
        else
            hi = u;
        if (havePrevious) {
            u0 = u1;
            g0 = g1;
        }
        u1 = u;
        g1 = g;
        long double next;
        if (havePrevious && g1 != g0)
            next = u1 - g1 * (u1 - u0) / (g1 - g0);
        else // a first step: pCa falls by about 1/ln 10 per unit of log-odds
            next = u1 + g1 * signA * kLn10;
        havePrevious = true;
        if (!(next > lo && next < hi) || !std::isfinite(next)) {
            if (std::isfinite(lo) && std::isfinite(hi))
                next = (lo + hi) / 2;
            else if (std::isfinite(lo))
                next = lo + 4;
            else
                next = hi - 4;
        }
        u = next;
    }
    return "no mixture reached pCa " + Plain(target, 3) + " within " + Plain(kSearchTolerance, 5);
}

} // namespace

SolutionRecord MixtureInputs(const SolutionRecord& a, const SolutionRecord& b, long double f) {
    SolutionRecord m;
    m.IonicStrength = a.IonicStrength;
    m.PH = a.PH;
    const long double g = 1 - f;
    m.TotalMg = g * a.TotalMg + f * b.TotalMg;
    m.TotalCa = g * a.TotalCa + f * b.TotalCa;
    m.TotalATP = g * a.TotalATP + f * b.TotalATP;
    m.TotalEGTA = g * a.TotalEGTA + f * b.TotalEGTA;
    m.TotalEDTA = g * a.TotalEDTA + f * b.TotalEDTA;
    m.TotalADP = g * a.TotalADP + f * b.TotalADP;
    m.TotalPO4 = g * a.TotalPO4 + f * b.TotalPO4;
    m.InputsValid = true;
    return m;
}

std::vector<ComponentAmount> MixtureAmounts(const LadderComponents& c, long double f) {
    std::vector<ComponentAmount> mixed;
    auto totalIn = [](const std::vector<ComponentAmount>& list, const std::string& name) {
        for (const ComponentAmount& x : list)
            if (x.name == name)
                return x.value;
        return 0.0L;
    };
    auto add = [&](const std::string& name) {
        for (const ComponentAmount& x : mixed)
            if (x.name == name)
                return;
        mixed.push_back({name, false, (1 - f) * totalIn(c.a, name) + f * totalIn(c.b, name)});
    };
    for (const ComponentAmount& x : c.a)
        add(x.name);
    for (const ComponentAmount& x : c.b)
        add(x.name);
    return mixed;
}

int DecimalsApart(long double target, std::initializer_list<long double> bounds) {
    // Beyond 18 decimals a long double's digits carry nothing more.
    constexpr int kMostDecimals = 18;
    int decimals = 3;
    auto clash = [&](int d) {
        for (long double bound : bounds)
            if (std::isfinite(bound) && bound != target && Plain(bound, d) == Plain(target, d))
                return true;
        return false;
    };
    while (decimals < kMostDecimals && clash(decimals))
        ++decimals;
    return decimals;
}

MixingOutcome MixLadder(const SolutionRecord& a, const SolutionRecord& b,
                        const std::vector<long double>& targets, long double volumeMl,
                        const ConstantTable& constants, const Convergence& convergence,
                        long double minPipetteUl, const LadderComponents* components) {
    MixingOutcome outcome;
    if (a.PH != b.PH)
        return {std::nullopt, "A and B differ in pH (" + Plain(a.PH, 2) + " and " + Plain(b.PH, 2) +
                                  "): mix solutions of one pH"};
    if (a.IonicStrength != b.IonicStrength)
        return {std::nullopt, "A and B differ in ionic strength (" + Plain(a.IonicStrength, 3) +
                                  " and " + Plain(b.IonicStrength, 3) +
                                  " M): mix solutions of one ionic strength"};

    Mixer mixer{a, b, constants, convergence, components, {}, {}};
    SolutionRecord endA, endB;
    std::vector<ComponentResult> addedA, addedB;
    if (!mixer.Evaluate(0, endA))
        return {std::nullopt, "the calculation of A or B failed: " + mixer.fault};
    addedA = mixer.added;
    if (!mixer.Evaluate(1, endB))
        return {std::nullopt, "the calculation of A or B failed: " + mixer.fault};
    addedB = mixer.added;

    const long double speciesOfA = mixer.SpeciesIonicStrength(endA, addedA);
    const long double speciesOfB = mixer.SpeciesIonicStrength(endB, addedB);
    MixingLadder ladder;
    ladder.volumeMl = volumeMl;
    ladder.pCaOfA = PCaOf(endA);
    ladder.pCaOfB = PCaOf(endB);
    const long double low = std::min(ladder.pCaOfA, ladder.pCaOfB);
    const long double high = std::max(ladder.pCaOfA, ladder.pCaOfB);

    for (long double target : targets) {
        if (!(target >= low - kSearchTolerance && target <= high + kSearchTolerance)) {
            const int d = DecimalsApart(target, {low, high});
            return {std::nullopt, "target pCa " + Plain(target, d) +
                                      " is outside what A and B reach: pCa " + Plain(low, d) +
                                      " to " + Plain(high, d) + " (A " + Plain(ladder.pCaOfA, d) +
                                      ", B " + Plain(ladder.pCaOfB, d) + ")"};
        }
        MixingPoint point;
        point.targetPCa = target;
        if (std::fabs(ladder.pCaOfA - target) <= kSearchTolerance) {
            point.fractionB = 0;
            point.record = endA;
            point.components = addedA;
        } else if (std::fabs(ladder.pCaOfB - target) <= kSearchTolerance) {
            point.fractionB = 1;
            point.record = endB;
            point.components = addedB;
        } else if (auto refusal = SearchFraction(mixer, target, ladder.pCaOfA, point)) {
            return {std::nullopt, *refusal};
        }
        point.pCa = PCaOf(point.record);
        // What is not species in A and B (counter-ions and salt) mixes by volume.
        const long double g = 1 - point.fractionB;
        point.ionicStrength = a.IonicStrength +
                              mixer.SpeciesIonicStrength(point.record, point.components) -
                              (g * speciesOfA + point.fractionB * speciesOfB);
        point.volumeBUl = point.fractionB * volumeMl * 1000;
        point.volumeAUl = volumeMl * 1000 - point.volumeBUl;
        const std::string at = "pCa " + Plain(target, 3) + ": ";
        const std::string below = " uL is below what a pipette delivers (" +
                                  Plain(minPipetteUl, 3) +
                                  " uL): make a larger volume of each mixture";
        if (point.volumeAUl > 0 && point.volumeAUl < minPipetteUl)
            ladder.warnings.push_back(at + "A " + Plain(point.volumeAUl, 3) + below);
        if (point.volumeBUl > 0 && point.volumeBUl < minPipetteUl)
            ladder.warnings.push_back(at + "B " + Plain(point.volumeBUl, 3) + below);
        ladder.points.push_back(point);
    }
    outcome.ladder = std::move(ladder);
    return outcome;
}

} // namespace molvex
