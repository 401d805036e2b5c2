// polyroots._core's real roots and counts in a region, registered on the
// module by module.cpp.
#pragma once

#include <pybind11/pybind11.h>

namespace polyroots::python {

// Adds classify_exact and count_roots to the module.
void registerRegionBinding(pybind11::module_& module);

}  // namespace polyroots::python
