// polyroots._core.solve_exact: a polynomial whose coefficients are exact
// words (the package writes ints, Fractions, Decimals and floats as such),
// or an expression expanded exactly, solved by the exact component, each radius
// proven for those exact coefficients and, on request, each distinct root once
// with its multiplicity, or every root to a number of digits as decimal text;
// its result type ExactSolution. Without the exact component the same names
// stand, has_exact is False and solve_exact raises.
#include "python/exact_binding.h"

#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <complex>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "polyroots/exact.h"

namespace py = pybind11;

namespace polyroots::python {

namespace {

// Turns the keywords of a Python call into ExactOptions, runs the exact solve and exposes the
// ExactSolution as a class whose properties are converted when read. A call goes from the
// solve_exact lambda through engineNamed and sortNamed, which refuse unknown words before any
// solving, to solvedExactly, which picks the solver by the alternative the input holds. A status
// of invalidInput becomes a ValueError, while other statuses come back inside the object. One
// macro decides both has_exact and the body of solvedExactly, so the two agree.
template <typename T, typename From>
py::array_t<T> arrayOf(const std::vector<From>& values) {
  py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
  // The unchecked view skips the bounds test on each write; the array was just made with one
  // dimension of values.size() elements, so every index below fits.
  auto out = array.template mutable_unchecked<1>();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Copying one element at a time lets T differ from From, and also works for a
    // std::vector<bool>, which has no data() to copy from.
    out(static_cast<py::ssize_t>(i)) = static_cast<T>(values[i]);
  }
  return array;
}

Engine engineNamed(const std::string& name) {
  if (name == "auto") return Engine::automatic;
  if (name == "bairstow") return Engine::bairstow;
  if (name == "aberth") return Engine::aberth;
  // Names match exactly, case included: "Aberth" ends here too.
  throw py::value_error("engine must be 'auto', 'bairstow' or 'aberth', not '" +
                        name + "'");
}

Sort sortNamed(const std::string& name) {
  if (name == "engine") return Sort::engine;
  if (name == "real") return Sort::real;
  if (name == "magnitude") return Sort::magnitude;
  throw py::value_error("sort must be 'engine', 'real' or 'magnitude', not '" +
                        name + "'");
}

const char* statusName(Status status) {
  switch (status) {
    case Status::solved:
      return "solved";
    case Status::noFactorFound:
      return "no_factor_found";
    case Status::stopped:
      return "stopped";
    case Status::invalidInput:
      // Leaves for the return after the switch, which gives the function a value on every path;
      // with no default label, a compiler can warn when Status gains an enumerator.
      break;
  }
  return "invalid_input";
}

constexpr const char* kExactSolutionDoc =
    "The roots of a polynomial with exact coefficients.\n\n"
    "roots: complex128, the nearest doubles of the roots (each distinct root\n"
    "once with multiplicity); radii: for each root a radius whose closed disk\n"
    "holds a root of the polynomial with exactly the coefficients given, inf\n"
    "where none is proven; clusters: the size of each root's group of\n"
    "overlapping disks; beyond_range: whether a root lies beyond the range\n"
    "of a double; multiplicities: each root's exact multiplicity (empty\n"
    "without multiplicity); real: whether each root is real, proven (empty\n"
    "unless classified); engine: the method of the double answer.\n"
    "With digits: real_parts, imag_parts and radius_texts, each root's parts\n"
    "in decimal to digits + 2 significant digits and the radius of the\n"
    "closed disk around that decimal point that holds the root, rounded up\n"
    "(empty without digits).";

}  // namespace

void raiseWithoutExact() {
  throw py::value_error(
      "this polyroots was built without the exact component (FLINT and Arb)");
}

ExactSolution solvedExactly(const ExactInput& input,
                            const ExactOptions& options) {
#ifdef POLYROOTS_PYTHON_HAS_EXACT
  // Holds until the function returns or throws, so nothing below may touch a Python object; the
  // result is converted only after the GIL is back.
  py::gil_scoped_release release;
  // Null when the input holds the coefficient words, so std::get<0> below is reached only when
  // that alternative is the one held.
  const auto* text = std::get_if<std::string>(&input);
  return text != nullptr ? solveExactExpression(*text, options)
                         : solveExact(std::get<0>(input), options);
#else
  static_cast<void>(input);
  static_cast<void>(options);
  // As this is [[noreturn]], the branch needs no return value.
  raiseWithoutExact();
#endif
}

