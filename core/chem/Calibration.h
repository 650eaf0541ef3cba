#pragma once
// Free Ca from the fluorescence of an indicator. Ratiometric (Grynkiewicz, Poenie & Tsien
// 1985, J. Biol. Chem. 260:3440): [Ca] = Kd beta (R - Rmin) / (Rmax - R), beta the
// ratio of the free to the bound indicator's fluorescence at the denominator's wavelength.
// Single wavelength: [Ca] = Kd (F - Fmin) / (Fmax - F).

namespace molvex {

enum class CalibrationFault {
    None,
    NotFinite,       // a value is not a finite number
    KdNotPositive,   // the indicator's Kd is 0 or less
    BetaNotPositive, // beta is 0 or less
    MinNotBelowMax,  // Rmin (Fmin) is not below Rmax (Fmax)
    AtOrBelowMin,    // R (F) at or below Rmin (Fmin): no Ca, or less than none
    AtOrAboveMax,    // R (F) at or above Rmax (Fmax): the indicator saturated
};

struct Calibrated {
    long double freeCa = 0; // mol/l when fault is None
    CalibrationFault fault = CalibrationFault::None;
    bool ok() const { return fault == CalibrationFault::None; }
};

// kd in mol/l; the other values in any one unit of the measurement.
Calibrated FreeCaFromRatio(long double kd, long double ratio, long double rmin, long double rmax,
                           long double beta);
Calibrated FreeCaFromFluorescence(long double kd, long double f, long double fmin,
                                  long double fmax);

} // namespace molvex
