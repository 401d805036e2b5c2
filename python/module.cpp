// polyroots._core: the library's solve for Python. Coefficients come in as
// any 1-D sequence or array of real numbers, roots go out as numpy arrays,
// and solve_many spreads a list of polynomials over threads with the GIL
// released.
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "polyroots/polyroots.h"

namespace py = pybind11;
using polyroots::Engine;
using polyroots::Options;
using polyroots::Reason;
using polyroots::Solution;
using polyroots::Status;

namespace {

// Raised to Python as polyroots.ConvergenceError.
struct NotSolved : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using DoubleArray =
    py::array_t<double, py::array::c_style | py::array::forcecast>;

// The reason an array of this type holds no real numbers (bool, integer or
// floating point), or empty when it does.
std::string notRealReason(const py::dtype& dtype) {
  const char kind = dtype.kind();
  if (kind == 'c') return "coefficients must be real, not complex";
  if (kind == 'U' || kind == 'S')
    return "coefficients must be real numbers, not strings";
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') {
    return "coefficients must be real numbers, not " +
           py::str(static_cast<const py::handle&>(dtype)).cast<std::string>();
  }
  return {};
}

// One polynomial as given: its coefficients, highest order first, with the
// leading zeros dropped as numpy.roots drops them, or why it is none.
struct Polynomial {
  std::vector<double> coefficients;
  Reason reason = Reason::none;
  std::string message;
};

Polynomial rejected(Reason reason, std::string message) {
  Polynomial polynomial;
  polynomial.reason = reason;
  polynomial.message = std::move(message);
  return polynomial;
}

Polynomial fromDoubles(const double* first, std::size_t count) {
  const double* last = first + count;
  const double* highest =
      std::find_if(first, last, [](double c) { return c != 0.0; });
  if (highest == last) {
    return count > 0 ? rejected(Reason::zeroHighestCoefficient,
                                "every coefficient is 0")
                     : rejected(Reason::wrongOrder, "no coefficients given");
  }
  Polynomial polynomial;
  polynomial.coefficients.assign(highest, last);
  return polynomial;
}

// Reads one polynomial: any 1-D sequence or array of real numbers. Input of
// another shape counts as of the wrong order, of another type as not a
// number.
// A list or tuple of Python floats and ints within 64 bits, read without
// numpy; the doubles are those numpy would make of it. Empty when p is
// anything else.
std::optional<Polynomial> readNumberList(py::handle p) {
  if (!PyList_CheckExact(p.ptr()) && !PyTuple_CheckExact(p.ptr()))
    return std::nullopt;
  const auto items = py::reinterpret_borrow<py::sequence>(p);
  std::vector<double> coefficients(items.size());
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    PyObject* item = PySequence_Fast_ITEMS(p.ptr())[i];
    int overflow = 0;
    if (PyFloat_CheckExact(item)) {
      coefficients[i] = PyFloat_AS_DOUBLE(item);
    } else if (PyLong_CheckExact(item)) {
      const long long integer = PyLong_AsLongLongAndOverflow(item, &overflow);
      if (overflow != 0) return std::nullopt;
      coefficients[i] = static_cast<double>(integer);
    } else {
      return std::nullopt;
    }
  }
  return fromDoubles(coefficients.data(), coefficients.size());
}

Polynomial readPolynomial(py::handle p) {
  if (std::optional<Polynomial> numbers = readNumberList(p))
    return *std::move(numbers);
  py::array array;
  try {
    array = py::isinstance<py::array>(p)
                ? py::reinterpret_borrow<py::array>(p)
                : py::module_::import("numpy").attr("asarray")(p);
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_ValueError) && !error.matches(PyExc_TypeError))
      throw;
    return rejected(Reason::notANumber, py::str(error.value()));
  }
  if (array.ndim() != 1) {
    return rejected(Reason::wrongOrder,
                    "coefficients must be a 1-D sequence, not " +
                        std::to_string(array.ndim()) + "-D");
  }
  if (std::string reason = notRealReason(array.dtype()); !reason.empty()) {
    return rejected(Reason::notANumber, std::move(reason));
  }
  const DoubleArray doubles = DoubleArray::ensure(array);
  return fromDoubles(doubles.data(), static_cast<std::size_t>(doubles.size()));
}

