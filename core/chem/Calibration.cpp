#include "chem/Calibration.h"

#include <cmath>
#include <initializer_list>

namespace molvex {

namespace {

bool AllFinite(std::initializer_list<long double> values) {
    for (long double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The checks both forms share; the measurement must lie strictly between its ends, where
// the equation gives a positive, finite concentration.
CalibrationFault Check(long double x, long double lo, long double hi) {
    if (!(lo < hi))
        return CalibrationFault::MinNotBelowMax;
    if (x <= lo)
        return CalibrationFault::AtOrBelowMin;
    if (x >= hi)
        return CalibrationFault::AtOrAboveMax;
    return CalibrationFault::None;
}

} // namespace

Calibrated FreeCaFromRatio(long double kd, long double r, long double rmin, long double rmax,
                           long double beta) {
    Calibrated out;
    if (!AllFinite({kd, r, rmin, rmax, beta}))
        out.fault = CalibrationFault::NotFinite;
    else if (!(kd > 0))
        out.fault = CalibrationFault::KdNotPositive;
    else if (!(beta > 0))
        out.fault = CalibrationFault::BetaNotPositive;
    else
        out.fault = Check(r, rmin, rmax);
    if (out.ok())
        out.freeCa = kd * beta * (r - rmin) / (rmax - r);
    return out;
}

Calibrated FreeCaFromFluorescence(long double kd, long double f, long double fmin,
                                  long double fmax) {
    Calibrated out;
    if (!AllFinite({kd, f, fmin, fmax}))
        out.fault = CalibrationFault::NotFinite;
    else if (!(kd > 0))
        out.fault = CalibrationFault::KdNotPositive;
    else
        out.fault = Check(f, fmin, fmax);
    if (out.ok())
        out.freeCa = kd * (f - fmin) / (fmax - f);
    return out;
}

} // namespace molvex
