// polyroots._core's exact solve, registered on the module by module.cpp.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <variant>
#include <vector>

#include "polyroots/exact.h"

namespace polyroots::python {

// What the exact solve and count take: exact coefficient words, highest
// order first, or the text of an expression, expanded exactly.
using ExactInput = std::variant<std::vector<std::string>, std::string>;

// Raises ValueError: this polyroots has no exact component.
[[noreturn]] void raiseWithoutExact();

// The exact solve of the input, with the GIL released; raises where this
// polyroots has no exact component.
ExactSolution solvedExactly(const ExactInput& input,
                            const ExactOptions& options);

// Adds has_exact, ExactSolution and solve_exact to the module.
void registerExactBinding(pybind11::module_& module);

}  // namespace polyroots::python
