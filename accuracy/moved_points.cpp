// The chains of nearly coinciding roots, the points on a circle that replace
// each, and whether such points are worth their work.
#include "accuracy/moved_points.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <limits>
#include <memory_resource>
#include <numbers>
#include <span>
#include <vector>

#include "accuracy/disk_groups.h"
#include "base/shared_work.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// 2^(2e) for each of them: a product by it rounds as ldexp does.
constexpr double kOffsetSquares[] = {0x1p-80, 0x1p-64, 0x1p-52,
                                     0x1p-42, 0x1p-32, 0x1p-20};

// The size of the roots of a chain of m roots at zero: |a_0 / a_j|^(1 / j)
// for the highest j <= m with a coefficient a_j of x^j that is not zero, the
// geometric mean of the j smallest roots where the others are much larger;
// the smallest normal number where there is none or it is out of range.
double sizeAtZero(std::span<const double> coefficients, std::size_t m) {
  const std::size_t n = coefficients.size() - 1;
  for (std::size_t j = std::min(m, n); j >= 1; --j) {
    if (coefficients[n - j] == 0.0) continue;
    const double size =
        std::pow(std::fabs(coefficients[n] / coefficients[n - j]),
                 1.0 / static_cast<double>(j));
    if (std::isnormal(size)) return size;
    break;
  }
  return std::numeric_limits<double>::min();
}

}  // namespace

// From squares in one pass over the pairs: the least e whose bound the
// nearest later root of each root meets.
std::size_t closestOffset(std::span<const std::complex<double>> roots,
                          int threads) {
  const std::size_t count = std::size(kOffsetExponents);
  // The least index any root has met so far: the same least one at the end
  // whatever order the threads lower it in.
  std::atomic<std::size_t> least = count;
  interleaved(roots.size(), threads, [&](std::size_t i) {
    // Four running minima, so that the squares do not wait on each other.
    double nearest[4] = {kInfinity, kInfinity, kInfinity, kInfinity};
    const double x = roots[i].real();
    const double y = roots[i].imag();
    std::size_t j = i + 1;
    for (; j + 4 <= roots.size(); j += 4) {
      for (std::size_t k = 0; k < 4; ++k) {
        const double re = x - roots[j + k].real();
        const double im = y - roots[j + k].imag();
        nearest[k] = std::min(nearest[k], re * re + im * im);
      }
    }
    for (; j < roots.size(); ++j) {
      const double re = x - roots[j].real();
      const double im = y - roots[j].imag();
      nearest[0] = std::min(nearest[0], re * re + im * im);
    }
    const double apart = std::min(std::min(nearest[0], nearest[1]),
                                  std::min(nearest[2], nearest[3]));
    const double size = std::norm(roots[i]);
    for (std::size_t k = 0; k < count; ++k) {
      if (apart <= size * kOffsetSquares[k]) {
        std::size_t seen = least.load(std::memory_order_relaxed);
        while (k < seen && !least.compare_exchange_weak(
                               seen, k, std::memory_order_relaxed)) {
        }
        break;
      }
    }
  });
  return least.load();
}

std::vector<std::complex<double>> movedPoints(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> roots, int exponent, int threads) {
  const std::size_t n = roots.size();
  auto offsetAt = [exponent](std::complex<double> z) {
    return std::ldexp(std::max(std::abs(z), std::numeric_limits<double>::min()),
                      exponent);
  };
  WorkingMemory working;
  std::pmr::memory_resource* const memory = working.resourceFor(n);
  std::pmr::vector<double> near(n, memory);
  for (std::size_t i = 0; i < n; ++i) near[i] = offsetAt(roots[i]);
  const std::pmr::vector<int> chains = groupsOf(roots, near, threads, memory);
  // The size of each chain and the place of each root among the roots of
  // its chain in the order of their indices; the sum of the roots of each
  // chain in that order, then, for a chain of two or more roots, its centre,
  // with the radius of its circle.
  std::pmr::vector<std::size_t> sizes(n, 0, memory);
  std::pmr::vector<std::size_t> places(n, memory);
  std::pmr::vector<std::complex<double>> centres(n, 0.0, memory);
  for (std::size_t i = 0; i < n; ++i) {
    places[i] = sizes[chains[i]]++;
    centres[chains[i]] += roots[i];
  }
  std::pmr::vector<double> offsets(n, memory);
  for (std::size_t chain = 0; chain < n; ++chain) {
    if (sizes[chain] < 2) continue;
    centres[chain] /= static_cast<double>(sizes[chain]);
    offsets[chain] = centres[chain] == 0.0
                         ? sizeAtZero(coefficients, sizes[chain])
                         : offsetAt(centres[chain]);
  }
  std::vector<std::complex<double>> points(roots.begin(), roots.end());
  for (std::size_t i = 0; i < n; ++i) {
    const int chain = chains[i];
    // A chain whose sum is not finite, as of roots at infinity, has no
    // circle to move to: its roots stay where they are.
    if (sizes[chain] < 2 || !std::isfinite(offsets[chain])) continue;
    const double m = static_cast<double>(sizes[chain]);
    const double angle = std::numbers::pi * (2.0 * places[i] + 1.0) / m;
    points[i] = centres[chain] + std::polar(offsets[chain], angle);
  }
  return points;
}

// Every radius from such points is at least the distance its point was
// moved. Points that move every moved root farther than that are not worth
// their O(n^2) work, although the disks of the others, whose products of
// distances change with the moved points, may come out a little smaller or
// larger.
bool tightensMovedRoot(std::span<const std::complex<double>> roots,
                       std::span<const std::complex<double>> points,
                       const InclusionDisks& best,
                       std::span<const double> isolated) {
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (points[i] == roots[i]) continue;
    const double radius = best.clusters[i] == 1
                              ? std::min(best.radii[i], isolated[i])
                              : best.radii[i];
    if (std::abs(points[i] - roots[i]) < radius) return true;
  }
  return false;
}

}  // namespace polyroots
