// Newton steps on the polynomial with exactly the given coefficients, from
// each root whose disk isolates it, kept only where the inclusion disks prove
// the refined root closer to the true one.
#include "accuracy/polish.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <numeric>

#include "accuracy/disk_geometry.h"
#include "accuracy/disk_groups.h"
#include "accuracy/polynomial_value.h"
#include "accuracy/weierstrass_corrections.h"
#include "base/extended.h"
#include "base/shared_work.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

// Newton converges in two or three steps from a root the finder found; the
// rest only guards against a slow start.
constexpr int kNewtonSteps = 6;

// The Newton iterate with the least bound on |p| and the evaluation there,
// z itself and atZ when none betters it.
struct Iterate {
  std::complex<double> point;
  NewtonPoint at;
};

// Moves best, a point with its evaluation, to the Newton iterate from it
// with the least bound on |p|; it stays where none betters it.
void refine(std::span<const double> coefficients, Iterate& best) {
  std::complex<double> current = best.point;
  std::complex<double> next = best.at.next;
  for (int step = 0; step < kNewtonSteps; ++step) {
    if (next == current) break;
    current = next;
    const NewtonPoint at = newtonPoint(coefficients, current);
    next = at.next;
    if (at.magnitude < best.at.magnitude) best = {current, at};
  }
}

// Whether the step from z to iterate may be proven closer, where the disk
// around the iterate is expected to come out about as large as expected: a
// step within twice that, with room for the change, would be taken back
// once the disks of every root had been computed for it.
bool worthTrying(std::complex<double> z, std::complex<double> iterate,
                 const Extended& expected) {
  if (iterate == z) return false;
  if (!isFiniteExtended(expected)) return true;
  return !(std::abs(iterate - z) <= 2 * toDouble(expected) * (1 - 0x1p-20));
}

// The disk around the iterate, from the disk of radius r around the root
// with the bound on |p| at, and the bound atIterate at the iterate: about
// as large as r scaled by the ratio of the bounds, as the distances to the
// other roots barely change.
Extended scaledRadius(double r, const ScaledMagnitude& at,
                      const ScaledMagnitude& atIterate) {
  return Extended(r) * scaledByPowerOfTwo(atIterate.fraction / at.fraction,
                                          atIterate.exponent - at.exponent);
}

// About the disk around a point z_i of roots that lies well apart from the
// others, from the bound at on |p| there: its Weierstrass correction |p(z_i)|
// / (|a_n| prod_{j != i} |z_i - z_j|); +infinity where z_i coincides with
// another root, and the step is tried.
Extended expectedRadius(std::span<const double> coefficients,
                        std::span<const std::complex<double>> roots,
                        std::size_t i, const ScaledMagnitude& at) {
  Extended product;
  long long carried;
  if (!squaredDistanceProduct(roots, i, product, carried)) {
    return std::numeric_limits<double>::infinity();
  }
  return scaledByPowerOfTwo(
      at.fraction / magnitude(Extended(coefficients[0])) / squareRoot(product),
      at.exponent - carried / 2);
}

// Up to this many roots, the conjugates are looked for among all the roots
// in turn, which is sooner done than sorting them.
constexpr std::size_t kMostScannedRoots = 32;

