// polyroots.Solution: a heap type of the C API, whose objects
// hold their Result in place, so that a batch of many results makes each
// with one allocation and no registry entry of a bound class; its
// attributes as numpy arrays, its repr as a table, and its pickled state.
#include "python/solution_object.h"

#include <pybind11/complex.h>
#include <pybind11/numpy.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

#include "python/names.h"
#include "python/solution_state.h"

namespace py = pybind11;

namespace polyroots::python {
namespace {

// A Solution or a Result with the scalars of the other.
template <typename To, typename From>
To withScalarsOf(const From& from) {
  // Copies only the members that mean the same in both types. The names roots, radii and clusters
  // are vectors in a Solution but counts in a Result, so packed and unpacked fill those
  // themselves. A scalar left out here would be lost in both directions.
  To to;
  to.status = from.status;
  to.reason = from.reason;
  to.engine = from.engine;
  to.found = from.found;
  to.message = from.message;
  return to;
}

// The Python header must stay the first member, so that a PyObject pointer and a SolutionObject
// pointer share one address and the casts below hold. PyObject_New does not run the constructor of
// the Result, so objectOf constructs it in place and deallocate destroys it by hand.
struct SolutionObject {
  PyObject base;
  Result result;
};

// The type of the results, made once as the module is loaded.
PyTypeObject* solutionType = nullptr;

// The array of type T of the values, each converted.
template <typename T>
py::array_t<T> arrayOf(std::span<const double> values) {
  // The array starts uninitialised and the transform writes each element: a cluster size of 3.0
  // becomes 3, a flag of 1.0 becomes true. Each call makes a new array, so changing it from Python
  // leaves the Result as it was.
  py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
  std::transform(values.begin(), values.end(), array.mutable_data(),
                 [](double value) { return static_cast<T>(value); });
  return array;
}

py::array_t<std::complex<double>> rootArray(const Result& result) {
  py::array_t<std::complex<double>> roots(
      static_cast<py::ssize_t>(result.roots));
  const std::span<const double> parts = result.rootParts();
  // The standard lays out a complex<double> as its real part followed by its imaginary part, the
  // order that packed writes, so 2 * roots doubles fill the array exactly.
  std::copy(parts.begin(), parts.end(),
            reinterpret_cast<double*>(roots.mutable_data()));
  return roots;
}

std::string radiusText(double radius) {
  char text[32];
  // Three significant digits: 0.00012345 gives "0.000123", and a radius with a three-digit
  // exponent, such as "1.23e-100", takes nine characters.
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
  // Starts at the length of "root", so width - 4 in the heading cannot wrap below zero when the
  // roots' texts are shorter.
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
      // The radius column is ten wide, like "radius" and its four spaces in the heading:
      // "1.23e-16" has eight characters and gets two spaces. The test on the size keeps the
      // unsigned subtraction from wrapping.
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

constexpr const char* kSolutionDoc =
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

Results come from solve and solve_many; Solution(state) makes one again
from the state that pickle keeps (its __reduce__), and raises ValueError
for a state that no solve could give (arrays of other lengths than the
roots, values out of range) and TypeError for an item of the wrong type.
)";

// The reference points into the object's own memory, so it is valid only while the object lives.
const Result& resultOf(PyObject* object) {
  return reinterpret_cast<SolutionObject*>(object)->result;
}

void deallocate(PyObject* object) {
  // The type is read before the memory is freed. Each instance of a heap type owns a reference to
  // its type, taken by PyObject_New, and it is given back last.
  PyTypeObject* type = Py_TYPE(object);
  reinterpret_cast<SolutionObject*>(object)->result.~Result();
  PyObject_Free(object);
  Py_DECREF(type);
}

// Runs make, which gives a new Python object, for a slot of the type: a C++
// exception becomes the Python error it stands for, and the slot null.
template <typename Make>
PyObject* translated(Make make) noexcept {
  try {
    // release hands the reference to the interpreter, which expects a slot to return one it owns.
    return make().release().ptr();
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    // This has to come before the handler for std::exception, a base of builtin_exception;
    // otherwise a ValueError or TypeError would reach Python as a RuntimeError.
    error.set_error();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  }
  return nullptr;
}

// The result from its pickled state, the one argument the type takes:
// results are made by solve and solve_many, and by pickle from the state
// that __reduce__ gives.
PyObject* unpickled(PyTypeObject*, PyObject* arguments, PyObject* keywords) {
  return translated([&] {
    const auto given = py::reinterpret_borrow<py::tuple>(arguments);
    // The keywords may be null when the call has none. The count is tested before given[0] is
    // read, so an empty call gets the TypeError too.
    if ((keywords != nullptr && PyDict_GET_SIZE(keywords) > 0) ||
        given.size() != 1 || !py::isinstance<py::tuple>(given[0])) {
      throw py::type_error(
          "polyroots.Solution takes the state of a pickled one; solve and "
          "solve_many make them");
    }
    // fromState throws for a state it refuses before any Python object is allocated.
    return objectOf(packed(fromState(given[0].cast<py::tuple>())));
  });
}

PyObject* reduced(PyObject* object, PyObject*) {
  return translated([object] {
    // Pickle calls the first item with the members of the second as arguments. The state is itself
    // a tuple, so it is wrapped in another to arrive as the single argument that unpickled wants,
    // not as nine.
    return py::make_tuple(py::handle(reinterpret_cast<PyObject*>(solutionType)),
                          py::make_tuple(stateOf(unpacked(resultOf(object)))));
  });
}

PyObject* representation(PyObject* object) {
  return translated(
      [object] { return py::str(represent(unpacked(resultOf(object)))); });
}

// The getter is a template argument, so each attribute gets a plain function of its own with the
// signature the C API asks for, and the closure pointer is not needed.
template <py::object (*get)(const Result&)>
PyObject* attribute(PyObject* object, void*) {
  return translated([object] { return get(resultOf(object)); });
}

py::object rootsOf(const Result& r) { return rootArray(r); }
py::object radiiOf(const Result& r) {
  return arrayOf<double>(r.radiusValues());
}
py::object clustersOf(const Result& r) {
  return arrayOf<std::int64_t>(r.clusterValues());
}
py::object flagsOf(const Result& r) { return arrayOf<bool>(r.flagValues()); }
py::object engineOf(const Result& r) { return py::str(engineName(r)); }
py::object statusOf(const Result& r) {
  return py::str(nameOf(r.status, kStatusNames));
}
py::object reasonOf(const Result& r) {
  return py::str(nameOf(r.reason, kReasonNames));
}
py::object messageOf(const Result& r) { return py::str(r.message); }

// The null setters make the attributes read-only, and the null entry ends the table. The type
// keeps using this table after it is made, so it must have static lifetime, as must the methods
// below.
PyGetSetDef kSolutionAttributes[] = {
    {"roots", &attribute<&rootsOf>, nullptr, nullptr, nullptr},
    {"radii", &attribute<&radiiOf>, nullptr, nullptr, nullptr},
    {"clusters", &attribute<&clustersOf>, nullptr, nullptr, nullptr},
    {"beyond_range", &attribute<&flagsOf>, nullptr, nullptr, nullptr},
    {"engine", &attribute<&engineOf>, nullptr, nullptr, nullptr},
    {"status", &attribute<&statusOf>, nullptr, nullptr, nullptr},
    {"reason", &attribute<&reasonOf>, nullptr, nullptr, nullptr},
    {"message", &attribute<&messageOf>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef kSolutionMethods[] = {
    {"__reduce__", &reduced, METH_NOARGS, "The state that pickle keeps."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Flattens the arrays in the order that the spans of Result count on. Three roots with bounds and
// flags take 6 + 3 + 3 + 3 = 15 doubles: radii start at 6, clusters at 9 and flags at 12. Changing
// the order here means changing those offsets too.
Result packed(const Solution& solution) {
  auto result = withScalarsOf<Result>(solution);
  result.roots = solution.roots.size();
  result.radii = solution.radii.size();
  result.clusters = solution.clusters.size();
  result.flags = solution.beyondRange.size();
  std::vector<double>& values = result.values;
  // Reserving the full size first keeps the block to one allocation however many values follow.
  values.reserve(2 * result.roots + result.radii + result.clusters +
                 result.flags);
  for (const std::complex<double>& root : solution.roots) {
    values.push_back(root.real());
    values.push_back(root.imag());
  }
  values.insert(values.end(), solution.radii.begin(), solution.radii.end());
  values.insert(values.end(), solution.clusters.begin(),
                solution.clusters.end());
  for (const bool flag : solution.beyondRange) values.push_back(flag ? 1 : 0);
  return result;
}

// The reverse of packed, used for the repr and the pickled state; the attributes read the spans
// directly instead.
Solution unpacked(const Result& result) {
  auto solution = withScalarsOf<Solution>(result);
  const std::span<const double> parts = result.rootParts();
  // Steps over pairs; rootParts holds 2 * roots values, so parts[j + 1] always exists.
  for (std::size_t j = 0; j < parts.size(); j += 2)
    solution.roots.emplace_back(parts[j], parts[j + 1]);
  const std::span<const double> radii = result.radiusValues();
  solution.radii.assign(radii.begin(), radii.end());
  for (const double cluster : result.clusterValues())
    solution.clusters.push_back(static_cast<int>(cluster));
  for (const double flag : result.flagValues())
    solution.beyondRange.push_back(flag != 0);
  return solution;
}

py::object objectOf(Result&& result) {
  // The new object's Result is still raw memory here. Nothing between this and the placement new
  // may drop the object, since deallocate would then destroy a Result that was never constructed.
  SolutionObject* object = PyObject_New(SolutionObject, solutionType);
  if (object == nullptr) throw py::error_already_set();
  new (&object->result) Result(std::move(result));
  // Steals the one reference PyObject_New gave, so the count stays at one.
  return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(object));
}

py::object makeSolutionType() {
  PyType_Slot slots[] = {
      {Py_tp_dealloc, reinterpret_cast<void*>(&deallocate)},
      {Py_tp_new, reinterpret_cast<void*>(&unpickled)},
      {Py_tp_repr, reinterpret_cast<void*>(&representation)},
      {Py_tp_getset, kSolutionAttributes},
      {Py_tp_methods, kSolutionMethods},
      {Py_tp_doc, const_cast<char*>(kSolutionDoc)},
      {0, nullptr},
  };
  // Without the base type flag Python code cannot subclass the type, so unpickled can ignore the
  // type it is given. The objects hold no Python references besides their type, and the type does
  // not ask for garbage collection.
  PyType_Spec layout{"polyroots._core.Solution",
                     static_cast<int>(sizeof(SolutionObject)), 0,
                     Py_TPFLAGS_DEFAULT, slots};
  PyObject* type = PyType_FromSpec(&layout);
  if (type == nullptr) throw py::error_already_set();
  solutionType = reinterpret_cast<PyTypeObject*>(type);
  // The reference from PyType_FromSpec stays with solutionType, and borrowing adds a second one
  // for the caller. The type therefore outlives whatever the module does with its own.
  return py::reinterpret_borrow<py::object>(type);
}

}  // namespace polyroots::python
