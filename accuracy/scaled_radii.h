// Disks around single roots, smaller than the Braess-Hadeler ones wherever a
// root is well apart from the others: Gerschgorin's theorem for the columns
// of a matrix whose eigenvalues are the roots (Carstensen, "Inclusion of the
// roots of a polynomial based on Gerschgorin's theorem", Numer. Math. 59,
// 1991), diagonally scaled (Wilkinson's scaling). Also the test of scaled
// disks apart that the group scaling (group_radii.h) takes too.
#pragma once

#include <complex>
#include <memory_resource>
#include <span>

#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots {

// The largest scale tried: the shrunk part of a radius is then at most
// 2^-44 (n - 1) of it, which no printed figure shows, and only points closer
// to each other than about 2^45 times their corrections may lower it, which
// for roots accurate to a few units is about 2^-8 of their magnitude.
inline constexpr double kLargestScale = 0x1p44;

// |a - b|^2 from below, given the unit roundoff u: each part of a - b, its
// square and their sum are rounded once, by at most u each. Near underflow
// the result may lose up to a few smallest subnormals, which the caller's
// margin covers.
inline Extended squaredDistanceBelow(std::complex<double> a,
                                     std::complex<double> b,
                                     const Extended& u) {
  const Extended re = Extended(a.real()) - b.real();
  const Extended im = Extended(a.imag()) - b.imag();
  return (re * re + im * im) * (1 - 8 * u);
}

// A reach raised to this keeps its square far from underflow, and far above
// the few smallest subnormals the distance can lose there.
inline const Extended kReachFloor = scaledByPowerOfTwo(Extended(1), -8000);

// Whether the disk of radius own around a and the one of radius w grown
// around b are proven disjoint, from w and own with every rounding before
// them counted, own within 8 roundings and grown within 4 (the margins
// below), and their nearest doubles. Every operation rounds by at most u of
// its result, and each margin (1 + ku) is exact and at least covers the
// roundings before it and its own: three for the reach and two for its
// square.
inline bool scaledDisksApart(std::complex<double> a, std::complex<double> b,
                             const Extended& own, double ownNear,
                             const Extended& w, double wNear,
                             const Extended& grown, double grownNear) {
  // Most pairs lie far apart, which doubles show at once: while the squares
  // stay normal, the distance and the reach below are within 2^-50 of their
  // extended counterparts, far within the margin of 2^-40, and where the
  // doubles show the room the extended test agrees.
  const double re = a.real() - b.real();
  const double im = a.imag() - b.imag();
  const double apart = re * re + im * im;
  const double reachNear = ownNear + wNear * grownNear;
  const double reachSquare = reachNear * reachNear;
  if (apart < 0x1p1000 && reachSquare > 0x1p-1000 &&
      apart > reachSquare * (1 + 0x1p-40)) {
    return true;
  }
  const Extended u = extendedRoundoff();
  Extended reach = (own + w * grown) * (1 + 8 * u);
  if (reach < kReachFloor) reach = kReachFloor;
  return squaredDistanceBelow(a, b, u) > reach * reach * (1 + 4 * u);
}

// The radius of the scaled disk around each point, from the bounds w on its
// correction, on up to threads threads: the disk holds exactly one root;
// +infinity for a disk that is not proven isolated.
std::pmr::vector<double> scaledRadii(
    std::span<const std::complex<double>> points, std::span<const Extended> w,
    int threads, std::pmr::memory_resource* memory);

}  // namespace polyroots
