// The sweeps of the Aberth-Ehrlich iteration, in Jacobi order: every
// approximation still moving takes its step from the approximations of the
// previous sweep, so the steps of one sweep are independent of each other
// and of how they are shared among threads.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "aberth/aberth_correction.h"
#include "aberth/aberth_roots.h"
#include "aberth/closed_form_starts.h"
#include "aberth/conjugate_pairs.h"
#include "aberth/starting_points.h"
#include "base/shared_work.h"
#include "base/working_memory.h"

namespace polyroots {

namespace {

// Sweeps end here even if approximations still move: far beyond the few
// dozen that simple roots take from the Newton polygon's circles, and
// enough for the linear convergence toward roots of high multiplicity.
constexpr int kMaxSweeps = 500;
// ... and earlier once this many sweeps in a row stop no approximation.
constexpr int kStalledSweeps = 100;

int threadCount(const AberthOptions& options, int n) {
  if (options.threads > 0) return boundedThreads(options.threads);
  if (n < kAberthParallelOrder) return 1;
  return boundedThreads(static_cast<int>(usableCores()));
}

}  // namespace

AberthRoots aberthRoots(std::span<const double> coefficients,
                        const AberthOptions& options) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const int threads = threadCount(options, n);
  AberthRoots result;
  std::vector<std::complex<double>>& z = result.roots;
  // Starts from the closed formulas lie near enough to their roots to take
  // their first step in Extended.
  z = closedFormStarts(coefficients);
  const bool close = !z.empty();
  if (!close) z = startingPoints(coefficients);
  const std::size_t count = z.size();

  WorkingMemory memory;
  std::pmr::vector<std::size_t> moving(count, memory.resource());
  std::iota(moving.begin(), moving.end(), std::size_t{0});
  std::pmr::vector<char> isMoving(count, 1, memory.resource());
  std::pmr::vector<AberthStep> steps(count, memory.resource());
  std::pmr::vector<std::complex<double>> sums(count, memory.resource());
  // Approximations far from their roots step in double, the rest in
  // Extended.
  const bool suits = suitsDouble(coefficients);
  std::pmr::vector<char> rough(count, suits && !close ? 1 : 0,
                               memory.resource());
  // The sums are taken in double while no approximation is outside the
  // double range.
  std::size_t outside = static_cast<std::size_t>(std::count_if(
      z.begin(), z.end(), [](auto x) { return !inDoubleRange(x); }));
  int stalled = 0;
  while (!moving.empty() && result.sweeps < kMaxSweeps &&
         stalled < kStalledSweeps) {
    throwIfStopped();
    ++result.sweeps;
    aberthSweep({.coefficients = coefficients,
                 .z = z,
                 .moving = moving,
                 .isMoving = isMoving,
                 .rough = rough,
                 .suits = suits,
                 .doubleRange = outside == 0,
                 .threads = threads},
                sums, steps);
    std::size_t still = 0;
    for (std::size_t k = 0; k < moving.size(); ++k) {
      const std::size_t i = moving[k];
      outside -= !inDoubleRange(z[i]);
      z[i] = steps[k].next;
      outside += !inDoubleRange(z[i]);
      if (steps[k].near) rough[i] = false;
      if (steps[k].stopped) {
        isMoving[i] = 0;
      } else {
        moving[still++] = i;
      }
    }
    stalled = still < moving.size() ? 0 : stalled + 1;
    moving.resize(still);
  }
  result.converged = moving.empty();
  pairConjugates(z);
  return result;
}

}  // namespace polyroots
