// Newton steps with complex coefficients from each isolated root, kept only
// where the inclusion disks of the refined roots prove them closer.
#include "accuracy/complex_polish.h"

#include <cmath>
#include <limits>
#include <vector>

#include "accuracy/complex_polynomial_value.h"
#include "accuracy/disk_geometry.h"
#include "accuracy/inclusion_disks.h"
#include "accuracy/weierstrass_corrections.h"
#include "base/extended.h"
#include "base/shared_work.h"

namespace polyroots {

namespace {

// Newton converges in two or three steps from a root the engine found; the
// rest only guards against a slow start.
constexpr int kNewtonSteps = 6;

// |p| from above at z and the Newton step from it, z itself where p' is 0
// or the step is not finite.
struct Newton {
  Extended above;
  std::complex<double> next;
};

Newton newtonAt(std::span<const std::complex<double>> coefficients,
                std::complex<double> z) {
  const ComplexValue v = complexValue<true>(coefficients, z);
  const Extended u = extendedRoundoff();
  Newton result{
      (modulusAbove(v.value.re, v.value.im) + v.errorBound) * (1 + 4 * u), z};
  if (!isFiniteExtended(result.above)) {
    result.above = Extended(std::numeric_limits<double>::infinity());
  }
  ExtendedComplex step;
  if (!extendedQuotient(v.value, v.derivative, step)) return result;
  const double re = toDouble(Extended(z.real()) - step.re);
  const double im = toDouble(Extended(z.imag()) - step.im);
  if (std::isfinite(re) && std::isfinite(im)) result.next = {re, im};
  return result;
}

// The iterate of up to kNewtonSteps steps from z with the least bound on
// |p|, z itself where none betters it, and that bound; the bound at z too.
struct Iterate {
  std::complex<double> point;
  Extended above;
  Extended atFound;
};

Iterate refined(std::span<const std::complex<double>> coefficients,
                std::complex<double> z) {
  Newton at = newtonAt(coefficients, z);
  Iterate best{z, at.above, at.above};
  std::complex<double> current = z;
  for (int step = 0; step < kNewtonSteps && at.next != current; ++step) {
    current = at.next;
    at = newtonAt(coefficients, current);
    if (at.above < best.above) best = {current, at.above, best.atFound};
  }
  return best;
}

// Whether the step from roots[i] to the iterate may be proven: more than
// twice the radius its disk is expected to have, the Weierstrass correction
// |p| / (|a_n| prod_{j != i} |z_i - z_j|) with the bound at the iterate and
// the distances from the root, as the distances barely change. A step the
// disks could not tell from noise is not worth their cost.
bool worthTrying(std::span<const std::complex<double>> coefficients,
                 std::span<const std::complex<double>> roots, std::size_t i,
                 const Iterate& iterate) {
  if (iterate.point == roots[i]) return false;
  Extended product;
  long long carried;
  if (!squaredDistanceProduct(roots, i, product, carried) ||
      !isFiniteExtended(iterate.above)) {
    return true;
  }
  const Extended lead =
      modulusBelow(coefficients[0].real(), coefficients[0].imag());
  const Extended expected = scaledByPowerOfTwo(
      iterate.above / lead / squareRoot(product), -carried / 2);
  return !(distanceAbove(iterate.point, roots[i]) <= 2 * expected);
}

// Whether z, refined from found with a disk of radius r among the disks of
// the refined roots, is proven closer than found to the root nearest found.
// The disk of radius r around z holds exactly one root x, its group having
// no other disk, and the disk around found that holds it misses every other
// disk, where all other roots lie: x is the only root that close to found,
// so the nearest; and where |z - found| > 2r, |found - x| >= |z - found| -
// |z - x| > r >= |z - x|.
bool provenNearer(std::complex<double> found, std::size_t i,
                  std::span<const std::complex<double>> refinedRoots,
                  const InclusionDisks& disks) {
  const double r = disks.radii[i];
  const std::complex<double> z = refinedRoots[i];
  return disks.clusters[i] == 1 && std::isfinite(r) &&
         !disksMeet(z, r, found, r) &&
         !meetsAnother(found, holdingRadius(found, z, r), refinedRoots,
                       disks.radii, i);
}

}  // namespace

PolishedRoots polishComplexRoots(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots, int threads) {
  const std::size_t n = roots.size();
  const std::vector<std::complex<double>> found(roots.begin(), roots.end());
  std::vector<std::complex<double>> tried = found;
  // The bounds on |p| at the roots as found and at the roots tried, which
  // the refinement computed: complexMagnitudeAbove's, bit for bit.
  std::vector<ScaledMagnitude> atFound(n);
  std::vector<ScaledMagnitude> atTried(n);
  shared(n, threads, [&](std::size_t i) {
    const Iterate iterate = refined(coefficients, roots[i]);
    atFound[i] = atTried[i] = {iterate.atFound, 0};
    if (worthTrying(coefficients, roots, i, iterate)) {
      tried[i] = iterate.point;
      atTried[i] = {iterate.above, 0};
    }
  });
  if (tried == found) {
    return {std::move(tried),
            inclusionDisks(coefficients, roots, atFound, threads)};
  }
  InclusionDisks after = inclusionDisks(coefficients, tried, atTried, threads);
  // Each proof is about the true roots alone, so a step proven stays proven
  // when others are sent back; the disks are then those of the roots kept.
  std::vector<std::complex<double>> kept = tried;
  bool sentBack = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (tried[i] != roots[i] && !provenNearer(roots[i], i, tried, after)) {
      kept[i] = roots[i];
      atTried[i] = atFound[i];
      sentBack = true;
    }
  }
  if (!sentBack) return {std::move(kept), std::move(after)};
  InclusionDisks disks = inclusionDisks(coefficients, kept, atTried, threads);
  return {std::move(kept), std::move(disks)};
}

}  // namespace polyroots
