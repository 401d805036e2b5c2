// polyroots._core.classify_exact: the exact solve with each root told real or
// not, or the real roots alone; polyroots._core.count_roots: how many roots
// lie in a region and on its boundary. Both on exact words or an expression
// expanded exactly, by the exact component; without it they raise.
#include "python/region_binding.h"

#include <pybind11/stl.h>

#include <string>
#include <utility>
#include <vector>

#include "polyroots/exact.h"
#include "python/exact_binding.h"

namespace py = pybind11;

namespace polyroots::python {

namespace {

// Registers two functions that take exact input and turn a failed status into a Python exception.
// classify_exact fills an ExactOptions and hands the whole solution back, while count_roots maps
// the region's name to a Region, counts with the GIL released and returns two numbers. A name
// outside the six known ones raises ValueError before the input is looked at.
Region regionNamed(const std::string& name) {
  if (name == "left") return Region::left;
  if (name == "right") return Region::right;
  if (name == "inside") return Region::inside;
  if (name == "outside") return Region::outside;
  if (name == "real") return Region::real;
  if (name == "upper") return Region::upper;
  throw py::value_error(
      "region must be 'left', 'right', 'inside', 'outside', 'real' or "
      "'upper', not '" +
      name + "'");
}

}  // namespace

void registerRegionBinding(py::module_& module) {
  module.def(
      "classify_exact",
      [](const ExactInput& input, bool polish, int restarts, bool multiplicity,
         bool realOnly) {
        ExactOptions options;
        options.options.polish = polish;
        options.options.restarts = restarts;
        options.multiplicity = multiplicity;
        // Classifying and keeping real roots alone exclude each other here: real_only=True turns
        // classify off.
        options.classify = !realOnly;
        options.realOnly = realOnly;
        const ExactSolution solution = solvedExactly(input, options);
        if (solution.status == Status::invalidInput) {
          throw py::value_error(solution.message);
        }
        return solution;
      },
      py::arg("p"), py::arg("polish"), py::arg("restarts"),
      py::arg("multiplicity"), py::arg("real_only"));
  module.def(
      "count_roots",
      [](const ExactInput& input, const std::string& region) {
        const Region counted = regionNamed(region);
        RootCount count;
#ifdef POLYROOTS_PYTHON_HAS_EXACT
        {
          // Other Python threads can run during the count, which reads only C++ values already
          // converted. The block ends before the status is examined, so the GIL is held again by
          // then.
          py::gil_scoped_release release;
          const auto* text = std::get_if<std::string>(&input);
          count = text != nullptr ? countExpressionRoots(*text, counted)
                                  : countRoots(std::get<0>(input), counted);
        }
#else
        static_cast<void>(input);
        static_cast<void>(counted);
        raiseWithoutExact();
#endif
        if (count.status == Status::invalidInput) {
          throw py::value_error(count.message);
        }
        // Any other unsolved status becomes a RuntimeError, so the pair below is returned only for
        // a finished count.
        if (count.status != Status::solved) {
          throw std::runtime_error(count.message);
        }
        // Python receives a tuple: the roots in the region, then those on its boundary.
        return std::pair<long, long>(count.count, count.boundary);
      },
      py::arg("p"), py::arg("region"));
}

}  // namespace polyroots::python
