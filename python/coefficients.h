// Coefficients from Python: numpy arrays and Python sequences read into a
// buffer of doubles, one polynomial after another, and the solve of a
// polynomial so read.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots::python {

using DoubleArray = pybind11::array_t<double, pybind11::array::c_style |
                                                  pybind11::array::forcecast>;

// One polynomial as given: where its coefficients lie in the buffer they
// were read into, highest order first with the leading zeros skipped as
// numpy.roots drops them, or why it is none.
struct Polynomial {
  std::size_t first = 0;
  std::size_t count = 0;
  Reason reason = Reason::none;
  std::string message;
};

// The reason an array of this type holds no real numbers (bool, integer or
// floating point), or empty when it does.
std::string notRealReason(const pybind11::dtype& dtype);

// The polynomial of the coefficients of the buffer from `first` to its end,
// its leading zeros skipped where they lie.
Polynomial located(std::span<const double> buffer, std::size_t first);

// The polynomial of count coefficients from first on, copied onto the end
// of the buffer without its leading zeros.
Polynomial appended(const double* first, std::size_t count,
                    std::vector<double>& buffer);

// Reads one polynomial onto the end of the buffer, without its leading
// zeros: any 1-D sequence or array of real numbers. Input of another shape
// counts as of the wrong order, of another type as not a number. Needs the GIL.
Polynomial readPolynomial(pybind11::handle p, std::vector<double>& buffer);

// The library's solution of the polynomial, whose coefficients lie in the
// buffer; a rejected polynomial gives Status::invalidInput with its reason
// and message. Needs no GIL.
Solution solvePolynomial(const Polynomial& polynomial,
                         std::span<const double> buffer,
                         const Options& options);

}  // namespace polyroots::python
