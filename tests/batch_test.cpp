// The batch mode where it meets the system: threads that cannot start,
// memory that runs out, input that arrives in pieces or is the output
// itself, and the same bytes for any count of threads.
#include "app/batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/line_reader.h"
#include "program_runner.h"

extern char** environ;

namespace {

using polyroots::tests::limitsApply;
using polyroots::tests::ProgramRun;
using polyroots::tests::runProgram;
using polyroots::tests::runProgramOnFile;

// Polynomials of orders 3 to 20 with integer coefficients from -10 to 10,
// the highest and the constant one never zero.
std::string polynomialBatch(int count) {
  std::uint32_t state = 20261222;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::string text;
  for (int i = 0; i < count; ++i) {
    const unsigned order = 3 + next() % 18;
    for (unsigned k = 0; k <= order; ++k) {
      int c = static_cast<int>(next() % 21) - 10;
      if (c == 0 && (k == 0 || k == order)) c = 1;
      text += std::to_string(c);
      text += k < order ? ' ' : '\n';
    }
  }
  return text;
}

// Whether part is whole records from the start of whole, in the format.
bool isWholeRecords(const std::string& part, const std::string& whole,
                    const std::string& format) {
  if (!whole.starts_with(part)) return false;
  if (part.size() == whole.size()) return true;
  if (part.empty()) return format != "csv";
  if (part.back() != '\n') return false;
  const std::string rest = whole.substr(part.size());
  if (format == "text") return rest.starts_with('\n');
  if (format == "json") return true;
  // CSV: the header alone, or the last row of one line and the next row of
  // another.
  const std::size_t rowEnd = part.rfind('\n', part.size() - 2);
  if (rowEnd == std::string::npos) return true;
  const std::string lastRow = part.substr(rowEnd + 1);
  return lastRow.substr(0, lastRow.find(',')) != rest.substr(0, rest.find(','));
}

// Under a limit on the address space the batch either writes every record,
// or ends after whole records with one line and status 1: never with a
// signal, in every format.
TEST(BatchUnderLimits, AddressSpaceFrom16MiB) {
  if (!limitsApply()) GTEST_SKIP() << "under an emulator or a sanitizer";
  const std::string input = polynomialBatch(1000);
  for (const std::string format : {"text", "json", "csv"}) {
    const std::string arguments = "--batch --format " + format;
    const ProgramRun full = runProgram(input, arguments);
    ASSERT_EQ(full.errors, "");
    for (const long megabytes : {16, 24, 32, 64, 128, 256, 512}) {
      SCOPED_TRACE(format + " under " + std::to_string(megabytes) + " MiB");
      const ProgramRun run = runProgram(
          input, arguments, "",
          "prlimit --as=" + std::to_string(megabytes << 20) + " -- ");
      if (run.errors.empty()) {
        EXPECT_EQ(run.output, full.output);
        EXPECT_EQ(run.status, full.status);
      } else {
        EXPECT_EQ(run.errors, "polyroots: out of memory\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(isWholeRecords(run.output, full.output, format));
      }
    }
  }
}

// Where no thread can start, the calling thread solves alone and nothing is
// reported. Root may start threads beyond the limit, so as root the program
// runs as nobody.
TEST(BatchUnderLimits, NoThreadStarts) {
  if (!limitsApply()) GTEST_SKIP() << "under an emulator or a sanitizer";
  const std::string user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                       : "";
  const std::string program = POLYROOTS_PROGRAM;
  if (std::system((user + "test -x '" + program + "'").c_str()) != 0) {
    GTEST_SKIP() << "the program is out of reach of the user nobody";
  }
  const std::string input = polynomialBatch(1000);
  for (const std::string format : {"text", "json", "csv"}) {
    SCOPED_TRACE(format);
    const std::string arguments = "--batch --jobs 8 --format " + format;
    const ProgramRun full = runProgram(input, arguments);
    const ProgramRun run =
        runProgram(input, arguments, "", user + "prlimit --nproc=1 -- ");
    EXPECT_EQ(run.output, full.output);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, full.status);
  }
}

struct BatchRun {
  std::string output;
  std::string errors;
  int status;
};

BatchRun runBatchOn(const std::string& input,
                    const polyroots::BatchSettings& settings) {
  std::FILE* file = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), file);
  std::fflush(file);
  const int fd =
      ::open(("/proc/self/fd/" + std::to_string(fileno(file))).c_str(),
             O_RDONLY | O_CLOEXEC);
  std::ostringstream out;
  std::ostringstream errors;
  const int status = polyroots::runBatch(fd, settings, out, errors);
  ::close(fd);
  std::fclose(file);
  return {out.str(), errors.str(), status};
}

