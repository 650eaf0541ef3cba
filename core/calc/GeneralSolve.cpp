#include "calc/GeneralSolve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace molvex {

namespace {

// Far below the 1e-12 the mass balances must close to, and still well above what the
// extended reals resolve, so that the test always ends.
constexpr long double kResidualGoal = 1e-13L;
// A free value is as exact as its mass balance once the next Newton step would move its
// logarithm by no more than this.
constexpr long double kLeftGoal = 1e-13L;
// Once a step this small is taken, the next one is of its square: nothing is left to gain.
constexpr long double kStepGoal = 1e-9L;
// A residual this close to the rounding of the sums cannot be shrunk by further steps.
constexpr long double kRoundingFloor = 1e-18L;
constexpr int kNewtonSteps = 60;
constexpr int kRounds = 200;

// The solve works on the unknown free metals (index r) and on the ligands with a total
// that one of them binds (index a): every other metal and ligand is fixed for the whole
// solve and enters only through the constant parts of the sums, computed once.
struct Work {
    int n = 0; // unknowns
    int q = 0; // ligands that move with them
    // Per unknown: total, its reciprocal, brackets of the free value, the free value, its
    // bound factor 1 + sum B L and the reciprocal, the part of it from ligands held free,
    // and the free value before the step.
    long double *total, *inverseTotal, *lo, *hi, *x, *bound, *inverseBound, *fixedBound, *before;
    // Per moving ligand: total, the fixed part of its binding polynomial, the free ligand
    // and free ligand / binding polynomial (how fast it falls as the metals rise).
    long double *ligandTotal, *fixedPoly, *freeLigand, *weight;
    long double* b;    // [a * n + r]: the binding coefficient of unknown r with ligand a
    long double* y;    // per unknown: computed total / total
    long double* f;    // per unknown: -ln y, the right side of the Newton step
    long double* jac;  // [r * n + c]: d ln y_r / d ln x_c, factored in place (see Factor)
    long double* step; // the Newton step on ln x
    int* pivot;
    long double worst = 0; // the largest |y - 1| at the last Evaluate
};

// The kernels below take the number of unknowns N as a template argument where it is
// small (0: the run-time w.n), so that the compiler unrolls their loops and keeps the
// sums in registers; the arrays of a Work never overlap.

// Free ligands, each unknown's bound factor and the worst residual from the free values.
// Each sum is kept in a local: an extended real stored and at once read back waits for
// the store to finish, which costs more than the arithmetic.
template <int N> void Evaluate(Work& w) {
    const int n = N > 0 ? N : w.n;
    const int q = w.q;
    long double* __restrict freeLigand = w.freeLigand;
    long double* __restrict weight = w.weight;
    const long double* __restrict b = w.b;
    if constexpr (N > 0) {
        // Few unknowns: their free values and bound factors stay in registers across the
        // ligands, and nothing stored here is read back here.
        long double x[N], bound[N];
        for (int r = 0; r < N; ++r) {
            x[r] = w.x[r];
            bound[r] = w.fixedBound[r];
        }
        for (int a = 0; a < q; ++a) {
            const long double* __restrict row = b + a * N;
            long double d = w.fixedPoly[a];
            for (int r = 0; r < N; ++r)
                d += row[r] * x[r];
            const long double inverse = 1 / d;
            const long double l = w.ligandTotal[a] * inverse;
            freeLigand[a] = l;
            weight[a] = l * inverse;
            for (int r = 0; r < N; ++r)
                bound[r] += row[r] * l;
        }
        long double worst = 0;
        for (int r = 0; r < N; ++r) {
            w.bound[r] = bound[r];
            const long double v = x[r] * bound[r] * w.inverseTotal[r];
            w.y[r] = v;
            worst = std::max(worst, std::fabs(v - 1));
        }
        w.worst = worst;
        return;
    }
    const long double* __restrict x = w.x;
    for (int a = 0; a < q; ++a) {
        const long double* __restrict row = b + a * n;
        long double d = w.fixedPoly[a];
        for (int r = 0; r < n; ++r)
            d += row[r] * x[r];
        const long double inverse = 1 / d;
        const long double l = w.ligandTotal[a] * inverse;
        freeLigand[a] = l;
        weight[a] = l * inverse;
    }
    long double worst = 0;
    for (int r = 0; r < n; ++r) {
        long double bound = w.fixedBound[r];
        for (int a = 0; a < q; ++a)
            bound += b[a * n + r] * freeLigand[a];
        w.bound[r] = bound;
        const long double v = x[r] * bound * w.inverseTotal[r];
        w.y[r] = v;
        worst = std::max(worst, std::fabs(v - 1));
    }
    w.worst = worst;
}

// -ln y: near 1 from the series of atanh, which needs one division and is exact to the
// extended precision there; farther off, the logarithm of y kept where it raises no fault.
long double MinusLog(long double y) {
    const long double u = y - 1;
    if (std::fabs(u) < 1e-3L) {
        const long double s = u / (2 + u);
        const long double s2 = s * s;
        return -2 * s * (1 + s2 * (1.0L / 3 + s2 * (1.0L / 5)));
    }
    return -std::log(std::clamp(y, 1e-300L, 1e300L));
}

// exp(t): for the small steps that end a solve the series, exact to the extended
// precision; for the larger ones, which only lead there, the exponential of t kept where
// it neither overflows nor raises a fault.
long double ExpOf(long double t) {
    if (std::fabs(t) < 1e-4L)
        return 1 + t * (1 + t * (0.5L + t * (1.0L / 6 + t * (1.0L / 24))));
    return std::exp(std::clamp(t, -700.0L, 700.0L));
}

// The free value of unknown r moved by exp(t), kept within its brackets (a value that is
// not a number goes to the lower one).
void Move(Work& w, int r, long double from, long double t) {
    const long double v = from * ExpOf(t);
    w.x[r] = v > w.lo[r] ? (v < w.hi[r] ? v : w.hi[r]) : w.lo[r];
}

// Factors the n x n matrix in place (partial pivoting); false if singular. Up to three
// unknowns keep the inverse itself, which costs a division where elimination costs more.
template <int N> bool Factor(long double* __restrict a, int* __restrict pivot, int size) {
    if constexpr (N == 1) {
        if (!(a[0] != 0))
            return false;
        a[0] = 1 / a[0];
        return true;
    } else if constexpr (N == 2) {
        const long double det = a[0] * a[3] - a[1] * a[2];
        if (!(det != 0) || !std::isfinite(det))
            return false;
        const long double inverse = 1 / det;
        const long double a0 = a[0];
        a[0] = a[3] * inverse;
        a[1] = -a[1] * inverse;
        a[2] = -a[2] * inverse;
        a[3] = a0 * inverse;
        return true;
    } else if constexpr (N == 3) {
        // The cofactors: the step needs no pivoting's accuracy, and one that the rounding
        // spoils only shrinks the residual less, which the halving and the bisection mend.
        const long double c00 = a[4] * a[8] - a[5] * a[7], c01 = a[5] * a[6] - a[3] * a[8],
                          c02 = a[3] * a[7] - a[4] * a[6];
        const long double det = a[0] * c00 + a[1] * c01 + a[2] * c02;
        if (!(det != 0) || !std::isfinite(det))
            return false;
        const long double inverse = 1 / det;
        const long double i01 = (a[2] * a[7] - a[1] * a[8]) * inverse,
                          i02 = (a[1] * a[5] - a[2] * a[4]) * inverse,
                          i11 = (a[0] * a[8] - a[2] * a[6]) * inverse,
                          i12 = (a[2] * a[3] - a[0] * a[5]) * inverse,
                          i21 = (a[1] * a[6] - a[0] * a[7]) * inverse,
                          i22 = (a[0] * a[4] - a[1] * a[3]) * inverse;
        a[0] = c00 * inverse;
        a[1] = i01;
        a[2] = i02;
        a[3] = c01 * inverse;
        a[4] = i11;
        a[5] = i12;
        a[6] = c02 * inverse;
        a[7] = i21;
        a[8] = i22;
        return true;
    }
    const int n = N > 0 ? N : size;
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c]))
                p = r;
        pivot[c] = p;
        if (!(a[p * n + c] != 0))
            return false;
        if (p != c)
            for (int k = 0; k < n; ++k)
                std::swap(a[c * n + k], a[p * n + k]);
        const long double inverse = 1 / a[c * n + c];
        for (int r = c + 1; r < n; ++r) {
            const long double m = a[r * n + c] * inverse;
            a[r * n + c] = m;
            for (int k = c + 1; k < n; ++k)
                a[r * n + k] -= m * a[c * n + k];
        }
    }
    return true;
}

