#include "root_finder.h"
#include "timed_solvers.h"

namespace polyroots::bench {

void timePolyroots(benchmark::State& state, const OrderCorpus& corpus) {
  double realParts[kArrayCapacity];
  double imagParts[kArrayCapacity];
  for (auto _ : state) {
    for (const Coefficients& coefficients : corpus.timed) {
      benchmark::DoNotOptimize(
          solveWithPolyroots(coefficients, realParts, imagParts));
      benchmark::ClobberMemory();
    }
  }
  countPerPolynomial(state, corpus);
  state.counters["polys"] = static_cast<double>(corpus.timed.size());
  state.counters["left_out"] = corpus.leftOut;
}

}  // namespace polyroots::bench
