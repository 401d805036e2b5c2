// Random restart values for the factor extraction.
#pragma once

#include <cstdint>

#include "bairstow/root_finder.h"

namespace polyroots {

// Advances the generator by one draw and returns it, from 0 to 2^31 - 1.
std::uint32_t nextDraw(RestartGenerator& generator);

// A restart value from one draw: (draw mod 8) - 4, an integer from -4 to 3.
double nextRestartValue(RestartGenerator& generator);

// A starting value for a further series of attempts, from one draw: uniform
// in [-4, 4) in steps of 2^-28, finer than the restart values within a series
// so that a further series does not repeat the pairs that failed.
double nextSeriesStart(RestartGenerator& generator);

}  // namespace polyroots