// x = a^-1 b with the factors of Factor.
template <int N>
void SolveFactored(const long double* __restrict a, const int* __restrict pivot, int size,
                   const long double* __restrict b, long double* __restrict x) {
    if constexpr (N == 1) {
        x[0] = a[0] * b[0];
        return;
    } else if constexpr (N == 2) {
        const long double b0 = b[0], b1 = b[1];
        x[0] = a[0] * b0 + a[1] * b1;
        x[1] = a[2] * b0 + a[3] * b1;
        return;
    } else if constexpr (N == 3) {
        const long double b0 = b[0], b1 = b[1], b2 = b[2];
        x[0] = a[0] * b0 + a[1] * b1 + a[2] * b2;
        x[1] = a[3] * b0 + a[4] * b1 + a[5] * b2;
        x[2] = a[6] * b0 + a[7] * b1 + a[8] * b2;
        return;
    }
    const int n = N > 0 ? N : size;
    for (int r = 0; r < n; ++r)
        x[r] = b[r];
    for (int c = 0; c < n; ++c) {
        std::swap(x[c], x[pivot[c]]);
        for (int r = c + 1; r < n; ++r)
            x[r] -= a[r * n + c] * x[c];
    }
    for (int c = n - 1; c >= 0; --c) {
        long double v = x[c];
        for (int k = c + 1; k < n; ++k)
            v -= a[c * n + k] * x[k];
        x[c] = v / a[c * n + c];
    }
}

