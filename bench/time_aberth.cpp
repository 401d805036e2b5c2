// The Aberth-Ehrlich engine alone, timed over an order's corpus.
#include "aberth/aberth_roots.h"
#include "timed_solvers.h"

namespace polyroots::bench {

void timeAberth(benchmark::State& state, const OrderCorpus& corpus) {
  int unconverged = 0;
  for (const Coefficients& coefficients : corpus.timed) {
    // Counted in a pass of its own, before the timed loop: the tally costs no measured time and
    // stays a number of polynomials, however many iterations the benchmark runs.
    unconverged += !aberthRoots(coefficients).converged;
  }
  for (auto _ : state) {
    for (const Coefficients& coefficients : corpus.timed) {
      benchmark::DoNotOptimize(aberthRoots(coefficients));
      benchmark::ClobberMemory();
    }
  }
  countPerPolynomial(state, corpus);
  state.counters["unconverged"] = unconverged;
}

}  // namespace polyroots::bench
