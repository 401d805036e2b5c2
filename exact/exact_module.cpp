// The exact component's loadable module: its table, whose entries solve and
// count on coefficients (solveExact, countRoots) or on the text of an
// expression (solveExactExpression, countExpressionRoots).
#include "exact/exact_module.h"

namespace {

// The first source that is set wins, in the order expression, words, complex coefficients,
// doubles, and the others are ignored. The result is assigned over whatever solution held.
void solve(const polyroots::ExactRequest& request,
           polyroots::ExactSolution& solution) {
  if (request.expression) {
    solution =
        polyroots::solveExactExpression(*request.expression, request.options);
    return;
  }
  // The flag decides, not the span: an empty list of words still goes to the overload for words.
  if (request.fromWords) {
    solution = polyroots::solveExact(request.words, request.options);
  } else if (!request.complexCoefficients.empty()) {
    // Complex coefficients have no flag, so an empty span here means the doubles.
    solution =
        polyroots::solveExact(request.complexCoefficients, request.options);
  } else {
    solution = polyroots::solveExact(request.coefficients, request.options);
  }
}

// The order is that of solve, without complex coefficients, which a CountRequest cannot carry.
void count(const polyroots::CountRequest& request,
           polyroots::RootCount& count) {
  if (request.expression) {
    count =
        polyroots::countExpressionRoots(*request.expression, request.region);
    return;
  }
  count = request.fromWords
              ? polyroots::countRoots(request.words, request.region)
              : polyroots::countRoots(request.coefficients, request.region);
}

}  // namespace

// The unmangled name must stay equal to kExactModuleTableName. Without extern "C" directly on the
// declaration, a const at namespace scope would have internal linkage and not be exported.
extern "C" __attribute__((visibility("default")))
const polyroots::ExactModuleTable polyroots_exact_module{
    .version = polyroots::kExactModuleStamp.version,
    .requestSize = polyroots::kExactModuleStamp.requestSize,
    .solutionSize = polyroots::kExactModuleStamp.solutionSize,
    .countRequestSize = polyroots::kExactModuleStamp.countRequestSize,
    .countSize = polyroots::kExactModuleStamp.countSize,
    .solve = solve,
    .count = count};