// The right sides -ln y at the last Evaluate.
template <int N> void RightSides(Work& w) {
    const int n = N > 0 ? N : w.n;
    for (int r = 0; r < n; ++r)
        w.f[r] = MinusLog(w.y[r]);
}

// The Jacobian of ln y in ln x at the last Evaluate, factored: every ligand with a total
// loses free ligand as the metals rise, d ln bound_r / d ln x_c = -x_c / bound_r x
// sum_a B_ra B_ca L_a / P_a.
template <int N> bool Jacobian(Work& w) {
    const int n = N > 0 ? N : w.n;
    long double* __restrict jac = w.jac;
    const long double* __restrict b = w.b;
    const long double* __restrict weight = w.weight;
    for (int r = 0; r < n; ++r)
        w.inverseBound[r] = 1 / w.bound[r];
    // The sums S_rc = sum_a B_ra B_ca L_a / P_a. Reading an extended real costs more than
    // the arithmetic on it: for two and three unknowns each ligand's numbers are read once
    // (twice for three) into sums held in registers.
    long double sum[9];
    if constexpr (N == 2) {
        long double s00 = 0, s01 = 0, s11 = 0;
        for (int a = 0; a < w.q; ++a) {
            const long double b0 = b[a * 2], b1 = b[a * 2 + 1], t = weight[a] * b1;
            s00 += weight[a] * b0 * b0;
            s01 += t * b0;
            s11 += t * b1;
        }
        sum[0] = s00;
        sum[1] = s01;
        sum[2] = s11;
    } else if constexpr (N == 3) {
        long double s00 = 0, s01 = 0, s02 = 0;
        for (int a = 0; a < w.q; ++a) {
            const long double t = weight[a] * b[a * 3];
            s00 += t * b[a * 3];
            s01 += t * b[a * 3 + 1];
            s02 += t * b[a * 3 + 2];
        }
        long double s11 = 0, s12 = 0, s22 = 0;
        for (int a = 0; a < w.q; ++a) {
            const long double b2 = b[a * 3 + 2], t = weight[a] * b[a * 3 + 1];
            s11 += t * b[a * 3 + 1];
            s12 += t * b2;
            s22 += weight[a] * b2 * b2;
        }
        sum[0] = s00;
        sum[1] = s01;
        sum[2] = s02;
        sum[3] = s11;
        sum[4] = s12;
        sum[5] = s22;
    }
    for (int r = 0, k = 0; r < n; ++r)
        for (int c = r; c < n; ++c, ++k) {
            long double v = 0;
            if constexpr (N == 2 || N == 3) {
                v = sum[k];
            } else {
                for (int a = 0; a < w.q; ++a)
                    v += b[a * n + r] * b[a * n + c] * weight[a];
            }
            jac[r * n + c] = (r == c ? 1 : 0) - v * w.x[c] * w.inverseBound[r];
            if (c != r)
                jac[c * n + r] = -v * w.x[r] * w.inverseBound[c];
        }
    return Factor<N>(jac, w.pivot, n);
}

