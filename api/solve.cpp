// solve(): the public entry point. It prepares the polynomial, runs the
// chosen engine, adds the certificate asked for and undoes the preparation.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "aberth/aberth_roots.h"
#include "accuracy/disk_groups.h"
#include "accuracy/inclusion_disks.h"
#include "accuracy/polish.h"
#include "accuracy/residual.h"
#include "api/beside_beyond.h"
#include "api/preparation.h"
#include "api/root_order.h"
#include "bairstow/root_finder.h"
#include "base/arithmetic_environment.h"
#include "base/shared_work.h"
#include "base/thread_pool.h"
#include "polyroots/polyroots.h"

namespace polyroots {

namespace {

// The starting values of the first factor; every later one starts from the
// extraction loop's own.
constexpr QuadraticFactor kFirstFactorStart{.r = 0.314159, .s = 0.271828};

// A root whose backward error exceeds kPoorResidual times the order in
// units of the double's roundoff has a disk far wider than the
// polynomial's conditioning explains; the automatic choice then tries the
// other engine too. A backward-stable answer stays near the order.
constexpr double kPoorResidual = 1024;

constexpr const char* kMonicOverflow =
    "Coefficients out of range: dividing by the highest coefficient "
    "overflows.";

Solution failed(Status status, Reason reason, std::string message) {
  Solution solution;
  solution.status = status;
  solution.reason = reason;
  solution.message = std::move(message);
  return solution;
}

// Why the coefficients cannot be solved, checked in the order the console
// reads and checks them; Reason::none when they can.
struct Rejection {
  Reason reason = Reason::none;
  std::string message;
};

Rejection rejection(std::span<const double> coefficients,
                    const Options& options) {
  const long long n = static_cast<long long>(coefficients.size()) - 1;
  const auto wrongOrder = [n] {
    return "Invalid order: n = " + std::to_string(n);
  };
  if (n < 1 || (options.consoleRules && n > kMaxOrder)) {
    return {Reason::wrongOrder, wrongOrder()};
  }
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    if (std::isnan(coefficients[i])) {
      return {Reason::notANumber, "Invalid input: not a number."};
    }
    if (std::isinf(coefficients[i])) {
      return {Reason::infinite, "Number out of range."};
    }
    if (i == 0 && coefficients[0] == 0.0) {
      return {Reason::zeroHighestCoefficient,
              "Highest coefficient cannot be 0."};
    }
  }
  if (options.engine == Engine::bairstow && n > kMaxOrder) {
    return {Reason::wrongOrder, wrongOrder() +
                                    " (Bairstow's engine solves orders 1 to " +
                                    std::to_string(kMaxOrder) + ")"};
  }
  if (!options.consoleRules) return {};
  if (coefficients.back() == 0.0) {
    return {Reason::zeroConstantTerm,
            "Lowest coefficient (constant term) cannot be 0."};
  }
  if (!hasFiniteMonicForm(coefficients.data(), static_cast<int>(n))) {
    return {Reason::outOfRange, kMonicOverflow};
  }
  return {};
}

// One engine's answer for a polynomial whose highest and constant
// coefficients are not zero.
struct Attempt {
  Engine engine = Engine::bairstow;
  Status status = Status::noFactorFound;
  Reason reason = Reason::none;
  std::string message;
  std::vector<std::complex<double>> roots;
  int found = 0;
  InclusionDisks disks;  // filled by withDisks
};

// From the console's starts, or, with FactorStarts::closedForm, from those
// of the closed formulas where they give one: for the first factor at
// orders 3 and 4, and for the last one or two at higher orders, where the
// iteration then takes a step or two instead of some fifteen on average.
Attempt bairstowAttempt(std::span<const double> coefficients,
                        const Options& options, FactorStarts starts) {
  Attempt attempt;
  const int n = static_cast<int>(coefficients.size()) - 1;
  // Coefficients in the plain range have a finite monic form; the check
  // divides each by the highest in Extended.
  if (!inPlainRange(coefficients) &&
      !hasFiniteMonicForm(coefficients.data(), n)) {
    attempt.status = Status::invalidInput;
    attempt.reason = Reason::outOfRange;
    attempt.message = kMonicOverflow;
    return attempt;
  }
  // Bairstow's engine solves orders up to kMaxOrder only.
  double monic[kArrayCapacity];
  double table[kArrayCapacity];
  double realParts[kArrayCapacity];
  double imagParts[kArrayCapacity];
  std::copy(coefficients.begin(), coefficients.end(), monic);
  QuadraticFactor factor = kFirstFactorStart;
  RestartGenerator restarts;
  const RecoveryPrompt giveUp = [](QuadraticFactor&) { return false; };
  const RecoveryPrompt& askForNewStart =
      options.askForNewStart ? options.askForNewStart : giveUp;
  if (!factorize(monic, n, factor, table, restarts, askForNewStart,
                 std::max(options.restarts, 0), starts)) {
    attempt.message = "Convergence failure in quadratic x^2 + r*x + s.";
    return attempt;
  }
  attempt.status = Status::solved;
  attempt.found = rootsFromFactors(table, n, realParts, imagParts);
  attempt.roots.reserve(n);
  for (int j = 0; j < n; ++j)
    attempt.roots.emplace_back(realParts[j], imagParts[j]);
  return attempt;
}

// The threads that share the work of a solve at this order: as many as asked
// for, or by the order as the Aberth-Ehrlich engine counts them.
int threadCount(const Options& options, int n) {
  if (options.threads > 0) return boundedThreads(options.threads);
  if (n < kAberthParallelOrder) return 1;
  return boundedThreads(static_cast<int>(usableCores()));
}

Attempt aberthAttempt(std::span<const double> coefficients,
                      const Options& options) {
  AberthRoots found =
      aberthRoots(coefficients, {.threads = std::max(options.threads, 0)});
  Attempt attempt;
  attempt.engine = Engine::aberth;
  if (!found.converged) {
    attempt.message =
        "Convergence failure in the simultaneous iteration of all roots.";
    return attempt;
  }
  attempt.status = Status::solved;
  attempt.roots = std::move(found.roots);
  attempt.found = static_cast<int>(attempt.roots.size());
  return attempt;
}

void withDisks(Attempt& attempt, std::span<const double> coefficients,
               const Options& options) {
  if (attempt.status != Status::solved) return;
  const int threads =
      threadCount(options, static_cast<int>(coefficients.size()) - 1);
  if (options.polish) {
    PolishedRoots polished = polishRoots(coefficients, attempt.roots, threads);
    attempt.roots = std::move(polished.roots);
    attempt.disks = std::move(polished.disks);
  } else {
    attempt.disks = inclusionDisks(coefficients, attempt.roots, threads);
  }
}

// An answer whose roots are no roots of any polynomial near the given one,
// and whose disks are therefore wide or infinite.
bool isPoor(const Attempt& attempt, std::span<const double> coefficients) {
  const double n = static_cast<double>(coefficients.size() - 1);
  return !residualsWithin(coefficients, attempt.roots, kPoorResidual * n);
}

// The engine the automatic choice tries first at an order: the one that
// answers sooner on average, the other's share of the time where the first
// is poor included, with and without disks and polish. Bairstow's method is
// the faster at orders up to 4, and as fast at 6 without the polish, where
// it finds a double root as an exact pair; with the polish the
// Aberth-Ehrlich iteration is faster at 6, but the engine stays the same
// with and without the polish, so that no polished root is worse than the
// unpolished one. Beyond these the Aberth-Ehrlich iteration is as fast or
// faster, while Bairstow's method often needs restarts at odd orders and
// its answers are poor more often from order 10 (a fifth of random ones at
// order 18).
Engine firstEngine(int n) {
  const bool bairstowFirst = n <= 4 || n == 6;
  return bairstowFirst ? Engine::bairstow : Engine::aberth;
}

// Bairstow's engine asked for by name starts where the console does, the
// automatic choice where the closed formulas say.
Attempt run(Engine engine, std::span<const double> coefficients,
            const Options& options) {
  if (engine == Engine::aberth) return aberthAttempt(coefficients, options);
  return bairstowAttempt(coefficients, options,
                         options.engine == Engine::automatic
                             ? FactorStarts::closedForm
                             : FactorStarts::fixed);
}

// The answer of the engine asked for, or of the automatic choice: the first
// engine's, unless it failed or is poor; then the other engine's where the
// first failed or the other's is not poor, and otherwise the one of the two
// with the tighter disks. Disks are filled when asked for or when compared.
Attempt chosenAttempt(std::span<const double> coefficients,
                      const Options& options) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  const bool automatic = options.engine == Engine::automatic;
  const Engine first = automatic ? firstEngine(n) : options.engine;
  Attempt answer = run(first, coefficients, options);
  if (automatic && n <= kMaxOrder &&
      (answer.status != Status::solved || isPoor(answer, coefficients))) {
    const Engine other =
        first == Engine::bairstow ? Engine::aberth : Engine::bairstow;
    Attempt second = run(other, coefficients, options);
    if (second.status == Status::solved) {
      if (answer.status == Status::solved && isPoor(second, coefficients)) {
        withDisks(answer, coefficients, options);
        withDisks(second, coefficients, options);
        if (tighter(second.disks, answer.disks)) answer = std::move(second);
        return answer;
      }
      answer = std::move(second);
    }
  }
  if (options.bounds || options.polish) {
    withDisks(answer, coefficients, options);
  }
  return answer;
}

