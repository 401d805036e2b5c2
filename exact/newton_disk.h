// The proven disk around an approximation of a root of a polynomial with
// integer or Gaussian integer coefficients, from the polynomial and its
// derivative evaluated there in ball arithmetic, and the test that shows a set
// of such disks isolates the roots.
#pragma once

#include <acb.h>
#include <flint/fmpz_poly.h>
#include <mag.h>

#include <vector>

#include "exact/ball_vector.h"
#include "exact/gaussian_polynomial.h"

namespace polyroots {

// The value of a polynomial f and of its derivative at a point, as balls.
struct NewtonValues {
  NewtonValues() {
    acb_init(value);
    acb_init(slope);
  }
  NewtonValues(const NewtonValues&) = delete;
  NewtonValues& operator=(const NewtonValues&) = delete;
  ~NewtonValues() {
    acb_clear(value);
    acb_clear(slope);
  }
  acb_t value;  // holds f(z)
  acb_t slope;  // holds f'(z)
};

// Evaluates f and its derivative fp at the point z with working precision
// prec: each ball holds the exact value, whatever the precision.
void evaluateNewton(NewtonValues& values, const GaussianView& f,
                    const GaussianView& fp, const acb_t z, slong prec);

// The radius, from above, of the closed disk around z that holds a root of
// f, a polynomial of order n: n |f(z) / f'(z)|, with |f(z)| from above and
// |f'(z)| from below, both from the balls; infinite where the ball of f'(z)
// holds 0.
//
// Proof: with f = a (x - r_1) ... (x - r_n), f'(z) / f(z) is the sum of the
// 1 / (z - r_j) where f(z) is not 0, so |f'(z) / f(z)| <= n / min |z - r_j|,
// that is, min |z - r_j| <= n |f(z) / f'(z)|. Where f(z) = 0, z is a root.
void newtonRadius(mag_t radius, const NewtonValues& values, slong n);

// Which of the disks, closed, of the given centres and radii meet another
// one: true at j where disk j meets some disk other than itself, compared
// with every rounding from above; infinite radii meet everything. Where n
// such disks, each holding a root of a polynomial of order n, meet none,
// each holds exactly one root, and that root is simple: n disjoint sets
// each hold at least one of the n roots counted with multiplicity.
std::vector<bool> meetingDisks(const BallVector& centres,
                               const MagnitudeVector& radii);

}  // namespace polyroots
