// The sweeps of the Aberth-Ehrlich iteration, in Jacobi order: every
// approximation still moving takes its step from the approximations of the
// previous sweep, so the steps of one sweep are independent of each other
// and of how they are shared among threads.
#include <algorithm>
#include <cmath>
#include <thread>

#include "aberth_correction.h"
#include "aberth_roots.h"
#include "conjugate_pairs.h"
#include "shared_work.h"
#include "starting_points.h"

namespace polyroots {

namespace {

// Sweeps end here even if approximations still move: far beyond the few
// dozen that simple roots take from the Newton polygon's circles, and
// enough for the linear convergence toward roots of high multiplicity.
constexpr int kMaxSweeps = 500;
// ... and earlier once this many sweeps in a row stop no approximation.
constexpr int kStalledSweeps = 100;

// Moduli within which the sums of the iteration are safe in double.
constexpr double kDoubleRangeLow = 0x1p-400;
constexpr double kDoubleRangeHigh = 0x1p400;

bool inDoubleRange(const std::vector<std::complex<double>>& z) {
  return std::all_of(z.begin(), z.end(), [](std::complex<double> x) {
    const double size = std::max(std::abs(x.real()), std::abs(x.imag()));
    return size >= kDoubleRangeLow && size <= kDoubleRangeHigh;
  });
}

int threadCount(const AberthOptions& options, int n) {
  if (options.threads > 0) return options.threads;
  if (n < kAberthParallelOrder) return 1;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

AberthRoots aberthRoots(std::span<const double> coefficients,
                        const AberthOptions& options) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const int threads = threadCount(options, n);
  AberthRoots result;
  std::vector<std::complex<double>>& z = result.roots;
  z = startingPoints(coefficients);

  std::vector<std::size_t> moving(z.size());
  for (std::size_t i = 0; i < z.size(); ++i) moving[i] = i;
  std::vector<AberthStep> steps(z.size());
  // Approximations far from their roots step in double, the rest in
  // Extended; nearing marks the steps after which an approximation is near.
  std::vector<char> rough(z.size(), suitsDouble(coefficients) ? 1 : 0);
  std::vector<char> nearing(z.size(), 0);
  int stalled = 0;
  while (!moving.empty() && result.sweeps < kMaxSweeps &&
         stalled < kStalledSweeps) {
    ++result.sweeps;
    const bool doubleRange = inDoubleRange(z);
    shared(moving.size(), threads, [&](std::size_t k) {
      const std::size_t i = moving[k];
      const ExtendedComplex s = aberthSum(z, i, doubleRange);
      if (rough[i] && doubleRange) {
        const RoughStep step =
            roughStep(coefficients, z[i], {toDouble(s.re), toDouble(s.im)});
        if (step.done) {
          steps[k].next = step.next;
          steps[k].stopped = false;
          nearing[k] = step.near;
          return;
        }
      }
      steps[k] = aberthStep(coefficients, z[i], s);
      nearing[k] = true;
    });
    std::size_t still = 0;
    for (std::size_t k = 0; k < moving.size(); ++k) {
      const std::size_t i = moving[k];
      z[i] = steps[k].next;
      if (nearing[k]) rough[i] = false;
      if (!steps[k].stopped) moving[still++] = i;
    }
    stalled = still < moving.size() ? 0 : stalled + 1;
    moving.resize(still);
  }
  result.converged = moving.empty();
  pairConjugates(z);
  return result;
}

}  // namespace polyroots
