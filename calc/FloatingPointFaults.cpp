#include "calc/FloatingPointFaults.h"

#include <cfenv>

namespace molvex {

void ClearFloatingPointFaults() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool FloatingPointFaultRaised() {
    return std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0;
}

SolveResult TakeFloatingPointFault(std::string_view stage) {
    SolveResult result;
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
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
