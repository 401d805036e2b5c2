// The batch mode: lines read, solved on several threads and written back in
// input order.
#include "app/batch.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/count_output.h"
#include "app/line_reader.h"
#include "app/polynomial_line.h"
#include "base/shared_work.h"
#include "base/thread_pool.h"

namespace polyroots {

namespace {

// Lines go to the threads in chunks of up to so many lines or bytes of
// text: large enough that handing them out costs little beside solving even
// the cheapest, small enough that a short batch of hard polynomials still
// spreads over every thread.
constexpr std::size_t kChunkLines = 256;
constexpr std::size_t kChunkBytes = 4096;
// Chunks read but not yet written: enough to keep every thread busy while a
// slow polynomial holds up the output, few enough to keep memory small.
constexpr std::size_t kChunksInFlightPerThread = 4;
constexpr std::size_t kMaxBytesInFlight = std::size_t{1} << 20;
// The calling thread's stack grows as it is used, and under a limit on the
// address space growing fails once memory has run out, which ends the
// program with a signal; even throwing std::bad_alloc takes stack. Taking
// enough of it at the start leaves nothing to grow later.
constexpr std::size_t kCallerStackBytes = std::size_t{256} << 10;

[[gnu::noinline]] void growStack() {
  volatile char stack[kCallerStackBytes];
  for (std::size_t i = 0; i < sizeof stack; i += 1024) stack[i] = 0;
}

// Polynomial lines on their way: read, solved by some thread, written in
// turn.
struct Chunk {
  struct Line {
    long long number = 0;
    long long index = 0;     // among the polynomial lines, from 0
    std::size_t length = 0;  // of its text
    bool tooLong = false;    // then its text is its key alone, if any
  };
  std::string text;  // the lines' texts one after another
  std::vector<Line> lines;
  // The records of the lines in turn, filled by the thread that solves it;
  // when memory ran out, those before the line that needed it.
  std::string output;
  // Without records, the error lines of the lines that failed, in turn, for
  // standard error.
  std::string errors;
  // The first word of the chunk's lines that holds more than a double can,
  // where the words are taken as doubles; empty when none does.
  std::string lossyWord;
  bool failed = false;  // a line in output was not solved
  bool outOfMemory = false;
  bool done = false;

  void clear() {
    text.clear();
    lines.clear();
    output.clear();
    errors.clear();
    lossyWord.clear();
    failed = outOfMemory = done = false;
  }
};

NumberedSolution solveLine(long long number, std::string_view text,
                           bool tooLong, const BatchSettings& settings,
                           std::string& lossyWord) {
  NumberedSolution result{.line = number, .solution = {}, .key = {}};
  // An expression is one word, the line after its key.
  std::vector<std::string_view> words;
  if (settings.rules.expression) {
    KeyedExpression keyed{.key = {}, .expression = text};
    if (settings.keyed) {
      keyed = splitKeyedExpression(text);
      result.key = std::move(keyed.key);
    }
    words.push_back(keyed.expression);
  } else {
    words = splitBatchLine(text);
    if (settings.keyed) result.key = takeKey(words);
  }
  if (tooLong) {
    result.solution.message = "Invalid input: line too long.";
    return result;
  }
  if (lossyWord.empty() && !settings.rules.expression) {
    if (const auto lossy = firstLossyWord(words, settings.rules)) {
      lossyWord = *lossy;
    }
  }
  WordsSolution solved =
      solveWordsByRules(words, settings.options, settings.rules);
  result.solution = std::move(solved.solution);
  result.multiplicities = std::move(solved.multiplicities);
  result.digits = std::move(solved.digits);
  result.counted = solved.counted;
  result.real = std::move(solved.real);
  return result;
}

// In text, an empty line stands between two polynomials, unless each line
// carries its key.
bool separatesRecords(const BatchSettings& settings) {
  return settings.format == Format::text && !settings.keyed;
}

std::string record(const NumberedSolution& result, bool first,
                   const BatchSettings& settings) {
  const bool counting = settings.rules.count.has_value();
  switch (settings.format) {
    case Format::json:
      return counting ? jsonCountRecord(result) : jsonRecord(result);
    case Format::csv:
      return counting ? csvCountRows(result)
                      : csvRows(result, settings.options.bounds,
                                settings.rules.multiplicity,
                                settings.rules.classify);
    case Format::none:
      return "";
    case Format::text:
      break;
  }
  std::string text = first || !separatesRecords(settings) ? "" : "\n";
  text += counting ? textCountRecord(result) : textRecord(result);
  return text;
}

void solveChunk(Chunk& chunk, const BatchSettings& settings, unsigned worker) {
  try {
    std::size_t offset = 0;
    for (const Chunk::Line& line : chunk.lines) {
      const std::string_view text(chunk.text.data() + offset, line.length);
      offset += line.length;
      const NumberedSolution result =
          solveLine(line.number, text, line.tooLong, settings, chunk.lossyWord);
      if (settings.solved) settings.solved(worker, line.index, result);
      chunk.output += record(result, &line == &chunk.lines.front(), settings);
      if (result.solution.status != Status::solved) {
        chunk.failed = true;
        if (settings.format == Format::none) chunk.errors += textRecord(result);
      }
    }
  } catch (const std::bad_alloc&) {
    chunk.outOfMemory = true;
  }
}

// The chunks between the reader and the writer. Chunk i % chunks.size()
// holds chunk i; chunks [written, dispatched) are in flight, and chunk
// dispatched is being filled.
struct Pipeline {
  explicit Pipeline(std::size_t capacity) : chunks(capacity) {}

