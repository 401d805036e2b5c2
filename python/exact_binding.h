// polyroots._core's exact solve, registered on the module by module.cpp.
#pragma once

#include <pybind11/pybind11.h>

namespace polyroots::python {

// Adds has_exact, ExactSolution and solve_exact to the module.
void registerExactBinding(pybind11::module_& module);

}  // namespace polyroots::python
