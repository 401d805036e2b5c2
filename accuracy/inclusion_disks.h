// Proven error radii for approximations of all the roots of a polynomial:
// the Gerschgorin-type inclusion disks of Braess and Hadeler ("Simultaneous
// inclusion of the zeros of a polynomial", Numer. Math. 21, 1973), made
// tighter by points moved apart (moved_points.h), by Gerschgorin's disks of a
// scaled matrix for single roots (scaled_radii.h) and for groups
// (group_radii.h), and grouped as disk_groups.h reports them.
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

// The same disks for a polynomial with complex coefficients, highest order
// first, the highest one not zero. No symmetry between conjugate points is
// taken, as there is none.
InclusionDisks inclusionDisks(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots, int threads = 1);

// The same from bounds on |p| at the roots that the caller has at hand, as
// complexMagnitudeAbove gives them.
InclusionDisks inclusionDisks(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots,
    std::span<const ScaledMagnitude> values, int threads);

// A factor S of p of order m whose roots are m of the roots of p, the
// others lying far out: S = p / g, with |g(x)| >= lead wherever |x| <=
// 2^reachExponent, and S monic. There |S(x)| <= |p(x)| / lead, which bounds
// the Weierstrass corrections of S at m points from values of p.
struct Factor {
  Extended lead;
  long long reachExponent = 0;
};

// Disks as inclusionDisks gives them, for the m roots of the factor S around
// m approximations of them: each disk holds a root of S, and a group of k
// disks exactly k of its roots. A point farther out than the reach of the
// factor's bound has an infinite correction, and so does its disk.
InclusionDisks factorInclusionDisks(std::span<const double> coefficients,
                                    std::span<const std::complex<double>> roots,
                                    const Factor& factor, int threads = 1);

// True when the disks a prove more than the disks b: fewer infinite radii,
// or as many and a smaller sum of the finite ones.
bool tighter(const InclusionDisks& a, const InclusionDisks& b);

}  // namespace polyroots
