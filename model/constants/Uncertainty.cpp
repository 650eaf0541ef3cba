#include "constants/Uncertainty.h"

#include "solution/ComputeSolution.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace molvex {

namespace {

// Standard normal deviates by the Box-Muller transform over a 64-bit Mersenne twister: both
// are fixed by their definitions, so a seed gives the same draws with every library.
class NormalDeviates {
  public:
    explicit NormalDeviates(std::uint64_t seed) : engine_(seed) {}

    long double Next() {
        if (spare_) {
            const double z = *spare_;
            spare_.reset();
            return z;
        }
        // (0, 1]: the logarithm never sees 0.
        const double u1 = (static_cast<double>(engine_() >> 11) + 1) * 0x1.0p-53;
        const double u2 = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
        const double r = std::sqrt(-2 * std::log(u1));
        const double angle = 2 * std::numbers::pi * u2;
        spare_ = r * std::sin(angle);
        return r * std::cos(angle);
    }

  private:
    std::mt19937_64 engine_;
    std::optional<double> spare_;
};

// Linear interpolation between the order statistics around q (0..1) of sorted values.
long double Percentile(const std::vector<long double>& sorted, long double q) {
    const long double position = q * static_cast<long double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const long double fraction = position - static_cast<long double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

Band BandOf(std::vector<long double>& values) {
    Band band;
    const auto n = static_cast<long double>(values.size());
    // Summed about the first value, so that equal values give exactly that value.
    long double sum = 0;
    for (long double v : values)
        sum += v - values.front();
    band.mean = values.front() + sum / n;
    long double squares = 0;
    for (long double v : values)
        squares += (v - band.mean) * (v - band.mean);
    band.sd = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0;
    std::sort(values.begin(), values.end());
    band.p2_5 = Percentile(values, 0.025L);
    band.p97_5 = Percentile(values, 0.975L);
    return band;
}

bool InSolution(const std::string& name, const std::vector<ComponentAmount>& amounts) {
    for (const ComponentAmount& a : amounts)
        if (a.name == name)
            return true;
    return false;
}

// One calculation of the draws: the specified one, or with the added components.
struct Calculation {
    SolutionResult solution;
    std::vector<long double> addedFree;
};

Calculation CalculateOnce(const SolutionRecord& inputs, const ConstantTable& table, Mode mode,
                          const Convergence& convergence, const AddedComponentsDraw* added,
                          const ComponentCatalog* catalog) {
    Calculation c;
    if (!added) {
        c.solution = ComputeSolution(inputs, table, mode, convergence);
        return c;
    }
    ComponentSolution solved = ComputeWithComponents(inputs, table, mode, convergence, *catalog,
                                                     added->amounts, added->solver);
    c.solution = std::move(solved.solution);
    for (const ComponentResult& r : solved.components)
        c.addedFree.push_back(r.free);
    return c;
}

void CountAddedSds(Uncertainty& u, const AddedComponentsDraw* added,
                   const std::vector<std::size_t>& inUse) {
    if (!added)
        return;
    for (std::size_t e : inUse)
        (added->catalog.entries[e].sd ? u.addedWithSd : u.addedWithoutSd) += 1;
}

} // namespace

std::vector<std::size_t> AddedEntriesInUse(const ComponentCatalog& catalog,
                                           const std::vector<ComponentAmount>& amounts) {
    std::vector<std::size_t> inUse;
    for (std::size_t e = 0; e < catalog.entries.size(); ++e) {
        const ComponentEntry& entry = catalog.entries[e];
        const bool metalAdded = InSolution(entry.metal, amounts);
        const bool ligandAdded = InSolution(entry.ligand, amounts);
        const bool metalThere = metalAdded || IsBuiltInMetalName(entry.metal);
        const bool ligandThere = ligandAdded || IsBuiltInLigandName(entry.ligand);
        if (metalThere && ligandThere && (metalAdded || ligandAdded))
            inUse.push_back(e);
    }
    return inUse;
}

ConstantSds SdsOf(const ConstantSet& set, long double fallback) {
    ConstantSds sds;
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const SetConstant& c = set.at(i, j, k);
                if (c.present)
                    sds.sd[i][j][k - 1] = c.sd && !c.fromBuiltIn ? *c.sd : fallback;
            }
    return sds;
}

