#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "arithmetic_environment.h"
#include "inclusion_disks.h"
#include "polish.h"
#include "polyroots/polyroots.h"
#include "root_finder.h"

namespace polyroots {

namespace {

// The starting values of the first factor; every later one starts from the
// extraction loop's own.
constexpr QuadraticFactor kFirstFactorStart{.r = 0.314159, .s = 0.271828};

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

Rejection rejection(std::span<const double> coefficients) {
  const long long n = static_cast<long long>(coefficients.size()) - 1;
  if (n < 1 || n > kMaxOrder) {
    return {Reason::wrongOrder, "Invalid order: n = " + std::to_string(n)};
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
  if (coefficients.back() == 0.0) {
    return {Reason::zeroConstantTerm,
            "Lowest coefficient (constant term) cannot be 0."};
  }
  if (!hasFiniteMonicForm(coefficients.data(), static_cast<int>(n))) {
    return {Reason::outOfRange,
            "Coefficients out of range: dividing by the highest coefficient "
            "overflows."};
  }
  return {};
}

}  // namespace

Solution solve(std::span<const double> coefficients) {
  return solve(coefficients, Options{});
}

Solution solve(std::span<const double> coefficients, const Options& options) {
  const ArithmeticEnvironment environment;
  if (Rejection rejected = rejection(coefficients);
      rejected.reason != Reason::none) {
    return failed(Status::invalidInput, rejected.reason,
                  std::move(rejected.message));
  }
  const int n = static_cast<int>(coefficients.size()) - 1;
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
                 std::max(options.restarts, 0))) {
    return failed(Status::noFactorFound, Reason::none,
                  "Convergence failure in quadratic x^2 + r*x + s.");
  }

  Solution solution;
  solution.status = Status::solved;
  solution.found = rootsFromFactors(table, n, realParts, imagParts);
  solution.roots.reserve(n);
  for (int j = 0; j < n; ++j)
    solution.roots.emplace_back(realParts[j], imagParts[j]);
  if (options.polish) {
    PolishedRoots polished = polishRoots(coefficients, solution.roots);
    solution.roots = std::move(polished.roots);
    if (options.bounds) {
      solution.radii = std::move(polished.disks.radii);
      solution.clusters = std::move(polished.disks.clusters);
    }
  } else if (options.bounds) {
    InclusionDisks disks = inclusionDisks(coefficients, solution.roots);
    solution.radii = std::move(disks.radii);
    solution.clusters = std::move(disks.clusters);
  }
  return solution;
}

const char* version() { return kVersion; }

}  // namespace polyroots
