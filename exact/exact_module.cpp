// The exact component's loadable module: its table, with solveExact as the
// solve.
#include "exact/exact_module.h"

namespace {

void solve(const polyroots::ExactRequest& request,
           polyroots::ExactSolution& solution) {
  solution = request.fromWords
                 ? polyroots::solveExact(request.words, request.options)
                 : polyroots::solveExact(request.coefficients, request.options);
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const polyroots::ExactModuleTable polyroots_exact_module{
    .version = polyroots::kExactModuleStamp.version,
    .requestSize = polyroots::kExactModuleStamp.requestSize,
    .solutionSize = polyroots::kExactModuleStamp.solutionSize,
    .solve = solve};
