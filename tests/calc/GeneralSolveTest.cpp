// The general solver on systems chosen to be hard for it: a metal and a ligand in equal
// amounts bound so strongly that the balance hardly depends on the free metal, each side
// in a large excess, many metals competing for few ligands, values held free, totals of
// zero and constants at the ends of what the catalogs give. Each solution is checked
// against its own system, from its free metals, by sums written here.

#include "calc/GeneralSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace molvex {
namespace {

struct Metal {
    bool free;
    long double value;
};
struct Ligand {
    bool free;
    long double value;
    long double protonPoly;
};

// binding[metal][ligand], row by row.
GeneralSystem SystemOf(const std::vector<Metal>& metals, const std::vector<Ligand>& ligands,
                       const std::vector<long double>& binding) {
    GeneralSystem s;
    s.metals = static_cast<int>(metals.size());
    s.ligands = static_cast<int>(ligands.size());
    for (const Metal& m : metals) {
        s.metalFree.push_back(m.free);
        s.metalValue.push_back(m.value);
    }
    for (const Ligand& l : ligands) {
        s.ligandFree.push_back(l.free);
        s.ligandValue.push_back(l.value);
        s.protonPoly.push_back(l.protonPoly);
    }
    s.binding = binding;
    return s;
}

long double Relative(long double a, long double b) {
    if (a == b)
        return 0;
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

// Every output from the free metals alone: the free ligands, the totals of what is held
// free, and each metal's balance against its given total.
void ExpectConsistent(const GeneralSystem& s, const GeneralSolution& g) {
    for (int j = 0; j < s.ligands; ++j) {
        SCOPED_TRACE(j);
        long double d = s.protonPoly[j];
        for (int i = 0; i < s.metals; ++i)
            d += s.binding[i * s.ligands + j] * g.freeMetal[i];
        if (s.ligandFree[j]) {
            EXPECT_EQ(g.freeLigand[j], s.ligandValue[j]);
            EXPECT_LE(Relative(g.totalLigand[j], s.ligandValue[j] * d), 1e-15L);
        } else {
            EXPECT_EQ(g.totalLigand[j], s.ligandValue[j]);
            EXPECT_LE(Relative(g.freeLigand[j], s.ligandValue[j] / d), 1e-15L);
        }
    }
    for (int i = 0; i < s.metals; ++i) {
        SCOPED_TRACE(i);
        long double bound = 1;
        for (int j = 0; j < s.ligands; ++j)
            bound += s.binding[i * s.ligands + j] * g.freeLigand[j];
        EXPECT_LE(Relative(g.totalMetal[i], g.freeMetal[i] * bound), 1e-15L);
        if (s.metalFree[i]) {
            EXPECT_EQ(g.freeMetal[i], s.metalValue[i]);
        } else {
            EXPECT_LE(Relative(g.freeMetal[i] * bound, s.metalValue[i]), 1e-12L);
            EXPECT_LE(g.freeMetal[i], s.metalValue[i]);
        }
    }
}

TEST(GeneralSolve, HardSystemsCloseEveryBalance) {
    const Ligand none{false, 0, 1};
    struct Case {
        const char* name;
        GeneralSystem system;
    };
    const Case cases[] = {
        {"equal amounts bound at 1e18", SystemOf({{false, 1e-3L}}, {{false, 1e-3L, 1}}, {1e18L})},
        {"metal in a large excess", SystemOf({{false, 1e-2L}}, {{false, 1e-6L, 1e3L}}, {1e8L})},
        {"ligand in a large excess", SystemOf({{false, 1e-9L}}, {{false, 1e-2L, 1}}, {1e3L})},
        {"four metals on two ligands",
         SystemOf({{false, 5e-3L}, {false, 1e-3L}, {false, 2e-3L}, {false, 1e-6L}},
                  {{false, 4e-3L, 1e3L}, {false, 2e-3L, 1e6L}},
                  {1e4L, 1e2L, 1e6L, 1e10L, 1e3L, 1e8L, 1e12L, 1e5L})},
        {"a metal nothing binds, a ligand of total 0",
         SystemOf({{false, 1e-3L}, {false, 2e-3L}}, {{false, 1e-3L, 10}, none},
                  {0, 1e5L, 1e6L, 1e7L})},
        {"a metal and a ligand held free beside two unknowns",
         SystemOf({{true, 1e-7L}, {false, 1e-3L}, {false, 3e-3L}},
                  {{true, 1e-4L, 1}, {false, 2e-3L, 1e2L}, {false, 5e-3L, 1}},
                  {1e7L, 1e6L, 1e2L, 1e3L, 1e4L, 1e5L, 1e2L, 1e8L, 1e4L})},
        {"a metal of total 0",
         SystemOf({{false, 0}, {false, 1e-3L}}, {{false, 2e-3L, 1}}, {1e6L, 1e6L})},
        {"constants of 1e30 and totals of 1e-15",
         SystemOf({{false, 1e-15L}, {false, 1e-1L}}, {{false, 1e-15L, 1}, {false, 1e-1L, 1e10L}},
                  {1e30L, 1e2L, 1e25L, 1e20L})},
        {"five unknowns on six ligands",
         SystemOf({{false, 1e-3L}, {false, 2e-3L}, {false, 5e-4L}, {false, 1e-5L}, {false, 1e-2L}},
                  {{false, 1e-3L, 1e2L},
                   {false, 3e-3L, 1},
                   {false, 1e-4L, 1e5L},
                   {false, 2e-2L, 1},
                   {false, 5e-3L, 1e3L},
                   {false, 1e-3L, 1}},
                  {1e4L, 1e1L, 1e9L,  1e2L,  1e6L, 1e3L, 1e3L, 1e7L, 1e2L,  1e1L,
                   1e5L, 1e8L, 1e8L,  1e3L,  1e4L, 1e2L, 1e9L, 1e4L, 1e12L, 1e5L,
                   1e7L, 1e6L, 1e11L, 1e10L, 1e1L, 1e2L, 1e3L, 1e1L, 1e2L,  1e4L})},
    };
    GeneralSolution g; // reused, as a caller solving many systems does
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SolveResult result = SolveGeneral(c.system, g);
        ASSERT_TRUE(result.succeeded()) << result.message;
        ExpectConsistent(c.system, g);
    }
}

// One metal and one ligand in equal amounts: the balance moves by 2 / sqrt(K T) of the
// free metal's change, yet the free metal is found to 1e-12 of the root solved by hand, or
// (at 1e18) to what the rounding of the sums, a few parts in 1e19, leaves of it.
TEST(GeneralSolve, FindsTheFreeMetalWhereItsBalanceHardlyDependsOnIt) {
    for (long double logK : {9.0L, 12.0L, 15.0L, 18.0L}) {
        SCOPED_TRACE(static_cast<double>(logK));
        const long double t = 1e-3L, k = std::pow(10.0L, logK);
        const GeneralSystem s = SystemOf({{false, t}}, {{false, t, 1}}, {k});
        GeneralSolution g;
        ASSERT_TRUE(SolveGeneral(s, g).succeeded());
        // Equal totals leave equal free values: x + K x^2 = T.
        const long double x = 2 * t / (1 + std::sqrt(1 + 4 * k * t));
        EXPECT_LE(Relative(g.freeMetal[0], x), 1e-12L + 1e-18L * std::sqrt(k * t));
    }
}

// Systems drawn from a fixed sequence: one to five metals, one to seven ligands, constants
// over twenty decades, some values held free or zero.
TEST(GeneralSolve, DrawnSystemsCloseEveryBalance) {
    std::uint64_t state = 12345;
    auto uniform = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<long double>(state >> 11) / 9007199254740992.0L;
    };
    GeneralSolution g;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        const int metals = 1 + static_cast<int>(uniform() * 5);
        const int ligands = 1 + static_cast<int>(uniform() * 7);
        std::vector<Metal> m;
        std::vector<Ligand> l;
        std::vector<long double> b;
        for (int i = 0; i < metals; ++i)
            m.push_back(
                {uniform() < 0.15L, uniform() < 0.1L ? 0 : std::pow(10.0L, -10 * uniform())});
        for (int j = 0; j < ligands; ++j)
            l.push_back({uniform() < 0.1L, uniform() < 0.1L ? 0 : std::pow(10.0L, -10 * uniform()),
                         1 + std::pow(10.0L, 12 * uniform() - 4)});
        for (int k = 0; k < metals * ligands; ++k)
            b.push_back(uniform() < 0.2L ? 0 : std::pow(10.0L, 20 * uniform() - 2));
        const GeneralSystem s = SystemOf(m, l, b);
        const SolveResult result = SolveGeneral(s, g);
        ASSERT_TRUE(result.succeeded()) << result.message;
        ExpectConsistent(s, g);
    }
}

TEST(GeneralSolve, RefusesAValueThatIsNegativeOrNotANumber) {
    const long double nan = std::nanl("");
    const GeneralSystem cases[] = {
        SystemOf({{false, -1e-3L}}, {{false, 1e-3L, 1}}, {1e6L}),
        SystemOf({{false, nan}}, {{false, 1e-3L, 1}}, {1e6L}),
        SystemOf({{false, 1e-3L}}, {{false, -1e-3L, 1}}, {1e6L}),
        SystemOf({{false, 1e-3L}}, {{true, 1e-3L, 0.5L}}, {1e6L}),
    };
    for (const GeneralSystem& s : cases) {
        GeneralSolution g;
        EXPECT_EQ(SolveGeneral(s, g).fault, SolveFault::InvalidOperation);
    }
}

} // namespace
} // namespace molvex
