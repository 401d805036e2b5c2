// The Aberth-Ehrlich engine at high orders, alone and with the inclusion
// disks, and the whole solve with radii and the default polish, on one
// thread and on every core: seeded random polynomials with uniform integer
// coefficients from -10 to 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "aberth/aberth_roots.h"
#include "accuracy/inclusion_disks.h"
#include "polyroots/polyroots.h"

namespace polyroots::bench {

namespace {

// Added to the order, so each order draws from its own stream while every thread count times the
// same polynomial.
constexpr std::uint64_t kSeed = 20240601;

std::vector<double> randomPolynomial(int n) {
  std::mt19937_64 engine(kSeed + static_cast<std::uint64_t>(n));
  std::vector<double> p(n + 1);
  // The remainder goes through int before 10 is taken off, since an unsigned 0 - 10 would wrap
  // around. The two ends are then redrawn from 1 to 10 where they came out zero, which keeps the
  // order at n and leaves no root at zero.
  for (double& a : p)
    a = static_cast<double>(static_cast<int>(engine() % 21) - 10);
  while (p.front() == 0.0) p.front() = static_cast<double>(engine() % 10 + 1);
  while (p.back() == 0.0) p.back() = static_cast<double>(engine() % 10 + 1);
  return p;
}

// The polynomial is drawn outside the timed loop. found outlives the loop so that the counters can
// report the sweeps and convergence of the last run.
void timeEngine(benchmark::State& state, int n, int threads, bool disks) {
  const std::vector<double> p = randomPolynomial(n);
  AberthRoots found;
  for (auto _ : state) {
    found = aberthRoots(p, {.threads = threads});
    if (disks) {
      benchmark::DoNotOptimize(inclusionDisks(p, found.roots, threads));
    }
    benchmark::ClobberMemory();
  }
  state.counters["sweeps"] = found.sweeps;
  state.counters["converged"] = found.converged;
  state.counters["threads"] = threads;
}

// Only bounds and threads are set, so the polish stays at whatever Options has by default.
void timeSolve(benchmark::State& state, int n, int threads) {
  const std::vector<double> p = randomPolynomial(n);
  Options options;
  options.bounds = true;
  options.threads = threads;
  for (auto _ : state) {
    benchmark::DoNotOptimize(solve(p, options));
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = threads;
}

}  // namespace

}  // namespace polyroots::bench

int main(int argc, char** argv) {
  using polyroots::bench::timeEngine;
  using polyroots::bench::timeSolve;
  benchmark::Initialize(&argc, argv);
  // Initialize has taken the library's own flags out of argv, so anything left over is a mistake
  // and ends the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // hardware_concurrency may return 0 where the count is unknown.
  const int cores =
      std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  for (int n : {20, 100, 1000, 10000}) {
    for (int threads : {1, cores}) {
      for (bool disks : {false, true}) {
        const std::string name =
            std::string(disks ? "aberth+disks/" : "aberth/") +
            std::to_string(n) + "/threads:" + std::to_string(threads);
        // The closure copies n, threads and disks, because it runs in RunSpecifiedBenchmarks,
        // after these loop variables are gone. Wall time decides the iterations, and CPU time is
        // taken over the whole process so that work on other threads counts too.
        benchmark::RegisterBenchmark(name.c_str(),
                                     [=](benchmark::State& state) {
                                       timeEngine(state, n, threads, disks);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
      }
    }
  }
  for (int n : {1000, 10000}) {
    for (int threads : {1, cores}) {
      const std::string name = "solve+radii+polish/" + std::to_string(n) +
                               "/threads:" + std::to_string(threads);
      benchmark::RegisterBenchmark(
          name.c_str(),
          [=](benchmark::State& state) { timeSolve(state, n, threads); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MeasureProcessCPUTime();
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
