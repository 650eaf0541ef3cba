#pragma once
// Pictures of the windows for the documentation: the main window at start, the display
// window after a Calculate, the binding-constants window, the Series window, the About
// box, the Recipe window with the recipe of the calculated solution, and the main window
// widened with the warnings of a calculation at pH 11.5, and the bands of the constants'
// uncertainty beside the results and in the series plot, and the Other components window
// with two components added and calculated.

#include "ui/Program.h"

#include <QString>

namespace molvex {

// Writes main-window.png, report.png, binding-constants.png, series.png, about.png,
// recipe.png, warnings.png, bands.png, series-bands.png and components.png into the folder;
// returns the process exit code.
int TakeScreenshots(ProgramWindows& windows, const QString& folder);

} // namespace molvex
