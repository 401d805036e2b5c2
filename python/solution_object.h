// polyroots.Solution, the Python object of one result: a Result, the
// arrays of a Solution packed into one block of doubles, held in the
// object's own memory.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots::python {

// A solution as its Python object holds it: the arrays packed into one
// block of doubles, so that making and freeing a result takes one allocation
// beside the object's own.
struct Result {
  Status status = Status::invalidInput;
  Reason reason = Reason::none;
  Engine engine = Engine::automatic;
  int found = 0;
  std::string message;
  // The real and imaginary parts of each root in turn, then the radii, the
  // cluster sizes and the range flags (1 or 0), every one of them exact.
  std::vector<double> values;
  std::size_t roots = 0;
  std::size_t radii = 0;
  std::size_t clusters = 0;
  std::size_t flags = 0;

  std::span<const double> part(std::size_t skip, std::size_t count) const {
    return std::span<const double>(values).subspan(skip, count);
  }
  std::span<const double> rootParts() const { return part(0, 2 * roots); }
  std::span<const double> radiusValues() const {
    return part(2 * roots, radii);
  }
  std::span<const double> clusterValues() const {
    return part(2 * roots + radii, clusters);
  }
  std::span<const double> flagValues() const {
    return part(2 * roots + radii + clusters, flags);
  }
};

Result packed(const Solution& solution);
Solution unpacked(const Result& result);

// The Python object of the result. Needs the GIL and the type made.
pybind11::object objectOf(Result&& result);

// Makes the type polyroots.Solution, once, as the module is loaded.
pybind11::object makeSolutionType();

}  // namespace polyroots::python
