// Speed of the constant sets: the Monte Carlo bands of a mode-1 default solution (1,000
// draws on one thread, target at most 20 ms), its first-order bands (two solves for each of
// the 33 constants: what a Calculate with bands and each point of a banded series cost),
// reading and writing a set file.

#include "constants/ConstantSetFile.h"
#include "constants/Uncertainty.h"
#include "panel/ReadInputs.h"
#include "panel/Session.h"

#include <benchmark/benchmark.h>

namespace {

using namespace molvex;

void BM_MonteCarloModeOneDefaults(benchmark::State& state) {
    Session s;
    StartSession(s);
    SolutionRecord inputs = s.record;
    if (ReadInputs(s.panel, inputs))
        throw std::runtime_error("benchmark inputs rejected");
    const ConstantSds sds = SdsOf(s.constants, 0.05L);
    UncertaintyOptions options;
    options.draws = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto u = MonteCarloUncertainty(inputs, s.table, sds, 1, s.convergence, options);
        benchmark::DoNotOptimize(u);
    }
}
BENCHMARK(BM_MonteCarloModeOneDefaults)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LinearModeOneDefaults(benchmark::State& state) {
    Session s;
    StartSession(s);
    SolutionRecord inputs = s.record;
    if (ReadInputs(s.panel, inputs))
        throw std::runtime_error("benchmark inputs rejected");
    const ConstantSds sds = SdsOf(s.constants, 0.05L);
    for (auto _ : state) {
        auto u = LinearUncertainty(inputs, s.table, sds, 1, s.convergence);
        benchmark::DoNotOptimize(u);
    }
}
BENCHMARK(BM_LinearModeOneDefaults)->Unit(benchmark::kMicrosecond);

void BM_WriteAndReadBuiltInSet(benchmark::State& state) {
    const ConstantSet set = BuiltInConstantSet();
    for (auto _ : state) {
        auto read = ParseConstantSet(ConstantSetText(set), "builtin.json");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_WriteAndReadBuiltInSet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
