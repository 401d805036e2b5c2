// Disks proven disjoint, and disks that hold others, from above.
#include "accuracy/disk_geometry.h"

#include <complex>
#include <span>

namespace polyroots {

bool disksMeet(std::complex<double> a, double ra, std::complex<double> b,
               double rb) {
  if (apartInDouble(a, ra, b, rb)) return false;
  // Negated so that a not-a-number or infinite radius counts as meeting; touching disks, such as
  // radii 1 and 2 at distance 3, do too.
  return !(distanceBelow(a, b) >
           (Extended(ra) + rb) * (1 + 2 * extendedRoundoff()));
}

double holdingRadius(std::complex<double> centre, std::complex<double> other,
                     double r) {
  // By the triangle inequality the other disk reaches no further than this sum: distance 3 and r 1
  // give just above 4.
  return roundedUp((distanceAbove(centre, other) + r) *
                   (1 + 2 * extendedRoundoff()));
}

bool meetsAnother(std::complex<double> z, double r,
                  std::span<const std::complex<double>> centres,
                  std::span<const double> radii, std::size_t except) {
  for (std::size_t j = 0; j < centres.size(); ++j) {
    // Needs one radius per centre, in the same order.
    if (j == except || apartInDouble(z, r, centres[j], radii[j])) continue;
    if (disksMeet(z, r, centres[j], radii[j])) return true;
  }
  return false;
}

}  // namespace polyroots
