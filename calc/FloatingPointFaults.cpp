#include "calc/FloatingPointFaults.h"

#include <cfenv>

namespace molvex {

namespace {

constexpr int kFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

} // namespace

// Testing the flags is cheap, clearing them is not (the whole floating-point environment is
// stored and loaded), and the inexact and underflow flags are never asked: only raised
// faults are cleared.
void ClearFloatingPointFaults() {
    if (std::fetestexcept(kFaults) != 0)
        std::feclearexcept(kFaults);
}

bool FloatingPointFaultRaised() {
    return std::fetestexcept(kFaults) != 0;
}

SolveResult TakeFloatingPointFault(std::string_view stage) {
    SolveResult result;
    const int raised = std::fetestexcept(kFaults);
    if (raised & FE_DIVBYZERO) {
        result.fault = SolveFault::DivisionByZero;
        result.message = "division by zero";
    } else if (raised & FE_OVERFLOW) {
        // An overflow is the cause of any invalid operation on the infinity it leaves.
        result.fault = SolveFault::Overflow;
        result.message = "floating-point overflow";
    } else if (raised & FE_INVALID) {
        result.fault = SolveFault::InvalidOperation;
        result.message = "invalid floating-point operation";
    } else {
        return result;
    }
    result.message += " during ";
    result.message += stage;
    return result;
}

} // namespace molvex
