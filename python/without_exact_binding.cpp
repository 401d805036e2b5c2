// polyroots._core without the exact component: nothing to register, and the
// package says so where exact coefficients or multiplicities are asked for.
#include "python/exact_binding.h"

namespace polyroots::python {

void registerExactBinding(pybind11::module_&) {}

}  // namespace polyroots::python
