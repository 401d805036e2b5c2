// The exact component's loadable module: its table, with solveExact and
// countRoots, on coefficients or on an expression expanded exactly.
#include "exact/exact_module.h"

#include <utility>

#include "exact/exact_expansion.h"
#include "exact/exact_polynomial_solve.h"

namespace {

void solve(const polyroots::ExactRequest& request,
           polyroots::ExactSolution& solution) {
  if (!request.expression.empty()) {
    polyroots::ExactReading reading =
        polyroots::expandExactly(request.expression);
    solution = {};  // Status::invalidInput
    if (reading.reason != polyroots::Reason::none) {
      solution.reason = reading.reason;
      solution.message = std::move(reading.message);
    } else {
      solution =
          polyroots::solveExactPolynomial(reading.polynomial, request.options);
    }
    return;
  }
  if (request.fromWords) {
    solution = polyroots::solveExact(request.words, request.options);
  } else if (!request.complexCoefficients.empty()) {
    solution =
        polyroots::solveExact(request.complexCoefficients, request.options);
  } else {
    solution = polyroots::solveExact(request.coefficients, request.options);
  }
}

void count(const polyroots::CountRequest& request,
           polyroots::RootCount& count) {
  if (!request.expression.empty()) {
    polyroots::ExactReading reading =
        polyroots::expandExactly(request.expression);
    count = {};  // Status::invalidInput
    if (reading.reason != polyroots::Reason::none) {
      count.reason = reading.reason;
      count.message = std::move(reading.message);
    } else {
      count = polyroots::countExactPolynomialRoots(reading.polynomial,
                                                   request.region);
    }
    return;
  }
  count = request.fromWords
              ? polyroots::countRoots(request.words, request.region)
              : polyroots::countRoots(request.coefficients, request.region);
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const polyroots::ExactModuleTable polyroots_exact_module{
    .version = polyroots::kExactModuleStamp.version,
    .requestSize = polyroots::kExactModuleStamp.requestSize,
    .solutionSize = polyroots::kExactModuleStamp.solutionSize,
    .countRequestSize = polyroots::kExactModuleStamp.countRequestSize,
    .countSize = polyroots::kExactModuleStamp.countSize,
    .solve = solve,
    .count = count};
