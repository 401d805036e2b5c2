// The order in which a solution lists its roots: the engine's, or sorted by
// real part or by modulus, each root keeping its radius, group and flag.
#pragma once

#include "polyroots/polyroots.h"

namespace polyroots {

// Puts the roots of a solved solution in the order asked for, moving every
// per-root value (beyondRange, radii, clusters) along with its root.
// Sort::engine leaves the solution as it is. Ties keep the engine's order.
void sortRoots(Solution& solution, Sort sort);

}  // namespace polyroots
