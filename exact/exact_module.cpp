// The exact component's loadable module: its table, with solveExact and
// countRoots.
#include "exact/exact_module.h"

namespace {

void solve(const polyroots::ExactRequest& request,
           polyroots::ExactSolution& solution) {
  solution = request.fromWords
                 ? polyroots::solveExact(request.words, request.options)
                 : polyroots::solveExact(request.coefficients, request.options);
}

void count(const polyroots::CountRequest& request,
           polyroots::RootCount& count) {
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
