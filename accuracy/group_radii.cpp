// The group scaling of Gerschgorin's disks, and the disks around the roots
// that hold the union of their group's scaled disks.
#include "accuracy/group_radii.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <span>
#include <vector>

#include "accuracy/disk_geometry.h"
#include "accuracy/disk_groups.h"
#include "accuracy/scaled_radii.h"
#include "base/extended_complex.h"
#include "base/shared_work.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The same scaling with one factor for a whole group: disks around the
// members of a group of m >= 2 points whose union holds exactly m roots,
// smaller than Braess and Hadeler's where the group lies well apart from
// the other points.
//
// With S = diag(s), s_k = 1 for the m members k of the group G and s_j =
// rho for the n - m others, the column k of S^-1 A S, k in G, has -W_k in
// the m - 1 other rows of G and -W_k / rho in the n - m rows outside it; a
// column j outside G has -rho W_j in the m rows of G and -W_j in its n - m
// - 1 other rows. Gerschgorin's disks by columns become
//   D(z_k - W_k, (m - 1 + (n - m) / rho)|W_k|) for k in G and
//   D(z_j - W_j, (n - m - 1 + m rho)|W_j|) for j outside it,
// which lie within D(z_k, w_k (m + (n - m) / rho)) and D(z_j, w_j (n - m +
// m rho)). Where each of the first is disjoint from each of the second, the
// union of the first is disjoint from the union of the second, and holds
// exactly m roots. With m = 1 these are the disks above; with rho = 1,
// Braess and Hadeler's. rho is taken as half the least of (|z_k - z_j| - m
// w_k - (n - m) w_j) / (m w_j) over the pairs, and used where it is at
// least 2, so that each disk of the group lies within its Braess-Hadeler
// disk, margins included; the disjointness is checked from below and above
// as above, with the same margins: four roundings for the own radius (a
// quotient, a sum and two products), three for the grown factor.
//
// Returns, for each member of each group, the radius of its disk around its
// point, +infinity where the group's union is not proven, and for a point
// in no such group.
std::vector<double> groupScaledRadii(
    std::span<const std::complex<double>> points, std::span<const Extended> w,
    const std::vector<std::vector<std::size_t>>& members,
    std::span<const int> groups, int threads) {
  const std::size_t n = points.size();
  const Extended u = extendedRoundoff();
  std::vector<double> radii(n, kInfinity);
  std::vector<double> near(n);
  for (std::size_t k = 0; k < n; ++k) {
    if (!isFiniteExtended(w[k])) return radii;
    near[k] = toDouble(w[k]);
  }
  shared(members.size(), threads, [&](std::size_t g) {
    const std::vector<std::size_t>& group = members[g];
    const std::size_t m = group.size();
    if (m < 2 || m == n) return;
    const double inside = static_cast<double>(m);
    const double outside = static_cast<double>(n - m);
    double rho = kLargestScale;
    for (const std::size_t k : group) {
      for (std::size_t j = 0; j < n; ++j) {
        if (groups[j] == static_cast<int>(g)) continue;
        const double re = points[k].real() - points[j].real();
        const double im = points[k].imag() - points[j].imag();
        const double room =
            std::sqrt(re * re + im * im) - inside * near[k] - outside * near[j];
        rho = std::min(rho, room / (2 * inside * near[j]));
      }
    }
    if (!(rho >= 2)) return;
    const Extended grown =
        (Extended(outside) + Extended(inside) * rho) * (1 + 4 * u);
    const Extended factor = (Extended(inside) + Extended(outside) / rho);
    std::vector<Extended> own(m);
    for (std::size_t a = 0; a < m; ++a) {
      own[a] = w[group[a]] * factor * (1 + 8 * u);
      if (!isFiniteExtended(own[a])) return;
    }
    const double grownNear = toDouble(grown);
    for (std::size_t a = 0; a < m; ++a) {
      const std::size_t k = group[a];
      const double ownNear = toDouble(own[a]);
      for (std::size_t j = 0; j < n; ++j) {
        if (groups[j] != static_cast<int>(g) &&
            !scaledDisksApart(points[k], points[j], own[a], ownNear, w[j],
                              near[j], grown, grownNear)) {
          return;
        }
      }
    }
    for (std::size_t a = 0; a < m; ++a) radii[group[a]] = roundedUp(own[a]);
  });
  return radii;
}

}  // namespace

std::vector<double> groupedRadii(std::span<const std::complex<double>> roots,
                                 std::span<const std::complex<double>> points,
                                 std::span<const Extended> corrections,
                                 std::span<const int> groups, int threads) {
  std::vector<double> radii = groupScaledRadii(
      points, corrections, groupMembers(groups), groups, threads);
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (std::isfinite(radii[i]) && points[i] != roots[i]) {
      radii[i] = roundedUp((distanceAbove(roots[i], points[i]) + radii[i]) *
                           (1 + 2 * extendedRoundoff()));
    }
  }
  return enclosingRadii(roots, radii, groups, threads);
}

}  // namespace polyroots
