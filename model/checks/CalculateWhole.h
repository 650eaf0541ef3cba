#pragma once
// The Calculate of the main window with everything the solution holds beyond the panel: the
// ionic strength computed from every ion when the session's choice says so, and the added
// components' results after the report, as molvex-cli prints them.

#include "panel/Session.h"

namespace molvex {

// With the ionic strength computed, first finds it (FindComputedIonicStrength; the IO field
// then holds it); then CalculateWithWarnings. On success the display holds, after the
// report, the computed ionic strength's line and ComponentBlockLines, which the session's
// reportTail keeps for Results, and the count's warnings join the outcome's. A refused
// choice, a count that does not settle, or what the count would take twice (GivenTwice) is a
// fault whose message says why; nothing changes.
CalculationOutcome CalculateWhole(Session& session);

} // namespace molvex