// For each root with a non-zero imaginary part, the least index of its exact
// conjugate, or -1; by a search in the roots sorted by their parts, or
// through all of them for few roots.
std::pmr::vector<int> conjugates(std::span<const std::complex<double>> roots,
                                 std::pmr::memory_resource* memory) {
  std::pmr::vector<int> conjugate(roots.size(), -1, memory);
  if (roots.size() <= kMostScannedRoots) {
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (roots[i].imag() == 0.0) continue;
      const auto at =
          std::find(roots.begin(), roots.end(), std::conj(roots[i]));
      if (at != roots.end()) {
        conjugate[i] = static_cast<int>(at - roots.begin());
      }
    }
    return conjugate;
  }
  const auto less = [](std::complex<double> x, std::complex<double> y) {
    return x.real() < y.real() || (x.real() == y.real() && x.imag() < y.imag());
  };
  std::pmr::vector<std::size_t> order(roots.size(), memory);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(
      order.begin(), order.end(),
      [&](std::size_t a, std::size_t b) { return less(roots[a], roots[b]); });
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
                              std::span<const char> moved) {
  const std::vector<std::vector<std::size_t>> inBefore =
      groupMembers(groupsBefore);
  const std::vector<std::vector<std::size_t>> inAfter =
      groupMembers(groupsAfter);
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

// Whether z, polished from found with a disk of radius r among the disks
// of the polished roots, is proven closer than found to the root nearest
// found. The disk of radius r around z holds exactly one root x, as its
// group has no other disk, and the disk around found that holds it misses
// every other disk, where all other roots lie: x is the only root that
// close to found, so the nearest; and where |z - found| > 2r, |found - x| >=
// |z - found| - |z - x| > r >= |z - x|.
bool provenNearer(std::complex<double> found, std::size_t i,
                  std::span<const std::complex<double>> polished,
                  const InclusionDisks& disks) {
  const double r = disks.radii[i];
  const std::complex<double> z = polished[i];
  return disks.clusters[i] == 1 && std::isfinite(r) &&
         !disksMeet(z, r, found, r) &&
         !meetsAnother(found, holdingRadius(found, z, r), polished, disks.radii,
                       i);
}

// Whether root i is the partner, with a negative imaginary part, of a pair
// of exact conjugates, which follows the other.
bool follows(std::span<const std::complex<double>> found,
             std::span<const int> conjugate, std::size_t i) {
  return conjugate[i] >= 0 && found[i].imag() < 0.0;
}

// The roots with the steps that the rule tried(i) lets be tried; the
// partner of a tried root follows it as its conjugate. partner, where
// given, links the two.
template <typename Rule>
std::vector<std::complex<double>> triedSteps(
    std::span<const std::complex<double>> found,
    std::span<const Iterate> iterates, std::span<const int> conjugate,
    const Rule& tried, std::span<int> partner = {}) {
  std::vector<std::complex<double>> roots(found.begin(), found.end());
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (iterates[i].point == found[i] || follows(found, conjugate, i) ||
        !tried(i)) {
      continue;
    }
    roots[i] = iterates[i].point;
    const int j = conjugate[i];
    if (j < 0) continue;
    roots[j] = std::conj(roots[i]);
    if (!partner.empty()) {
      partner[i] = j;
      partner[j] = static_cast<int>(i);
    }
  }
  return roots;
}

// The bounds on |p| at the roots: those at the roots as found where a root
// stayed, and at its iterate where it moved, or at its partner's, the same,
// as the coefficients are real.
std::pmr::vector<ScaledMagnitude> boundsAt(
    std::span<const std::complex<double>> found,
    std::span<const std::complex<double>> roots,
    std::span<const ScaledMagnitude> atFound, std::span<const Iterate> iterates,
    std::span<const int> conjugate, std::pmr::memory_resource* memory) {
  std::pmr::vector<ScaledMagnitude> bounds(atFound.begin(), atFound.end(),
                                           memory);
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (roots[i] == found[i]) continue;
    const std::size_t k = follows(found, conjugate, i) ? conjugate[i] : i;
    bounds[i] = *iterates[k].at.above;
  }
  return bounds;
}

// The polish proven against the disks of the roots as found: the roots
// they isolate are refined, and roots not proven closer go back to where
// they were found, with their partners, until every moved root is. The
// disk of a root sent back widens to hold its disk around the polished
// point, which keeps every group's count; where that merges no groups, the
// disks need not be computed anew. Where no root moved, bit for bit, the
// disks found are the answer.
PolishedRoots checkedPolish(std::span<const double> coefficients,
                            std::span<const std::complex<double>> found,
                            std::span<const ScaledMagnitude> values,
                            std::span<const Iterate> iterates,
                            std::span<const int> conjugate, int threads,
                            std::pmr::memory_resource* memory) {
  const std::size_t n = found.size();
  const InclusionDisks before =
      inclusionDisks(coefficients, found, values, threads);
  const auto asFound = [&] {
    return PolishedRoots{{found.begin(), found.end()}, before};
  };
  std::pmr::vector<int> partner(n, -1, memory);
  std::vector<std::complex<double>> polished = triedSteps(
      found, iterates, conjugate,
      [&](std::size_t i) {
        return before.clusters[i] == 1 &&
               worthTrying(found[i], iterates[i].point,
                           scaledRadius(before.radii[i], values[i],
                                        *iterates[i].at.above));
      },
      partner);
  std::pmr::vector<ScaledMagnitude> polishedValues =
      boundsAt(found, polished, values, iterates, conjugate, memory);
  if (sameBits(polished, found)) return asFound();
  const std::vector<int> groupsBefore =
      diskGroups(found, before.radii, threads);
  while (true) {
    std::pmr::vector<char> moved(n, memory);
    for (std::size_t i = 0; i < n; ++i) moved[i] = polished[i] != found[i];
    InclusionDisks after =
        inclusionDisks(coefficients, polished, polishedValues, threads);
    std::pmr::vector<char> closer(n, memory);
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
      if (sameBits(polished, found)) return asFound();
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
    if (!valid) return asFound();
    return {std::move(polished), std::move(result)};
  }
}

}  // namespace