// The hook numbers the polynomial lines from 0 in input order, comments,
// blank lines and bad lines included as they are, on every count of jobs.
TEST(BatchHook, IndexCountsThePolynomialLinesInOrder) {
  std::string input = "# a comment\n\n";
  std::vector<long long> lineOfIndex;
  for (int k = 0; k < 3000; ++k) {
    input += k % 7 == 3 ? "1 x\n" : "1 " + std::to_string(k % 5 + 1) + "\n";
    if (k % 100 == 0) input += "# more\n";
  }
  long long line = 0;
  std::string errorLines;  // the records' stand-in on standard error
  std::istringstream lines(input);
  for (std::string text; std::getline(lines, text);) {
    ++line;
    if (!text.empty() && text[0] != '#') lineOfIndex.push_back(line);
    if (text == "1 x") {
      errorLines += "Error! Line " + std::to_string(line) +
                    ": Invalid input: not a number: \"x\".\n";
    }
  }
  for (const unsigned jobs : {1u, 4u}) {
    polyroots::BatchSettings settings;
    settings.format = polyroots::Format::none;
    settings.jobs = jobs;
    std::vector<std::atomic<long long>> seen(lineOfIndex.size());
    settings.solved = [&](unsigned, long long index,
                          const polyroots::NumberedSolution& result) {
      seen.at(index) = result.line;
    };
    const BatchRun run = runBatchOn(input, settings);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, errorLines);
    EXPECT_EQ(run.status, 1);  // the lines "1 x"
    for (std::size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(seen[i], lineOfIndex[i]) << "index " << i << ", jobs " << jobs;
    }
  }
}

// Memory that runs out while a line is solved (here in the hook that sees
// each result) ends the batch after the records of every line before it.
TEST(BatchOutOfMemory, EndsAfterTheRecordsBeforeTheLine) {
  constexpr long long kFailingLine = 1500;
  const std::string input = polynomialBatch(2000);
  std::size_t cut = 0;
  for (long long line = 1; line < kFailingLine; ++line) {
    cut = input.find('\n', cut) + 1;
  }
  for (const polyroots::Format format :
       {polyroots::Format::text, polyroots::Format::json,
        polyroots::Format::csv}) {
    for (const unsigned jobs : {1u, 4u}) {
      SCOPED_TRACE("format " + std::to_string(static_cast<int>(format)) +
                   ", jobs " + std::to_string(jobs));
      polyroots::BatchSettings settings;
      settings.format = format;
      settings.jobs = jobs;
      const BatchRun before = runBatchOn(input.substr(0, cut), settings);
      std::atomic<unsigned> workers = 0;
      settings.solved = [&](unsigned worker, long long,
                            const polyroots::NumberedSolution& result) {
        workers = std::max(workers.load(), worker + 1);
        if (result.line == kFailingLine) throw std::bad_alloc();
      };
      const BatchRun run = runBatchOn(input, settings);
      EXPECT_EQ(run.output, before.output);
      EXPECT_EQ(run.errors, "polyroots: out of memory\n");
      EXPECT_EQ(run.status, 1);
      EXPECT_LE(workers, polyroots::solvingThreads(jobs));
    }
  }
}

// Reads from fd until a line end or the end, waiting at most 10 seconds in
// all: long enough never to fail a program that answers, short enough to
// fail one that waits for more input instead.
std::string readLine(int fd) {
  std::string text;
  char c = '\0';
  while (c != '\n') {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    if (::poll(&ready, 1, 10000) != 1 || ::read(fd, &c, 1) != 1) break;
    text += c;
  }
  return text;
}

