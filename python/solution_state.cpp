// The state of a polyroots.Solution that pickle keeps, and the solution
// made again from a state.
#include "solution_state.h"

#include <pybind11/complex.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>

#include "names.h"

namespace py = pybind11;

namespace polyroots::python {
namespace {

template <typename Enum>
Enum pickledValue(const py::handle& name, Names<Enum> names) {
  const std::optional<Enum> value = valueNamed(name.cast<std::string>(), names);
  if (!value) throw py::value_error("not a pickled polyroots.Solution");
  return *value;
}

}  // namespace

py::tuple stateOf(const Solution& solution) {
  return py::make_tuple(nameOf(solution.status, kStatusNames),
                        nameOf(solution.reason, kReasonNames), solution.message,
                        nameOf(solution.engine, kEngineNames), solution.roots,
                        solution.radii, solution.clusters, solution.beyondRange,
                        solution.found);
}

Solution fromState(const py::tuple& state) {
  if (state.size() != 9)
    throw py::value_error("not a pickled polyroots.Solution");
  Solution solution;
  solution.status = pickledValue(state[0], kStatusNames);
  solution.reason = pickledValue(state[1], kReasonNames);
  solution.message = state[2].cast<std::string>();
  solution.engine = pickledValue(state[3], kEngineNames);
  solution.roots = state[4].cast<std::vector<std::complex<double>>>();
  solution.radii = state[5].cast<std::vector<double>>();
  solution.clusters = state[6].cast<std::vector<int>>();
  solution.beyondRange = state[7].cast<std::vector<bool>>();
  solution.found = state[8].cast<int>();
  return solution;
}

}  // namespace polyroots::python
