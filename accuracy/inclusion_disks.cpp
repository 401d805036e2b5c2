// The inclusion disks: Braess and Hadeler's at the roots and at points moved
// apart, the tightest kept, shrunk by the scaled disks of groups and of
// single roots.
#include "accuracy/inclusion_disks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "accuracy/complex_polynomial_value.h"
#include "accuracy/disk_geometry.h"
#include "accuracy/disk_groups.h"
#include "accuracy/group_radii.h"
#include "accuracy/moved_points.h"
#include "accuracy/polynomial_value.h"
#include "accuracy/scaled_radii.h"
#include "accuracy/weierstrass_corrections.h"
#include "base/extended.h"
#include "base/extended_complex.h"
#include "base/shared_work.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

// The Gerschgorin-type inclusion disks of Braess and Hadeler ("Simultaneous
// inclusion of the zeros of a polynomial", Numer. Math. 21, 1973): the disks
// |x - w_i| <= n |W_i| around n distinct points hold every root, and the
// union of any m of them that is disjoint from the other n - m holds
// exactly m roots. From above: the product by n and by the margin are
// rounded once each.
Extended weierstrassRadius(const Extended& w, std::size_t n) {
  return Extended(static_cast<double>(n)) * w * (1 + 4 * extendedRoundoff());
}

// A reach beyond every double point: the whole of p, or no bound on where.
constexpr long long kNoReach = 2000;

// Whether the point may lie farther out than the factor's bound reaches.
bool beyondReach(std::complex<double> point, const Factor& factor) {
  if (factor.reachExponent >= kNoReach) return false;
  return !(modulusAbove(point.real(), point.imag()) <=
           scaledByPowerOfTwo(Extended(1), factor.reachExponent));
}

// The radii around the roots from the corrections at the points, which are
// the roots themselves or moved from them, before they are reported: each
// disk is widened by the distance its point was moved. Also the radii of
// the scaled disks around the roots, widened alike, +infinity where none is
// proven isolated.
struct CandidateDisks {
  std::vector<double> radii;
  std::pmr::vector<double> isolated;
  std::pmr::vector<Extended> corrections;
};

CandidateDisks disksFromPoints(const Extended& lead,
                               std::span<const std::complex<double>> roots,
                               std::span<const std::complex<double>> points,
                               std::span<const ScaledMagnitude> values,
                               int threads, std::pmr::memory_resource* memory) {
  const std::size_t n = roots.size();
  std::pmr::vector<Extended> corrections =
      correctionBounds(lead, points, values, threads, memory);
  std::pmr::vector<double> isolated =
      scaledRadii(points, corrections, threads, memory);
  std::vector<double> radii(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Extended bound = weierstrassRadius(corrections[i], n);
    if (points[i] == roots[i]) {
      radii[i] = roundedUp(bound);
      continue;
    }
    const Extended shift = distanceAbove(roots[i], points[i]);
    const Extended u = extendedRoundoff();
    radii[i] = roundedUp((bound + shift) * (1 + 2 * u));
    if (std::isfinite(isolated[i])) {
      isolated[i] = roundedUp((shift + isolated[i]) * (1 + 2 * u));
    }
  }
  return {std::move(radii), std::move(isolated), std::move(corrections)};
}

// How much radii prove, to compare by: the count of infinite ones, then the
// sum of the finite ones.
std::pair<int, double> measure(std::span<const double> radii) {
  int infinite = 0;
  double sum = 0.0;
  for (double r : radii) {
    if (std::isinf(r)) {
      ++infinite;
    } else {
      sum += r;
    }
  }
  return {infinite, sum};
}

// A point by the bits of its real part and of the magnitude of its
// imaginary part, the same for conjugate points, and its index.
struct ConjugateKey {
  std::uint64_t re;
  std::uint64_t im;
  std::size_t index;
  bool operator<(const ConjugateKey& other) const {
    return std::tie(re, im, index) < std::tie(other.re, other.im, other.index);
  }
  bool samePoints(const ConjugateKey& other) const {
    return re == other.re && im == other.im;
  }
};

