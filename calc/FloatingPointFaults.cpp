#include "calc/FloatingPointFaults.h"

#include <cfenv>

// WebAssembly keeps no fault flags: there a fault shows only as a result that is not a
// finite number, which the callers check as well.
#if defined(FE_DIVBYZERO) && defined(FE_INVALID) && defined(FE_OVERFLOW)
#define MOLVEX_FAULT_FLAGS 1
#else
#define MOLVEX_FAULT_FLAGS 0
#endif

namespace molvex {

void ClearFloatingPointFaults() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool FloatingPointFaultRaised() {
#if MOLVEX_FAULT_FLAGS
    return std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0;
#else
    return false;
#endif
}

SolveResult TakeFloatingPointFault(std::string_view stage) {
    SolveResult result;
#if MOLVEX_FAULT_FLAGS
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
#else
    (void)stage;
#endif
    return result;
}

} // namespace molvex
