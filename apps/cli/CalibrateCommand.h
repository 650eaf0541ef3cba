#pragma once
// --calibrate NAME: free Ca from a measurement of an indicator of the catalog, ratiometric
// (--ratio, --rmin, --rmax, --beta) or at one wavelength (--fluorescence, --fmin, --fmax),
// with the indicator's Kd at the solution's ionic strength and pH (IO=, PH=).

#include "panel/Session.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace molvex {

struct CalibrateOptions {
    std::string indicator;
    std::string ratio, rmin, rmax, beta;
    std::string fluorescence, fmin, fmax;
};

struct CalibrateError {
    std::string message;
};

void AddCalibrateOptions(CLI::App& app, CalibrateOptions& options);

// Any of the calibration options given.
bool WantsCalibration(const CalibrateOptions& options);

// Refuses the options that do not go with a calibration, a measurement without --calibrate,
// the two forms mixed or one given in part, and CODE=TEXT other than IO and PH.
void CheckCalibrateOptions(const CLI::App& app, const CalibrateOptions& options,
                           const std::vector<std::string>& assignments);

// The calibration with the session's catalog, constants and typed fields: free Ca and the
// Kd used, as text or JSON, and a warning on `err` for each effect the Kd does not follow.
int RunCalibrate(const CalibrateOptions& options, const Session& session,
                 const ComponentCatalog& catalog, bool json, std::ostream& out, std::ostream& err);

} // namespace molvex
