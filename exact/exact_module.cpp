// The exact component's loadable module: its entries, solveExact and
// countRoots.
#include "exact/exact_module.h"

extern "C" __attribute__((visibility("default"))) void polyroots_exact_solve(
    const polyroots::ExactRequest& request,
    polyroots::ExactSolution& solution) {
  solution = request.fromWords
                 ? polyroots::solveExact(request.words, request.options)
                 : polyroots::solveExact(request.coefficients, request.options);
}

extern "C" __attribute__((visibility("default"))) void polyroots_exact_count(
    const polyroots::CountRequest& request, polyroots::RootCount& count) {
  count = request.fromWords
              ? polyroots::countRoots(request.words, request.region)
              : polyroots::countRoots(request.coefficients, request.region);
}
