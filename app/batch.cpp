#include "batch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "line_reader.h"
#include "polynomial_line.h"

namespace polyroots {

namespace {

// Lines read but not yet written: enough to keep every thread busy while a
// slow polynomial holds up the output, few enough to keep memory small.
constexpr std::size_t kLinesInFlightPerJob = 256;
constexpr std::size_t kMaxLinesInFlight = 16384;
constexpr std::size_t kMaxBytesInFlight = std::size_t{4} << 20;

struct InputLine {
  long long number = 0;
  long long index = 0;  // among the polynomial lines
  std::string text;
  bool tooLong = false;
};

struct OutputBlock {
  std::string text;
  bool failed = false;
};

NumberedSolution solveLine(const InputLine& line,
                           const BatchSettings& settings) {
  NumberedSolution result{.line = line.number, .solution = {}, .key = {}};
  std::vector<std::string_view> words = splitBatchLine(line.text);
  if (settings.keyed) result.key = takeKey(words);
  if (line.tooLong) {
    result.solution.message = "Invalid input: line too long.";
  } else {
    result.solution = solveWords(words, settings.options);
  }
  return result;
}

OutputBlock formatLine(const InputLine& line, const BatchSettings& settings,
                       unsigned worker) {
  const NumberedSolution result = solveLine(line, settings);
  if (settings.solved) settings.solved(worker, line.index, result);
  OutputBlock block;
  block.failed = result.solution.status != Status::solved;
  switch (settings.format) {
    case Format::json:
      block.text = jsonRecord(result);
      break;
    case Format::csv:
      block.text = csvRows(result, settings.options.bounds);
      break;
    case Format::none:
      break;
    case Format::text:
      block.text = textRecord(result);
      break;
  }
  return block;
}

// One line on its way through: read, solved by some thread, written in turn.
struct Slot {
  InputLine line;
  OutputBlock block;
  bool done = false;
};

// The lines between the reader and the writer. Slot i % slots.size() holds
// line i; lines [written, read) are in flight, [taken, read) wait for a
// thread.
struct Pipeline {
  explicit Pipeline(std::size_t capacity) : slots(capacity) {}

  std::vector<Slot> slots;
  std::mutex mutex;
  std::condition_variable lineRead;
  std::condition_variable lineDone;
  std::size_t read = 0;
  std::size_t taken = 0;
  std::size_t written = 0;
  std::size_t bytesInFlight = 0;
  bool inputEnded = false;

  Slot& slot(std::size_t index) { return slots[index % slots.size()]; }
};

// A solving thread: takes the next line read, solves it and marks it done,
// until the input has ended and every line is taken.
void solveLines(Pipeline& pipeline, const BatchSettings& settings,
                unsigned worker) {
  std::unique_lock lock(pipeline.mutex);
  for (;;) {
    pipeline.lineRead.wait(lock, [&] {
      return pipeline.taken < pipeline.read || pipeline.inputEnded;
    });
    if (pipeline.taken == pipeline.read) return;
    Slot& slot = pipeline.slot(pipeline.taken++);
    lock.unlock();
    OutputBlock block = formatLine(slot.line, settings, worker);
    lock.lock();
    slot.block = std::move(block);
    slot.done = true;
    pipeline.lineDone.notify_one();
  }
}

}  // namespace

int runBatch(int inputFd, const BatchSettings& settings, std::ostream& out) {
  const unsigned jobs = std::max(settings.jobs, 1u);
  Pipeline pipeline(std::min(kMaxLinesInFlight, kLinesInFlightPerJob * jobs));
  std::vector<std::jthread> threads;
  for (unsigned t = 0; t < jobs; ++t) {
    threads.emplace_back([&, t] { solveLines(pipeline, settings, t); });
  }

  LineReader reader(inputFd);
  LineReader::Result result = LineReader::Result::line;
  long long number = 0;
  bool anyFailed = false;
  bool first = true;
  std::string text;
  if (settings.format == Format::csv) {
    out << csvHeader(settings.options.bounds, settings.keyed);
  }
  std::unique_lock lock(pipeline.mutex);
  for (;;) {
    // Write every line that is done, in input order.
    while (pipeline.written < pipeline.read &&
           pipeline.slot(pipeline.written).done) {
      Slot& slot = pipeline.slot(pipeline.written);
      const OutputBlock block = std::move(slot.block);
      pipeline.bytesInFlight -= slot.line.text.size();
      slot.done = false;
      ++pipeline.written;
      lock.unlock();
      // In text, an empty line stands between two polynomials, unless each
      // line carries its key.
      if (settings.format == Format::text && !settings.keyed && !first) {
        out << '\n';
      }
      first = false;
      out << block.text;
      anyFailed = anyFailed || block.failed;
      lock.lock();
    }
    const bool idle = pipeline.written == pipeline.read;
    if (pipeline.inputEnded && idle) break;
    if (!out) {
      // Nothing more can be written: read no further.
      pipeline.inputEnded = true;
      pipeline.lineRead.notify_all();
      break;
    }

    // Read while there is room; wait for input only when nothing is in
    // flight, so that finished lines never wait behind a pause in the input.
    const bool room =
        pipeline.read - pipeline.written < pipeline.slots.size() &&
        pipeline.bytesInFlight < kMaxBytesInFlight;
    if (!pipeline.inputEnded && room && (idle || !reader.wouldWait())) {
      lock.unlock();
      // All that is solved is written: let the reader of the output see it
      // before waiting for more input.
      if (idle && reader.wouldWait()) out.flush();
      result = reader.next(text);
      lock.lock();
      if (result == LineReader::Result::end ||
          result == LineReader::Result::error) {
        pipeline.inputEnded = true;
        pipeline.lineRead.notify_all();
        continue;
      }
      ++number;
      if (result == LineReader::Result::line && isSkippedBatchLine(text)) {
        continue;
      }
      Slot& slot = pipeline.slot(pipeline.read);
      slot.line.number = number;
      slot.line.index = static_cast<long long>(pipeline.read);
      slot.line.tooLong = result == LineReader::Result::tooLong;
      std::swap(slot.line.text, text);
      pipeline.bytesInFlight += slot.line.text.size();
      ++pipeline.read;
      pipeline.lineRead.notify_one();
      continue;
    }
    // Flush what is written before waiting, so a reader sees it at once.
    lock.unlock();
    out.flush();
    lock.lock();
    pipeline.lineDone.wait(
        lock, [&] { return pipeline.slot(pipeline.written).done; });
  }
  lock.unlock();
  out.flush();
  threads.clear();
  if (result == LineReader::Result::error) {
    std::fprintf(stderr, "Error! Cannot read input: %s.\n",
                 std::strerror(reader.error()));
    return 1;
  }
  return anyFailed ? 1 : 0;
}

}  // namespace polyroots
