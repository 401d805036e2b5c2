// The library's options from the keywords of a Python call, and the Python
// error that an unsolved polynomial raises.
#include "python/options.h"

#include <pybind11/pybind11.h>

#include <optional>

#include "python/names.h"

namespace py = pybind11;

namespace polyroots::python {

// Checks the keyword values of a call before any Options exists, then copies them in, and turns an
// unsolved status into an exception. The checks run in the order restarts, engine, sort, so a call
// with several bad values reports the first. Zero restarts is accepted.
Options makeOptions(bool bounds, bool polish, int restarts,
                    const std::string& engine, const std::string& sort) {
  if (restarts < 0) {
    throw py::value_error("restarts must be 0 or more, not " +
                          std::to_string(restarts));
  }
  const std::optional<Engine> chosen = valueNamed(engine, kEngineNames);
  if (!chosen) {
    throw py::value_error(
        "engine must be 'auto', 'bairstow' or 'aberth', not '" + engine + "'");
  }
  const std::optional<Sort> order = valueNamed(sort, kSortNames);
  if (!order) {
    throw py::value_error(
        "sort must be 'engine', 'real' or 'magnitude', not '" + sort + "'");
  }
  Options options;
  options.engine = *chosen;
  options.sort = *order;
  options.bounds = bounds;
  options.polish = polish;
  options.restarts = restarts;
  return options;
}

void raiseUnlessSolved(const Solution& solution) {
  // Tested first, as the next test would also catch rejected input and raise NotSolved for it.
  // Both noFactorFound and stopped end up there.
  if (solution.status == Status::invalidInput)
    throw py::value_error(solution.message);
  if (solution.status != Status::solved) throw NotSolved(solution.message);
}

}  // namespace polyroots::python
