// solve_array: many polynomials solved on several threads straight into
// numpy arrays, one row per polynomial, with no Python object made per
// polynomial.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>

#include "polyroots/polyroots.h"

namespace polyroots::python {

// Solves the polynomials of polys, a 2-D numeric array of one polynomial per
// row or an iterable of polynomials as solve_many reads them, on jobs threads
// (every core when empty); the GIL is released while they are solved, and a
// signal, such as Ctrl-C, stops the call. The result is a dict of arrays,
// one row per polynomial, as wide as the highest order of the input: of an
// array its width less one, of an iterable the highest order given:
//   roots         complex128 (rows, order); a row's roots first, NaN after
//   radii         float64 (rows, order), NaN after a row's roots; None
//                 without bounds
//   clusters      int64 (rows, order), 0 after a row's roots; None without
//                 bounds
//   beyond_range  bool (rows, order), False after a row's roots
//   orders        int64 (rows,), the count of each row's roots, 0 where the
//                 polynomial was not solved
//   status, reason, engine  str arrays (rows,), the names a Solution gives
//   messages      dict of row to message, for the rows not solved
// Row i is what solve_many gives for polynomial i, bit for bit, whatever
// the number of threads. ValueError for jobs < 1, or an array of other
// than 2 dimensions or of numbers that are not real.
pybind11::dict solveArray(pybind11::handle polys, std::optional<int> jobs,
                          const Options& options);

}  // namespace polyroots::python