void registerExactBinding(py::module_& module) {
#ifdef POLYROOTS_PYTHON_HAS_EXACT
  module.attr("has_exact") = true;
#else
  module.attr("has_exact") = false;
#endif
  py::class_<ExactSolution>(module, "ExactSolution", kExactSolutionDoc)
      .def_property_readonly("roots",
                             [](const ExactSolution& s) {
                               // Each read of the property makes a new numpy array: writing into
                               // it leaves the solution as it was, and a loop does better to keep
                               // the array than to read the property again.
                               return arrayOf<std::complex<double>>(s.roots);
                             })
      .def_property_readonly(
          "radii",
          [](const ExactSolution& s) { return arrayOf<double>(s.radii); })
      .def_property_readonly("clusters",
                             [](const ExactSolution& s) {
                               return arrayOf<std::int64_t>(s.clusters);
                             })
      .def_property_readonly(
          "beyond_range",
          [](const ExactSolution& s) { return arrayOf<bool>(s.beyondRange); })
      .def_property_readonly("multiplicities",
                             [](const ExactSolution& s) {
                               return arrayOf<std::int64_t>(s.multiplicities);
                             })
      .def_property_readonly("real_parts",
                             [](const ExactSolution& s) { return s.realParts; })
      .def_property_readonly("imag_parts",
                             [](const ExactSolution& s) { return s.imagParts; })
      .def_property_readonly(
          "radius_texts", [](const ExactSolution& s) { return s.radiusTexts; })
      .def_property_readonly(
          "real", [](const ExactSolution& s) { return arrayOf<bool>(s.real); })
      .def_property_readonly("engine",
                             [](const ExactSolution& s) {
                               // Only aberth is told apart; any other engine value reads as
                               // "bairstow".
                               return s.engine == Engine::aberth ? "aberth"
                                                                 : "bairstow";
                             })
      .def_property_readonly(
          "status", [](const ExactSolution& s) { return statusName(s.status); })
      .def_property_readonly("message",
                             [](const ExactSolution& s) { return s.message; })
      .def("__repr__", [](const ExactSolution& s) {
        std::ostringstream text;
        text << "ExactSolution(roots=[";
        for (std::size_t j = 0; j < s.roots.size(); ++j) {
          // The sign is written apart from the size, so 1 - 2i prints as 1-2j. An imaginary part
          // of -0.0 is not below 0 and prints as +0j. The stream keeps its default six significant
          // digits, so this text is shorter than the stored value.
          text << (j > 0 ? ", " : "") << s.roots[j].real()
               << (s.roots[j].imag() < 0 ? "-" : "+")
               << std::abs(s.roots[j].imag()) << "j";
        }
        text << "]";
        // Empty when multiplicities were not asked for, and then left out; a double root at 1
        // found with them prints as ExactSolution(roots=[1+0j], multiplicities=[2]).
        if (!s.multiplicities.empty()) {
          text << ", multiplicities=[";
          for (std::size_t j = 0; j < s.multiplicities.size(); ++j) {
            text << (j > 0 ? ", " : "") << s.multiplicities[j];
          }
          text << "]";
        }
        text << ")";
        return text.str();
      });
  // pybind11 tries the alternatives of ExactInput in order, and its vector conversion refuses a
  // str, so an expression arrives as text and not as a list of one-letter words.
  module.def(
      "solve_exact",
      [](const ExactInput& input, bool bounds, bool polish, int restarts,
         const std::string& engine, const std::string& sort, bool multiplicity,
         int digits) {
        ExactOptions options;
        options.options.bounds = bounds;
        options.options.polish = polish;
        options.options.restarts = restarts;
        options.options.engine = engineNamed(engine);
        options.options.sort = sortNamed(sort);
        options.multiplicity = multiplicity;
        options.digits = digits;
        const ExactSolution solution = solvedExactly(input, options);
        // Tested once solvedExactly has returned. A solve that was stopped or found no factor
        // passes this test, so Python code has to look at status to notice it.
        if (solution.status == Status::invalidInput) {
          throw py::value_error(solution.message);
        }
        return solution;
      },
      py::arg("p"), py::arg("bounds"), py::arg("polish"), py::arg("restarts"),
      py::arg("engine"), py::arg("sort"), py::arg("multiplicity"),
      py::arg("digits") = 0);
}

}  // namespace polyroots::python
