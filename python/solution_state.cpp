// The state of a polyroots.Solution that pickle keeps, and the solution
// made again from a state. A state may be tampered with or made by hand, so
// each item is checked for its type without running Python code, and the
// whole for what a solve gives: arrays parallel to the roots, values in
// range, and no roots unless solved. What passes is safe to show and to
// index, whatever its source.
#include "python/solution_state.h"

#include <pybind11/complex.h>
#include <pybind11/stl.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "python/names.h"

namespace py = pybind11;

namespace polyroots::python {
namespace {

constexpr std::size_t kStateItems = 9;

[[noreturn]] void refuse(const std::string& why) {
  throw py::value_error("not a pickled polyroots.Solution: " + why);
}

[[noreturn]] void refuseType(const std::string& item, const std::string& must,
                             py::handle given) {
  throw py::type_error("not a pickled polyroots.Solution: " + item +
                       " must be " + must + ", not " +
                       Py_TYPE(given.ptr())->tp_name);
}

std::string textOf(py::handle item, const std::string& what) {
  if (!PyUnicode_Check(item.ptr())) refuseType(what, "a str", item);
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
  if (text == nullptr) {
    PyErr_Clear();
    refuse(what + " is not valid text");
  }
  return std::string(text, static_cast<std::size_t>(size));
}

template <typename Enum>
Enum valueOf(py::handle item, const std::string& what, Names<Enum> names) {
  const std::string name = textOf(item, what);
  const std::optional<Enum> value = valueNamed(name, names);
  if (!value) refuse(what + " '" + name + "' is not known");
  return *value;
}

// The items of a list or tuple, as pickle keeps them.
std::span<PyObject* const> itemsOf(py::handle item, const std::string& what,
                                   const std::string& must) {
  if (!PyList_Check(item.ptr()) && !PyTuple_Check(item.ptr()))
    refuseType(what, "a list of " + must, item);
  return {PySequence_Fast_ITEMS(item.ptr()),
          static_cast<std::size_t>(PySequence_Fast_GET_SIZE(item.ptr()))};
}

// A Python int that is not a bool, within the range of an int.
int integerOf(PyObject* item, const std::string& what) {
  if (!PyLong_Check(item) || PyBool_Check(item))
    refuseType(what, "an int", item);
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(item, &overflow);
  if (overflow != 0 || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    refuse(what + " is out of range");
  }
  return static_cast<int>(value);
}

// A Python float or int (bool excepted); an int beyond the double range
// is refused.
double realOf(PyObject* item, const std::string& what,
              const std::string& must) {
  if (PyFloat_Check(item)) return PyFloat_AS_DOUBLE(item);
  if (!PyLong_Check(item) || PyBool_Check(item)) refuseType(what, must, item);
  const double value = PyLong_AsDouble(item);
  if (value == -1.0 && PyErr_Occurred() != nullptr) {
    PyErr_Clear();
    refuse(what + " is out of range");
  }
  return value;
}

std::vector<std::complex<double>> rootsOf(py::handle item) {
  std::vector<std::complex<double>> roots;
  for (PyObject* root : itemsOf(item, "roots", "complex numbers")) {
    if (PyComplex_Check(root)) {
      const Py_complex value = PyComplex_AsCComplex(root);
      roots.emplace_back(value.real, value.imag);
    } else {
      roots.emplace_back(realOf(root, "each root", "a complex number"), 0.0);
    }
  }
  return roots;
}

std::vector<double> radiiOf(py::handle item) {
  std::vector<double> radii;
  for (PyObject* radius : itemsOf(item, "radii", "floats"))
    radii.push_back(realOf(radius, "each radius", "a float"));
  return radii;
}

std::vector<int> clustersOf(py::handle item) {
  std::vector<int> clusters;
  for (PyObject* cluster : itemsOf(item, "clusters", "ints"))
    clusters.push_back(integerOf(cluster, "each cluster size"));
  return clusters;
}

std::vector<bool> flagsOf(py::handle item) {
  std::vector<bool> flags;
  for (PyObject* flag : itemsOf(item, "beyond_range", "bools")) {
    if (!PyBool_Check(flag)) refuseType("each range flag", "a bool", flag);
    flags.push_back(flag == Py_True);
  }
  return flags;
}

// What a solve gives: no roots unless solved, and a reason exactly where
// the input was rejected; solved, the arrays parallel to the roots (the
// radii and clusters empty without bounds), each root finite unless beyond
// the range, each radius a length or infinite, each cluster size a count
// of the roots.
void checkConsistent(const Solution& s) {
  const std::size_t n = s.roots.size();
  if ((s.status == Status::invalidInput) != (s.reason != Reason::none))
    refuse("its reason does not fit its status");
  if ((s.status == Status::solved) != s.message.empty())
    refuse("its message does not fit its status");
  if (s.status != Status::solved) {
    if (n != 0 || !s.radii.empty() || !s.clusters.empty() ||
        !s.beyondRange.empty() || s.found != 0)
      refuse("it holds roots but is not solved");
    return;
  }
  if (n == 0) refuse("it is solved but holds no roots");
  if (s.engine == Engine::automatic) refuse("it names no engine that solved");
  if (s.found < 0 || static_cast<std::size_t>(s.found) > n)
    refuse("it counts " + std::to_string(s.found) + " roots found of " +
           std::to_string(n));
  if (s.beyondRange.size() != n || (!s.radii.empty() && s.radii.size() != n) ||
      s.clusters.size() != s.radii.size()) {
    refuse(std::to_string(s.radii.size()) + " radii, " +
           std::to_string(s.clusters.size()) + " cluster sizes and " +
           std::to_string(s.beyondRange.size()) + " range flags for " +
           std::to_string(n) + " roots");
  }
  for (std::size_t j = 0; j < n; ++j) {
    const std::complex<double> root = s.roots[j];
    if (std::isnan(root.real()) || std::isnan(root.imag()) ||
        (!s.beyondRange[j] &&
         !(std::isfinite(root.real()) && std::isfinite(root.imag()))))
      refuse("root " + std::to_string(j) + " is not a number in range");
  }
  for (const double radius : s.radii) {
    if (!(radius >= 0)) refuse("a radius is negative or not a number");
  }
  for (const int cluster : s.clusters) {
    if (cluster < 1 || static_cast<std::size_t>(cluster) > n)
      refuse("a cluster size is not from 1 to the count of roots");
  }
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
  if (state.size() != kStateItems) {
    refuse("its state holds " + std::to_string(state.size()) + " items, not " +
           std::to_string(kStateItems));
  }
  Solution solution;
  solution.status = valueOf(state[0], "the status", kStatusNames);
  solution.reason = valueOf(state[1], "the reason", kReasonNames);
  solution.message = textOf(state[2], "the message");
  solution.engine = valueOf(state[3], "the engine", kEngineNames);
  solution.roots = rootsOf(state[4]);
  solution.radii = radiiOf(state[5]);
  solution.clusters = clustersOf(state[6]);
  solution.beyondRange = flagsOf(state[7]);
  solution.found = integerOf(state[8].ptr(), "the count found");
  checkConsistent(solution);
  return solution;
}

}  // namespace polyroots::python