// One Newton step on the logarithms, halved until the residual shrinks; false when no
// halving shrinks it. `size` is the largest change of a logarithm it made.
template <int N> bool NewtonStep(Work& w, long double& size) {
    const int n = N > 0 ? N : w.n;
    RightSides<N>(w);
    if (!Jacobian<N>(w))
        return false;
    SolveFactored<N>(w.jac, w.pivot, n, w.f, w.step);
    for (int r = 0; r < n; ++r)
        w.before[r] = w.x[r];
    const long double before = w.worst;
    for (long double scale = 1; scale > 1e-6L; scale /= 2) {
        for (int r = 0; r < n; ++r)
            Move(w, r, w.before[r], scale * w.step[r]);
        Evaluate<N>(w);
        const long double after = w.worst;
        if (after < before || (before < kResidualGoal && after <= before)) {
            size = 0;
            for (int r = 0; r < n; ++r)
                size = std::max(size, std::fabs(scale * w.step[r]));
            return true;
        }
    }
    for (int r = 0; r < n; ++r)
        w.x[r] = w.before[r];
    Evaluate<N>(w);
    return false;
}

// Whether the free values are as exact as they can be: the residual is closed and the
// step Newton would take next (from the factors of the last one, which differ from the
// new ones by the size of that step) is too small to matter, or the last step was so
// small that the next is of its square, or the residual is at its rounding floor.
template <int N> bool Closed(Work& w, long double size) {
    const int n = N > 0 ? N : w.n;
    if (w.worst > kResidualGoal)
        return false;
    if (size < kStepGoal || w.worst <= kRoundingFloor)
        return true;
    RightSides<N>(w);
    SolveFactored<N>(w.jac, w.pivot, n, w.f, w.step);
    for (int r = 0; r < n; ++r)
        if (!(std::fabs(w.step[r]) <= kLeftGoal))
            return false;
    return true;
}

// Each unknown in turn bisected on its logarithm, the others held: its residual rises
// with its own free value, so the bracket always holds the one root.
template <int N> void BisectionSweep(Work& w) {
    for (int r = 0; r < w.n; ++r) {
        long double a = std::log(w.lo[r]), b = std::log(w.hi[r]);
        for (int it = 0; it < 200 && b - a > 1e-15L * (1 + std::fabs(b)); ++it) {
            const long double m = (a + b) / 2;
            w.x[r] = std::clamp(std::exp(m), w.lo[r], w.hi[r]);
            Evaluate<N>(w);
            (w.y[r] > 1 ? b : a) = m;
        }
        w.x[r] = std::clamp(std::exp((a + b) / 2), w.lo[r], w.hi[r]);
        Evaluate<N>(w);
    }
}

