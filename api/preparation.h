// The exact steps taken before an engine runs, outside the console's rules:
// roots at zero split off, and a change of variable by a power of two that
// brings the coefficients and the roots into the range of a double.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace polyroots {

// The count of zero coefficients at the low end, coefficients highest order
// first: the multiplicity of the root at exactly zero.
int zeroRootCount(std::span<const double> coefficients);

// True when every coefficient is 0 or within 2^-490 to 2^490 in magnitude:
// then no scaling is needed, as this cheap test shows, since the monic form
// lies within 2^-980 to 2^980 and every rise of the root bound is below 980.
bool inPlainRange(std::span<const double> coefficients);

// The polynomial q(y) = 2^t p(2^s y) for a polynomial p, coefficients
// highest order first. Each coefficient of q is that of p times a power of
// two, exactly, so the roots of q are those of p divided by 2^s, exactly;
// unless exact is false, where some coefficients of q are rounded to the
// nearest double, to 0 where they lie below the least one.
struct PowerOfTwoScaling {
  int rootExponent = 0;  // s
  std::vector<double> coefficients;
  bool exact = true;
};

// The scaling for a polynomial whose highest and constant coefficients are
// not zero, when dividing by its highest coefficient overflows or takes a
// coefficient that is not zero to zero, or when its roots may lie beyond
// the largest double: the least s that keeps every root of q below about
// 2^1002, or else the s that makes the largest roots of q of order 1,
// whichever first keeps every coefficient of q exact and its monic form in
// range. Nothing when no scaling is needed or none serves.
std::optional<PowerOfTwoScaling> rangeScaling(
    std::span<const double> coefficients);

// The scaling rangeScaling tries, for a polynomial that needs one but that
// no exact one serves: the coefficients of q rounded, losing their bits
// below the least double, but with its monic form in range. Its roots are
// near those of p divided by 2^s; how near, only disks proven on p itself
// tell. Nothing when even this leaves the range.
std::optional<PowerOfTwoScaling> roundedScaling(
    std::span<const double> coefficients);

// Points at which disks around the roots of a polynomial can be proven: each
// root itself where it is finite, and an infinite part of a root beyond the
// range replaced by the largest double of its sign.
std::vector<std::complex<double>> pointsInRange(
    std::span<const std::complex<double>> roots);

// Where the Newton polygon of p, the upper convex hull of (k, log2 |a_k|),
// bends the most at an inner vertex: its degree m, with 0 < m < n. Roots
// of sizes far apart then split there: the n - m large ones are near those
// of the sum of a_k x^(k - m) for k >= m, the m small ones near those of
// the sum of a_k x^k for k <= m. 0 for a polygon of one edge.
int splitDegree(std::span<const double> coefficients);

// Whether roots found for a scaling lost bits below the least normal
// double: a part in the subnormal range, or both parts zero, which for a
// polynomial whose roots at zero are split off marks a root too small for a
// double.
bool lostBelowNormal(std::span<const std::complex<double>> roots);

// The roots of p from those of q, in place: each part times 2^s, rounded to
// the nearest double. True, parallel to the roots, where a part overflows.
std::vector<bool> scaledBack(std::span<std::complex<double>> roots,
                             int rootExponent);

// Points at which disks around the roots of the reversed polynomial
// x^n p(1/x) can be proven, for the roots of p: 1/z for each root z, 0 for
// a root beyond the range, the largest double for one at 0.
std::vector<std::complex<double>> reciprocalPoints(
    std::span<const std::complex<double>> roots);

// The radius of a disk around z that holds every 1/v for v in the closed
// disk of radius rho around w: at most |1/w - z| + rho / (|w| (|w| - rho)),
// from above. +infinity where that disk may hold 0.
double reciprocalRadius(std::complex<double> w, double rho,
                        std::complex<double> z);

// The radius around the root scaledBack gave for rootOfQ, from a radius
// around rootOfQ: times 2^s rounded up, and, where a part of the root lost
// bits below the least normal double, widened by the least double, which
// bounds that rounding. +infinity for a root that scaledBack takes beyond
// the range.
double scaledBackRadius(double radius, std::complex<double> rootOfQ,
                        int rootExponent);

}  // namespace polyroots
