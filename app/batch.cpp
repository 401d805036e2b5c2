#include "batch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "line_reader.h"
#include "polynomial_line.h"

namespace polyroots {

namespace {

// A window is solved in full before the next is read: enough lines to keep
// every thread busy, few enough bytes to keep memory small.
constexpr std::size_t kWindowLinesPerJob = 512;
constexpr std::size_t kMaxWindowLines = 16384;
constexpr std::size_t kMaxWindowBytes = std::size_t{4} << 20;
// Lines a thread takes at a time: small enough to even out slow ones.
constexpr std::size_t kLinesPerTake = 8;

struct InputLine {
  long long number = 0;
  std::string text;
  bool tooLong = false;
};

struct OutputBlock {
  std::string text;
  bool failed = false;
};

Solution failure(std::string message) {
  Solution solution;
  solution.status = Status::invalidInput;
  solution.message = std::move(message);
  return solution;
}

Solution solveLine(const InputLine& line, const Options& options) {
  if (line.tooLong) return failure("Invalid input: line too long.");
  const ParsedCoefficients parsed =
      parseCoefficients(splitBatchLine(line.text));
  if (!parsed.error.empty()) return failure(parsed.error);
  return solve(parsed.values, options);
}

OutputBlock formatLine(const InputLine& line, const BatchSettings& settings) {
  const NumberedSolution result{line.number, solveLine(line, settings.options)};
  OutputBlock block;
  block.failed = result.solution.status != Status::solved;
  switch (settings.format) {
    case Format::json:
      block.text = jsonRecord(result);
      break;
    case Format::csv:
      block.text = csvRows(result);
      break;
    case Format::text:
      block.text = block.failed ? "Error! Line " + std::to_string(line.number) +
                                      ": " + result.solution.message + "\n"
                                : textRoots(result.solution);
      break;
  }
  return block;
}

// Solves the window on the given count of threads, each taking the next few
// lines until none are left.
std::vector<OutputBlock> solveWindow(const std::vector<InputLine>& window,
                                     const BatchSettings& settings) {
  std::vector<OutputBlock> blocks(window.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (;;) {
      const std::size_t first = next.fetch_add(kLinesPerTake);
      if (first >= window.size()) return;
      const std::size_t last = std::min(first + kLinesPerTake, window.size());
      for (std::size_t i = first; i < last; ++i) {
        blocks[i] = formatLine(window[i], settings);
      }
    }
  };
  const std::size_t threads = std::min<std::size_t>(
      settings.jobs, (window.size() + kLinesPerTake - 1) / kLinesPerTake);
  std::vector<std::jthread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  return blocks;
}

}  // namespace

int runBatch(int inputFd, const BatchSettings& settings, std::ostream& out) {
  LineReader reader(inputFd);
  const std::size_t windowLines = std::min(
      kMaxWindowLines, kWindowLinesPerJob * std::max(settings.jobs, 1u));
  if (settings.format == Format::csv) out << csvHeader();
  bool anyFailed = false;
  bool first = true;
  long long number = 0;
  LineReader::Result result = LineReader::Result::line;
  std::vector<InputLine> window;
  std::string text;
  while (result != LineReader::Result::end &&
         result != LineReader::Result::error && out) {
    window.clear();
    std::size_t bytes = 0;
    // A window also ends where the input pauses, so that the results of
    // lines already written reach the reader without waiting for more.
    while (window.size() < windowLines && bytes < kMaxWindowBytes &&
           (window.empty() || !reader.wouldWait())) {
      result = reader.next(text);
      if (result == LineReader::Result::end ||
          result == LineReader::Result::error) {
        break;
      }
      ++number;
      if (result == LineReader::Result::line && isSkippedBatchLine(text)) {
        continue;
      }
      bytes += text.size();
      window.push_back({number, text, result == LineReader::Result::tooLong});
    }
    for (const OutputBlock& block : solveWindow(window, settings)) {
      // In text, an empty line stands between two polynomials.
      if (settings.format == Format::text && !first) out << '\n';
      first = false;
      out << block.text;
      anyFailed = anyFailed || block.failed;
    }
    out.flush();
  }
  if (result == LineReader::Result::error) {
    std::fprintf(stderr, "Error! Cannot read input: %s.\n",
                 std::strerror(reader.error()));
    return 1;
  }
  return anyFailed ? 1 : 0;
}

}  // namespace polyroots