// Bounds on |p| at the points, from bounds at the roots where they coincide.
//
// The bound at a point is that at its conjugate, bit for bit, and so is
// taken from it: with the imaginary part of z negated, every operation of
// the evaluation of p, and of the compensated one, has its operands negated
// in the imaginary part or not at all, so each result is the same, or the
// same negated, rounding to nearest being symmetric, but for the sign of a
// zero from an exact cancellation, which changes no magnitude after it; and
// the bound takes magnitudes only. The points are evaluated once for each
// real part and magnitude of the imaginary part.
std::pmr::vector<ScaledMagnitude> valuesAt(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> roots,
    std::span<const std::complex<double>> points,
    std::span<const ScaledMagnitude> rootValues, const Factor& factor,
    int threads, std::pmr::memory_resource* memory) {
  const std::size_t n = points.size();
  std::pmr::vector<ScaledMagnitude> values(n, memory);
  std::pmr::vector<ConjugateKey> keys(memory);
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (rootValues.empty() || points[i] != roots[i]) {
      keys.push_back({std::bit_cast<std::uint64_t>(points[i].real()),
                      std::bit_cast<std::uint64_t>(std::fabs(points[i].imag())),
                      i});
    } else {
      values[i] = rootValues[i];
    }
  }
  std::sort(keys.begin(), keys.end());
  // The first point of each run of equal keys is evaluated, and the others
  // take its bound.
  shared(keys.size(), threads, [&](std::size_t k) {
    if (k > 0 && keys[k].samePoints(keys[k - 1])) return;
    const std::size_t i = keys[k].index;
    values[i] =
        beyondReach(points[i], factor)
            ? ScaledMagnitude{Extended(std::numeric_limits<double>::infinity()),
                              0}
            : scaledMagnitudeAbove(coefficients, points[i]);
  });
  for (std::size_t k = 1; k < keys.size(); ++k) {
    if (keys[k].samePoints(keys[k - 1])) {
      values[keys[k].index] = values[keys[k - 1].index];
    }
  }
  return values;
}

// Bounds on |p| at the points, for complex coefficients: each point that is
// not its root, or every point without bounds at the roots, evaluated on its
// own, as no symmetry pairs them.
std::pmr::vector<ScaledMagnitude> complexValuesAt(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots,
    std::span<const std::complex<double>> points,
    std::span<const ScaledMagnitude> rootValues, int threads,
    std::pmr::memory_resource* memory) {
  std::pmr::vector<ScaledMagnitude> values(points.size(), memory);
  shared(points.size(), threads, [&](std::size_t i) {
    values[i] = !rootValues.empty() && points[i] == roots[i]
                    ? rootValues[i]
                    : complexMagnitudeAbove(coefficients, points[i]);
  });
  return values;
}

// The disks from bounds on |p| at the roots, values, and valuesAt(points,
// values, memory) for the bounds at other points; lead bounds |a_n| from
// below, or is the factor's, and sizes are what the moved points read of
// the coefficients: their magnitudes, which for real coefficients are the
// coefficients themselves.
template <typename ValuesAt>
InclusionDisks disksFor(std::span<const double> sizes, const Extended& lead,
                        std::span<const std::complex<double>> roots,
                        std::span<const ScaledMagnitude> values, int threads,
                        const ValuesAt& valuesAt) {
  WorkingMemory working;
  std::pmr::memory_resource* const memory = working.resourceFor(roots.size());
  CandidateDisks first =
      disksFromPoints(lead, roots, roots, values, threads, memory);
  InclusionDisks best =
      disksReported(roots, std::move(first.radii), threads, memory);
  std::pmr::vector<double> isolated = std::move(first.isolated);
  // The points and corrections that gave the best disks: the roots
  // themselves while bestPoints is empty.
  std::vector<std::complex<double>> bestPoints;
  std::pmr::vector<Extended> bestCorrections = std::move(first.corrections);
  // Any distinct points give valid disks. Where roots coincide or nearly
  // do, the rounding errors of p at them swamp the corrections, and points
  // moved apart give tighter disks.
  for (std::size_t k = closestOffset(roots, threads);
       k < std::size(kOffsetExponents); ++k) {
    const std::vector<std::complex<double>> points =
        movedPoints(sizes, roots, kOffsetExponents[k], threads);
    if (!tightensMovedRoot(roots, points, best, isolated)) continue;
    // |p| is bounded anew at the moved points only.
    CandidateDisks candidate = disksFromPoints(
        lead, roots, points, valuesAt(points, values, memory), threads, memory);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      isolated[i] = std::min(isolated[i], candidate.isolated[i]);
    }
    // Reporting only enlarges radii, finite ones and the count of infinite
    // ones alike, so radii that are not tighter before it are not after.
    if (!(measure(candidate.radii) < measure(best.radii))) continue;
    InclusionDisks reported =
        disksReported(roots, std::move(candidate.radii), threads, memory);
    if (tighter(reported, best)) {
      best = std::move(reported);
      bestPoints = points;
      bestCorrections = std::move(candidate.corrections);
    }
  }
  // A group's disks may shrink to those of the group scaling, each holding
  // the union of the scaled disks of its group: the union of the group's
  // disks then lies within the union it had, which holds exactly as many
  // roots as the group has members, and holds the union of the scaled
  // disks, which does too, so it holds exactly that many; each disk holds
  // at least one, and within the disks they had the groups stay as they
  // are. The scaled disks lie within the Braess-Hadeler disks at the same
  // points, which the disks they had hold.
  if (std::any_of(best.clusters.begin(), best.clusters.end(),
                  [](int size) { return size > 1; })) {
    const std::vector<double> grouped = groupedRadii(
        roots,
        bestPoints.empty() ? roots
                           : std::span<const std::complex<double>>(bestPoints),
        bestCorrections, groupsOf(roots, best.radii, threads, memory), threads);
    for (std::size_t i = 0; i < roots.size(); ++i) {
      best.radii[i] = std::min(best.radii[i], grouped[i]);
    }
  }
  // A disk that holds exactly one root may shrink to any smaller one around
  // the same centre that holds exactly one root too: it holds the same root,
  // and the groups stay as they are.
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (best.clusters[i] == 1 && isolated[i] < best.radii[i]) {
      best.radii[i] = isolated[i];
    }
  }
  return best;
}

