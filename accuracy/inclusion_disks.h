// Proven error radii for approximations of all the roots of a polynomial.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "base/extended.h"

namespace polyroots {

// An upper bound on |p| at a point, from polynomial_value.h.
struct ScaledMagnitude;

// Disks around n root approximations z_1 .. z_n of a polynomial of order n.
// The closed disk |x - z_i| <= radii[i] contains a root of the polynomial
// with exactly the given coefficients. Disks that overlap or touch, directly
// or through others, form a group, and clusters[i] is the size of the group
// of disk i: a group of k disks holds exactly k roots counted with
// multiplicity, so clusters[i] == 1 marks a disk holding exactly one simple
// root. A radius that cannot be proven is +infinity, and its group then
// takes in every disk.
struct InclusionDisks {
  std::vector<double> radii;
  std::vector<int> clusters;
};

// The disks for the roots approximations of the polynomial whose n + 1
// coefficients are given highest order first, the highest one not zero, on
// up to threads threads; the disks are the same, bit for bit, for every
// count.
InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots,
                              int threads = 1);

// The same disks from bounds on |p| at the roots that the caller has at
// hand, values[i] at roots[i], as scaledMagnitudeAbove gives them.
InclusionDisks inclusionDisks(std::span<const double> coefficients,
                              std::span<const std::complex<double>> roots,
                              std::span<const ScaledMagnitude> values,
                              int threads);

// The product of the squared distances from points[i] to the other points,
// for any points, as product * 2^carried with carried even: in doubles where
// every squared distance lies within 2^-400 to 2^400, in Extended with exact
// scalings otherwise. False where points[i] coincides with another point.
bool squaredDistanceProduct(std::span<const std::complex<double>> points,
                            std::size_t i, Extended& product,
                            long long& carried);

// True when the disks a prove more than the disks b: fewer infinite radii,
// or as many and a smaller sum of the finite ones.
bool tighter(const InclusionDisks& a, const InclusionDisks& b);

// The groups that the disks of these radii around these roots form: the
// index of the group of each disk, groups numbered from 0 in the order of
// their first disk. Two disks are taken to meet unless their distance
// provably exceeds the sum of their radii. On up to threads threads, with
// the same groups for every count.
std::vector<int> diskGroups(std::span<const std::complex<double>> roots,
                            std::span<const double> radii, int threads = 1);

// From the index of the group of each disk, as diskGroups gives it: the
// members of each group, in the order of their indices.
std::vector<std::vector<std::size_t>> groupMembers(std::span<const int> groups);

// From the same indices: the size of the group of each disk.
std::vector<int> groupSizes(std::span<const int> groups);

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

// From radii whose disks hold every root, with each union of disks disjoint
// from the rest holding as many roots as it has disks, to the reported ones:
// the disk of each member of a group of two or more widened to hold the
// whole group's union, and with it at least one root.
InclusionDisks reportedDisks(std::span<const std::complex<double>> roots,
                             std::vector<double> radii, int threads = 1);

}  // namespace polyroots
