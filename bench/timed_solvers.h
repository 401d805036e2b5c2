// Benchmark bodies: each solves every polynomial of an order's corpus once
// per iteration. The peers are built in only when CMake found their library.
#pragma once

#include <benchmark/benchmark.h>

#include "corpus.h"

namespace polyroots::bench {

// Adds the counter that shows the time per polynomial of the corpus.
inline void countPerPolynomial(benchmark::State& state,
                               const OrderCorpus& corpus) {
  state.counters["per_poly"] =
      benchmark::Counter(static_cast<double>(corpus.timed.size()),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

// factorize plus rootsFromFactors, as the console runs them.
void timePolyroots(benchmark::State& state, const OrderCorpus& corpus);

// The Aberth-Ehrlich engine alone, without radii, on one thread.
void timeAberth(benchmark::State& state, const OrderCorpus& corpus);

// solve() as the library's users call it: with Bairstow's engine and the
// Aberth-Ehrlich engine, without radii and with radii and polish, and the
// automatic choice without radii, with radii and with radii and polish.
void timeBairstowEngine(benchmark::State& state, const OrderCorpus& corpus);
void timeAberthEngine(benchmark::State& state, const OrderCorpus& corpus);
void timeBairstowPolished(benchmark::State& state, const OrderCorpus& corpus);
void timeAberthPolished(benchmark::State& state, const OrderCorpus& corpus);
void timeAutomatic(benchmark::State& state, const OrderCorpus& corpus);
void timeAutomaticWithRadii(benchmark::State& state, const OrderCorpus& corpus);
void timeAutomaticPolished(benchmark::State& state, const OrderCorpus& corpus);

#ifdef POLYROOTS_BENCH_HAVE_SOFTWARE
// factorize plus rootsFromFactors with the extended arithmetic in software.
void timeSoftwareExtended(benchmark::State& state, const OrderCorpus& corpus);
#endif

#ifdef POLYROOTS_BENCH_HAVE_GSL
// gsl_poly_complex_solve, with its workspace allocated outside the timing.
void timeGsl(benchmark::State& state, const OrderCorpus& corpus);
#endif

#ifdef POLYROOTS_BENCH_HAVE_EIGEN
// Eigen::PolynomialSolver::compute, one solver object reused.
void timeEigen(benchmark::State& state, const OrderCorpus& corpus);
#endif

}  // namespace polyroots::bench
