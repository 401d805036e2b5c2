// rootsFromFactors(): the roots of each quadratic and linear factor of the
// table, in the table's order.
#include <cmath>

#include "bairstow/root_finder.h"
#include "base/extended.h"

namespace polyroots {

int rootsFromFactors(const double* table, int n, double* realParts,
                     double* imagParts) {
  int count = 0;
  int k = n;
  while (k > 1) {
    const double r = table[k - 2];
    const double s = table[k - 1];
    // A product, so that r = 0 gives a negative zero.
    const double p = toDouble(Extended(-0.5) * r);
    const double q = s;
    const double disc = toDouble(Extended(p) * p - q);
    if (disc < 0.0) {
      const double t = toDouble(squareRoot(-Extended(disc)));
      realParts[k - 2] = p;
      imagParts[k - 2] = t;
      realParts[k - 1] = p;
      imagParts[k - 1] = -t;
      count += 2;
    } else {
      // When p*p - q overflows as a double, its root is taken of the
      // unrounded value, which the extended range still holds.
      const double t = std::isinf(disc)
                           ? toDouble(squareRoot(Extended(p) * p - q))
                           : toDouble(squareRoot(Extended(disc)));
      // The larger magnitude root first, carrying the sign of p; the smaller
      // one as q / x avoids cancellation.
      double x = toDouble(magnitude(p) + t);
      if (p < 0.0) x = -x;
      realParts[k - 2] = x;
      if (x == 0.0) {
        realParts[k - 1] = 0.0;
      } else {
        realParts[k - 1] = toDouble(Extended(q) / x);
        count += 2;
      }
      imagParts[k - 2] = 0.0;
      imagParts[k - 1] = 0.0;
    }
    k -= 2;
  }
  if (k == 1) {
    realParts[0] = -table[0];
    imagParts[0] = 0.0;
    count += 1;
  }
  return count;
}

}  // namespace polyroots