// The names Python sees for the library's enumerations, in snake case.
template <typename Enum>
using Names = std::initializer_list<std::pair<Enum, const char*>>;

constexpr Names<Status> kStatusNames = {
    {Status::solved, "solved"},
    {Status::invalidInput, "invalid_input"},
    {Status::noFactorFound, "no_factor_found"},
};

constexpr Names<Engine> kEngineNames = {
    {Engine::automatic, "auto"},
    {Engine::bairstow, "bairstow"},
    {Engine::aberth, "aberth"},
};

constexpr Names<Reason> kReasonNames = {
    {Reason::none, ""},
    {Reason::wrongOrder, "wrong_order"},
    {Reason::zeroHighestCoefficient, "zero_highest_coefficient"},
    {Reason::zeroConstantTerm, "zero_constant_term"},
    {Reason::notANumber, "not_a_number"},
    {Reason::infinite, "infinite"},
    {Reason::outOfRange, "out_of_range"},
};

template <typename Enum>
const char* nameOf(Enum value, Names<Enum> names) {
  for (const auto& [named, name] : names) {
    if (named == value) return name;
  }
  throw std::logic_error("an enumerator without a name");
}

template <typename Enum>
std::optional<Enum> valueNamed(const std::string& name, Names<Enum> names) {
  for (const auto& [value, named] : names) {
    if (name == named) return value;
  }
  return std::nullopt;
}

Options makeOptions(bool bounds, bool polish, int restarts,
                    const std::string& engine) {
  if (restarts < 0) {
    throw py::value_error("restarts must be 0 or more, not " +
                          std::to_string(restarts));
  }
  const std::optional<Engine> chosen = valueNamed(engine, kEngineNames);
  if (!chosen) {
    throw py::value_error(
        "engine must be 'auto', 'bairstow' or 'aberth', not '" + engine + "'");
  }
  Options options;
  options.engine = *chosen;
  options.bounds = bounds;
  options.polish = polish;
  options.restarts = restarts;
  return options;
}

Solution solvePolynomial(const Polynomial& polynomial, const Options& options) {
  if (polynomial.reason == Reason::none)
    return polyroots::solve(polynomial.coefficients, options);
  Solution solution;
  solution.status = Status::invalidInput;
  solution.reason = polynomial.reason;
  solution.message = polynomial.message;
  return solution;
}

void raiseUnlessSolved(const Solution& solution) {
  if (solution.status == Status::invalidInput)
    throw py::value_error(solution.message);
  if (solution.status != Status::solved) throw NotSolved(solution.message);
}

// Reads the polynomials of solve_many: the rows of a 2-D numeric array, or
// the items of any other iterable, each of which may fail on its own.
std::vector<Polynomial> readPolynomials(py::handle polys) {
  std::vector<Polynomial> polynomials;
  if (py::isinstance<py::array>(polys) &&
      py::reinterpret_borrow<py::array>(polys).dtype().kind() != 'O') {
    const auto array = py::reinterpret_borrow<py::array>(polys);
    if (array.ndim() != 2) {
      throw py::value_error(
          "polys must be a 2-D array with one polynomial per row, not " +
          std::to_string(array.ndim()) + "-D");
    }
    if (std::string reason = notRealReason(array.dtype()); !reason.empty()) {
      throw py::value_error(reason);
    }
    const DoubleArray doubles = DoubleArray::ensure(array);
    const auto width = static_cast<std::size_t>(doubles.shape(1));
    for (py::ssize_t i = 0; i < doubles.shape(0); ++i) {
      polynomials.push_back(fromDoubles(doubles.data(i, 0), width));
    }
    return polynomials;
  }
  for (py::handle p : polys) polynomials.push_back(readPolynomial(p));
  return polynomials;
}

// Solves every polynomial on `jobs` threads, the calling one among them;
// solution i belongs to polynomial i whatever the number of threads.
std::vector<Solution> solveAll(const std::vector<Polynomial>& polynomials,
                               const Options& options, unsigned jobs) {
  std::vector<Solution> solutions(polynomials.size());
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic_flag failed;
  const auto work = [&] {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < polynomials.size();) {
        solutions[i] = solvePolynomial(polynomials[i], options);
      }
    } catch (...) {
      if (!failed.test_and_set()) failure = std::current_exception();
      next = polynomials.size();
    }
  };
  {
    std::vector<std::jthread> helpers;
    const std::size_t threads = std::min<std::size_t>(jobs, polynomials.size());
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
  return solutions;
}

