// solve() for complex coefficients: real ones go to the real solve, the
// others to the Aberth-Ehrlich engine and the disks for complex
// coefficients.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "aberth/complex_aberth.h"
#include "accuracy/complex_polish.h"
#include "accuracy/disk_groups.h"
#include "accuracy/inclusion_disks.h"
#include "api/root_order.h"
#include "base/arithmetic_environment.h"
#include "base/shared_work.h"
#include "base/thread_pool.h"
#include "polyroots/polyroots.h"

namespace polyroots {

namespace {

Solution rejected(Reason reason, std::string message) {
  Solution solution;  // Status::invalidInput
  solution.reason = reason;
  solution.message = std::move(message);
  return solution;
}

// Both signs of zero count, since -0 == 0; a NaN part makes it false.
bool isZero(std::complex<double> c) { return c.real() == 0 && c.imag() == 0; }

// The threads that share the disks, as the real solve counts them.
int threadCount(const Options& options, int n) {
  // A count asked for is taken even at low orders; without one, orders below kAberthParallelOrder
  // stay on a single thread.
  if (options.threads > 0) return boundedThreads(options.threads);
  if (n < kAberthParallelOrder) return 1;
  return boundedThreads(static_cast<int>(usableCores()));
}

}  // namespace

Solution solve(std::span<const std::complex<double>> coefficients) {
  return solve(coefficients, Options{});
}

Solution solve(std::span<const std::complex<double>> coefficients,
               const Options& options) {
  // A NaN imaginary part fails this test and is rejected further down. An empty span passes it, so
  // the real solve is the one to reject it, with n = -1. Real coefficients keep the choice of
  // either engine and the console's rules.
  if (std::all_of(coefficients.begin(), coefficients.end(),
                  [](std::complex<double> c) { return c.imag() == 0; })) {
    std::vector<double> real;
    real.reserve(coefficients.size());
    for (const std::complex<double> c : coefficients) real.push_back(c.real());
    return solve(real, options);
  }
  const ArithmeticEnvironment environment;
  // What gets here has an imaginary part that is not zero, so the least n is 0, as for the lone
  // coefficient 2 + 3i.
  const long long n = static_cast<long long>(coefficients.size()) - 1;
  // Checked in the order of the real solve: the order, then each
  // coefficient's parts, then the engine.
  if (n < 1) {
    return rejected(Reason::wrongOrder,
                    "Invalid order: n = " + std::to_string(n));
  }
  for (const std::complex<double> c : coefficients) {
    if (std::isnan(c.real()) || std::isnan(c.imag())) {
      return rejected(Reason::notANumber, "Invalid input: not a number.");
    }
    if (std::isinf(c.real()) || std::isinf(c.imag())) {
      return rejected(Reason::infinite, "Number out of range.");
    }
  }
  // The count of zeros below relies on this check: the highest coefficient stops its loop, so rest
  // keeps at least one coefficient.
  if (isZero(coefficients[0])) {
    return rejected(Reason::zeroHighestCoefficient,
                    "Highest coefficient cannot be 0.");
  }
  if (options.engine == Engine::bairstow || options.consoleRules) {
    return rejected(Reason::notReal,
                    "Bairstow's engine solves real coefficients only; "
                    "complex ones take the Aberth-Ehrlich engine.");
  }

  // The roots at zero are exact; the rest goes to the engine.
  std::size_t zeros = 0;
  while (isZero(coefficients[coefficients.size() - 1 - zeros])) ++zeros;
  // For i, 2, 0, 0 the loop counts 2 zeros and rest is i, 2, of order 1.
  const std::span<const std::complex<double>> rest =
      coefficients.first(coefficients.size() - zeros);
  Solution solution;
  solution.engine = Engine::aberth;
  // A rest of one coefficient, as from i, 0, 0, has no roots for the engine to find; the resize
  // below then supplies both roots at zero.
  if (rest.size() > 1) {
    AberthRoots found =
        complexAberthRoots(rest, {.threads = std::max(options.threads, 0)});
    if (!found.converged) {
      solution.status = Status::noFactorFound;
      solution.message =
          "Convergence failure in the simultaneous iteration of all roots.";
      return solution;
    }
    solution.roots = std::move(found.roots);
  }
  solution.status = Status::solved;
  // Counted by the full order, as the grouping below runs over the roots at zero too.
  const int threads = threadCount(options, static_cast<int>(n));
  // Polishing brings disks of its own, so no others are computed after it.
  if (options.polish && rest.size() > 1) {
    PolishedRoots polished = polishComplexRoots(rest, solution.roots, threads);
    solution.roots = std::move(polished.roots);
    solution.radii = std::move(polished.disks.radii);
    solution.clusters = std::move(polished.disks.clusters);
  } else if (options.bounds && rest.size() > 1) {
    InclusionDisks disks = inclusionDisks(rest, solution.roots, threads);
    solution.radii = std::move(disks.radii);
    solution.clusters = std::move(disks.clusters);
  }
  // The polish fills these even where no bounds were asked for.
  if (!options.bounds) {
    solution.radii.clear();
    solution.clusters.clear();
  }
  // Appends the roots at zero after the engine's, and must follow the disks, which are proven for
  // the roots of rest alone.
  solution.roots.resize(coefficients.size() - 1, 0.0);
  if (options.bounds && zeros > 0) {
    // Disks of radius 0 at zero may join the others' groups.
    solution.radii.resize(solution.roots.size(), 0.0);
    // The groups are formed anew over all the disks, as those found for rest do not count the
    // roots at zero.
    solution.clusters =
        groupSizes(diskGroups(solution.roots, solution.radii, threads));
  }
  solution.found = static_cast<int>(solution.roots.size());
  // No change of variable was made, so there is no scaling back that could take a root beyond the
  // range.
  solution.beyondRange.assign(solution.roots.size(), false);
  // Comes last, because it reorders the radii, groups and flags by the indices of the roots: each
  // list must by now be empty or as long as the roots.
  sortRoots(solution, options.sort);
  return solution;
}

}  // namespace polyroots
