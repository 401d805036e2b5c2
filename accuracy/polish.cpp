#include "polish.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "extended.h"
#include "polynomial_value.h"
#include "shared_work.h"

namespace polyroots {

namespace {

// Newton converges in two or three steps from a root the finder found; the
// rest only guards against a slow start.
constexpr int kNewtonSteps = 6;

// The Newton iterate with the least bound on |p|, z itself when none betters
// it, from the evaluation at z.
std::complex<double> refined(std::span<const double> coefficients,
                             std::complex<double> z, const NewtonPoint& atZ) {
  std::complex<double> best = z;
  NewtonPoint at = atZ;
  Extended bestValue = at.magnitude;
  std::complex<double> current = z;
  for (int step = 0; step < kNewtonSteps; ++step) {
    if (at.next == current) break;
    current = at.next;
    at = newtonPoint(coefficients, current);
    if (at.magnitude < bestValue) {
      best = current;
      bestValue = at.magnitude;
    }
  }
  return best;
}

// Whether the step from the isolated root z, with a disk of radius r and
// the bound on |p| at, to the iterate with the bound atIterate may be
// proven closer. The disk around the iterate comes out about as large as r
// scaled by the ratio of the bounds, as the distances to the other roots
// barely change; a step within twice that, with room for the change, would
// be taken back once the disks of every root had been computed anew for it.
bool worthTrying(std::complex<double> z, double r, const ScaledMagnitude& at,
                 std::complex<double> iterate,
                 const ScaledMagnitude& atIterate) {
  if (iterate == z) return false;
  const Extended ratio = scaledByPowerOfTwo(atIterate.fraction / at.fraction,
                                            atIterate.exponent - at.exponent);
  if (!std::isfinite(r) || !isFiniteExtended(ratio)) return true;
  const double expected = toDouble(Extended(r) * ratio);
  return !(std::abs(iterate - z) <= 2 * expected * (1 - 0x1p-20));
}

// For each root with a non-zero imaginary part, the least index of its exact
// conjugate, or -1; by a search in the roots sorted by their parts.
std::vector<int> conjugates(std::span<const std::complex<double>> roots) {
  const auto less = [](std::complex<double> x, std::complex<double> y) {
    return x.real() < y.real() || (x.real() == y.real() && x.imag() < y.imag());
  };
  std::vector<std::size_t> order(roots.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(
      order.begin(), order.end(),
      [&](std::size_t a, std::size_t b) { return less(roots[a], roots[b]); });
  std::vector<int> conjugate(roots.size(), -1);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (roots[i].imag() == 0.0) continue;
    const std::complex<double> c = std::conj(roots[i]);
    const auto at =
        std::lower_bound(order.begin(), order.end(), c,
                         [&](std::size_t k, std::complex<double> w) {
                           return less(roots[k], w);
                         });
    if (at != order.end() && roots[*at] == c) {
      conjugate[i] = static_cast<int>(*at);
    }
  }
  return conjugate;
}

// The members of each group, in the order of their indices.
std::vector<std::vector<std::size_t>> members(const std::vector<int>& groups) {
  std::vector<std::vector<std::size_t>> all(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) all[groups[i]].push_back(i);
  return all;
}

// The disks of the polished roots, where a group whose roots all kept their
// place and which is a group of the unpolished disks too keeps the smaller
// of its radii: a single root of either set of disks lies in both disks
// around it, as they share their centre, and a kept group still holds as
// many roots as it has disks. Valid when the groups of these radii are the
// groups of the polished disks, which the caller checks.
std::vector<double> keptRadii(const InclusionDisks& before,
                              const std::vector<int>& groupsBefore,
                              const InclusionDisks& after,
                              const std::vector<int>& groupsAfter,
                              const std::vector<char>& moved) {
  const std::vector<std::vector<std::size_t>> inBefore = members(groupsBefore);
  const std::vector<std::vector<std::size_t>> inAfter = members(groupsAfter);
  std::vector<char> kept(inAfter.size(), 0);
  for (std::size_t g = 0; g < inAfter.size(); ++g) {
    const std::vector<std::size_t>& group = inAfter[g];
    if (group.empty() || group != inBefore[groupsBefore[group.front()]]) {
      continue;
    }
    kept[g] = std::none_of(group.begin(), group.end(),
                           [&moved](std::size_t j) { return moved[j]; });
  }
  std::vector<double> radii = after.radii;
  for (std::size_t i = 0; i < radii.size(); ++i) {
    if (!kept[groupsAfter[i]]) continue;
    radii[i] = after.clusters[i] == 1
                   ? std::min(before.radii[i], after.radii[i])
                   : before.radii[i];
  }
  return radii;
}

// Whether z, with a disk of radius r that holds a root, is proven at least
// as close to the root that the isolated disk of found[i] holds as found[i]
// is. Every root other than that one lies in the other disks of before, so
// a disk around z that misses them all holds the same root x; and where
// |z - found[i]| > 2r, the disks of radius r around both being apart,
// |found[i] - x| >= |z - found[i]| - |z - x| >= r >=
// |z - x|. A step that the radius cannot tell from noise is not taken.
bool provenCloser(std::span<const std::complex<double>> found,
                  const InclusionDisks& before, std::size_t i,
                  std::complex<double> z, double r) {
  return std::isfinite(r) && !disksMeet(z, r, found[i], r) &&
         !meetsAnother(z, r, found, before.radii, i);
}

// Bit for bit the same roots, from which the same disks follow.
bool sameBits(std::span<const std::complex<double>> a,
              std::span<const std::complex<double>> b) {
  return std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

}  // namespace

PolishedRoots polishRoots(std::span<const double> coefficients,
                          std::span<const std::complex<double>> roots,
                          int threads) {
  const std::size_t n = roots.size();
  const std::vector<std::complex<double>> found(roots.begin(), roots.end());
  // The bounds on |p| at the roots, for the disks, and the first Newton
  // steps.
  std::vector<NewtonPoint> start(n);
  std::vector<ScaledMagnitude> values(n);
  shared(n, threads, [&](std::size_t i) {
    start[i] = newtonPoint(coefficients, found[i]);
    values[i] = start[i].above ? *start[i].above
                               : scaledMagnitudeAbove(coefficients, found[i]);
  });
  const InclusionDisks before =
      inclusionDisks(coefficients, found, values, threads);
  const std::vector<int> groupsBefore =
      diskGroups(found, before.radii, threads);

  // Each isolated root refined on its own, a pair's partner with a
  // negative imaginary part left to be set from the other. The iterates of
  // a real root are real, with a zero imaginary part whose sign changes no
  // bound on |p|.
  std::vector<std::complex<double>> polished = found;
  std::vector<ScaledMagnitude> polishedValues = values;
  const std::vector<int> conjugate = conjugates(found);
  shared(n, threads, [&](std::size_t i) {
    if (before.clusters[i] != 1) return;
    const std::complex<double> z = found[i];
    if (conjugate[i] >= 0 && z.imag() < 0.0) return;
    const std::complex<double> better = refined(coefficients, z, start[i]);
    if (better == z) return;
    const ScaledMagnitude atBetter = scaledMagnitudeAbove(coefficients, better);
    if (!worthTrying(z, before.radii[i], values[i], better, atBetter)) return;
    polished[i] = z.imag() == 0.0
                      ? std::complex<double>{better.real(), z.imag()}
                      : better;
    polishedValues[i] = atBetter;
  });
  // The partner of a refined root is its conjugate, where the bound on |p|
  // is the same, as the coefficients are real.
  std::vector<int> partner(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    const int j = conjugate[i];
    if (before.clusters[i] != 1 || found[i].imag() <= 0.0) continue;
    if (j >= 0) {
      partner[i] = j;
      partner[j] = static_cast<int>(i);
      polished[j] = std::conj(polished[i]);
      polishedValues[j] = polishedValues[i];
    }
  }

  // Roots not proven closer go back to where they were found, with their
  // partners, until every moved root is. The disk of a root sent back
  // widens to hold its disk around the polished point, which keeps every
  // group's count; where that merges no groups, the disks need not be
  // computed anew. Where no root moved, bit for bit, the disks found are
  // the answer.
  while (true) {
    if (sameBits(polished, found)) return {found, before};
    std::vector<char> moved(n);
    for (std::size_t i = 0; i < n; ++i) moved[i] = polished[i] != found[i];
    InclusionDisks after =
        inclusionDisks(coefficients, polished, polishedValues, threads);
    std::vector<char> closer(n);
    shared(n, threads, [&](std::size_t i) {
      closer[i] = !moved[i] ||
                  provenCloser(found, before, i, polished[i], after.radii[i]);
    });
    std::vector<double> radii = after.radii;
    bool reverted = false;
    const auto sendBack = [&](std::size_t k) {
      radii[k] = holdingRadius(found[k], polished[k], after.radii[k]);
      polished[k] = found[k];
      polishedValues[k] = values[k];
      moved[k] = false;
    };
    for (std::size_t i = 0; i < n; ++i) {
      if (!closer[i] && moved[i]) {
        sendBack(i);
        if (partner[i] >= 0 && moved[partner[i]]) sendBack(partner[i]);
        reverted = true;
      }
    }
    if (reverted) {
      if (sameBits(polished, found)) return {found, before};
      InclusionDisks widenedDisks = reportedDisks(polished, radii, threads);
      if (widenedDisks.clusters != after.clusters) continue;
      after = std::move(widenedDisks);
    }

    const std::vector<int> groupsAfter =
        diskGroups(polished, after.radii, threads);
    InclusionDisks result{
        keptRadii(before, groupsBefore, after, groupsAfter, moved),
        after.clusters};
    bool valid = diskGroups(polished, result.radii, threads) == groupsAfter;
    for (std::size_t i = 0; valid && i < n; ++i) {
      valid = result.radii[i] <= before.radii[i];
    }
    if (!valid) return {found, before};
    return {polished, result};
  }
}

}  // namespace polyroots
