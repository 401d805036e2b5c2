#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "arithmetic_environment.h"
#include "inclusion_disks.h"
#include "polish.h"
#include "polyroots/polyroots.h"
#include "polyroots/version.h"

namespace polyroots {

namespace {

// The starting values of the first factor; every later one starts from the
// extraction loop's own.
constexpr QuadraticFactor kFirstFactorStart{.s = 0.271828, .r = 0.314159};

Solution failed(Status status, std::string message) {
  Solution solution;
  solution.status = status;
  solution.message = std::move(message);
  return solution;
}

// The reason the coefficients cannot be solved, checked in the order the
// console reads and checks them; empty when they can.
std::string invalidInputReason(std::span<const double> coefficients) {
  const long long n = static_cast<long long>(coefficients.size()) - 1;
  if (n < 1 || n > kMaxOrder) {
    return "Invalid order: n = " + std::to_string(n);
  }
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    if (std::isnan(coefficients[i])) return "Invalid input: not a number.";
    if (std::isinf(coefficients[i])) return "Number out of range.";
    if (i == 0 && coefficients[0] == 0.0) {
      return "Highest coefficient cannot be 0.";
    }
  }
  if (coefficients.back() == 0.0) {
    return "Lowest coefficient (constant term) cannot be 0.";
  }
  if (!hasFiniteMonicForm(coefficients.data(), static_cast<int>(n))) {
    return "Coefficients out of range: dividing by the highest coefficient "
           "overflows.";
  }
  return {};
}

}  // namespace

Solution solve(std::span<const double> coefficients) {
  return solve(coefficients, Options{});
}

Solution solve(std::span<const double> coefficients, const Options& options) {
  const ArithmeticEnvironment environment;
  if (std::string reason = invalidInputReason(coefficients); !reason.empty()) {
    return failed(Status::invalidInput, std::move(reason));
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
    return failed(Status::noFactorFound,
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
