// Gerschgorin's disks by columns of the diagonally scaled matrix whose
// eigenvalues are the roots, for one root at a time.
#include "accuracy/scaled_radii.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory_resource>
#include <span>

#include "accuracy/disk_geometry.h"
#include "base/shared_work.h"

namespace polyroots {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

// Disks around the roots themselves that are smaller than the Braess-Hadeler
// ones wherever a root is well apart from the others.
//
// With W_i the corrections of the n distinct points z_i, e the vector of
// ones and A = diag(z) - e W^T, p(x) / a_n = det(xI - A): by the rank-one
// update of a determinant, det(xI - A) = prod_j (x - z_j) (1 + sum_i W_i /
// (x - z_i)), a monic polynomial of order n that takes the value W_k
// prod_{j != k} (z_k - z_j) = p(z_k) / a_n at each z_k, so it is p / a_n.
// The roots of p are thus the eigenvalues of A, and Gerschgorin's theorem
// applied to the columns of A gives the disks D(z_i - W_i, (n - 1)|W_i|):
// their union holds every root, and a union of m of them disjoint from the
// others holds exactly m roots, counted with multiplicity (Carstensen,
// "Inclusion of the roots of a polynomial based on Gerschgorin's theorem",
// Numer. Math. 59, 1991, derives the same disks from this matrix).
//
// A diagonal similarity S^-1 A S keeps the eigenvalues. With S = diag(s),
// s_i = 1 and s_k = rho > 0 for every k != i (Wilkinson's scaling), the
// column i of S^-1 A S has the entries -W_i / rho off the diagonal, and a
// column k != i has -rho W_k in row i and -W_k in the other n - 2 rows.
// Gerschgorin's disks by columns become
//   D(z_i - W_i, (n - 1)|W_i| / rho) and D(z_k - W_k, (n - 2 + rho)|W_k|),
// which lie within D(z_i, w_i (1 + (n - 1) / rho)) and D(z_k, w_k (n - 1 +
// rho)) for upper bounds w >= |W|. Where the first of these is disjoint from
// each of the others, disk i of the scaled matrix is disjoint from the union
// of the rest and holds exactly one root, and so does the disk around z_i,
// as every other root lies in the others. The radius is |W_i| plus a part
// that shrinks as rho grows; rho is taken as half the least of
// (|z_i - z_k| - w_i - (n - 1) w_k) / w_k, where w_k rho is at most half of
// the room between the disks, and the disjointness is then checked from
// below and above with every rounding counted. The choice of rho itself
// need not be exact.
std::pmr::vector<double> scaledRadii(
    std::span<const std::complex<double>> points, std::span<const Extended> w,
    int threads, std::pmr::memory_resource* memory) {
  const std::size_t n = points.size();
  const Extended u = extendedRoundoff();
  const Extended others = static_cast<double>(n) - 1;
  const Extended shrunkAtLargest = 1 + others / kLargestScale;
  std::pmr::vector<double> radii(n, kInfinity, memory);
  std::pmr::vector<double> near(n, memory);
  for (std::size_t k = 0; k < n; ++k) {
    if (!isFiniteExtended(w[k])) return radii;
    near[k] = toDouble(w[k]);
  }
  shared(n, threads, [&](std::size_t i) {
    // Every operation below rounds by at most u of its result, and each
    // margin (1 + ku) is exact and at least covers the roundings before it
    // and its own: four for the own radius, two and the margin's for the
    // grown factor.
    struct Scaled {
      Extended own;
      Extended grown;
      double ownNear;
      double grownNear;
      bool apartFrom(const std::complex<double>& a,
                     const std::complex<double>& b, const Extended& wb,
                     double wbNear) const {
        return scaledDisksApart(a, b, own, ownNear, wb, wbNear, grown,
                                grownNear);
      }
    };
    const auto scaledWith = [&](double rho) {
      const Extended shrunk =
          rho == kLargestScale ? shrunkAtLargest : 1 + others / rho;
      const Extended own = w[i] * shrunk * (1 + 8 * u);
      const Extended grown = (others + rho) * (1 + 4 * u);
      return Scaled{own, grown, toDouble(own), toDouble(grown)};
    };
    // A point k lowers rho only where its distance is below near[i] +
    // (n - 1 + 2 rho) near[k], which squares show without a square root.
    // Most points lie so far from the others that none lowers it from
    // kLargestScale; the disks are checked with it in the same pass, and
    // with the lowered rho anew where a point does lower it. A point that
    // does not lower kLargestScale lowers no smaller rho either.
    double rho = kLargestScale;
    double grows = n - 1.0 + 2 * rho;
    Scaled scaled = scaledWith(rho);
    bool isolated = isFiniteExtended(scaled.own);
    std::size_t k = 0;
    for (; k < n; ++k) {
      if (k == i) continue;
      const double re = points[i].real() - points[k].real();
      const double im = points[i].imag() - points[k].imag();
      const double within = near[i] + grows * near[k];
      if (re * re + im * im < within * within) break;
      isolated =
          isolated && scaled.apartFrom(points[i], points[k], w[k], near[k]);
    }
    if (k < n) {
      for (; k < n; ++k) {
        if (k == i) continue;
        const double re = points[i].real() - points[k].real();
        const double im = points[i].imag() - points[k].imag();
        const double apart = re * re + im * im;
        const double within = near[i] + grows * near[k];
        if (!(apart < within * within)) continue;
        const double room = std::sqrt(apart) - near[i] - (n - 1.0) * near[k];
        rho = std::min(rho, room / (2 * near[k]));
        grows = n - 1.0 + 2 * rho;
      }
      if (!(rho >= 1)) return;
      scaled = scaledWith(rho);
      isolated = isFiniteExtended(scaled.own);
      for (k = 0; k < n && isolated; ++k) {
        if (k == i) continue;
        isolated = scaled.apartFrom(points[i], points[k], w[k], near[k]);
      }
    }
    if (isolated) radii[i] = roundedUp(scaled.own);
  });
  return radii;
}

}  // namespace polyroots
