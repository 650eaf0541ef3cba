// Speed of the engine: Solve of each mode's default case, the slow mode-1 case, the one
// call that computes a solution, and the whole chain from field texts to report text.

#include "calc/Solve.h"
#include "panel/ReadInputs.h"
#include "panel/Session.h"
#include "solution/ComputeSolution.h"

#include <benchmark/benchmark.h>

namespace {

using namespace molvex;

// A session in `mode` with that mode's defaults read into a record and the
// constants at its ionic strength and pH, ready for Solve.
struct Prepared {
    Session session;
    SolutionRecord record;
    ConstantTable table;
};

Prepared Prepare(Mode mode, std::initializer_list<std::pair<Field, const char*>> texts = {}) {
    Prepared p;
    StartSession(p.session);
    SelectMode(p.session, mode);
    for (const auto& [field, text] : texts)
        SetFieldText(p.session.panel, field, text);
    p.record = p.session.record;
    if (ReadInputs(p.session.panel, p.record))
        throw std::runtime_error("benchmark inputs rejected");
    p.table = ComputeSolution(p.record, p.session.table, mode, p.session.convergence).table;
    return p;
}

void BM_SolveDefault(benchmark::State& state) {
    const Mode mode = Mode::FromNumber(state.range(0)).value();
    Prepared p = Prepare(mode);
    long passes = 0;
    for (auto _ : state) {
        SolutionRecord record = p.record;
        passes = Solve(record, p.table, mode, p.session.convergence).passes;
        benchmark::DoNotOptimize(record);
    }
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_SolveDefault)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

// Total Ca = total EGTA = 2 mM, every other total 0: the bracket closes slowly.
void BM_SolveSlowMode1(benchmark::State& state) {
    Prepared p = Prepare(1, {{Field::TM, "0"}, {Field::TT, "0"}, {Field::TC, "2"}});
    long passes = 0;
    for (auto _ : state) {
        SolutionRecord record = p.record;
        passes = Solve(record, p.table, 1, p.session.convergence).passes;
        benchmark::DoNotOptimize(record);
    }
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_SolveSlowMode1)->Unit(benchmark::kMicrosecond);

// The one call: the constants at I and pH, the solve, the species and the fault checks.
void BM_ComputeSolution(benchmark::State& state) {
    const Mode mode = Mode::FromNumber(state.range(0)).value();
    Prepared p = Prepare(mode);
    for (auto _ : state) {
        SolutionResult result =
            ComputeSolution(p.record, p.session.table, mode, p.session.convergence);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeSolution)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

// Field texts to report text: read, convert the constants, solve, species, report.
void BM_WholeChain(benchmark::State& state) {
    const Mode mode = Mode::FromNumber(state.range(0)).value();
    Session start;
    StartSession(start);
    SelectMode(start, mode);
    for (auto _ : state) {
        Session s = start;
        const CalculateOutcome outcome = Calculate(s);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(s.display.text.data());
    }
}
BENCHMARK(BM_WholeChain)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
