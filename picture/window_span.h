// Where a point lies across a window of the plane, and how the sides of a
// window compare, also for windows wider than the range of a double, whose
// sides overflow: those are taken in halves.
#pragma once

#include <cmath>

namespace polyroots {

// Where t lies on the way from a to b: 0 at a, 1 at b.
inline double shareOfWay(double t, double a, double b) {
  const double across = b - a;
  if (std::isfinite(across)) return (t - a) / across;
  return (t / 2 - a / 2) / (b / 2 - a / 2);
}

// The length from a0 to a1 over the length from b0 to b1.
inline double ratioOfSpans(double a0, double a1, double b0, double b1) {
  const double ratio = (a1 - a0) / (b1 - b0);
  if (std::isfinite(a1 - a0) && std::isfinite(b1 - b0)) return ratio;
  return (a1 / 2 - a0 / 2) / (b1 / 2 - b0 / 2);
}

}  // namespace polyroots