// The free value of each unknown alone with its ligands taken as one: (x + K x T /
// (1 + K x)) c = M with c the factor of the ligands held free, a quadratic. The one
// ligand's K and T give the first two terms in x of the bound sum, sum K_a T_a x and
// -sum K_a^2 T_a x^2, as the ligands give them (K_a = B / P_a, each ligand's
// conditional constant): so a strong ligand counts with its own total and a weak one
// hardly adds to it. Exact for one metal and one ligand; the ligand-excess guess where
// the ligands are in excess, the metal-excess one where the metal is. (Taking the
// metals in turn, each ligand holding the guesses before, saves a tenth of the steps
// but costs more than it saves.)
void StartGuess(Work& w) {
    for (int r = 0; r < w.n; ++r) {
        long double kt = 0, kkt = 0;
        for (int a = 0; a < w.q; ++a) {
            const long double bra = w.b[a * w.n + r];
            if (bra != 0) {
                const long double term = bra * w.freeLigand[a]; // T / P, left by the set-up
                kt += term;
                kkt += term * (bra / w.fixedPoly[a]);
            }
        }
        const long double m = w.total[r], c = w.fixedBound[r];
        long double x = m / c;
        // Beyond 1e1000 the squares would leave the extended range: the brackets then.
        const long double k = kt > 0 ? kkt / kt : 0;
        const long double t = k > 0 ? kt / k : 0;
        const long double half = (c + k * (t - m)) / 2;
        if (k > 0 && std::fabs(half) < 1e1000L && k < 1e1000L && m < 1e1000L) {
            // c K x^2 + (c + K (T - M)) x - M = 0, the root taken without cancellation.
            const long double root = std::sqrt(half * half + c * k * m);
            x = half >= 0 ? m / (half + root) : (root - half) / (c * k);
        }
        w.x[r] = std::isfinite(x) ? std::clamp(x, w.lo[r], w.hi[r]) : w.lo[r];
    }
}

// Newton from the start guess until Closed, with a bisection sweep where it stalls; the
// number of Newton steps.
template <int N> long Iterate(Work& w) {
    Evaluate<N>(w);
    long iterations = 0;
    long double size = 1;
    bool closed = false;
    for (int round = 0; round < kRounds && !closed; ++round) {
        for (int step = 0; step < kNewtonSteps && !closed; ++step) {
            ++iterations;
            if (!NewtonStep<N>(w, size))
                break;
            closed = Closed<N>(w, size);
        }
        if (closed || w.worst <= kResidualGoal)
            break;
        BisectionSweep<N>(w);
    }
    return iterations;
}

bool Usable(long double x) {
    return std::isfinite(x) && x >= 0;
}

long double B(const GeneralSystem& s, int metal, int ligand) {
    return s.binding[static_cast<std::size_t>(metal * s.ligands + ligand)];
}

// The room of the solve, carved from the scratch kept with the solution.
Work Layout(GeneralScratch& k, int n, int q) {
    const std::size_t un = static_cast<std::size_t>(n), uq = static_cast<std::size_t>(q);
    k.reals.resize(12 * un + 4 * uq + uq * un + un * un);
    k.pivot.resize(un);
    Work w;
    w.n = n;
    w.q = q;
    long double* p = k.reals.data();
    auto take = [&p](std::size_t count) {
        long double* at = p;
        p += count;
        return at;
    };
    w.total = take(un);
    w.inverseTotal = take(un);
    w.lo = take(un);
    w.hi = take(un);
    w.x = take(un);
    w.bound = take(un);
    w.inverseBound = take(un);
    w.fixedBound = take(un);
    w.before = take(un);
    w.y = take(un);
    w.f = take(un);
    w.step = take(un);
    w.ligandTotal = take(uq);
    w.fixedPoly = take(uq);
    w.freeLigand = take(uq);
    w.weight = take(uq);
    w.b = take(uq * un);
    w.jac = take(un * un);
    w.pivot = k.pivot.data();
    return w;
}

} // namespace

