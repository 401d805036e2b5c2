// Every root of a polynomial of any order at once, by the Aberth-Ehrlich
// iteration: the library's second engine, beside Bairstow's method.
#pragma once

#include <complex>
#include <span>
#include <vector>

namespace polyroots {

// How an Aberth-Ehrlich solve runs.
struct AberthOptions {
  // The threads that share each sweep; 0 lets the order decide: one below
  // kAberthParallelOrder, every core the process may run on from it up;
  // either within the bound of the calling thread's way of sharing work
  // (base/shared_work.h), whose stop request ends the solve between sweeps
  // with StopRequested. The roots are the same, bit for bit, for every
  // count.
  int threads = 0;
};

// From this order up, more threads pay for their start in each sweep.
inline constexpr int kAberthParallelOrder = 1000;

// The approximations of an Aberth-Ehrlich solve.
struct AberthRoots {
  // The n approximations, one per root counted with multiplicity. For real
  // coefficients a complex pair comes back as exact conjugates wherever the
  // approximations show one, and a root the approximations show real has
  // an imaginary part of exactly 0.
  std::vector<std::complex<double>> roots;
  // Every approximation stopped: its |p| within the rounding error of
  // evaluating p there, or its correction below the last places of a
  // double. False when the sweeps ran out first; the roots are then the last
  // approximations, still worth certifying.
  bool converged = false;
  // Sweeps over the approximations that were still moving.
  int sweeps = 0;
};

// The roots of the polynomial whose coefficients are given highest order
// first: order n >= 1, the highest coefficient and the constant term not
// zero, all finite. Roots beyond the range of a double come back at the edge
// of the range, and the solve then does not converge.
AberthRoots aberthRoots(std::span<const double> coefficients,
                        const AberthOptions& options = {});

}  // namespace polyroots
