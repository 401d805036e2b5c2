// Times the batch mode over a seeded file of polynomials of orders 3 to 20:
// polynomials per second for 1, 2, 4 and 8 threads and all cores, and the
// peak memory of the process. Then over ten times as many polynomials of
// order 1, the cheapest lines, where handing out the lines costs most beside
// solving them: with 1 thread and all cores.
//
// --batch_polynomials=N sets the size of the first file (default 100000).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/standard_output.h"
#include "base/thread_pool.h"

namespace polyroots::bench {

namespace {

constexpr long kDefaultPolynomials = 100000;
constexpr std::uint64_t kSeed = 20261222;

// One polynomial per line of orders lowest to highest, integer coefficients
// from -10 to 10, the highest and the constant one never zero.
void writeBatchFile(const std::filesystem::path& path, long count, int lowest,
                    int highest) {
  std::mt19937_64 random(kSeed);
  std::uniform_int_distribution<int> order(lowest, highest);
  std::uniform_int_distribution<int> coefficient(-10, 10);
  std::ofstream file(path);
  for (long i = 0; i < count; ++i) {
    const int n = order(random);
    for (int k = 0; k <= n; ++k) {
      int c = coefficient(random);
      if (c == 0 && (k == 0 || k == n)) c = 1;
      file << c << (k < n ? ' ' : '\n');
    }
  }
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void timeBatch(benchmark::State& state, const std::string& path, long count,
               unsigned jobs) {
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    const int input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    FileDescriptorBuffer buffer(sink);
    std::ostream out(&buffer);
    BatchSettings settings;
    settings.format = Format::json;
    settings.jobs = jobs;
    benchmark::DoNotOptimize(runBatch(input, settings, out, std::cerr));
    ::close(input);
  }
  ::close(sink);
  state.counters["polys_per_s"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = peakMegabytes();
}

// Takes --batch_polynomials=N out of the arguments.
long takePolynomialCount(int& argc, char** argv) {
  constexpr std::string_view kFlag = "--batch_polynomials=";
  long count = kDefaultPolynomials;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kFlag)) {
      count = std::atol(argv[i] + kFlag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return count > 0 ? count : kDefaultPolynomials;
}

}  // namespace

int run(int argc, char** argv) {
  const long count = takePolynomialCount(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("polyroots_batch_" + std::to_string(::getpid()) + ".txt");
  writeBatchFile(path, count, 3, 20);
  const std::filesystem::path cheapPath =
      std::filesystem::temp_directory_path() /
      ("polyroots_batch_cheap_" + std::to_string(::getpid()) + ".txt");
  const long cheapCount = 10 * count;
  writeBatchFile(cheapPath, cheapCount, 1, 1);
  const unsigned cores = usableCores();
  std::vector<unsigned> jobs{1, 2, 4, 8};
  if (cores != 1 && cores != 2 && cores != 4 && cores != 8) {
    jobs.push_back(cores);
  }
  for (const unsigned j : jobs) {
    benchmark::RegisterBenchmark(("batch/jobs:" + std::to_string(j)).c_str(),
                                 [&path, count, j](benchmark::State& state) {
                                   timeBatch(state, path.string(), count, j);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  for (const unsigned j : {1u, cores}) {
    benchmark::RegisterBenchmark(
        ("batch_order_1/jobs:" + std::to_string(j)).c_str(),
        [&cheapPath, cheapCount, j](benchmark::State& state) {
          timeBatch(state, cheapPath.string(), cheapCount, j);
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(path);
  std::filesystem::remove(cheapPath);
  return 0;
}

}  // namespace polyroots::bench

int main(int argc, char** argv) { return polyroots::bench::run(argc, argv); }
