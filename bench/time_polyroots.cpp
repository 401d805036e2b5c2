// polyroots timed over an order's corpus: the library's solve with and
// without its certificate, and Bairstow's engine alone.
#include "bairstow/root_finder.h"
#include "timed_solvers.h"

#ifdef POLYROOTS_BENCH_HAVE_SOFTWARE
#include "software_solve.h"
#endif

namespace polyroots::bench {

namespace {

// Times any callable with the signature of solveWithPolyroots. The two root buffers are shared by
// all calls, each overwriting the last one's roots, so no allocation here enters the timing.
template <typename Solve>
void timeSolve(benchmark::State& state, const OrderCorpus& corpus,
               Solve solve) {
  double realParts[kArrayCapacity];
  double imagParts[kArrayCapacity];
  for (auto _ : state) {
    for (const Coefficients& coefficients : corpus.timed) {
      benchmark::DoNotOptimize(solve(coefficients, realParts, imagParts));
      // The roots are written but not read here; the clobber makes the compiler treat those writes
      // as observed, so they can't be dropped.
      benchmark::ClobberMemory();
    }
  }
  countPerPolynomial(state, corpus);
}

}  // namespace

void timePolyroots(benchmark::State& state, const OrderCorpus& corpus) {
  timeSolve(state, corpus, solveWithPolyroots);
  state.counters["polys"] = static_cast<double>(corpus.timed.size());
  // With polys this adds up to the whole drawn corpus of an order: 100 integer and 100 normal
  // polynomials, so 3 left out means polys is 197.
  state.counters["left_out"] = corpus.leftOut;
}

namespace {

// Solves through the public solve() with one Options object for the whole run. Fields not set
// here, such as threads, keep their defaults.
void timeLibrary(benchmark::State& state, const OrderCorpus& corpus,
                 Engine engine, bool bounds, bool polish) {
  Options options;
  options.engine = engine;
  options.bounds = bounds;
  options.polish = polish;
  int unsolved = 0;
  for (const Coefficients& coefficients : corpus.timed) {
    // The comparison adds 1 for each status other than solved. A polynomial counted here is still
    // solved in the timed loop, so its time is part of per_poly.
    unsolved += solve(coefficients, options).status != Status::solved;
  }
  for (auto _ : state) {
    for (const Coefficients& coefficients : corpus.timed) {
      benchmark::DoNotOptimize(solve(coefficients, options));
      benchmark::ClobberMemory();
    }
  }
  countPerPolynomial(state, corpus);
  state.counters["unsolved"] = unsolved;
}

}  // namespace

void timeBairstowEngine(benchmark::State& state, const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::bairstow, false, false);
}

void timeAberthEngine(benchmark::State& state, const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::aberth, false, false);
}

void timeBairstowPolished(benchmark::State& state, const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::bairstow, true, true);
}

void timeAberthPolished(benchmark::State& state, const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::aberth, true, true);
}

// This and the next two differ by one flag at a time, radii and then polish, so the difference of
// neighbouring times is the cost of that step.
void timeAutomatic(benchmark::State& state, const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::automatic, false, false);
}

void timeAutomaticWithRadii(benchmark::State& state,
                            const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::automatic, true, false);
}

void timeAutomaticPolished(benchmark::State& state, const OrderCorpus& corpus) {
  timeLibrary(state, corpus, Engine::automatic, true, true);
}

#ifdef POLYROOTS_BENCH_HAVE_SOFTWARE
void timeSoftwareExtended(benchmark::State& state, const OrderCorpus& corpus) {
  // The software entry takes a bare pointer, so the order is captured from the corpus; it holds
  // for each polynomial, as all are drawn with order + 1 coefficients.
  timeSolve(state, corpus,
            [n = corpus.order](const Coefficients& coefficients,
                               double* realParts, double* imagParts) {
              return solveWithSoftwareExtended(coefficients.data(), n,
                                               realParts, imagParts);
            });
}
#endif

}  // namespace polyroots::bench
