// Free Ca from an indicator's fluorescence: the two equations against hand-worked values,
// against the fluorescence a known free Ca gives, and the measurements they refuse.

#include "chem/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace molvex {
namespace {

long double Relative(long double a, long double b) {
    return std::fabs(a - b) / std::fabs(b);
}

TEST(Calibration, HandWorkedValues) {
    // 100 nM x 5 x (1.2 - 0.3) / (6 - 1.2) = 93.75 nM.
    const Calibrated ratio = FreeCaFromRatio(100e-9L, 1.2L, 0.3L, 6.0L, 5.0L);
    ASSERT_TRUE(ratio.ok());
    EXPECT_LT(Relative(ratio.freeCa, 93.75e-9L), 1e-15L);
    // 400 nM x (300 - 50) / (1000 - 300) = 142.857... nM.
    const Calibrated one = FreeCaFromFluorescence(400e-9L, 300, 50, 1000);
    ASSERT_TRUE(one.ok());
    EXPECT_LT(Relative(one.freeCa, 400e-9L * 250 / 700), 1e-15L);
    // Halfway between the ends at beta 1 is the Kd itself.
    EXPECT_LT(Relative(FreeCaFromRatio(250e-9L, 3, 1, 5, 1).freeCa, 250e-9L), 1e-15L);
}

// The signal an indicator of dissociation constant kd gives at free Ca `ca`, from the
// brightness of its free (Sf) and bound (Sb) forms at two wavelengths; the calibration must
// give back `ca`. A beta taken upside down or an Rmin and Rmax swapped fails here.
TEST(Calibration, InvertsTheSignalOfAKnownFreeCa) {
    const long double kd = 224e-9L;
    const long double sf1 = 0.8L, sb1 = 5.0L, sf2 = 3.0L, sb2 = 0.6L;
    for (long double ca : {1e-9L, 5e-8L, 224e-9L, 2e-6L, 4e-5L}) {
        SCOPED_TRACE(static_cast<double>(ca));
        const long double bound = ca / (ca + kd), free = 1 - bound;
        const long double r = (sf1 * free + sb1 * bound) / (sf2 * free + sb2 * bound);
        const Calibrated ratio = FreeCaFromRatio(kd, r, sf1 / sf2, sb1 / sb2, sf2 / sb2);
        ASSERT_TRUE(ratio.ok());
        EXPECT_LT(Relative(ratio.freeCa, ca), 1e-12L);
        const long double f = sf1 * free + sb1 * bound;
        const Calibrated one = FreeCaFromFluorescence(kd, f, sf1, sb1);
        ASSERT_TRUE(one.ok());
        EXPECT_LT(Relative(one.freeCa, ca), 1e-12L);
    }
}

TEST(Calibration, RefusesWhatGivesNoFreeCa) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Case {
        const char* what;
        long double kd, x, lo, hi, beta;
        CalibrationFault fault;
    };
    const Case cases[] = {
        {"at the end without Ca", 1e-7L, 0.3L, 0.3L, 6, 5, CalibrationFault::AtOrBelowMin},
        {"below it", 1e-7L, 0.1L, 0.3L, 6, 5, CalibrationFault::AtOrBelowMin},
        {"at the saturated end", 1e-7L, 6, 0.3L, 6, 5, CalibrationFault::AtOrAboveMax},
        {"beyond it", 1e-7L, 9, 0.3L, 6, 5, CalibrationFault::AtOrAboveMax},
        {"beta 0", 1e-7L, 1, 0.3L, 6, 0, CalibrationFault::BetaNotPositive},
        {"beta negative", 1e-7L, 1, 0.3L, 6, -2, CalibrationFault::BetaNotPositive},
        {"ends equal", 1e-7L, 1, 2, 2, 5, CalibrationFault::MinNotBelowMax},
        {"ends swapped", 1e-7L, 1, 6, 0.3L, 5, CalibrationFault::MinNotBelowMax},
        {"Kd 0", 0, 1, 0.3L, 6, 5, CalibrationFault::KdNotPositive},
        {"ratio infinite", 1e-7L, inf, 0.3L, 6, 5, CalibrationFault::NotFinite},
        {"Rmax not a number", 1e-7L, 1, 0.3L, nan, 5, CalibrationFault::NotFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Calibrated ratio = FreeCaFromRatio(c.kd, c.x, c.lo, c.hi, c.beta);
        EXPECT_EQ(ratio.fault, c.fault);
        EXPECT_EQ(ratio.freeCa, 0);
        // The single-wavelength form has no beta; its other refusals are the same.
        if (c.fault != CalibrationFault::BetaNotPositive) {
            EXPECT_EQ(FreeCaFromFluorescence(c.kd, c.x, c.lo, c.hi).fault, c.fault);
        }
    }
}

} // namespace
} // namespace molvex