// The disks of the factor, those of p itself where the factor is all of it.
InclusionDisks disksOf(std::span<const double> coefficients,
                       std::span<const std::complex<double>> roots,
                       std::span<const ScaledMagnitude> values,
                       const Factor& factor, int threads) {
  return disksFor(coefficients, factor.lead, roots, values, threads,
                  [&](std::span<const std::complex<double>> points,
                      std::span<const ScaledMagnitude> rootValues,
                      std::pmr::memory_resource* memory) {
                    return valuesAt(coefficients, roots, points, rootValues,
                                    factor, threads, memory);
                  });
}

}  // namespace

bool tighter(const InclusionDisks& a, const InclusionDisks& b) {
  return measure(a.radii) < measure(b.radii);
}

InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots,
                              int threads) {
  WorkingMemory memory;
  return inclusionDisks(coefficients, roots,
                        valuesAt(coefficients, roots, roots, {},
                                 {.lead = 0, .reachExponent = kNoReach},
                                 threads, memory.resourceFor(roots.size())),
                        threads);
}

InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots,
                              std::span<const ScaledMagnitude> values,
                              int threads) {
  return disksOf(
      coefficients, roots, values,
      {.lead = magnitude(Extended(coefficients[0])), .reachExponent = kNoReach},
      threads);
}

InclusionDisks factorInclusionDisks(std::span<const double> coefficients,
                                    std::span<const std::complex<double>> roots,
                                    const Factor& factor, int threads) {
  WorkingMemory memory;
  return disksOf(coefficients, roots,
                 valuesAt(coefficients, roots, roots, {}, factor, threads,
                          memory.resourceFor(roots.size())),
                 factor, threads);
}

InclusionDisks inclusionDisks(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots, int threads) {
  WorkingMemory memory;
  return inclusionDisks(coefficients, roots,
                        complexValuesAt(coefficients, roots, roots, {}, threads,
                                        memory.resourceFor(roots.size())),
                        threads);
}

InclusionDisks inclusionDisks(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots,
    std::span<const ScaledMagnitude> values, int threads) {
  std::vector<double> sizes;
  sizes.reserve(coefficients.size());
  for (const std::complex<double> a : coefficients) {
    sizes.push_back(std::abs(a));
  }
  return disksFor(sizes,
                  modulusBelow(coefficients[0].real(), coefficients[0].imag()),
                  roots, values, threads,
                  [&](std::span<const std::complex<double>> points,
                      std::span<const ScaledMagnitude> rootValues,
                      std::pmr::memory_resource* resource) {
                    return complexValuesAt(coefficients, roots, points,
                                           rootValues, threads, resource);
                  });
}

}  // namespace polyroots
