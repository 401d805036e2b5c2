// The library's options from the keywords of a Python call, and the Python
// error that an unsolved polynomial raises.
#pragma once

#include <stdexcept>
#include <string>

#include "polyroots/polyroots.h"

namespace polyroots::python {

// Raised to Python as polyroots.ConvergenceError.
struct NotSolved : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options of the keywords; ValueError for a negative count of restarts,
// or an engine or an order of the roots without that name.
Options makeOptions(bool bounds, bool polish, int restarts,
                    const std::string& engine, const std::string& sort);

// ValueError for rejected input, NotSolved where no factor was found.
void raiseUnlessSolved(const Solution& solution);

}  // namespace polyroots::python