long double LargestSd(const ConstantSds& sds) {
    long double largest = 0;
    for (const auto& ligand : sds.sd)
        for (const auto& cation : ligand)
            for (long double sd : cation)
                largest = std::max(largest, sd);
    return largest;
}

long double BandEdgeRelativeError(int draws) {
    constexpr long double p = 0.025L;
    constexpr long double z = 1.959963984540054L; // the 97.5 % point of the normal law
    const long double density =
        std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi_v<long double>);
    return std::sqrt(p * (1 - p) / draws) / density / z;
}

std::optional<Uncertainty> MonteCarloUncertainty(const SolutionRecord& inputs,
                                                 const ConstantTable& table, const ConstantSds& sds,
                                                 Mode mode, const Convergence& convergence,
                                                 const UncertaintyOptions& options,
                                                 const AddedComponentsDraw* added) {
    NormalDeviates deviates(options.seed);
    std::vector<std::vector<long double>> values(kRecordFields.size());
    for (auto& v : values)
        v.reserve(static_cast<std::size_t>(options.draws));
    Uncertainty result;
    result.draws = options.draws;
    const std::vector<std::size_t> inUse =
        added ? AddedEntriesInUse(added->catalog, added->amounts) : std::vector<std::size_t>{};
    CountAddedSds(result, added, inUse);
    std::vector<std::vector<long double>> addedValues(added ? added->amounts.size() : 0);
    ComponentCatalog drawnCatalog = added ? added->catalog : ComponentCatalog{};
    for (int draw = 0; draw < options.draws; ++draw) {
        ConstantTable drawn = table;
        for (int i = 0; i < kLigands; ++i)
            for (int j = 0; j < kCations; ++j)
                for (int k = 1; k <= kSteps; ++k)
                    if (IsPresent(table, i, j, k))
                        // Every present constant takes a deviate, so a draw's constants do
                        // not depend on which others have an sd.
                        drawn.RefLogK[i][j][k - 1] += sds.sd[i][j][k - 1] * deviates.Next();
        // After the built-in ones, so that their draws are those of the solution without
        // added components; each constant in use takes a deviate, with an sd or not.
        for (std::size_t e : inUse) {
            const ComponentEntry& entry = added->catalog.entries[e];
            const long double z = deviates.Next();
            drawnCatalog.entries[e].logK = entry.logK + entry.sd.value_or(0) * z;
        }
        const Calculation c = CalculateOnce(inputs, drawn, mode, convergence, added, &drawnCatalog);
        const SolutionResult& solution = c.solution;
        if (!solution.succeeded()) {
            ++result.faulted;
            continue;
        }
        for (std::size_t f = 0; f < kRecordFields.size(); ++f)
            values[f].push_back(solution.record.*kRecordFields[f].member);
        for (std::size_t a = 0; a < addedValues.size() && a < c.addedFree.size(); ++a)
            addedValues[a].push_back(c.addedFree[a]);
    }
    if (result.faulted == options.draws)
        return std::nullopt;
    for (std::size_t f = 0; f < kRecordFields.size(); ++f)
        result.bands[f] = BandOf(values[f]);
    for (auto& v : addedValues)
        result.addedFree.push_back(BandOf(v));
    return result;
}

namespace {

// Log units: large enough that the solver's tolerance is lost in the difference, small enough
// that the curvature over 2h is (the derivative's error is of order h squared).
constexpr long double kStep = 1e-3L;
// The 97.5 % point of the standard normal distribution.
constexpr long double kZ975 = 1.95996398454005423552L;

struct Sensitivity {
    long double linear = 0; // d field / d log K, times sd, summed in quadrature
    long double inLog = 0;  // d ln field / d log K, times sd, summed in quadrature
    bool positive = true;   // the field stayed above 0 in every calculation
};

} // namespace

