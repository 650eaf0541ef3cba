#pragma once
// The solution a call computes, as one value: the mode, the texts typed, the constant set
// (molvex.ConstantSet, the built-in one unless given) moved to the temperature asked for.
// calculate(), series(), batch() and a solution opened from a file build it here and hand
// it on whole, so that no path can take the texts of a call and the constants of another.

#include "base/Mode.h"
#include "constants/ConstantSet.h"
#include "document/Solution.h"
#include "panel/Session.h"

#include <pybind11/pybind11.h>

namespace molvex {

// One started session per mode (its defaults typed, nothing calculated), made once: a call
// copies it instead of starting anew.
const Session& Started(Mode mode);

// A molvex.ConstantSet: the set as its file holds it.
struct SetHandle {
    ConstantSet set;
};

// The set of `constants` (None: the built-in one) at `temperature` (None: the set's own),
// moved by van 't Hoff as molvex-cli --temperature moves it and refused with its message;
// a constant that cannot move is named in a UserWarning, as the command line warns.
// `activity` ("piecewise" or "davies"; None: the set's own) chooses the term that moves the
// set between ionic strengths, before the move, as molvex-cli --activity does.
ConstantSet SetOfCall(const pybind11::handle& constants, const pybind11::handle& temperature,
                      const pybind11::handle& activity = pybind11::none());

// The mode's defaults with `fields` typed in (InputError for a code that names no input of
// the mode) and the set of SetOfCall.
Solution SolutionOfCall(Mode mode, const pybind11::kwargs& fields,
                        const pybind11::handle& constants, const pybind11::handle& temperature,
                        const pybind11::handle& activity = pybind11::none());

// A session started from the solution (StartFrom), its components included, nothing
// calculated.
Session SessionOf(const Solution& solution);

// molvex.ConstantSet, load_constants() and builtin_constants().
void BindConstantSets(pybind11::module_& m);

} // namespace molvex
