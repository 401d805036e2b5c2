#include "conjugate_pairs.h"

#include <cmath>
#include <limits>

#include "extended.h"

namespace polyroots {

namespace {

// The distance in the maximum norm, which needs no square.
double distance(std::complex<double> a, std::complex<double> b) {
  return std::max(std::abs(a.real() - b.real()), std::abs(a.imag() - b.imag()));
}

}  // namespace

void pairConjugates(std::vector<std::complex<double>>& approximations) {
  const std::size_t n = approximations.size();
  const std::vector<std::complex<double>> z = approximations;
  // Of each mirror image, the nearest other approximation and its distance.
  std::vector<std::size_t> nearest(n, n);
  std::vector<bool> real(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const std::complex<double> mirror = std::conj(z[i]);
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const double d = distance(z[j], mirror);
      if (d < best) {
        best = d;
        nearest[i] = j;
      }
    }
    real[i] = distance(z[i], mirror) < best;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (real[i]) {
      approximations[i] = {z[i].real(), 0.0};
      continue;
    }
    const std::size_t j = nearest[i];
    if (!(z[i].imag() > 0.0) || j == n || real[j] || !(z[j].imag() < 0.0) ||
        nearest[j] != i) {
      continue;
    }
    const std::complex<double> mean{
        toDouble((Extended(z[i].real()) + z[j].real()) / 2),
        toDouble((Extended(z[i].imag()) - z[j].imag()) / 2)};
    approximations[i] = mean;
    approximations[j] = std::conj(mean);
  }
}

}  // namespace polyroots