PolishedRoots polishRoots(std::span<const double> coefficients,
                          std::span<const std::complex<double>> roots,
                          int threads) {
  const std::size_t n = roots.size();
  const std::span<const std::complex<double>> found = roots;
  WorkingMemory working;
  std::pmr::memory_resource* const memory = working.resourceFor(n);
  const std::pmr::vector<int> conjugate = conjugates(found, memory);
  // The best Newton iterate of each root that does not follow its partner,
  // with the bound on |p| there, and whether its step is worth trying: the
  // disk around the iterate expected from its Weierstrass correction. The
  // iterates of a real root are real, with a zero imaginary part whose sign
  // changes no bound on |p|. The bounds on |p| at the roots as found, for
  // their disks, only where the first evaluation gives them or where they
  // may be needed.
  std::pmr::vector<Iterate> iterates(n, memory);
  std::pmr::vector<char> worth(n, 0, memory);
  std::pmr::vector<ScaledMagnitude> atFound(n, memory);
  std::pmr::vector<char> known(n, 0, memory);
  shared(n, threads, [&](std::size_t i) {
    const std::complex<double> z = found[i];
    Iterate& best = iterates[i];
    best.point = z;
    if (follows(found, conjugate, i)) return;
    best.at = newtonPoint(coefficients, z);
    if (best.at.above) {
      atFound[i] = *best.at.above;
      known[i] = 1;
    }
    refine(coefficients, best);
    if (best.point == z) return;
    if (!best.at.above) {
      best.at.above = scaledMagnitudeAbove(coefficients, best.point);
    }
    if (z.imag() == 0.0) best.point = {best.point.real(), z.imag()};
    worth[i] = worthTrying(
        z, best.point, expectedRadius(coefficients, found, i, *best.at.above));
  });
  // A pair's partner takes the bound of the other, the same bit for bit,
  // as the coefficients are real.
  const auto boundsAtFound = [&](const auto& needed) {
    shared(n, threads, [&](std::size_t i) {
      if (known[i] || follows(found, conjugate, i) || !needed(i)) return;
      atFound[i] = scaledMagnitudeAbove(coefficients, found[i]);
      known[i] = 1;
    });
    for (std::size_t i = 0; i < n; ++i) {
      if (follows(found, conjugate, i) && !known[i] && needed(i)) {
        atFound[i] = atFound[conjugate[i]];
        known[i] = 1;
      }
    }
  };

  // Most steps are proven from the disks of the polished roots alone. Where
  // a step is not proven that way, the disks of the roots as found decide.
  std::vector<std::complex<double>> tried = triedSteps(
      found, iterates, conjugate, [&](std::size_t i) { return worth[i]; });
  boundsAtFound([&](std::size_t i) { return tried[i] == found[i]; });
  // Bit for bit the roots as found.
  if (sameBits(tried, found)) {
    InclusionDisks disks =
        inclusionDisks(coefficients, found, atFound, threads);
    return {std::move(tried), std::move(disks)};
  }
  InclusionDisks after = inclusionDisks(
      coefficients, tried,
      boundsAt(found, tried, atFound, iterates, conjugate, memory), threads);
  bool proven = true;
  for (std::size_t i = 0; proven && i < n; ++i) {
    proven = tried[i] == found[i] || provenNearer(found[i], i, tried, after);
  }
  if (proven) return {std::move(tried), std::move(after)};
  boundsAtFound([](std::size_t) { return true; });
  return checkedPolish(coefficients, found, atFound, iterates, conjugate,
                       threads, memory);
}

}  // namespace polyroots
