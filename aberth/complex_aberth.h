// The Aberth-Ehrlich iteration for a polynomial with complex coefficients:
// the sweeps of aberth_iteration.cpp, with the values of p and p' taken with
// complex coefficients and no conjugate pairing, as the roots come in no
// pairs.
#pragma once

#include <complex>
#include <span>

#include "aberth/aberth_roots.h"

namespace polyroots {

// The roots of the polynomial whose complex coefficients are given highest
// order first: order n >= 1, the highest coefficient and the constant term
// not zero, all parts finite. Starts from the closed formulas at orders 1
// and 2, elsewhere on the circles of the Newton polygon of the coefficients'
// moduli; every approximation steps in double while far
// from its root, where the coefficients' moduli lie within 2^-500 to 2^500,
// and in Extended near it, until |p| lies within the rounding error of its
// evaluation or the correction below the last places of a double. The roots
// are the same, bit for bit, for every count of threads.
AberthRoots complexAberthRoots(
    std::span<const std::complex<double>> coefficients,
    const AberthOptions& options = {});

}  // namespace polyroots
