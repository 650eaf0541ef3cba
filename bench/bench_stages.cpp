// Speed of each stage of a calculation, alone and chained: reading the fields, the
// constants at the ionic strength and pH, the solve, the species, the report, and
// Calculate as a whole. Each runs over the 300 realistic mode-1 solutions of
// tests/data/mode1-300.csv ("/300", one solution per iteration, all 300 in turn) and over
// each mode's defaults ("/mode1" to "/mode7").

#include "calc/Solve.h"
#include "chem/Species.h"
#include "panel/ReadInputs.h"
#include "panel/Session.h"
#include "report/Report.h"
#include "solution/ConstantsReuse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace molvex;

// One solution with the result of every stage, so that each stage can run alone on the
// inputs the stage before it gave.
struct Case {
    Session session;       // texts typed, not yet calculated
    SolutionRecord read;   // after ReadInputs
    ConstantTable table;   // at the case's ionic strength and pH
    SolutionRecord solved; // after Solve and ComputeSpecies
    long passes = 0;
};

Case Prepare(Session session) {
    Case c;
    c.session = session;
    c.read = session.record;
    if (ReadInputs(session.panel, c.read))
        throw std::runtime_error("benchmark inputs rejected");
    c.table = session.table;
    CorrectForIonicStrength(c.table, c.read.IonicStrength);
    ConvertAtPH(c.table, c.read.PH);
    c.solved = c.read;
    const SolveResult result = Solve(c.solved, c.table, session.panel.mode, session.convergence);
    if (!result.succeeded())
        throw std::runtime_error("benchmark inputs faulted: " + result.message);
    c.passes = result.passes;
    ComputeSpecies(c.solved);
    c.solved.HasResults = true;
    return c;
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

std::vector<Case> SeriesCases() {
    std::ifstream csv(MOLVEX_BENCH_SERIES_CSV);
    if (!csv)
        throw std::runtime_error("cannot open " MOLVEX_BENCH_SERIES_CSV);
    std::string line;
    std::getline(csv, line);
    const std::vector<std::string> header = SplitCsv(line);
    std::vector<Case> cases;
    while (std::getline(csv, line)) {
        const std::vector<std::string> cells = SplitCsv(line);
        Session s;
        StartSession(s);
        SelectMode(s, Mode::FromNumber(std::stoi(cells.at(0))).value());
        for (std::size_t i = 1; i < cells.size(); ++i)
            SetFieldText(s.panel, *FieldFromCode(header.at(i)), cells[i]);
        cases.push_back(Prepare(s));
    }
    return cases;
}

std::vector<Case> DefaultCase(Mode mode) {
    Session s;
    StartSession(s);
    SelectMode(s, mode);
    return {Prepare(s)};
}

// Cycles through the cases, one per iteration.
struct Cycle {
    std::vector<Case>& cases;
    std::size_t i = 0;
    Case& Next() {
        Case& c = cases[i];
        i = i + 1 == cases.size() ? 0 : i + 1;
        return c;
    }
};

void PassCounters(benchmark::State& state, const std::vector<Case>& cases) {
    double passes = 0;
    for (const Case& c : cases)
        passes += static_cast<double>(c.passes);
    state.counters["passes"] = passes / static_cast<double>(cases.size());
}

void ReadFields(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    SolutionRecord record = cases[0].read;
    for (auto _ : state) {
        Case& c = cycle.Next();
        benchmark::DoNotOptimize(ReadInputs(c.session.panel, record));
        benchmark::DoNotOptimize(record);
    }
}

void Constants(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    ConstantTable table = cases[0].session.table;
    for (auto _ : state) {
        const Case& c = cycle.Next();
        CorrectForIonicStrength(table, c.read.IonicStrength);
        ConvertAtPH(table, c.read.PH);
        benchmark::DoNotOptimize(table);
    }
}

// The constants when a case repeats its ionic strength and pH: the held conversion found
// and copied, as a Calculate does.
void ConstantsReused(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    std::vector<ConstantsReuse> held(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        HoldConstants(held[i], cases[i].session.table, cases[i].read.IonicStrength,
                      cases[i].read.PH, cases[i].table);
    ConstantTable table;
    for (auto _ : state) {
        const std::size_t i = cycle.i;
        const Case& c = cycle.Next();
        const ConstantTable* reusable =
            ReusableConstants(held[i], c.session.table, c.read.IonicStrength, c.read.PH);
        if (!reusable)
            throw std::runtime_error("the held conversion was not found");
        table = *reusable;
        benchmark::DoNotOptimize(table);
    }
}

// Each case solves its own copy of the record read: a solve rewrites every result from
// the same inputs, so the copy need not be renewed.
void SolveStage(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    std::vector<SolutionRecord> records;
    for (const Case& c : cases)
        records.push_back(c.read);
    for (auto _ : state) {
        const std::size_t i = cycle.i;
        Case& c = cycle.Next();
        benchmark::DoNotOptimize(
            Solve(records[i], c.table, c.session.panel.mode, c.session.convergence));
        benchmark::DoNotOptimize(records[i]);
    }
    PassCounters(state, cases);
}

void Species(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    for (auto _ : state) {
        Case& c = cycle.Next();
        ComputeSpecies(c.solved);
        benchmark::DoNotOptimize(c.solved);
    }
}

void ReportStage(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    DisplayText display;
    for (auto _ : state) {
        const Case& c = cycle.Next();
        ClearDisplay(display);
        WriteReport(display, c.solved);
        benchmark::DoNotOptimize(display.text.data());
    }
}

// Calculate in one session, the cases one after the other as a batch would run them: the
// ionic strength and pH change from one case to the next (300) or repeat (a mode's defaults).
void WholeChain(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    Session s = cases[0].session;
    for (auto _ : state) {
        const Case& c = cycle.Next();
        for (int f = 0; f < kFieldCount; ++f)
            s.panel.fields[f].text = c.session.panel.fields[f].text;
        s.panel.mode = c.session.panel.mode;
        benchmark::DoNotOptimize(Calculate(s));
        ClearDisplay(s.display);
    }
}

// Calculate of each case in its own session: every Calculate of a session repeats the
// ionic strength and pH of the one before, as in a series over one concentration.
void WholeChainRepeated(benchmark::State& state, std::vector<Case>& cases) {
    Cycle cycle{cases};
    for (auto _ : state) {
        Case& c = cycle.Next();
        benchmark::DoNotOptimize(Calculate(c.session));
        ClearDisplay(c.session.display);
    }
}

using StageFunction = void (*)(benchmark::State&, std::vector<Case>&);

const struct {
    const char* name;
    StageFunction run;
} kStages[] = {
    {"ReadFields", ReadFields},
    {"Constants", Constants},
    {"ConstantsReused", ConstantsReused},
    {"Solve", SolveStage},
    {"Species", Species},
    {"Report", ReportStage},
    {"WholeChain", WholeChain},
    {"WholeChainRepeated", WholeChainRepeated},
};

} // namespace

int main(int argc, char** argv) {
    // Kept alive for the whole run: the benchmarks hold references to them.
    static std::vector<std::pair<std::string, std::vector<Case>>> sets;
    sets.emplace_back("300", SeriesCases());
    for (Mode m : kEveryMode)
        sets.emplace_back("mode" + std::to_string(m), DefaultCase(m));

    // The 300 split by their passes, for the cost of a pass (the difference of the two
    // per pass) and the fixed cost of a solve.
    std::vector<Case> few, many;
    for (const Case& c : sets[0].second) {
        if (c.passes <= 10)
            few.push_back(c);
        else if (c.passes >= 50)
            many.push_back(c);
    }
    static std::vector<std::pair<std::string, std::vector<Case>>> passSets;
    passSets.emplace_back("300-at-most-10-passes", std::move(few));
    passSets.emplace_back("300-at-least-50-passes", std::move(many));
    for (auto& [setName, cases] : passSets)
        benchmark::RegisterBenchmark(
            ("Solve/" + setName).c_str(),
            [&cases = cases](benchmark::State& st) { SolveStage(st, cases); })
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", [](const std::vector<double>& v) {
                return *std::min_element(v.begin(), v.end());
            });

    for (const auto& stage : kStages)
        for (auto& [setName, cases] : sets)
            benchmark::RegisterBenchmark(
                (std::string(stage.name) + "/" + setName).c_str(),
                [run = stage.run, &cases = cases](benchmark::State& st) { run(st, cases); })
                ->Unit(benchmark::kMicrosecond)
                // The machine may be shared: with --benchmark_repetitions, the fastest
                // repetition is the one least disturbed.
                ->ComputeStatistics("min", [](const std::vector<double>& v) {
                    return *std::min_element(v.begin(), v.end());
                });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
