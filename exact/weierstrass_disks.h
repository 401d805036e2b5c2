// Disks around approximations of all the roots of a polynomial with integer
// or Gaussian integer coefficients, proven in ball arithmetic on them: the
// inclusion disks of Braess and Hadeler from the Weierstrass corrections, and
// a tighter radius for each disk that lies apart from the others.
#pragma once

#include <fmpz_poly.h>

#include <complex>
#include <cstddef>
#include <span>

#include "exact/ball_vector.h"
#include "exact/gaussian_polynomial.h"

namespace polyroots {

// Disks for the n roots of a polynomial of order n. The union of the closed
// disks of radius radii[j] around centres[j] holds every root, and the union
// of any k of them that is disjoint from the others holds exactly k roots,
// counted with multiplicity. points[j] is the approximation that disk j
// stands for, exactly; centres[j] is the same point, except where
// approximations coincide (those of a multiple root often do), which are
// moved apart a little first.
struct RootDisks {
  explicit RootDisks(std::size_t n) : points(n), centres(n), radii(n) {}
  BallVector points;
  BallVector centres;
  MagnitudeVector radii;
};

// The disks for the approximations roots[j] * 2^exponent of the roots of f,
// whose order is roots.size(), at least 1. An approximation that is not
// finite gives an infinite radius, and so does every disk then.
RootDisks weierstrassDisks(const GaussianView& f,
                           std::span<const std::complex<double>> roots,
                           long exponent);

}  // namespace polyroots
