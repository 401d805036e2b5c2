// Sorting the roots of a solution by real part or by modulus. The sort is
// stable, so roots that compare equal stay in the engine's order, and -0
// equals +0 as numbers do. An infinite part (a root beyond the range of a
// double) compares as the infinity it is: -inf first, +inf last, and such a
// root has an infinite modulus. The roots never hold a NaN.
#include "api/root_order.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numeric>
#include <vector>

namespace polyroots {

namespace {

// The argument in (-pi, pi], with a zero part taken as +0, so that a
// negative real root lies at pi whatever the sign of its zero imaginary
// part, and a root at zero at 0.
double argument(std::complex<double> z) {
  const double re = z.real() == 0.0 ? 0.0 : z.real();
  const double im = z.imag() == 0.0 ? 0.0 : z.imag();
  return std::atan2(im, re);
}

template <typename T>
void permute(std::vector<T>& values, const std::vector<std::size_t>& order) {
  if (values.empty()) return;
  std::vector<T> sorted;
  sorted.reserve(values.size());
  for (const std::size_t j : order) sorted.push_back(values[j]);
  values = std::move(sorted);
}

}  // namespace

void sortRoots(Solution& solution, Sort sort) {
  if (sort == Sort::engine || solution.status != Status::solved) return;
  const std::vector<std::complex<double>>& roots = solution.roots;
  std::vector<std::size_t> order(roots.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (sort == Sort::real) {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) {
                       if (roots[a].real() != roots[b].real()) {
                         return roots[a].real() < roots[b].real();
                       }
                       return roots[a].imag() < roots[b].imag();
                     });
  } else {
    std::vector<double> modulus(roots.size());
    std::vector<double> angle(roots.size());
    for (std::size_t j = 0; j < roots.size(); ++j) {
      modulus[j] = std::abs(roots[j]);
      angle[j] = argument(roots[j]);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) {
                       if (modulus[a] != modulus[b]) {
                         return modulus[a] < modulus[b];
                       }
                       return angle[a] < angle[b];
                     });
  }
  permute(solution.roots, order);
  permute(solution.beyondRange, order);
  permute(solution.radii, order);
  permute(solution.clusters, order);
}

}  // namespace polyroots
