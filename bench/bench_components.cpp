// The general solver alone (the constants converted and the system built beforehand): the
// built-in system of the 300 mode-1 solutions of tests/data/mode1-300.csv as --solver newton
// computes it, and the built-in system with two added ligands and one added metal of the
// bundled catalog. Then the same with the system built from the converted constants in each
// iteration, as the Solve stage of bench_stages starts from them.
//
// The machine may be shared: run with --benchmark_repetitions=10 and read the _min rows,
// the repetition least disturbed.

#include "calc/GeneralSolve.h"
#include "chem/CopyConstants.h"
#include "constants/ConstantSetFile.h"
#include "solution/ComputeWithComponents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace molvex;

std::vector<SolutionRecord> Mode1Cases() {
    std::ifstream csv(MOLVEX_BENCH_SERIES_CSV);
    if (!csv)
        throw std::runtime_error("cannot open " MOLVEX_BENCH_SERIES_CSV);
    std::string line;
    std::getline(csv, line); // mode,IO,PH,TM,TC,TT,EG,ED,TD,TP
    std::vector<SolutionRecord> cases;
    while (std::getline(csv, line)) {
        std::vector<long double> v;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            v.push_back(std::stold(cell));
        SolutionRecord r;
        r.IonicStrength = v[1];
        r.PH = v[2];
        r.TotalMg = v[3] / 1000;
        r.TotalCa = v[4] / 1000;
        r.TotalATP = v[5] / 1000;
        r.TotalEGTA = v[6] / 1000;
        r.TotalEDTA = v[7] / 1000;
        r.TotalADP = v[8] / 1000;
        r.TotalPO4 = v[9] / 1000;
        cases.push_back(r);
    }
    return cases;
}

// A solution with its constants converted at its ionic strength and pH and copied in.
struct Converted {
    SolutionRecord record;
    ConstantTable table;
};

Converted ConvertedOf(SolutionRecord r) {
    Converted c;
    LoadConstantsAt(c.table, r.IonicStrength, r.PH);
    CopyConstants(r, c.table);
    c.record = r;
    return c;
}

GeneralSystem SystemOf(const Converted& c, const ComponentCatalog& catalog,
                       const std::vector<ComponentAmount>& amounts) {
    SolutionRecord r = c.record;
    GeneralProblem p = GeneralProblemOf(r, c.table, 1, catalog, amounts);
    if (p.fault)
        throw std::runtime_error(p.fault->message);
    return p.system;
}

double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Citrate and NTA at 1 mM and Sr at 0.5 mM beside 5 mM Mg, 1 mM Ca, 5 mM ATP, 2 mM EGTA.
const std::vector<ComponentAmount> kAdded = {
    {"Citrate", false, 1e-3L}, {"NTA", false, 1e-3L}, {"Sr", false, 5e-4L}};

Converted AddedCase() {
    SolutionRecord r;
    r.IonicStrength = 0.15L;
    r.PH = 7.2L;
    r.TotalMg = 5e-3L;
    r.TotalCa = 1e-3L;
    r.TotalATP = 5e-3L;
    r.TotalEGTA = 2e-3L;
    return ConvertedOf(r);
}

const ComponentCatalog& Catalog() {
    static const ConstantSetOrError catalog = ReadBundledCatalog();
    if (!catalog.ok())
        throw std::runtime_error(catalog.error->Describe());
    return catalog.set.catalog;
}

void BM_NewtonOnTheBuiltInSystem(benchmark::State& state) {
    std::vector<GeneralSystem> systems;
    for (const SolutionRecord& r : Mode1Cases())
        systems.push_back(SystemOf(ConvertedOf(r), {}, {}));
    std::size_t n = 0;
    GeneralSolution solution;
    long steps = 0, solves = 0;
    for (auto _ : state) {
        const SolveResult result = SolveGeneral(systems[n], solution);
        steps += result.passes;
        ++solves;
        benchmark::DoNotOptimize(result);
        if (!result.succeeded())
            state.SkipWithError(result.message.c_str());
        n = (n + 1) % systems.size();
    }
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(solves);
}
BENCHMARK(BM_NewtonOnTheBuiltInSystem)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

void BM_TwoAddedLigandsAndOneAddedMetal(benchmark::State& state) {
    const GeneralSystem system = SystemOf(AddedCase(), Catalog(), kAdded);
    GeneralSolution solution;
    long steps = 0;
    for (auto _ : state) {
        const SolveResult result = SolveGeneral(system, solution);
        benchmark::DoNotOptimize(result);
        steps = result.passes;
        if (!result.succeeded())
            state.SkipWithError(result.message.c_str());
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_TwoAddedLigandsAndOneAddedMetal)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// The system built from the converted constants (GeneralProblemOf) and solved.
void BuildAndSolve(benchmark::State& state, const std::vector<Converted>& cases,
                   const ComponentCatalog& catalog, const std::vector<ComponentAmount>& added) {
    std::size_t n = 0;
    GeneralSolution solution;
    for (auto _ : state) {
        SolutionRecord r = cases[n].record;
        const GeneralProblem p = GeneralProblemOf(r, cases[n].table, 1, catalog, added);
        const SolveResult result = SolveGeneral(p.system, solution);
        benchmark::DoNotOptimize(result);
        if (!result.succeeded())
            state.SkipWithError(result.message.c_str());
        n = (n + 1) % cases.size();
    }
}

void BM_NewtonBuiltAndSolved(benchmark::State& state) {
    std::vector<Converted> cases;
    for (const SolutionRecord& r : Mode1Cases())
        cases.push_back(ConvertedOf(r));
    BuildAndSolve(state, cases, {}, {});
}
BENCHMARK(BM_NewtonBuiltAndSolved)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

void BM_AddedBuiltAndSolved(benchmark::State& state) {
    BuildAndSolve(state, {AddedCase()}, Catalog(), kAdded);
}
BENCHMARK(BM_AddedBuiltAndSolved)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

} // namespace

BENCHMARK_MAIN();