std::optional<Uncertainty> LinearUncertainty(const SolutionRecord& inputs,
                                             const ConstantTable& table, const ConstantSds& sds,
                                             Mode mode, const Convergence& convergence,
                                             const AddedComponentsDraw* added) {
    const ComponentCatalog* catalog = added ? &added->catalog : nullptr;
    const Calculation centre = CalculateOnce(inputs, table, mode, convergence, added, catalog);
    if (!centre.solution.succeeded())
        return std::nullopt;
    // The record's fields, then each added component's free concentration.
    auto valuesOf = [](const Calculation& c) {
        std::vector<long double> v;
        for (const auto& f : kRecordFields)
            v.push_back(c.solution.record.*f.member);
        v.insert(v.end(), c.addedFree.begin(), c.addedFree.end());
        return v;
    };
    const std::vector<long double> v0 = valuesOf(centre);
    std::vector<Sensitivity> s(v0.size());
    for (std::size_t f = 0; f < v0.size(); ++f)
        s[f].positive = v0[f] > 0;
    Uncertainty result;
    result.method = UncertaintyMethod::Linear;
    // One constant moved by -h and +h; false when both sides fail.
    auto propagate = [&](long double sd, auto move) {
        ++result.draws;
        std::optional<std::vector<long double>> sides[2];
        for (int side = 0; side < 2; ++side) {
            const Calculation c = move(side == 0 ? -kStep : kStep);
            if (c.solution.succeeded())
                sides[side] = valuesOf(c);
            else
                ++result.faulted;
        }
        if (!sides[0] && !sides[1])
            return false;
        const std::vector<long double>& low = sides[0] ? *sides[0] : v0;
        const std::vector<long double>& high = sides[1] ? *sides[1] : v0;
        const long double span = (sides[0] && sides[1] ? 2 : 1) * kStep;
        for (std::size_t f = 0; f < v0.size() && f < low.size() && f < high.size(); ++f) {
            const long double a = low[f];
            const long double b = high[f];
            const long double d = (b - a) / span * sd;
            s[f].linear += d * d;
            if (s[f].positive && a > 0 && b > 0) {
                const long double dl = (std::log(b) - std::log(a)) / span * sd;
                s[f].inLog += dl * dl;
            } else {
                s[f].positive = false;
            }
        }
        return true;
    };
    for (int i = 0; i < kLigands; ++i)
        for (int j = 0; j < kCations; ++j)
            for (int k = 1; k <= kSteps; ++k) {
                const long double sd = sds.sd[i][j][k - 1];
                if (!IsPresent(table, i, j, k) || !(sd > 0))
                    continue;
                const bool ok = propagate(sd, [&](long double h) {
                    ConstantTable moved = table;
                    moved.RefLogK[i][j][k - 1] += h;
                    return CalculateOnce(inputs, moved, mode, convergence, added, catalog);
                });
                if (!ok)
                    return std::nullopt;
            }
    if (added) {
        const std::vector<std::size_t> inUse = AddedEntriesInUse(added->catalog, added->amounts);
        CountAddedSds(result, added, inUse);
        for (std::size_t e : inUse) {
            const std::optional<long double> sd = added->catalog.entries[e].sd;
            if (!sd || !(*sd > 0))
                continue;
            const bool ok = propagate(*sd, [&](long double h) {
                ComponentCatalog moved = added->catalog;
                moved.entries[e].logK += h;
                return CalculateOnce(inputs, table, mode, convergence, added, &moved);
            });
            if (!ok)
                return std::nullopt;
        }
    }
    auto bandOf = [&](std::size_t f) {
        const long double v = v0[f];
        Band band;
        band.mean = v;
        if (s[f].positive) {
            const long double sdLog = std::sqrt(s[f].inLog);
            band.sd = v * sdLog;
            band.p2_5 = v * std::exp(-kZ975 * sdLog);
            band.p97_5 = v * std::exp(kZ975 * sdLog);
        } else {
            band.sd = std::sqrt(s[f].linear);
            band.p2_5 = v - kZ975 * band.sd;
            band.p97_5 = v + kZ975 * band.sd;
        }
        return band;
    };
    for (std::size_t f = 0; f < kRecordFields.size(); ++f)
        result.bands[f] = bandOf(f);
    for (std::size_t f = kRecordFields.size(); f < v0.size(); ++f)
        result.addedFree.push_back(bandOf(f));
    return result;
}

} // namespace molvex
