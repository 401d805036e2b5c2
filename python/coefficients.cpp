// Coefficients from Python: the fast paths for lists of floats and ints and
// for arrays of doubles, and numpy's conversion for everything else.
#include "python/coefficients.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace py = pybind11;

namespace polyroots::python {
namespace {

Polynomial rejected(Reason reason, std::string message) {
  Polynomial polynomial;
  polynomial.reason = reason;
  polynomial.message = std::move(message);
  return polynomial;
}

// The polynomial of the coefficients at the end of the buffer from `first`
// on, its leading zeros taken out of the buffer, so that a polynomial read
// into an empty buffer is the whole buffer.
Polynomial stripped(std::vector<double>& buffer, std::size_t first) {
  Polynomial polynomial = located(buffer, first);
  const auto start = buffer.begin() + static_cast<std::ptrdiff_t>(first);
  buffer.erase(start, polynomial.reason == Reason::none
                          ? buffer.begin() +
                                static_cast<std::ptrdiff_t>(polynomial.first)
                          : buffer.end());
  if (polynomial.reason == Reason::none) polynomial.first = first;
  return polynomial;
}

// A list or tuple of Python floats and ints within 64 bits, read without
// numpy; the doubles are those numpy would make of it. Empty, and the
// buffer as it was, when p is anything else.
std::optional<Polynomial> readNumberList(py::handle p,
                                         std::vector<double>& buffer) {
  if (!PyList_CheckExact(p.ptr()) && !PyTuple_CheckExact(p.ptr()))
    return std::nullopt;
  const std::size_t start = buffer.size();
  const auto count =
      static_cast<std::size_t>(PySequence_Fast_GET_SIZE(p.ptr()));
  PyObject* const* items = PySequence_Fast_ITEMS(p.ptr());
  for (std::size_t i = 0; i < count; ++i) {
    PyObject* item = items[i];
    int overflow = 0;
    if (PyFloat_CheckExact(item)) {
      buffer.push_back(PyFloat_AS_DOUBLE(item));
    } else if (PyLong_CheckExact(item)) {
      const long long integer = PyLong_AsLongLongAndOverflow(item, &overflow);
      buffer.push_back(static_cast<double>(integer));
    } else {
      overflow = 1;
    }
    if (overflow != 0) {
      buffer.resize(start);
      return std::nullopt;
    }
  }
  return stripped(buffer, start);
}

// A 1-D C-contiguous array of doubles, read from its memory. Empty when p
// is anything else.
std::optional<Polynomial> readDoubleArray(py::handle p,
                                          std::vector<double>& buffer) {
  if (!py::isinstance<py::array_t<double>>(p)) return std::nullopt;
  const auto array = py::reinterpret_borrow<py::array_t<double>>(p);
  if (array.ndim() != 1 || (array.flags() & py::array::c_style) == 0)
    return std::nullopt;
  return appended(array.data(), static_cast<std::size_t>(array.size()), buffer);
}

}  // namespace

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

Polynomial located(std::span<const double> buffer, std::size_t first) {
  const std::span<const double> given = buffer.subspan(first);
  const auto highest = std::find_if(given.begin(), given.end(),
                                    [](double c) { return c != 0.0; });
  if (highest == given.end()) {
    return given.empty() ? rejected(Reason::wrongOrder, "no coefficients given")
                         : rejected(Reason::zeroHighestCoefficient,
                                    "every coefficient is 0");
  }
  Polynomial polynomial;
  polynomial.first = first + static_cast<std::size_t>(highest - given.begin());
  polynomial.count = buffer.size() - polynomial.first;
  return polynomial;
}

Polynomial appended(const double* first, std::size_t count,
                    std::vector<double>& buffer) {
  const std::size_t start = buffer.size();
  buffer.insert(buffer.end(), first, first + count);
  return stripped(buffer, start);
}

Polynomial readPolynomial(py::handle p, std::vector<double>& buffer) {
  if (std::optional<Polynomial> numbers = readNumberList(p, buffer))
    return *std::move(numbers);
  if (std::optional<Polynomial> doubles = readDoubleArray(p, buffer))
    return *std::move(doubles);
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
  return appended(doubles.data(), static_cast<std::size_t>(doubles.size()),
                  buffer);
}

Solution solvePolynomial(const Polynomial& polynomial,
                         std::span<const double> buffer,
                         const Options& options) {
  if (polynomial.reason == Reason::none) {
    return polyroots::solve(buffer.subspan(polynomial.first, polynomial.count),
                            options);
  }
  Solution solution;
  solution.status = Status::invalidInput;
  solution.reason = polynomial.reason;
  solution.message = polynomial.message;
  return solution;
}

}  // namespace polyroots::python
