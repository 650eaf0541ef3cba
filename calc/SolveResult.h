#pragma once
// What a solve tells its caller beyond the record it fills.

#include <string>

namespace molvex {

enum class SolveFault {
    None,
    GivenNotPositive, // a given value that the mode divides by is 0
    DivisionByZero,
    InvalidOperation,
    Overflow,
    NoConvergence,
};

struct SolveResult {
    long passes = 0; // bracketing passes; 0 for the closed-form modes
    SolveFault fault = SolveFault::None;
    std::string message; // names the cause when fault is not None

    bool succeeded() const { return fault == SolveFault::None; }
};

} // namespace molvex