py::list solveMany(py::handle polys, std::optional<int> jobs,
                   const Options& options) {
  if (jobs && *jobs < 1) {
    throw py::value_error("jobs must be 1 or more, not " +
                          std::to_string(*jobs));
  }
  const unsigned threads =
      jobs ? static_cast<unsigned>(*jobs)
           : std::max(1u, std::thread::hardware_concurrency());
  const std::vector<Polynomial> polynomials = readPolynomials(polys);
  std::vector<Solution> solutions;
  {
    py::gil_scoped_release release;
    solutions = solveAll(polynomials, options, threads);
  }
  py::list results(solutions.size());
  for (std::size_t i = 0; i < solutions.size(); ++i) {
    results[i] = py::cast(std::move(solutions[i]));
  }
  return results;
}

template <typename T>
py::array_t<T> arrayOf(const std::vector<T>& values) {
  return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

// numpy.roots: leading zeros dropped, and a constant has no roots; the
// library gives each trailing zero a root 0 at the end, as numpy.roots does.
py::array_t<std::complex<double>> roots(py::handle p, bool polish, int restarts,
                                        const std::string& engine) {
  const Polynomial polynomial = readPolynomial(p);
  if (polynomial.reason != Reason::none)
    throw py::value_error(polynomial.message);
  if (polynomial.coefficients.size() == 1)
    return arrayOf(std::vector<std::complex<double>>{});
  const Options options = makeOptions(false, polish, restarts, engine);
  Solution solution;
  {
    py::gil_scoped_release release;
    solution = polyroots::solve(polynomial.coefficients, options);
  }
  raiseUnlessSolved(solution);
  return arrayOf(solution.roots);
}

std::string engineName(const Solution& solution) {
  return solution.status == Status::solved
             ? nameOf(solution.engine, kEngineNames)
             : "";
}

py::array_t<bool> beyondRangeArray(const Solution& solution) {
  py::array_t<bool> flags(
      static_cast<py::ssize_t>(solution.beyondRange.size()));
  std::copy(solution.beyondRange.begin(), solution.beyondRange.end(),
            flags.mutable_data());
  return flags;
}

py::array_t<std::int64_t> clusterArray(const std::vector<int>& clusters) {
  return arrayOf(std::vector<std::int64_t>(clusters.begin(), clusters.end()));
}

std::string radiusText(double radius) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", radius);
  return text;
}

// A table of the roots, one line each with its radius and cluster size
// when they were computed, and a mark on each root beyond the double range.
std::string represent(const Solution& solution) {
  if (solution.status != Status::solved) {
    return "<polyroots.Solution " +
           std::string(nameOf(solution.status, kStatusNames)) + ": " +
           solution.message + ">";
  }
  std::vector<std::string> roots;
  std::size_t width = 4;
  for (const std::complex<double>& root : solution.roots) {
    roots.push_back(py::repr(py::cast(root)));
    width = std::max(width, roots.back().size());
  }
  const bool bounds = !solution.radii.empty();
  std::string text = "<polyroots.Solution by " + engineName(solution) + ": " +
                     std::to_string(roots.size()) +
                     (roots.size() == 1 ? " root" : " roots");
  if (bounds)
    text += "\n  " + std::string("root").append(width - 4, ' ') +
            "  radius    cluster";
  for (std::size_t j = 0; j < roots.size(); ++j) {
    text += "\n  " + roots[j];
    if (bounds) {
      const std::string radius = radiusText(solution.radii[j]);
      text += std::string(width - roots[j].size() + 2, ' ') + radius +
              std::string(radius.size() < 10 ? 10 - radius.size() : 1, ' ') +
              std::to_string(solution.clusters[j]);
    }
    if (j < solution.beyondRange.size() && solution.beyondRange[j]) {
      text += "  beyond double range";
    }
  }
  return text + ">";
}

py::tuple stateOf(const Solution& solution) {
  return py::make_tuple(nameOf(solution.status, kStatusNames),
                        nameOf(solution.reason, kReasonNames), solution.message,
                        nameOf(solution.engine, kEngineNames), solution.roots,
                        solution.radii, solution.clusters, solution.beyondRange,
                        solution.found);
}

