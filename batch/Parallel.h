#pragma once
// Work spread over threads. Every calculation keeps its floating-point flags in its own
// thread, so calculations on copies of sessions run side by side.

#include <cstddef>
#include <functional>

namespace molvex {

// The number of threads "all cores" means here: at least 1.
unsigned AllCores();

// body(i) for every i below count, on `jobs` threads (the caller's among them); each i
// is taken once. Returns when all are done.
void ParallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& body);

} // namespace molvex
