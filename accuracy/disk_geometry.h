// Whether two disks are proven apart or may meet, and radii rounded up to a
// double: the tests of disks that every radius the certificate reports goes
// through, with each rounding counted.
#pragma once

#include <bit>
#include <complex>
#include <cstdint>
#include <limits>
#include <span>

#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots {

// The least double at or above x >= 0; +infinity for a not-a-number.
inline double roundedUp(const Extended& x) {
  if (!isFiniteExtended(x)) return std::numeric_limits<double>::infinity();
  double d = toDouble(x);
  // The next double up from d >= 0, as nextafter gives it.
  if (Extended(d) < x) {
    d = std::bit_cast<double>(std::bit_cast<std::uint64_t>(d) + 1);
  }
  return d;
}

// True where doubles show the disks of radii ra around a and rb around b
// apart, as most disks are: each of the six operations below is off by at
// most 2^-53 of its result while the squares stay normal, far within the
// margin of 2^-40, and where the doubles show it the extended test of
// disksMeet agrees.
inline bool apartInDouble(std::complex<double> a, double ra,
                          std::complex<double> b, double rb) {
  const double re = a.real() - b.real();
  const double im = a.imag() - b.imag();
  const double apart = re * re + im * im;
  const double reach = (ra + rb) * (ra + rb);
  return apart < 0x1p1000 && reach > 0x1p-1000 && apart > reach * (1 + 0x1p-40);
}

// Each part of a - b is rounded once, by at most u of itself.
inline Extended distanceBelow(std::complex<double> a, std::complex<double> b) {
  return modulusBelow(Extended(a.real()) - b.real(),
                      Extended(a.imag()) - b.imag()) *
         (1 - 2 * extendedRoundoff());
}

inline Extended distanceAbove(std::complex<double> a, std::complex<double> b) {
  return modulusAbove(Extended(a.real()) - b.real(),
                      Extended(a.imag()) - b.imag()) *
         (1 + 2 * extendedRoundoff());
}

// False only where the disks of radii ra around a and rb around b are
// proven disjoint.
bool disksMeet(std::complex<double> a, double ra, std::complex<double> b,
               double rb);

// Whether the disk of radius r around z meets any disk of the given centres
// and radii but the one of index except, as disksMeet tells.
bool meetsAnother(std::complex<double> z, double r,
                  std::span<const std::complex<double>> centres,
                  std::span<const double> radii, std::size_t except);

// The radius of a disk around centre that holds the disk of radius r around
// other, from above.
double holdingRadius(std::complex<double> centre, std::complex<double> other,
                     double r);

}  // namespace polyroots
