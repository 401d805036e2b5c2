// Times polyroots against the peer solvers on the same polynomials, order by
// order, and closes with a table of the time per polynomial and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "corpus.h"
#include "timed_solvers.h"

namespace polyroots::bench {

namespace {

using TimeCorpus = void (*)(benchmark::State&, const OrderCorpus&);

// One peer column of the comparison. The name serves as the column heading and as the first part
// of the benchmark name, so two entries must not share one: their times would be added up under
// the same key.
struct Solver {
  const char* name;
  TimeCorpus time;
};

// Both the registration in run and the columns of printSummary walk this list, so an entry added
// here gets its benchmarks and its column without further changes. The order here is the column
// order.
const std::vector<Solver>& peers() {
  static const std::vector<Solver> built{
      {"bairstow", timeBairstowEngine},
      {"aberth", timeAberth},
      {"aberth-api", timeAberthEngine},
      {"bairstow+polish", timeBairstowPolished},
      {"aberth+polish", timeAberthPolished},
      {"auto", timeAutomatic},
      {"auto+radii", timeAutomaticWithRadii},
      {"auto+polish", timeAutomaticPolished},
#ifdef POLYROOTS_BENCH_HAVE_SOFTWARE
      {"software", timeSoftwareExtended},
#endif
#ifdef POLYROOTS_BENCH_HAVE_GSL
      {"gsl", timeGsl},
#endif
#ifdef POLYROOTS_BENCH_HAVE_EIGEN
      {"eigen", timeEigen},
#endif
  };
  return built;
}

// Tells which peers this build lacks, one note for each undefined macro. run calls it before the
// benchmarks and again below the table.
void printMissingPeers() {
#ifndef POLYROOTS_BENCH_HAVE_SOFTWARE
  std::printf(
      "Note: the software extended type is not timed; it needs Boost "
      "1.81 (libboost1.81-dev) and a build with the hardware type.\n");
#endif
#ifndef POLYROOTS_BENCH_HAVE_GSL
  std::printf(
      "Note: GSL is not compared; libgsl-dev was not found when the "
      "benchmark was configured.\n");
#endif
#ifndef POLYROOTS_BENCH_HAVE_EIGEN
  std::printf(
      "Note: Eigen is not compared; libeigen3-dev was not found when "
      "the benchmark was configured.\n");
#endif
}

// Builds the key that ties a registered benchmark to its time in the summary, such as gsl/7. The
// library appends suffixes to the name for settings such as UseRealTime or Iterations; with those
// on a registration, the lookup in printSummary would miss.
std::string benchmarkName(const char* solver, int order) {
  return std::string(solver) + "/" + std::to_string(order);
}

// Passes everything to the console and keeps the time per iteration of each
// benchmark, averaged over repetitions, for the closing table.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text: the output is read in logs as often as on a terminal.
  SummaryReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as the mean and median; adding
      // those would distort the average. A run that ended in an error has no usable time.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Timing& timing = timings_[run.benchmark_name()];
      // The adjusted time is per iteration in the run's own unit, and the multiplier is units per
      // second: 250 microseconds / 1e6 gives 0.00025 seconds.
      timing.seconds += run.GetAdjustedRealTime() /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
      ++timing.runs;
    }
  }

  // Seconds per iteration, or a negative value when the benchmark did not run.
  double secondsPerIteration(const std::string& name) const {
    const auto found = timings_.find(name);
    if (found == timings_.end()) return -1.0;
    // runs is at least 1 here, because ReportRuns counts a run as soon as it creates the entry.
    return found->second.seconds / found->second.runs;
  }

 private:
  struct Timing {
    double seconds = 0.0;
    int runs = 0;
  };
  std::map<std::string, Timing> timings_;
};

void printSummary(const SummaryReporter& reporter,
                  const std::vector<OrderCorpus>& corpora) {
  std::printf(
      "\nTime per polynomial in microseconds; each ratio is polyroots' "
      "time over the other's (polyroots: factorize and rootsFromFactors; "
      "aberth: the second engine alone, without radii; bairstow, "
      "aberth-api, auto: solve() with that engine, auto+radii with "
      "Options::bounds, bairstow+polish, aberth+polish and auto+polish with "
      "bounds and polish; software: the "
      "same root finder with its extended arithmetic in software).\n");
  std::printf("order  polys  left out  polyroots");
  // Each column as wide as its name, at least nine characters.
  const auto width = [](const Solver& peer) {
    // bairstow+polish gets 15 characters, while gsl is padded to 9.
    return std::max(9, static_cast<int>(std::strlen(peer.name)));
  };
  for (const Solver& peer : peers()) {
    std::printf("  %*s   ratio", width(peer), peer.name);
  }
  std::printf("\n");
  for (const OrderCorpus& corpus : corpora) {
    const double ours =
        reporter.secondsPerIteration(benchmarkName("polyroots", corpus.order));
    // No time means that the order had an empty corpus or that a benchmark filter excluded it.
    // Without it no ratio can be formed, so the row is dropped; past this line polys is not zero.
    if (ours < 0.0) continue;
    const double polys = static_cast<double>(corpus.timed.size());
    // One iteration solves the whole corpus, hence the division: 0.0004 seconds over 200
    // polynomials prints as 2.00.
    std::printf("%5d  %5zu  %8d  %9.2f", corpus.order, corpus.timed.size(),
                corpus.leftOut, ours / polys * 1e6);
    for (const Solver& peer : peers()) {
      const double theirs =
          reporter.secondsPerIteration(benchmarkName(peer.name, corpus.order));
      if (theirs < 0.0) {
        std::printf("  %*s  %6s", width(peer), "-", "-");
      } else {
        // Both times cover the same polynomials, so the count cancels out of the ratio. 2
        // microseconds against 4 gives 0.5: below 1, polyroots is the faster.
        std::printf("  %*.2f  %6.3g", width(peer), theirs / polys * 1e6,
                    ours / theirs);
      }
    }
    std::printf("\n");
  }
  std::printf(
      "Left out: polynomials that would reach the recovery prompt; "
      "no solver is timed on them.\n");
}

}  // namespace

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  printMissingPeers();

  // The benchmark lambdas keep references to these elements, so the vector must be complete before
  // the first registration and live until the benchmarks have run. A later push_back could move
  // the elements and leave the references dangling.
  std::vector<OrderCorpus> corpora;
  for (int order = kLowestOrder; order <= kHighestOrder; ++order) {
    corpora.push_back(makeOrderCorpus(order));
  }
  for (const OrderCorpus& corpus : corpora) {
    if (corpus.timed.empty()) continue;
    benchmark::RegisterBenchmark(
        benchmarkName("polyroots", corpus.order).c_str(),
        [&corpus](benchmark::State& state) { timePolyroots(state, corpus); })
        ->Unit(benchmark::kMicrosecond);
    for (const Solver& peer : peers()) {
      benchmark::RegisterBenchmark(
          benchmarkName(peer.name, corpus.order).c_str(),
          [&corpus, time = peer.time](benchmark::State& state) {
            time(state, corpus);
          })
          ->Unit(benchmark::kMicrosecond);
    }
  }

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printSummary(reporter, corpora);
  printMissingPeers();
  return 0;
}

}  // namespace polyroots::bench

int main(int argc, char** argv) { return polyroots::bench::run(argc, argv); }