// Every finished record is written before the batch waits for input, even
// with part of the next line already read.
TEST(BatchStreaming, AnswersBeforeTheRestOfALineArrives) {
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  for (const std::string jobs : {"1", "4"}) {
    SCOPED_TRACE("jobs " + jobs);
    int input[2];
    int output[2];
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    for (const int fd : {input[0], input[1], output[0], output[1]}) {
      posix_spawn_file_actions_addclose(&actions, fd);
    }
    const std::string command = std::string(POLYROOTS_PROGRAM_LAUNCHER) +
                                POLYROOTS_PROGRAM +
                                " --batch --format json --jobs " + jobs;
    const char* const argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr,
                          const_cast<char* const*>(argv), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);

    const std::string firstPart = "1 -3 2\n1 0";
    ASSERT_EQ(::write(input[1], firstPart.data(), firstPart.size()),
              static_cast<ssize_t>(firstPart.size()));
    EXPECT_EQ(readLine(output[0]),
              "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\","
              "\"roots\":[[2,0],[1,0]]}\n");
    EXPECT_EQ(::write(input[1], " 1\n", 3), 3);
    ::close(input[1]);
    EXPECT_EQ(readLine(output[0]),
              "{\"line\":2,\"status\":\"solved\",\"engine\":\"bairstow\","
              "\"roots\":[[-0.0,1],[-0.0,-1]]}"
              "\n");
    EXPECT_EQ(readLine(output[0]), "");
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::signal(SIGPIPE, previous);
}

// Standard output appended to the input file would be read back without
// end: refused at once, and the file is left as it was.
TEST(BatchInputErrors, InputFileIsOutputFile) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("polyroots_same_" + std::to_string(::getpid()) + ".txt");
  const std::string input = polynomialBatch(3000);  // more than a buffer
  std::ofstream(path, std::ios::binary) << input;
  const std::string name = path.string();
  const struct {
    std::string arguments;
    std::string inputName;
  } cases[] = {{"--batch '" + name + "' --format json", name},
               {"--batch --format csv", "standard input"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run =
        runProgramOnFile(name, c.arguments, ">> '" + name + "'");
    EXPECT_EQ(run.errors, "Error! Cannot read input: " + c.inputName +
                              ": input file is output file.\n");
    EXPECT_EQ(run.status, 1);
    std::stringstream contents;
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(contents.str(), input);
  }
  std::filesystem::remove(path);
}

TEST(BatchInputErrors, ReadErrorNamesStandardInput) {
  const ProgramRun run = runProgramOnFile("/", "--batch");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "Error! Cannot read input: standard input: Is a directory.\n");
  EXPECT_EQ(run.status, 1);
}

