// The double answer's disks of a factor and Arb's isolating balls.
#include "exact/factor_disks.h"

#include <acb.h>
#include <arb_fmpz_poly.h>

#include <algorithm>

#include "exact/ball_vector.h"
#include "exact/exact_polynomial.h"

namespace polyroots {

// Encloses the roots of an integer factor in disks in two ways: from the approximate roots of a
// double solve, with the disks computed against the integer coefficients, or from the balls Arb
// isolates at a given precision. The first leaves its disks empty unless the solve reports solved.
// The precisions to try come as a list, lowest first.
FactorAnswer doubleAnswerDisks(const IntegerPolynomial& f,
                               const Options& options) {
  const NearestDoubles nearest = nearestDoubles(rationalCopy(f));
  Options doubleOptions = options;
  doubleOptions.bounds = false;
  doubleOptions.consoleRules = false;
  FactorAnswer answer{solve(nearest.coefficients, doubleOptions), {}};
  if (answer.solution.status == Status::solved) {
    answer.disks.emplace(
        weierstrassDisks(f.get(), answer.solution.roots, nearest.rootExponent));
  }
  return answer;
}

IsolatedRoots isolatedRoots(const fmpz_poly_t f, slong bits) {
  const std::size_t n = static_cast<std::size_t>(fmpz_poly_degree(f));
  BallVector balls(n);
  arb_fmpz_poly_complex_roots(balls.data(), f, 0, bits);
  IsolatedRoots isolated(n);
  for (std::size_t k = 0; k < n; ++k) {
    acb_get_mid(isolated.disks.points[k], balls[k]);
    acb_set(isolated.disks.centres[k], isolated.disks.points[k]);
    // The sum of the two half-widths is at least the rectangle's half-diagonal, and mag_add rounds
    // up, so the disk covers the whole ball.
    mag_add(isolated.disks.radii[k], arb_radref(acb_realref(balls[k])),
            arb_radref(acb_imagref(balls[k])));
    isolated.real.push_back(acb_is_real(balls[k]) != 0);
  }
  return isolated;
}

std::vector<slong> isolationPrecisions(slong n, slong maxBits) {
  std::vector<slong> precisions{64};
  // For n = 1000 and maxBits 65536 the list ends at 4096: 4096 * 1000 is within 2^22 = 4194304,
  // 8192 * 1000 is not.
  while (precisions.back() < maxBits &&
         2 * precisions.back() * std::max<slong>(n, 1) <= kIsolationBudget) {
    precisions.push_back(2 * precisions.back());
  }
  return precisions;
}

}  // namespace polyroots
