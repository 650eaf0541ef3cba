// Speed of number formatting: a report writes about 26 concentrations and four reals,
// the panel another sixteen reals, so each call must stay well under a microsecond.

#include "format/DecimalDigits.h"
#include "format/Format.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace molvex;

// Concentrations as a mode-1 report shows them, mol/l: totals, free metals, complexes
// from mM down to fM, a negative Tris term.
constexpr std::array<long double, 26> kConcentrations = {
    0.002L,        0.0022L,  0.00099812L, 0.001L,     1.2345e-7L, 0.00198765L, 3.4e-5L,
    2.1e-6L,       6.4e-11L, 1.87e-5L,    4.2e-7L,    2.6e-10L,   1.0e-3L,     3.73929e-5L,
    8.1e-8L,       2.5e-9L,  1.6e-12L,    7.7e-14L,   5.5e-15L,   1.15e-6L,    9.9e-10L,
    0.0009999996L, 0.13472L, 0.031184L,   -0.006912L, 0.0L,
};

// Reals as the panel and the report show them: ionic strength, pH, pMg, pCa, mM
// values, log K, and small values in the short exponent form.
struct RealCall {
    long double x;
    int w;
    int d;
};
constexpr std::array<RealCall, 12> kReals = {{
    {0.2L, 6, 3},
    {8.0L, 5, 2},
    {3.0008L, 5, 3},
    {6.82765L, 5, 3},
    {2.2L, 5, 3},
    {0.0001L, 5, 3},
    {8.6L, 10, 3},
    {-3.75L, 10, 3},
    {20.0L, 5, 3},
    {1.96e-4L, 5, 3},
    {0.15L, 5, 3},
    {7.0L, 5, 3},
}};

void BM_FormatConcentration(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatConcentration(kConcentrations[i]));
        i = (i + 1) % kConcentrations.size();
    }
}
BENCHMARK(BM_FormatConcentration);

void BM_FormatReal(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const RealCall& c = kReals[i];
        benchmark::DoNotOptimize(FormatReal(c.x, c.w, c.d));
        i = (i + 1) % kReals.size();
    }
}
BENCHMARK(BM_FormatReal);

// The numbers of one report: 26 concentrations and ionic strength, pH, pMg, pCa.
void BM_ReportNumbers(benchmark::State& state) {
    for (auto _ : state) {
        for (long double x : kConcentrations)
            benchmark::DoNotOptimize(FormatConcentration(x));
        for (std::size_t i = 0; i < 4; ++i)
            benchmark::DoNotOptimize(FormatReal(kReals[i].x, kReals[i].w, kReals[i].d));
    }
}
BENCHMARK(BM_ReportNumbers)->Unit(benchmark::kMicrosecond);

// The 18 digits alone: by integers (reports and panel) and by the C library (the rest).
void BM_Significant18ByIntegers(benchmark::State& state) {
    std::size_t i = 0;
    Digits18 s;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Significant18ByIntegers(kReals[i].x * 3 + 1000, s));
        benchmark::DoNotOptimize(s);
        i = (i + 1) % kReals.size();
    }
}
BENCHMARK(BM_Significant18ByIntegers);

void BM_Significant18ByPrintf(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Significant18ByPrintf(kReals[i].x * 3 + 1000));
        i = (i + 1) % kReals.size();
    }
}
BENCHMARK(BM_Significant18ByPrintf);

} // namespace

BENCHMARK_MAIN();
