#include "inclusion_disks.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include "extended.h"
#include "polynomial_value.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each distance between doubles lies within 2^-1100 to 2^1100, so a
// quotient kept within 2^-8000 to 2^8000 never leaves the range of Extended.
constexpr int kCarriedExponent = 8000;

Extended larger(const Extended& a, const Extended& b) { return a < b ? b : a; }

// Approximations within 2^e times their magnitude of each other are moved
// apart by that much for each of these e, and the tightest of the outcomes
// is kept. A double root suits about 2^-32, the square root of the relative
// error of the polynomial's values; higher multiplicities larger offsets.
constexpr int kOffsetExponents[] = {-40, -32, -26, -21, -16, -10};

// The least double at or above x >= 0; +infinity for a not-a-number.
double roundedUp(const Extended& x) {
  if (!isFiniteExtended(x)) return kInfinity;
  double d = toDouble(x);
  if (Extended(d) < x) d = std::nextafter(d, kInfinity);
  return d;
}

// Each part of a - b is rounded once, by at most u of itself.
Extended distanceBelow(std::complex<double> a, std::complex<double> b) {
  return modulusBelow(Extended(a.real()) - b.real(),
                      Extended(a.imag()) - b.imag()) *
         (1 - 2 * extendedRoundoff());
}

Extended distanceAbove(std::complex<double> a, std::complex<double> b) {
  return modulusAbove(Extended(a.real()) - b.real(),
                      Extended(a.imag()) - b.imag()) *
         (1 + 2 * extendedRoundoff());
}

// The Gerschgorin-type inclusion disks of Braess and Hadeler ("Simultaneous
// inclusion of the zeros of a polynomial", Numer. Math. 21, 1973), built from
// the Weierstrass corrections W_i = p(w_i) / (a_n prod_{j != i} (w_i - w_j))
// of n distinct points: the disks |x - w_i| <= n |W_i| hold every root, and
// the union of any m of them that is disjoint from the other n - m holds
// exactly m roots. Returned from above; +infinity where the points coincide
// or a value is out of range.
std::vector<Extended> weierstrassRadii(
    std::span<const double> coefficients,
    std::span<const std::complex<double>> points) {
  const int n = static_cast<int>(points.size());
  const Extended u = extendedRoundoff();
  std::vector<Extended> radii(n);
  // The quotient is carried as r * 2^exponent, r kept between these by
  // exact scalings, so that no order or scale takes it out of range.
  const Extended high = scaledByPowerOfTwo(Extended(1), kCarriedExponent);
  const Extended low = scaledByPowerOfTwo(Extended(1), -kCarriedExponent);
  for (int i = 0; i < n; ++i) {
    const ScaledMagnitude value = scaledMagnitudeAbove(coefficients, points[i]);
    Extended r = n * value.fraction / magnitude(Extended(coefficients[0]));
    long long exponent = value.exponent;
    for (int j = 0; j < n && isFiniteExtended(r); ++j) {
      if (j == i) continue;
      const Extended below = distanceBelow(points[i], points[j]);
      if (!(below > 0)) {
        r = Extended(kInfinity);
        break;
      }
      r = r / below;
      if (high < r) {
        r = r * low;
        exponent += kCarriedExponent;
      } else if (r < low) {
        r = r * high;
        exponent -= kCarriedExponent;
      }
    }
    // n + 1 roundings of at most u each, with room for this product's own;
    // raising a radius that would underflow keeps it an upper bound.
    radii[i] = larger(scaledByPowerOfTwo(r * (1 + (2 * n + 8) * u), exponent),
                      extendedFloor());
  }
  return radii;
}

bool disksMeet(std::complex<double> a, double ra, std::complex<double> b,
               double rb) {
  return !(distanceBelow(a, b) >
           (Extended(ra) + rb) * (1 + 2 * extendedRoundoff()));
}

std::vector<int> groupSizes(const std::vector<int>& groups) {
  std::vector<int> count(groups.size(), 0);
  for (int g : groups) ++count[g];
  std::vector<int> sizes(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) sizes[i] = count[groups[i]];
  return sizes;
}

// Radii that make the disk of each member of a group of two or more hold the
// whole group's union, and with it at least one root.
std::vector<double> enclosingRadii(std::span<const std::complex<double>> roots,
                                   std::span<const double> radii,
                                   const std::vector<int>& groups) {
  const std::size_t n = roots.size();
  const std::vector<int> sizes = groupSizes(groups);
  std::vector<double> enclosing(radii.begin(), radii.end());
  for (std::size_t i = 0; i < n; ++i) {
    if (sizes[i] == 1) continue;
    Extended reach = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (groups[j] != groups[i]) continue;
      const Extended r = (distanceAbove(roots[i], roots[j]) + radii[j]) *
                         (1 + 2 * extendedRoundoff());
      if (reach < r || !isFiniteExtended(r)) reach = r;
    }
    enclosing[i] = roundedUp(reach);
  }
  return enclosing;
}