Solution consoleSolve(std::span<const double> coefficients,
                      const Options& options) {
  Attempt attempt = bairstowAttempt(coefficients, options, FactorStarts::fixed);
  if (options.bounds || options.polish) {
    withDisks(attempt, coefficients, options);
  }
  if (attempt.status != Status::solved) {
    return failed(attempt.status, attempt.reason, std::move(attempt.message));
  }
  Solution solution;
  solution.status = Status::solved;
  solution.engine = Engine::bairstow;
  solution.found = attempt.found;
  solution.roots = std::move(attempt.roots);
  solution.beyondRange.assign(solution.roots.size(), false);
  if (options.bounds) {
    solution.radii = std::move(attempt.disks.radii);
    solution.clusters = std::move(attempt.disks.clusters);
  }
  return solution;
}

// The roots of a scaling whose coefficients are rounded, with a root at zero
// for each of its lowest coefficients lost to underflow.
Attempt roundedAttempt(const PowerOfTwoScaling& rounded, Engine engine,
                       const Options& options) {
  const std::span<const double> scaled = rounded.coefficients;
  const int lost = zeroRootCount(scaled);
  Attempt attempt;
  attempt.engine = engine;
  attempt.status = Status::solved;
  if (lost + 1 < static_cast<int>(scaled.size())) {
    attempt = chosenAttempt(scaled.first(scaled.size() - lost), options);
  }
  attempt.roots.resize(scaled.size() - 1, 0.0);
  return attempt;
}

