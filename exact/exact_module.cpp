// The exact component's loadable module: its entry, solveExact.
#include "exact/exact_module.h"

extern "C" __attribute__((visibility("default"))) void polyroots_exact_solve(
    const polyroots::ExactRequest& request,
    polyroots::ExactSolution& solution) {
  solution = request.fromWords
                 ? polyroots::solveExact(request.words, request.options)
                 : polyroots::solveExact(request.coefficients, request.options);
}