// From radii whose disks hold every root, with each union of disks disjoint
// from the rest holding as many roots as it has disks, to the reported ones.
// Enlarging a disk keeps both properties for the groups of the enlarged
// disks, since each enlarged group holds the roots of the groups it took
// in; the enlargement is repeated until it merges no more groups.
InclusionDisks reportedDisks(std::span<const std::complex<double>> roots,
                             std::vector<double> radii) {
  std::vector<int> groups = diskGroups(roots, radii);
  while (true) {
    radii = enclosingRadii(roots, radii, groups);
    std::vector<int> merged = diskGroups(roots, radii);
    if (merged == groups) break;
    groups = std::move(merged);
  }
  return {std::move(radii), groupSizes(groups)};
}

// Counts the infinite radii first, then sums the finite ones.
bool tighter(const InclusionDisks& a, const InclusionDisks& b) {
  auto measure = [](const InclusionDisks& d) {
    int infinite = 0;
    double sum = 0.0;
    for (double r : d.radii) {
      if (std::isinf(r)) {
        ++infinite;
      } else {
        sum += r;
      }
    }
    return std::pair{infinite, sum};
  };
  return measure(a) < measure(b);
}

// The disks from points that replace each chain of two or more roots that
// lie within 2^exponent times their magnitude of each other by as many
// points evenly spaced on a circle of that radius around the chain's mean;
// each disk is widened by the distance its point was moved.
InclusionDisks disksFromMovedPoints(std::span<const double> coefficients,
                                    std::span<const std::complex<double>> roots,
                                    int exponent) {
  const std::size_t n = roots.size();
  auto offsetAt = [exponent](std::complex<double> z) {
    return std::ldexp(std::max(std::abs(z), std::numeric_limits<double>::min()),
                      exponent);
  };
  std::vector<double> near(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) near[i] = offsetAt(roots[i]);
  const std::vector<int> chains = diskGroups(roots, near);
  std::vector<std::complex<double>> points(roots.begin(), roots.end());
  for (int chain = 0; chain < static_cast<int>(n); ++chain) {
    std::vector<std::size_t> members;
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (chains[i] != chain) continue;
      members.push_back(i);
      sum += roots[i];
    }
    if (members.size() < 2) continue;
    const double m = static_cast<double>(members.size());
    const std::complex<double> centre = sum / m;
    const double offset = offsetAt(centre);
    for (std::size_t k = 0; k < members.size(); ++k) {
      const double angle = std::numbers::pi * (2.0 * k + 1.0) / m;
      points[members[k]] = centre + std::polar(offset, angle);
    }
  }
  const std::vector<Extended> moved = weierstrassRadii(coefficients, points);
  std::vector<double> radii(n);
  for (std::size_t i = 0; i < n; ++i) {
    radii[i] = roundedUp((moved[i] + distanceAbove(roots[i], points[i])) *
                         (1 + 2 * extendedRoundoff()));
  }
  return reportedDisks(roots, std::move(radii));
}

}  // namespace

std::vector<int> diskGroups(std::span<const std::complex<double>> roots,
                            std::span<const double> radii) {
  const std::size_t n = roots.size();
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (disksMeet(roots[i], radii[i], roots[j], radii[j])) {
        parent[root(j)] = root(i);
      }
    }
  }
  std::vector<int> groups(n, -1);
  std::vector<int> label(n, -1);
  int next = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = root(i);
    if (label[r] < 0) label[r] = next++;
    groups[i] = label[r];
  }
  return groups;
}

InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots) {
  const std::vector<Extended> bounds = weierstrassRadii(coefficients, roots);
  std::vector<double> radii(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    radii[i] = roundedUp(bounds[i]);
  }
  InclusionDisks best = reportedDisks(roots, std::move(radii));
  // Any distinct points give valid disks. Where roots coincide or nearly
  // do, the rounding errors of p at them swamp the corrections, and points
  // moved apart give tighter disks.
  for (int exponent : kOffsetExponents) {
    bool close = false;
    for (std::size_t i = 0; i < roots.size() && !close; ++i) {
      for (std::size_t j = i + 1; j < roots.size() && !close; ++j) {
        close = std::abs(roots[i] - roots[j]) <=
                std::ldexp(std::abs(roots[i]), exponent);
      }
    }
    if (!close) continue;
    InclusionDisks disks = disksFromMovedPoints(coefficients, roots, exponent);
    if (tighter(disks, best)) best = std::move(disks);
  }
  return best;
}

}  // namespace polyroots