  std::vector<Chunk> chunks;
  std::mutex mutex;
  std::condition_variable oldestDone;
  std::size_t dispatched = 0;
  std::size_t written = 0;
  std::size_t bytesInFlight = 0;
  bool inputEnded = false;  // nothing more will be dispatched
  bool abandoned = false;   // what is in flight will not be written

  Chunk& chunk(std::size_t index) { return chunks[index % chunks.size()]; }
};

// Solves chunk index of the pipeline and marks it done; once the run is
// abandoned, only marks it.
void runChunk(Pipeline& pipeline, std::size_t index,
              const BatchSettings& settings, const WorkSharing& sharing,
              unsigned worker) {
  Chunk& chunk = pipeline.chunk(index);
  bool abandoned = false;
  {
    const std::lock_guard lock(pipeline.mutex);
    abandoned = pipeline.abandoned;
  }
  if (!abandoned) {
    const SharingScope scope(sharing);
    solveChunk(chunk, settings, worker);
  }
  const std::lock_guard lock(pipeline.mutex);
  chunk.done = true;
  if (index == pipeline.written) pipeline.oldestDone.notify_one();
}

// Marks the run abandoned on every way out of runBatch, before the chunks
// still waiting for a thread are taken.
struct AbandonOnExit {
  Pipeline& pipeline;
  ~AbandonOnExit() {
    const std::lock_guard lock(pipeline.mutex);
    pipeline.inputEnded = true;
    pipeline.abandoned = true;
  }
};

void reportOutOfMemory(std::ostream& errors) {
  errors << "polyroots: out of memory\n";
}

}  // namespace

unsigned solvingThreads(unsigned jobs) { return threadsForJobs(jobs); }

int runBatch(int inputFd, const BatchSettings& settings, std::ostream& out,
             std::ostream& errors) {
  growStack();
  // With one job the calling thread solves alone.
  const unsigned wanted = settings.jobs > 1 ? solvingThreads(settings.jobs) : 0;
  std::optional<Pipeline> storage;
  try {
    storage.emplace(
        std::max<std::size_t>(kChunksInFlightPerThread * wanted, 1));
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(errors);
    return 1;
  }
  Pipeline& pipeline = *storage;
  ThreadPool pool(wanted);
  const AbandonOnExit abandonOnExit{pipeline};
  // The solves of the batch share the same threads: together they use no
  // more than the batch has, the calling thread alone with one job.
  const WorkSharing sharing{
      .pool = pool.size() > 0 ? &pool : nullptr,
      .threads = static_cast<int>(std::max(pool.size(), 1u)),
      .stop = {}};
  if (pool.size() == 0) pipeline.chunks.resize(1);

  LineReader reader(inputFd);
  LineReader::Result result = LineReader::Result::line;
  long long number = 0;
  long long polynomials = 0;
  bool anyFailed = false;
  bool anyWritten = false;
  bool outOfMemory = false;
  bool warned = false;  // about a word that holds more than a double can
  if (settings.format == Format::csv) {
    out << (settings.rules.count
                ? csvCountHeader(settings.keyed)
                : csvHeader(settings.options.bounds, settings.keyed,
                            settings.rules.multiplicity,
                            settings.rules.classify));
  }

  // Without threads the chunk is solved here and now.
  const auto dispatch = [&] {
    const std::size_t index = pipeline.dispatched;
    const std::size_t bytes = pipeline.chunk(index).text.size();
    pool.post([&pipeline, &settings, &sharing, index](unsigned worker) {
      runChunk(pipeline, index, settings, sharing, worker);
    });
    const std::lock_guard lock(pipeline.mutex);
    pipeline.bytesInFlight += bytes;
    ++pipeline.dispatched;
  };
  const auto endInput = [&] {
    const std::lock_guard lock(pipeline.mutex);
    pipeline.inputEnded = true;
  };
  const auto waitForOldest = [&] {
    std::unique_lock lock(pipeline.mutex);
    pipeline.oldestDone.wait(
        lock, [&] { return pipeline.chunk(pipeline.written).done; });
  };

  for (;;) {
    // Write every chunk that is done, in input order.
    bool stop = false;
    for (;;) {
      std::unique_lock lock(pipeline.mutex);
      if (pipeline.written == pipeline.dispatched ||
          !pipeline.chunk(pipeline.written).done) {
        break;
      }
      Chunk& chunk = pipeline.chunk(pipeline.written);
      lock.unlock();
      if (!chunk.output.empty()) {
        if (separatesRecords(settings) && anyWritten) out << '\n';
        out << chunk.output;
        anyWritten = true;
      }
      if (!warned && !chunk.lossyWord.empty()) {
        errors << lossyWordWarning(chunk.lossyWord);
        warned = true;
      }
      errors << chunk.errors;
      anyFailed = anyFailed || chunk.failed;
      outOfMemory = outOfMemory || chunk.outOfMemory;
      const std::size_t bytes = chunk.text.size();
      chunk.clear();
      lock.lock();
      pipeline.bytesInFlight -= bytes;
      ++pipeline.written;
      if (outOfMemory || !out) {
        // Nothing after this can be written in order.
        stop = true;
        break;
      }
    }
    if (stop) break;
    const bool inFlight = pipeline.written < pipeline.dispatched;
    if (pipeline.inputEnded && !inFlight) break;

    // Read while there is room; wait for input only once every line read is
    // written and flushed.
    const bool room =
        pipeline.dispatched - pipeline.written < pipeline.chunks.size() &&
        pipeline.bytesInFlight < kMaxBytesInFlight;
    if (pipeline.inputEnded || !room) {
      waitForOldest();
      continue;
    }
    Chunk& chunk = pipeline.chunk(pipeline.dispatched);
    try {
      std::string_view text;
      result = reader.next(text, false);
      if (result == LineReader::Result::wouldWait) {
        if (!chunk.lines.empty()) {
          dispatch();
          continue;
        }
        out.flush();
        if (inFlight) {
          waitForOldest();
          continue;
        }
        result = reader.next(text, true);
      }
      if (result == LineReader::Result::end ||
          result == LineReader::Result::error) {
        if (!chunk.lines.empty()) dispatch();
        endInput();
        continue;
      }
      ++number;
      if (result == LineReader::Result::skipped) continue;
      const bool tooLong = result == LineReader::Result::tooLong;
      // Of a line too long to solve only the key is kept, for its record.
      if (tooLong) text = settings.keyed ? keyOfLineStart(text) : "";
      chunk.text.append(text);
      chunk.lines.push_back({.number = number,
                             .index = polynomials++,
                             .length = text.size(),
                             .tooLong = tooLong});
      if (chunk.lines.size() >= kChunkLines ||
          chunk.text.size() >= kChunkBytes) {
        dispatch();
      }
    } catch (const std::bad_alloc&) {
      // The lines read but not dispatched are lost with the rest.
      outOfMemory = true;
      chunk.clear();
      endInput();
    }
  }
  out.flush();
  if (outOfMemory) {
    reportOutOfMemory(errors);
    return 1;
  }
  if (result == LineReader::Result::error) {
    errors << "Error! Cannot read input: " << settings.inputName << ": "
           << std::strerror(reader.error()) << ".\n";
    return 1;
  }
  if (out && settings.finished) settings.finished();
  return anyFailed ? 1 : 0;
}

}  // namespace polyroots