template <typename Enum>
Enum pickledValue(const py::handle& name, Names<Enum> names) {
  const std::optional<Enum> value = valueNamed(name.cast<std::string>(), names);
  if (!value) throw py::value_error("not a pickled polyroots.Solution");
  return *value;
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

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() =
      "The compiled part of polyroots: the library's solve and its results.";
  m.attr("__version__") = polyroots::version();
  py::register_exception<NotSolved>(m, "ConvergenceError",
                                    PyExc_ArithmeticError)
      .doc() =
      "The solver found no quadratic factor that fits; args[0] holds its "
      "message.";

  const Options defaults;
  py::class_<Solution>(
      m, "Solution",
      R"(The roots of one polynomial, with their radii and clusters.

Attributes
----------
roots : numpy.ndarray
    The roots, complex128, in the solver's order; empty unless solved.
radii : numpy.ndarray
    float64, parallel to roots: the closed disk of radius radii[j] around
    roots[j] contains a root; inf where none is proven. Empty without bounds.
clusters : numpy.ndarray
    int64, parallel to roots: the size of the group of overlapping disks
    that the disk of roots[j] belongs to. Empty without bounds.
beyond_range : numpy.ndarray
    bool, parallel to roots: True for a root whose magnitude lies beyond
    the range of a double; its parts are then the nearest doubles, one of
    them infinite, and its radius is infinite. Empty unless solved.
engine : str
    The method that found the roots, "bairstow" or "aberth"; empty unless
    solved.
status : str
    "solved", "invalid_input" or "no_factor_found".
reason : str
    Why the input was rejected: "wrong_order" (too few or too many
    coefficients, or not a 1-D sequence), "zero_highest_coefficient",
    "zero_constant_term", "not_a_number" (or not a real number at all),
    "infinite" or "out_of_range" (dividing by the highest coefficient
    overflows); empty otherwise.
message : str
    Why the polynomial was not solved; empty when it was.
)")
      .def_property_readonly("roots",
                             [](const Solution& s) { return arrayOf(s.roots); })
      .def_property_readonly("radii",
                             [](const Solution& s) { return arrayOf(s.radii); })
      .def_property_readonly(
          "clusters",
          [](const Solution& s) { return clusterArray(s.clusters); })
      .def_property_readonly("engine", &engineName)
      .def_property_readonly("beyond_range", &beyondRangeArray)
      .def_property_readonly(
          "status",
          [](const Solution& s) { return nameOf(s.status, kStatusNames); })
      .def_property_readonly(
          "reason",
          [](const Solution& s) { return nameOf(s.reason, kReasonNames); })
      .def_readonly("message", &Solution::message)
      .def("__repr__", &represent)
      .def(py::pickle(&stateOf, &fromState));

  // The public functions, with their keywords, defaults and documentation,
  // are the package's Python functions that call these.
  m.attr("default_polish") = defaults.polish;
  m.attr("default_engine") = nameOf(defaults.engine, kEngineNames);
  m.attr("default_restarts") = defaults.restarts;
  m.def("roots", &roots, py::arg("p"), py::arg("polish"), py::arg("restarts"),
        py::arg("engine"));
  m.def(
      "solve",
      [](py::handle p, bool bounds, bool polish, int restarts,
         const std::string& engine) {
        const Polynomial polynomial = readPolynomial(p);
        const Options options = makeOptions(bounds, polish, restarts, engine);
        Solution solution;
        {
          py::gil_scoped_release release;
          solution = solvePolynomial(polynomial, options);
        }
        raiseUnlessSolved(solution);
        return solution;
      },
      py::arg("p"), py::arg("bounds"), py::arg("polish"), py::arg("restarts"),
      py::arg("engine"));
  m.def(
      "solve_many",
      [](py::handle polys, std::optional<int> jobs, bool bounds, bool polish,
         int restarts, const std::string& engine) {
        return solveMany(polys, jobs,
                         makeOptions(bounds, polish, restarts, engine));
      },
      py::arg("polys"), py::arg("jobs"), py::arg("bounds"), py::arg("polish"),
      py::arg("restarts"), py::arg("engine"));
}
