// Roots in range beside roots beyond the range of a double: the parts on
// either side of a ring free of roots solved apart, and each proven as the
// roots of its own factor, the outer ones through the reversed polynomial.
#include "api/beside_beyond.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <vector>

#include "accuracy/disk_groups.h"
#include "accuracy/inclusion_disks.h"
#include "accuracy/polynomial_value.h"
#include "api/inner_factor.h"
#include "api/preparation.h"
#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

int beyondCount(const std::vector<bool>& flags) {
  return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

// Whether every disk lies within |x| < 2^exponent, beyond which the roots
// of the other side are.
bool withinCircle(std::span<const std::complex<double>> roots,
                  std::span<const double> radii, long long exponent) {
  const Extended circle = scaledByPowerOfTwo(Extended(1), exponent);
  for (std::size_t j = 0; j < roots.size(); ++j) {
    if (!std::isfinite(radii[j])) return false;
    const Extended reach =
        (modulusAbove(roots[j].real(), roots[j].imag()) + radii[j]) *
        (1 + 2 * extendedRoundoff());
    if (!(reach < circle)) return false;
  }
  return true;
}

// 1/w with each part rounded to double once from Extended, where |w|^2
// cannot leave the range; +-infinity in a part beyond the range of a
// double, both parts for w = 0.
std::complex<double> reciprocal(std::complex<double> w) {
  if (w == 0.0) return {kInfinity, kInfinity};
  const Extended re = w.real();
  const Extended im = w.imag();
  const Extended norm = re * re + im * im;
  // A real w gives a real root with the imaginary part +0.
  return {toDouble(re / norm), im == 0 ? 0.0 : toDouble(-im / norm)};
}

bool isFinite(std::complex<double> z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

// The ring that splits the roots of the rest: the most inner roots, at most
// those in range, for which innerFactor proves one.
struct Ring {
  int inner = 0;
  InnerFactor factor;
};

std::optional<Ring> splittingRing(std::span<const double> rest, int most) {
  for (int m = most; m >= 1; --m) {
    if (std::optional<InnerFactor> factor = innerFactor(rest, m)) {
      return Ring{.inner = m, .factor = *factor};
    }
  }
  return std::nullopt;
}

Solution solvedPart(std::span<const double> part, const Options& options) {
  Options partOptions = options;
  partOptions.bounds = false;
  partOptions.sort = Sort::engine;
  return solve(part, partOptions);
}

// The roots outside the ring, from the reversed high part: the points 1/z
// at which their disks are proven on the reversal of p, those of the roots
// in range with the roots themselves, then those of the roots beyond.
struct OuterRoots {
  std::vector<std::complex<double>> points;
  std::vector<std::complex<double>> inRange;
  std::vector<bool> beyond;  // parallel to points
  InnerFactor factor;        // of the reversal
};

// 1/w rounds a second time, so a Newton step on p brings the root back to
// about the double nearest to it; it is kept where p's bound there is no
// larger. The disks, proven around w, take in the distance to the root.
std::complex<double> polished(std::span<const double> rest,
                              std::complex<double> z) {
  const NewtonPoint at = newtonPoint(rest, z);
  if (!isFinite(at.next) || at.next == z) return z;
  return newtonPoint(rest, at.next).magnitude <= at.magnitude ? at.next : z;
}

std::optional<OuterRoots> outerRoots(std::span<const double> rest,
                                     std::span<const double> reversed,
                                     int outer, const Options& options) {
  const std::optional<InnerFactor> factor = innerFactor(reversed, outer);
  if (!factor) return std::nullopt;
  Solution high = solvedPart(reversed.last(outer + 1), options);
  if (high.status != Status::solved || beyondCount(high.beyondRange) > 0) {
    return std::nullopt;
  }
  OuterRoots roots{.points = std::move(high.roots),
                   .inRange = {},
                   .beyond = {},
                   .factor = *factor};
  for (const std::complex<double> w : roots.points) {
    const std::complex<double> z = reciprocal(w);
    roots.beyond.push_back(!isFinite(z));
    if (isFinite(z)) roots.inRange.push_back(polished(rest, z));
  }
  return roots;
}

// The disks of the outer roots in range, taken back from the disks of the
// reversal around their reciprocals, and the sizes of their groups: none
// where a disk is not proven, where a group of the reversal holds roots
// beyond the range beside roots in range, or where a disk may reach the
// inner roots, within |x| < 2^innerExponent, or a root beyond the range.
struct OuterDisks {
  std::vector<double> radii;
  std::vector<int> clusters;
};

std::optional<OuterDisks> outerDisks(std::span<const double> reversed,
                                     const OuterRoots& outer,
                                     long long innerExponent, int threads) {
  const InclusionDisks disks = factorInclusionDisks(
      reversed, outer.points, outer.factor.factor, threads);
  if (!withinCircle(outer.points, disks.radii, outer.factor.outerExponent)) {
    return std::nullopt;
  }
  const std::vector<int> groups =
      diskGroups(outer.points, disks.radii, threads);
  std::vector<int> mixed(outer.points.size(), 0);
  for (std::size_t j = 0; j < outer.points.size(); ++j) {
    mixed[groups[j]] |= outer.beyond[j] ? 1 : 2;
  }
  const Extended u = extendedRoundoff();
  // Every root beyond the range lies beyond the least of these.
  Extended farther = kInfinity;
  for (std::size_t j = 0; j < outer.points.size(); ++j) {
    if (mixed[groups[j]] == 3) return std::nullopt;
    if (!outer.beyond[j]) continue;
    const std::complex<double> w = outer.points[j];
    const Extended reach =
        (modulusAbove(w.real(), w.imag()) + disks.radii[j]) * (1 + 2 * u);
    farther = std::min(farther, Extended(1) / reach * (1 - 2 * u));
  }
  const Extended inner = scaledByPowerOfTwo(Extended(1), innerExponent);
  OuterDisks taken;
  std::size_t k = 0;
  for (std::size_t j = 0; j < outer.points.size(); ++j) {
    if (outer.beyond[j]) continue;
    const std::complex<double> z = outer.inRange[k++];
    const double radius = reciprocalRadius(outer.points[j], disks.radii[j], z);
    const Extended size = modulusAbove(z.real(), z.imag());
    if (!std::isfinite(radius) || !((size + radius) * (1 + 2 * u) < farther) ||
        !((modulusBelow(z.real(), z.imag()) - radius) * (1 - 2 * u) > inner)) {
      return std::nullopt;
    }
    taken.radii.push_back(radius);
  }
  taken.clusters = groupSizes(diskGroups(outer.inRange, taken.radii, threads));
  return taken;
}

}  // namespace

void disksOnGiven(std::span<const double> coefficients,
                  std::span<const double> rest, Solution& solution,
                  int threads) {
  std::vector<std::complex<double>>& roots = solution.roots;
  solution.radii =
      inclusionDisks(coefficients, pointsInRange(roots), threads).radii;
  // Beside roots beyond the range the disks of p prove little; those of
  // its reversal, around the reciprocals, where those roots lie near 0,
  // prove more.
  const std::span<const std::complex<double>> ofRest =
      std::span(roots).first(rest.size() - 1);
  const std::vector<double> reversed(rest.rbegin(), rest.rend());
  const std::vector<std::complex<double>> reciprocals =
      reciprocalPoints(ofRest);
  const std::vector<double> around =
      beyondCount(solution.beyondRange) == 0
          ? std::vector<double>()
          : inclusionDisks(reversed, reciprocals, threads).radii;
  for (std::size_t j = 0; j < roots.size(); ++j) {
    if (solution.beyondRange[j]) {
      solution.radii[j] = kInfinity;
    } else if (j < around.size()) {
      solution.radii[j] =
          std::min(solution.radii[j],
                   reciprocalRadius(reciprocals[j], around[j], roots[j]));
    }
  }
  solution.clusters = groupSizes(diskGroups(roots, solution.radii, threads));
}

// The inner roots lie within |x| < r and the outer ones beyond |x| > R, so
// the disks of the inner roots, within R, hold none of the outer ones, and
// those of the outer roots in range, outside r and inside the least bound
// on the roots beyond, none of the others: each group counts the roots of
// its own side.
void solveBesideBeyond(std::span<const double> coefficients,
                       std::span<const double> rest, const Options& options,
                       int threads, Solution& solution) {
  const int n = static_cast<int>(rest.size()) - 1;
  const int beyond = beyondCount(solution.beyondRange);
  if (beyond == 0 || beyond == n) return;
  const std::optional<Ring> ring = splittingRing(rest, n - beyond);
  if (!ring) return;
  const Solution low = solvedPart(rest.last(ring->inner + 1), options);
  if (low.status != Status::solved || beyondCount(low.beyondRange) > 0) return;
  const std::vector<double> reversed(rest.rbegin(), rest.rend());
  std::optional<OuterRoots> outer;
  if (ring->inner < n - beyond) {
    outer = outerRoots(rest, reversed, n - ring->inner, options);
    if (!outer || beyondCount(outer->beyond) != beyond) return;
  }
  std::vector<std::complex<double>> roots;
  roots.reserve(solution.roots.size());
  for (int j = 0; j < n; ++j) {
    if (solution.beyondRange[j]) roots.push_back(solution.roots[j]);
  }
  if (outer) {
    roots.insert(roots.end(), outer->inRange.begin(), outer->inRange.end());
  }
  roots.insert(roots.end(), low.roots.begin(), low.roots.end());
  roots.insert(roots.end(), solution.roots.begin() + n, solution.roots.end());
  solution.roots = std::move(roots);
  solution.engine = low.engine;
  solution.beyondRange.assign(solution.roots.size(), false);
  std::fill_n(solution.beyondRange.begin(), beyond, true);
  if (!options.bounds) return;

  const InclusionDisks inner =
      factorInclusionDisks(rest, low.roots, ring->factor.factor, threads);
  std::optional<OuterDisks> outside;
  if (outer) {
    outside = outerDisks(reversed, *outer, ring->factor.innerExponent, threads);
  }
  if (!withinCircle(low.roots, inner.radii, ring->factor.outerExponent) ||
      (outer && !outside)) {
    disksOnGiven(coefficients, rest, solution, threads);
    return;
  }
  solution.radii.assign(beyond, kInfinity);
  solution.clusters.assign(beyond, beyond);
  if (outside) {
    solution.radii.insert(solution.radii.end(), outside->radii.begin(),
                          outside->radii.end());
    solution.clusters.insert(solution.clusters.end(), outside->clusters.begin(),
                             outside->clusters.end());
  }
  // The roots at zero are exact, and join the groups of the disks they meet.
  const std::size_t first = solution.radii.size();
  const std::span<const std::complex<double>> near =
      std::span(solution.roots).subspan(first);
  std::vector<double> radii = inner.radii;
  radii.resize(near.size(), 0.0);
  const std::vector<int> groups =
      near.size() == low.roots.size()
          ? inner.clusters
          : groupSizes(diskGroups(near, radii, threads));
  solution.radii.insert(solution.radii.end(), radii.begin(), radii.end());
  solution.clusters.insert(solution.clusters.end(), groups.begin(),
                           groups.end());
}

}  // namespace polyroots
