// GSL's polynomial solver, timed over an order's corpus as a peer.
#include <gsl/gsl_errno.h>
#include <gsl/gsl_poly.h>

#include <vector>

#include "timed_solvers.h"

namespace polyroots::bench {

void timeGsl(benchmark::State& state, const OrderCorpus& corpus) {
  // A failed solve is counted, not turned into an abort.
  gsl_set_error_handler_off();
  const int n = corpus.order;
  // GSL takes the coefficients lowest order first.
  std::vector<std::vector<double>> lowestFirst;
  for (const Coefficients& coefficients : corpus.timed) {
    lowestFirst.emplace_back(coefficients.rbegin(), coefficients.rend());
  }
  // The workspace is sized by the number of coefficients, not the order; one suffices because the
  // whole corpus has order n.
  gsl_poly_complex_workspace* workspace =
      gsl_poly_complex_workspace_alloc(n + 1);
  // Real and imaginary parts alternate, so order 3 fills 6 doubles.
  std::vector<double> roots(2 * n);

  int failed = 0;
  for (const std::vector<double>& a : lowestFirst) {
    if (gsl_poly_complex_solve(a.data(), n + 1, workspace, roots.data()) !=
        GSL_SUCCESS) {
      ++failed;
    }
  }
  for (auto _ : state) {
    for (const std::vector<double>& a : lowestFirst) {
      benchmark::DoNotOptimize(
          gsl_poly_complex_solve(a.data(), n + 1, workspace, roots.data()));
      benchmark::ClobberMemory();
    }
  }
  gsl_poly_complex_workspace_free(workspace);
  countPerPolynomial(state, corpus);
  state.counters["failed"] = failed;
}

}  // namespace polyroots::bench