// The roots of p split at degree m: those of its high part, then those of
// its low part, each solved as a polynomial of its own, roots beyond the
// range given as scaledBack gives them.
Attempt splitAttempt(std::span<const double> coefficients, int m,
                     const Options& options) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  Options partOptions = options;
  partOptions.bounds = false;
  partOptions.sort = Sort::engine;
  Attempt attempt;
  for (const std::span<const double> part :
       {coefficients.first(n - m + 1), coefficients.last(m + 1)}) {
    Solution solved = solve(part, partOptions);
    if (solved.status != Status::solved) {
      attempt.status = solved.status;
      attempt.message = std::move(solved.message);
      return attempt;
    }
    if (attempt.roots.empty()) attempt.engine = solved.engine;
    attempt.roots.insert(attempt.roots.end(), solved.roots.begin(),
                         solved.roots.end());
  }
  attempt.status = Status::solved;
  return attempt;
}

// The solution with the roots in the order the engines and the preparation
// give them.
Solution solveInEngineOrder(std::span<const double> coefficients,
                            const Options& options) {
  if (Rejection rejected = rejection(coefficients, options);
      rejected.reason != Reason::none) {
    return failed(Status::invalidInput, rejected.reason,
                  std::move(rejected.message));
  }
  if (options.consoleRules) return consoleSolve(coefficients, options);

  // The roots at zero are exact; the rest, of order n - zeros, goes to the
  // engines, brought into range first where it needs it.
  const int zeros = zeroRootCount(coefficients);
  const std::span<const double> rest =
      coefficients.first(coefficients.size() - zeros);
  const int n = static_cast<int>(rest.size()) - 1;
  Attempt attempt;
  attempt.status = Status::solved;
  attempt.engine = options.engine == Engine::automatic
                       ? firstEngine(static_cast<int>(coefficients.size()) - 1)
                       : options.engine;
  int rootExponent = 0;
  bool provenOnGiven = false;  // disks still to prove on the given coefficients
  if (n > 0) {
    const std::optional<PowerOfTwoScaling> scaling = rangeScaling(rest);
    if (scaling) rootExponent = scaling->rootExponent;
    attempt = chosenAttempt(scaling ? scaling->coefficients : rest, options);
    // Where no exact scaling serves, the coefficients span more than the
    // range of a double: the roots split where the Newton polygon bends the
    // most, each part solved on its own, or, for a polygon of one edge, the
    // engines solve the rounded scaling.
    const std::optional<PowerOfTwoScaling> rounded =
        attempt.status == Status::solved || scaling ? std::nullopt
                                                    : roundedScaling(rest);
    if (rounded) {
      const int m = splitDegree(rest);
      attempt = m > 0 ? splitAttempt(rest, m, options)
                      : roundedAttempt(*rounded, attempt.engine, options);
      rootExponent = m > 0 ? 0 : rounded->rootExponent;
      provenOnGiven = true;
    }
    if (attempt.status != Status::solved) {
      return failed(attempt.status, attempt.reason, std::move(attempt.message));
    }
  }

  Solution solution;
  solution.status = Status::solved;
  solution.engine = attempt.engine;
  solution.roots = std::move(attempt.roots);
  std::vector<std::complex<double>>& roots = solution.roots;
  roots.resize(roots.size() + zeros, 0.0);
  solution.found = static_cast<int>(roots.size());
  if (options.bounds && !provenOnGiven) {
    // The radii are proven around the roots as the engines gave them, and
    // the disks' own groups stand unless disks of radius 0 at zero join.
    std::vector<double>& radii = solution.radii =
        std::move(attempt.disks.radii);
    if (zeros == 0) {
      solution.clusters = std::move(attempt.disks.clusters);
    } else {
      radii.resize(roots.size(), 0.0);
      solution.clusters = groupSizes(diskGroups(
          roots, radii, threadCount(options, static_cast<int>(roots.size()))));
    }
    for (std::size_t j = 0; j < roots.size(); ++j) {
      radii[j] = scaledBackRadius(radii[j], roots[j], rootExponent);
    }
  }
  // Roots beside others beyond the range are solved apart where no exact
  // scaling kept them all, or where the one that did took some below the
  // least normal double.
  const bool apart = provenOnGiven ||
                     (rootExponent > 0 &&
                      lostBelowNormal(std::span(roots).first(rest.size() - 1)));
  solution.beyondRange = scaledBack(roots, rootExponent);
  if (options.bounds && provenOnGiven) {
    disksOnGiven(coefficients, rest, solution,
                 threadCount(options, static_cast<int>(roots.size())));
  }
  if (n > 0 && apart) {
    solveBesideBeyond(coefficients, rest, options,
                      threadCount(options, static_cast<int>(roots.size())),
                      solution);
  }
  return solution;
}

}  // namespace

Solution solve(std::span<const double> coefficients) {
  return solve(coefficients, Options{});
}

// The loops of the solve go to the pool of the calling thread's way of
// sharing work, or, where the order asks for more than one thread, to a pool
// of the solve's own, started once for all its loops.
Solution solve(std::span<const double> coefficients, const Options& options) {
  const ArithmeticEnvironment environment;
  const WorkSharing& outer = currentSharing();
  std::optional<ThreadPool> own;
  if (!outer.pool) {
    const int threads =
        threadCount(options, static_cast<int>(coefficients.size()) - 1);
    if (threads > 1) own.emplace(static_cast<unsigned>(threads - 1));
  }
  const WorkSharing sharing{
      .pool = own ? &*own : outer.pool,
      .threads = outer.threads,
      .stop = options.stop.stop_possible() ? options.stop : outer.stop};
  const SharingScope scope(sharing);
  try {
    throwIfStopped();
    Solution solution = solveInEngineOrder(coefficients, options);
    sortRoots(solution, options.sort);
    return solution;
  } catch (const StopRequested&) {
    return failed(Status::stopped, Reason::none, "Stopped on request.");
  }
}

const char* version() { return kVersion; }

}  // namespace polyroots
