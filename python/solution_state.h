// The state of a polyroots.Solution that pickle keeps, and the solution
// made again from a state, which is checked first, since it may come from
// anywhere.
#pragma once

#include <pybind11/pybind11.h>

#include "polyroots/polyroots.h"

namespace polyroots::python {

// (status, reason, message, engine, roots, radii, clusters, beyond_range,
// found), the enumerations by their Python names.
pybind11::tuple stateOf(const Solution& solution);

// The solution of a state that stateOf gives. ValueError when it is not
// one, TypeError when one of its items is not of the type it must be.
Solution fromState(const pybind11::tuple& state);

}  // namespace polyroots::python
