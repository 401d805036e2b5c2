// Times the picture of a lone root x = 10^e for e from -300 to 300, as SVG
// and PNG: the same at every zoom, as a guide far beyond the view is left
// out, where the unit circle stroked whole took minutes and gigabytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "polyroots/picture.h"
#include "polyroots/polyroots.h"

namespace {

void LoneRootPicture(benchmark::State& state, const char* extension) {
  const double root = std::pow(10.0, static_cast<double>(state.range(0)));
  polyroots::Options options;
  options.bounds = true;
  const std::vector<double> coefficients{1, -root};
  const polyroots::Solution solution = polyroots::solve(coefficients, options);
  const std::string path = "/tmp/polyroots_picture_benchmark_" +
                           std::to_string(::getpid()) + extension;
  for (auto _ : state) {
    const std::string error = polyroots::writeRootPicture(solution, path);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  std::remove(path.c_str());
}

BENCHMARK_CAPTURE(LoneRootPicture, svg, ".svg")
    ->Arg(0)
    ->Arg(-3)
    ->Arg(-12)
    ->Arg(-300)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoneRootPicture, png, ".png")
    ->Arg(0)
    ->Arg(-3)
    ->Arg(-12)
    ->Arg(-300)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
