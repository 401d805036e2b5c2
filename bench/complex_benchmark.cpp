// Complex coefficients against real ones of the same order: the whole
// solve with radii and the default polish, on one thread, for seeded
// random polynomials whose coefficients (real, or real and imaginary
// parts) are standard normal.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"

namespace {

constexpr std::uint64_t kSeed = 20270104;

// Polynomials drawn per order, solved in turn in each iteration, so that no
// one polynomial's sweeps decide the time.
constexpr int kPolynomials = 16;

template <typename Coefficient>
std::vector<std::vector<Coefficient>> randomPolynomials(int n) {
  std::mt19937_64 engine(kSeed + static_cast<std::uint64_t>(n));
  std::normal_distribution<double> normal;
  std::vector<std::vector<Coefficient>> polynomials(kPolynomials);
  for (std::vector<Coefficient>& p : polynomials) {
    p.resize(n + 1);
    for (Coefficient& a : p) {
      if constexpr (std::is_same_v<Coefficient, double>) {
        a = normal(engine);
      } else {
        const double re = normal(engine);
        a = {re, normal(engine)};
      }
    }
  }
  return polynomials;
}

template <typename Coefficient>
void timeSolve(benchmark::State& state, int n) {
  const auto polynomials = randomPolynomials<Coefficient>(n);
  polyroots::Options options;
  options.bounds = true;
  options.threads = 1;
  for (auto _ : state) {
    for (const auto& p : polynomials) {
      const polyroots::Solution solution = polyroots::solve(p, options);
      if (solution.status != polyroots::Status::solved) {
        state.SkipWithError(solution.message.c_str());
      }
      benchmark::DoNotOptimize(solution);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPolynomials);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (int n : {1, 2, 5, 10, 20, 50, 100, 300, 1000}) {
    const std::string order = std::to_string(n);
    benchmark::RegisterBenchmark(
        ("real/" + order).c_str(),
        [=](benchmark::State& state) { timeSolve<double>(state, n); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("complex/" + order).c_str(),
                                 [=](benchmark::State& state) {
                                   timeSolve<std::complex<double>>(state, n);
                                 })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
