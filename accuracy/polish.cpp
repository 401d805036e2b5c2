#include "polish.h"

#include <cmath>
#include <cstring>

#include "extended.h"
#include "polynomial_value.h"
#include "shared_work.h"

namespace polyroots {

namespace {

// Newton converges in two or three steps from a root the finder found; the
// rest only guards against a slow start.
constexpr int kNewtonSteps = 6;

// The Newton iterate with the least bound on |p|, z itself when none betters
// it.
std::complex<double> refined(std::span<const double> coefficients,
                             std::complex<double> z) {
  std::complex<double> best = z;
  NewtonPoint at = newtonPoint(coefficients, z);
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

// The index of the exact conjugate of roots[i] other than i, or -1.
int conjugateOf(std::span<const std::complex<double>> roots, std::size_t i) {
  for (std::size_t j = 0; j < roots.size(); ++j) {
    if (j != i && roots[j] == std::conj(roots[i])) return static_cast<int>(j);
  }
  return -1;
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
                              const std::vector<char>& moved, int threads) {
  const std::size_t n = moved.size();
  std::vector<double> radii = after.radii;
  shared(n, threads, [&](std::size_t i) {
    bool sameGroup = true;
    for (std::size_t j = 0; j < n; ++j) {
      const bool inAfter = groupsAfter[j] == groupsAfter[i];
      const bool inBefore = groupsBefore[j] == groupsBefore[i];
      if (inAfter != inBefore || (inAfter && moved[j])) sameGroup = false;
    }
    if (!sameGroup) return;
    radii[i] = after.clusters[i] == 1
                   ? std::min(before.radii[i], after.radii[i])
                   : before.radii[i];
  });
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
  if (!std::isfinite(r) || disksMeet(z, r, found[i], r)) return false;
  for (std::size_t j = 0; j < found.size(); ++j) {
    if (j != i && disksMeet(z, r, found[j], before.radii[j])) return false;
  }
  return true;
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
  const InclusionDisks before = inclusionDisks(coefficients, found, threads);
  const std::vector<int> groupsBefore =
      diskGroups(found, before.radii, threads);

  // Each isolated root refined on its own, a pair's partner with a
  // negative imaginary part left to be set from the other.
  std::vector<std::complex<double>> polished = found;
  std::vector<int> conjugate(n, -1);
  shared(n, threads, [&](std::size_t i) {
    if (before.clusters[i] != 1) return;
    const std::complex<double> z = found[i];
    if (z.imag() == 0.0) {
      polished[i] = {refined(coefficients, z).real(), z.imag()};
      return;
    }
    conjugate[i] = conjugateOf(found, i);
    if (conjugate[i] >= 0 && z.imag() < 0.0) return;
    polished[i] = refined(coefficients, z);
  });
  std::vector<int> partner(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    const int j = conjugate[i];
    if (before.clusters[i] != 1 || found[i].imag() <= 0.0) continue;
    if (j >= 0) {
      partner[i] = j;
      partner[j] = static_cast<int>(i);
      polished[j] = std::conj(polished[i]);
    }
  }

  // Roots not proven closer go back to where they were found, with their
  // partners, until every moved root is.
  while (true) {
    if (sameBits(polished, found)) return {found, before};
    std::vector<char> moved(n);
    for (std::size_t i = 0; i < n; ++i) moved[i] = polished[i] != found[i];
    const InclusionDisks after =
        inclusionDisks(coefficients, polished, threads);
    std::vector<char> closer(n);
    shared(n, threads, [&](std::size_t i) {
      closer[i] = !moved[i] ||
                  provenCloser(found, before, i, polished[i], after.radii[i]);
    });
    bool reverted = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!closer[i]) {
        polished[i] = found[i];
        if (partner[i] >= 0) polished[partner[i]] = found[partner[i]];
        reverted = true;
      }
    }
    if (reverted) continue;

    const std::vector<int> groupsAfter =
        diskGroups(polished, after.radii, threads);
    InclusionDisks result{
        keptRadii(before, groupsBefore, after, groupsAfter, moved, threads),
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