// A line holds up to kMaxLineLength bytes before its line end; a longer one
// is skipped when blank or a comment, decided on its first byte that is not
// blank however far in, and reported otherwise.
TEST(BatchLines, LongOnesAreSkippedOrReportedByTheirFirstByte) {
  const std::size_t limit = polyroots::kMaxLineLength;
  const auto padded = [](std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
  };
  const std::string blanks(limit + 1, ' ');
  const std::string input = "#" + std::string(limit + 1, 'x') + "\n" + blanks +
                            "\n" + blanks + "# comment\n" + blanks + "1 2\n" +
                            padded("1 -3 2", limit) + "\r\n" +
                            padded("1 -3 2", limit + 1) + "\n1 0 1";
  const ProgramRun run = runProgram(input, "--batch --format json");
  EXPECT_EQ(run.output,
            "{\"line\":4,\"status\":\"error\",\"message\":\"Invalid input: "
            "line too long.\"}\n"
            "{\"line\":5,\"status\":\"solved\",\"engine\":\"bairstow\","
            "\"roots\":[[2,0],[1,0]]}\n"
            "{\"line\":6,\"status\":\"error\",\"message\":\"Invalid input: "
            "line too long.\"}\n"
            "{\"line\":7,\"status\":\"solved\",\"engine\":\"bairstow\","
            "\"roots\":[[-0.0,1],[-0.0,-1]]}"
            "\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 1);
}

// A keyed line too long to solve keeps its key in its record, wherever a
// blank or a comma ends the key within the first kMaxLineLength bytes; a
// key that may go on beyond them is left out.
TEST(BatchLines, LongKeyedOnesKeepTheirKey) {
  const std::size_t limit = polyroots::kMaxLineLength;
  const std::string coefficients(limit, '1');
  const std::string longestKey(limit - 1, 'k');
  const std::string input = "a " + coefficients + "\n\t b,1," + coefficients +
                            "\n" + longestKey + " 1\n" + longestKey +
                            "kk 1\nc 1 -1";
  const ProgramRun run = runProgram(input, "--batch --key");
  const std::string tooLong = ": Invalid input: line too long.\n";
  EXPECT_EQ(run.output,
            "Error! Key a" + tooLong + "Error! Key b" + tooLong +
                "Error! Key " + longestKey + tooLong + "Error! Key " + tooLong +
                "c +1.000000000000000e+00 +0.000000000000000e+00I\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 1);
}

// Only spaces and tabs are blank: a line that begins with a NUL byte holds
// a word, which is not a number.
TEST(BatchLines, NulIsNoBlank) {
  const ProgramRun run =
      runProgram(std::string("\0 1\n", 4), "--batch --format json");
  EXPECT_EQ(run.output,
            "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid input: "
            "not a number: \\\"\\\\x00\\\".\"}\n");
  EXPECT_EQ(run.status, 1);
}

// Every kind of line: orders 1 to 21, bad words, comments, blank lines, the
// three line ends, a line too long and a last line without a line end.
struct MixedBatch {
  std::string text;
  std::vector<long long> polynomialLines;
};

MixedBatch mixedBatch() {
  MixedBatch batch;
  const char* const lineEnds[] = {"\n", "\r\n", "\r"};
  long long number = 0;
  for (int i = 0; i < 3000; ++i) {
    ++number;
    if (i % 10 == 3) {
      batch.text += "# a comment\n";
      continue;
    }
    if (i % 10 == 5) {
      batch.text += " \t\n";
      continue;
    }
    batch.polynomialLines.push_back(number);
    if (i % 10 == 7) {
      batch.text += "1 2 x\n";
      continue;
    }
    const int order = 1 + i % 21;
    for (int k = 0; k <= order; ++k) {
      const int c = (i * 7919 + k * 104729) % 19 - 9;
      batch.text += std::to_string(k == 0 || k == order ? (c == 0 ? 1 : c) : c);
      batch.text += k < order ? (i % 2 == 0 ? " " : ", ") : lineEnds[i % 3];
    }
  }
  batch.text += std::string(polyroots::kMaxLineLength + 1, '1') + "\n";
  batch.text += "1 -3 2";
  batch.polynomialLines.push_back(++number);
  batch.polynomialLines.push_back(++number);
  return batch;
}

// The output is the same bytes for any count of threads, one record per
// polynomial line in input order.
// The most threads this process had beside the calling one, sampled while
// work ran.
int peakHelperThreads(const std::function<void()>& work) {
  const auto threadsNow = [] {
    int count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task"))
      ++count;
    return count;
  };
  const int before = threadsNow();
  std::atomic<bool> done = false;
  std::atomic<int> peak = before;
  {
    const std::jthread watcher([&] {
      while (!done) {
        peak = std::max(peak.load(), threadsNow() - 1);  // less the watcher
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    work();
    done = true;
  }
  return peak - before;
}

// --jobs bounds the threads of the whole run: a line of high order, whose
// solve shares its loops, takes the batch's idle threads and starts none of
// its own; with one job the calling thread solves alone.
TEST(BatchJobs, BoundEveryThreadOfTheRun) {
  std::string line = "1";
  for (int k = 1; k <= 1500; ++k) line += k % 7 == 0 ? " -3" : " 2";
  line += '\n';
  std::string first;
  for (const unsigned jobs : {1u, 3u}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    polyroots::BatchSettings settings;
    settings.format = polyroots::Format::json;
    settings.jobs = jobs;
    BatchRun run;
    const int helpers =
        peakHelperThreads([&] { run = runBatchOn(line + line, settings); });
    EXPECT_LE(helpers, jobs == 1 ? 0 : static_cast<int>(jobs));
    EXPECT_EQ(run.status, 0);
    if (first.empty()) first = run.output;
    EXPECT_EQ(run.output, first);
  }
}

TEST(BatchJobs, SameOutputForAnyCountOfJobs) {
  const MixedBatch batch = mixedBatch();
  for (const std::string format : {"text", "json", "csv"}) {
    const std::string arguments = "--batch --format " + format + " --jobs ";
    const ProgramRun one = runProgram(batch.text, arguments + "1");
    EXPECT_EQ(one.errors, "");
    EXPECT_EQ(one.status, 1);
    for (const char* jobs : {"2", "3", "8", "64"}) {
      SCOPED_TRACE(format + ", jobs " + jobs);
      const ProgramRun many = runProgram(batch.text, arguments + jobs);
      EXPECT_EQ(many.output, one.output);
      EXPECT_EQ(many.errors, "");
      EXPECT_EQ(many.status, 1);
    }
    if (format != "json") continue;
    std::istringstream records(one.output);
    std::string record;
    std::vector<long long> lines;
    while (std::getline(records, record)) {
      lines.push_back(std::stoll(record.substr(record.find(':') + 1)));
    }
    EXPECT_EQ(lines, batch.polynomialLines);
  }
}

}  // namespace
