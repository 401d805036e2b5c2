// Approximations of a real polynomial's roots made symmetric about the real
// axis again: each paired with the mirror image nearest to it.
#include "aberth/conjugate_pairs.h"

#include <cmath>
#include <limits>

#include "base/extended.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

// An approximation left without a partner moves onto the real axis only when
// that moves it by at most this much of its modulus: about the spread of the
// approximations of a real root of multiplicity up to 10.
constexpr double kUnpairedToReal = 0x1p-6;

// The distance in the maximum norm, which needs no square.
double distance(std::complex<double> a, std::complex<double> b) {
  return std::max(std::abs(a.real() - b.real()), std::abs(a.imag() - b.imag()));
}

}  // namespace

void pairConjugates(std::vector<std::complex<double>>& approximations) {
  std::vector<std::complex<double>>& z = approximations;
  const std::size_t n = z.size();
  // The approximations not yet real or paired: each round takes as real
  // those whose mirror image lies nearer to them than to any other open
  // one, and pairs those that are each other's nearest to their mirror
  // images, until a round settles none. One that a pairing left alone is
  // taken as real in a later round.
  WorkingMemory memory;
  std::pmr::vector<std::size_t> open(memory.resource());
  open.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (z[i].imag() != 0.0) open.push_back(i);
  }
  std::pmr::vector<std::size_t> nearest(n, memory.resource());
  std::pmr::vector<char> real(n, 0, memory.resource());
  // Those a round leaves open, in one array that every round reuses.
  std::pmr::vector<std::size_t> still(memory.resource());
  still.reserve(open.size());
  while (!open.empty()) {
    for (const std::size_t i : open) {
      const std::complex<double> mirror = std::conj(z[i]);
      double best = std::numeric_limits<double>::infinity();
      std::size_t near = n;
      // Without branches, which the distances would rarely let the
      // processor foresee.
      for (const std::size_t j : open) {
        const double d = distance(z[j], mirror);
        const bool closer = j != i && d < best;
        best = closer ? d : best;
        near = closer ? j : near;
      }
      nearest[i] = near;
      real[i] = distance(z[i], mirror) < best;
    }
    still.clear();
    for (const std::size_t i : open) {
      // Where every distance to the mirror image overflows or is not a
      // number, as beside an approximation at infinity, none is nearest
      // (j is n): the approximation pairs with none.
      const std::size_t j = nearest[i];
      const bool mutual = j < n && !real[j] && nearest[j] == i;
      if (real[i]) {
        z[i] = {z[i].real(), 0.0};
      } else if (z[i].imag() > 0.0 && mutual && z[j].imag() < 0.0) {
        const std::complex<double> mean{
            toDouble((Extended(z[i].real()) + z[j].real()) / 2),
            toDouble((Extended(z[i].imag()) - z[j].imag()) / 2)};
        z[i] = mean;
        z[j] = std::conj(mean);
      } else if (!(z[i].imag() < 0.0 && mutual && z[j].imag() > 0.0)) {
        still.push_back(i);
      }
    }
    if (still.size() == open.size()) break;
    open.swap(still);
  }
  // What no round settled: asymmetric approximations, left as they are
  // unless close to the axis.
  for (const std::size_t i : open) {
    if (std::abs(z[i].imag()) <= kUnpairedToReal * std::abs(z[i].real()))
      z[i] = {z[i].real(), 0.0};
  }
}

}  // namespace polyroots
