// Starting points on the circles whose radii the upper convex hull of the
// coefficients' moduli (the Newton polygon) gives.
#include "aberth/starting_points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/working_memory.h"

namespace polyroots {

namespace {

// The turn of every circle, and of circle c additionally 2 pi c / n: the
// choice of Bini's starting points, which keeps the points of different
// circles and the real axis apart.
constexpr double kTurn = 0.7;

// Radii stay this far inside the range of a double, so that differences and
// their squares in the iteration stay finite.
constexpr double kLogRadiusLimit = 700.0;

}  // namespace

std::vector<std::complex<double>> startingPoints(
    std::span<const double> coefficients) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  WorkingMemory memory;
  // Power k holds coefficients[n - k]; zeros are never read.
  std::pmr::vector<double> logs(n + 1, memory.resource());
  for (int k = 0; k <= n; ++k) {
    if (coefficients[n - k] != 0.0)
      logs[k] = std::log(std::abs(coefficients[n - k]));
  }
  auto logMagnitude = [&logs](int k) { return logs[k]; };
  // The upper hull of (k, log|a_k|) over the non-zero coefficients, from
  // k = 0 to k = n: a middle point on or below the line of its neighbours
  // is dropped.
  std::pmr::vector<int> hull(memory.resource());
  hull.reserve(n + 1);
  for (int k = 0; k <= n; ++k) {
    if (coefficients[n - k] == 0.0) continue;
    const double l = logMagnitude(k);
    while (hull.size() >= 2) {
      const int k0 = hull[hull.size() - 2];
      const int k1 = hull.back();
      const double l0 = logMagnitude(k0);
      const double l1 = logMagnitude(k1);
      if ((k1 - k0) * (l - l0) - (l1 - l0) * (k - k0) < 0.0) break;
      hull.pop_back();
    }
    hull.push_back(k);
  }

  std::vector<std::complex<double>> points;
  points.reserve(n);
  for (std::size_t c = 1; c < hull.size(); ++c) {
    const int m = hull[c] - hull[c - 1];
    const double logRadius =
        std::clamp((logMagnitude(hull[c - 1]) - logMagnitude(hull[c])) / m,
                   -kLogRadiusLimit, kLogRadiusLimit);
    const double radius = std::exp(logRadius);
    const double turn =
        kTurn + 2.0 * std::numbers::pi * static_cast<double>(c) / n;
    std::complex<double> point = std::polar(radius, turn);
    points.push_back(point);
    if (m == 1) continue;
    // Each further point is the one before turned by 2 pi / m, which drifts
    // from the circle by a few units in the last place per point at most.
    const std::complex<double> step =
        std::polar(1.0, 2.0 * std::numbers::pi / m);
    for (int j = 1; j < m; ++j) {
      point = {point.real() * step.real() - point.imag() * step.imag(),
               point.real() * step.imag() + point.imag() * step.real()};
      points.push_back(point);
    }
  }
  return points;
}

}  // namespace polyroots
