#include "root_finder.h"
#include "timed_solvers.h"

#ifdef POLYROOTS_BENCH_HAVE_SOFTWARE
#include "software_solve.h"
#endif

namespace polyroots::bench {

namespace {

template <typename Solve>
void timeSolve(benchmark::State& state, const OrderCorpus& corpus,
               Solve solve) {
  double realParts[kArrayCapacity];
  double imagParts[kArrayCapacity];
  for (auto _ : state) {
    for (const Coefficients& coefficients : corpus.timed) {
      benchmark::DoNotOptimize(solve(coefficients, realParts, imagParts));
      benchmark::ClobberMemory();
    }
  }
  countPerPolynomial(state, corpus);
}

}  // namespace

void timePolyroots(benchmark::State& state, const OrderCorpus& corpus) {
  timeSolve(state, corpus, solveWithPolyroots);
  state.counters["polys"] = static_cast<double>(corpus.timed.size());
  state.counters["left_out"] = corpus.leftOut;
}

#ifdef POLYROOTS_BENCH_HAVE_SOFTWARE
void timeSoftwareExtended(benchmark::State& state, const OrderCorpus& corpus) {
  timeSolve(state, corpus,
            [n = corpus.order](const Coefficients& coefficients,
                               double* realParts, double* imagParts) {
              return solveWithSoftwareExtended(coefficients.data(), n,
                                               realParts, imagParts);
            });
}
#endif

}  // namespace polyroots::bench