SolveResult SolveGeneral(const GeneralSystem& s, GeneralSolution& out) {
    SolveResult result;
    for (int i = 0; i < s.metals; ++i)
        if (!Usable(s.metalValue[i])) {
            result.fault = SolveFault::InvalidOperation;
            result.message = "a metal's concentration is negative or not a number";
            return result;
        }
    for (int j = 0; j < s.ligands; ++j)
        if (!Usable(s.ligandValue[j]) || !(s.protonPoly[j] >= 1)) {
            result.fault = SolveFault::InvalidOperation;
            result.message = "a ligand's concentration is negative or not a number";
            return result;
        }
    out.freeMetal.assign(s.metals, 0);
    out.totalMetal.assign(s.metals, 0);
    out.freeLigand.assign(s.ligands, 0);
    out.totalLigand.assign(s.ligands, 0);
    GeneralScratch& k = out.scratch;
    // The unknowns: the metals given a total above 0 (one of total 0 is free at 0).
    k.unknown.clear();
    for (int i = 0; i < s.metals; ++i) {
        if (s.metalFree[i])
            out.freeMetal[i] = s.metalValue[i];
        else if (s.metalValue[i] > 0)
            k.unknown.push_back(i);
    }
    // The ligands that move with them: a total above 0 and an unknown that binds it.
    k.moving.clear();
    for (int j = 0; j < s.ligands; ++j) {
        if (s.ligandFree[j] || s.ligandValue[j] == 0)
            continue;
        for (int i : k.unknown)
            if (B(s, i, j) != 0) {
                k.moving.push_back(j);
                break;
            }
    }
    const int n = static_cast<int>(k.unknown.size());
    const int q = static_cast<int>(k.moving.size());
    Work w = Layout(k, n, q);
    for (int a = 0; a < q; ++a) {
        const int j = k.moving[a];
        long double d = s.protonPoly[j];
        for (int i = 0; i < s.metals; ++i)
            if (s.metalFree[i])
                d += B(s, i, j) * s.metalValue[i];
        w.fixedPoly[a] = d;
        w.ligandTotal[a] = s.ligandValue[j];
        w.freeLigand[a] = s.ligandValue[j] / d; // its most, with no unknown bound

        for (int r = 0; r < n; ++r)
            w.b[a * n + r] = B(s, k.unknown[r], j);
    }
    for (int r = 0; r < n; ++r) {
        const int i = k.unknown[r];
        w.total[r] = s.metalValue[i];
        w.inverseTotal[r] = 1 / s.metalValue[i];
        // The ligands held free: their part of the bound factor does not move (a ligand
        // with a total that does not move is one no unknown binds).
        long double fixed = 1;
        for (int j = 0; j < s.ligands; ++j)
            if (s.ligandFree[j])
                fixed += B(s, i, j) * s.ligandValue[j];
        w.fixedBound[r] = fixed;
        // The free metal lies between its total bound to no ligand and its total bound to
        // every ligand at the ligand's whole total.
        long double most = fixed;
        for (int a = 0; a < q; ++a)
            most += w.b[a * n + r] * w.freeLigand[a];
        w.lo[r] = s.metalValue[i] / most;
        w.hi[r] = s.metalValue[i] / fixed;
    }
    StartGuess(w);
    long iterations = 0;
    switch (n) {
    case 0:
        break;
    case 1:
        iterations = Iterate<1>(w);
        break;
    case 2:
        iterations = Iterate<2>(w);
        break;
    case 3:
        iterations = Iterate<3>(w);
        break;
    default:
        iterations = Iterate<0>(w);
    }
    out.iterations = iterations;
    // Every free and total: the moving ligands and the unknowns as the last Evaluate left
    // them (at the free values found), the others from their fixed sums.
    for (int r = 0; r < n; ++r) {
        out.freeMetal[k.unknown[r]] = w.x[r];
        out.totalMetal[k.unknown[r]] = w.x[r] * w.bound[r];
    }
    for (int a = 0, j = 0; j < s.ligands; ++j) {
        if (a < q && k.moving[a] == j) {
            out.freeLigand[j] = w.freeLigand[a++];
            out.totalLigand[j] = s.ligandValue[j];
            continue;
        }
        // Held free (every metal binds it), or bound by no unknown.
        long double d = s.protonPoly[j];
        for (int i = 0; i < s.metals; ++i)
            d += B(s, i, j) * out.freeMetal[i];
        out.freeLigand[j] = s.ligandFree[j] ? s.ligandValue[j] : s.ligandValue[j] / d;
        out.totalLigand[j] = s.ligandFree[j] ? s.ligandValue[j] * d : s.ligandValue[j];
    }
    for (int i = 0; i < s.metals; ++i) {
        if (!s.metalFree[i])
            continue;
        long double f = 1;
        for (int j = 0; j < s.ligands; ++j)
            f += B(s, i, j) * out.freeLigand[j];
        out.totalMetal[i] = out.freeMetal[i] * f;
    }
    const long double worst = n > 0 ? w.worst : 0;
    if (!(worst <= kResidualGoal * 10)) {
        result.fault = SolveFault::NoConvergence;
        result.message = "the general solver did not close the mass balances (worst relative "
                         "residual " +
                         std::to_string(static_cast<double>(worst)) + ")";
    }
    result.passes = iterations;
    return result;
}

} // namespace molvex
