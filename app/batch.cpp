// The batch mode: lines read, solved on several threads and written back in
// input order.
#include "app/batch.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/line_reader.h"
#include "app/polynomial_line.h"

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
// Solving needs little stack; under a limit on the address space a thread
// with the usual 8 MiB would not start.
constexpr std::size_t kWorkerStackBytes = std::size_t{256} << 10;

// The calling thread's stack grows as it is used, and under a limit on the
// address space growing fails once memory has run out, which ends the
// program with a signal; even throwing std::bad_alloc takes stack. Taking
// enough of it at the start leaves nothing to grow later.
constexpr std::size_t kCallerStackBytes = kWorkerStackBytes;

[[gnu::noinline]] void growStack() {
  volatile char stack[kCallerStackBytes];
  for (std::size_t i = 0; i < sizeof stack; i += 1024) stack[i] = 0;
}

// Threads with small stacks, as many of those wanted as the system lets
// start. Each runs work with its own index; the destructor joins them.
class WorkerThreads {
 public:
  WorkerThreads(unsigned wanted, std::function<void(unsigned)> work)
      : work_(std::move(work)) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    if (pthread_attr_setstacksize(&attributes, kWorkerStackBytes) == 0) {
      threads_.reserve(wanted);
      for (unsigned i = 0; i < wanted; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &attributes, &run, this) != 0) break;
        threads_.push_back(thread);
      }
    }
    pthread_attr_destroy(&attributes);
  }
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() {
    for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
  }

  unsigned count() const { return static_cast<unsigned>(threads_.size()); }

 private:
  static void* run(void* self) {
    auto& threads = *static_cast<WorkerThreads*>(self);
    threads.work_(threads.nextIndex_++);
    return nullptr;
  }

  std::function<void(unsigned)> work_;
  std::atomic<unsigned> nextIndex_ = 0;
  std::vector<pthread_t> threads_;
};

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
  std::vector<std::string_view> words = splitBatchLine(text);
  if (settings.keyed) result.key = takeKey(words);
  if (tooLong) {
    result.solution.message = "Invalid input: line too long.";
    return result;
  }
  if (lossyWord.empty()) {
    if (const auto lossy = firstLossyWord(words, settings.rules)) {
      lossyWord = *lossy;
    }
  }
  WordsSolution solved =
      solveWordsByRules(words, settings.options, settings.rules);
  result.solution = std::move(solved.solution);
  result.multiplicities = std::move(solved.multiplicities);
  result.digits = std::move(solved.digits);
  return result;
}

// In text, an empty line stands between two polynomials, unless each line
// carries its key.
bool separatesRecords(const BatchSettings& settings) {
  return settings.format == Format::text && !settings.keyed;
}

std::string record(const NumberedSolution& result, bool first,
                   const BatchSettings& settings) {
  switch (settings.format) {
    case Format::json:
      return jsonRecord(result);
    case Format::csv:
      return csvRows(result, settings.options.bounds,
                     settings.rules.multiplicity);
    case Format::none:
      return "";
    case Format::text:
      break;
  }
  std::string text = first || !separatesRecords(settings) ? "" : "\n";
  text += textRecord(result);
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
// holds chunk i; chunks [written, dispatched) are in flight, [taken,
// dispatched) wait for a thread, and chunk dispatched is being filled.
struct Pipeline {
  explicit Pipeline(std::size_t capacity) : chunks(capacity) {}

  std::vector<Chunk> chunks;
  std::mutex mutex;
  std::condition_variable chunkDispatched;
  std::condition_variable oldestDone;
  std::size_t dispatched = 0;
  std::size_t taken = 0;
  std::size_t written = 0;
  std::size_t bytesInFlight = 0;
  bool inputEnded = false;  // nothing more will be dispatched
  bool abandoned = false;   // what is in flight will not be written

  Chunk& chunk(std::size_t index) { return chunks[index % chunks.size()]; }
};

// A solving thread: takes the next chunk dispatched, solves it and marks it
// done, until the input has ended and every chunk is taken.
void solveChunks(Pipeline& pipeline, const BatchSettings& settings,
                 unsigned worker) {
  std::unique_lock lock(pipeline.mutex);
  for (;;) {
    pipeline.chunkDispatched.wait(lock, [&] {
      return pipeline.taken < pipeline.dispatched || pipeline.inputEnded;
    });
    if (pipeline.taken == pipeline.dispatched || pipeline.abandoned) return;
    const std::size_t index = pipeline.taken++;
    Chunk& chunk = pipeline.chunk(index);
    lock.unlock();
    solveChunk(chunk, settings, worker);
    lock.lock();
    chunk.done = true;
    if (index == pipeline.written) pipeline.oldestDone.notify_one();
  }
}

// Ends the solving threads on every way out of runBatch; they are joined
// after it.
struct AbandonOnExit {
  Pipeline& pipeline;
  ~AbandonOnExit() {
    const std::lock_guard lock(pipeline.mutex);
    pipeline.inputEnded = true;
    pipeline.abandoned = true;
    pipeline.chunkDispatched.notify_all();
  }
};

void reportOutOfMemory(std::ostream& errors) {
  errors << "polyroots: out of memory\n";
}

}  // namespace

unsigned solvingThreads(unsigned jobs) {
  const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
  return std::clamp(jobs, 1u, kThreadsPerCore * cores);
}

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
  WorkerThreads threads(wanted, [&](unsigned worker) {
    solveChunks(pipeline, settings, worker);
  });
  const AbandonOnExit abandonOnExit{pipeline};
  const bool solveHere = threads.count() == 0;
  if (solveHere) pipeline.chunks.resize(1);

  LineReader reader(inputFd);
  LineReader::Result result = LineReader::Result::line;
  long long number = 0;
  long long polynomials = 0;
  bool anyFailed = false;
  bool anyWritten = false;
  bool outOfMemory = false;
  bool warned = false;  // about a word that holds more than a double can
  if (settings.format == Format::csv) {
    out << csvHeader(settings.options.bounds, settings.keyed,
                     settings.rules.multiplicity);
  }

  const auto dispatch = [&] {
    Chunk& chunk = pipeline.chunk(pipeline.dispatched);
    if (solveHere) {
      solveChunk(chunk, settings, 0);
      chunk.done = true;
    }
    const std::lock_guard lock(pipeline.mutex);
    pipeline.bytesInFlight += chunk.text.size();
    ++pipeline.dispatched;
    pipeline.chunkDispatched.notify_one();
  };
  const auto endInput = [&] {
    const std::lock_guard lock(pipeline.mutex);
    pipeline.inputEnded = true;
    pipeline.chunkDispatched.notify_all();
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
  return anyFailed ? 1 : 0;
}

}  // namespace polyroots
