// The whole run of the program: the command line picks the mode, and standard
// output is checked once at the end.
#include "app/program.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>

#include "app/argument_mode.h"
#include "app/batch.h"
#include "app/batch_density.h"
#include "app/command_line.h"
#include "app/descriptor_input.h"
#include "app/dialogue.h"
#include "app/standard_output.h"

namespace polyroots {

namespace {

// A regular file that is both the input and standard output would read its
// own results back without end, as with polyroots --batch f >> f.
bool isStandardOutput(int fd) {
  struct stat input {};
  struct stat output {};
  return ::fstat(fd, &input) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
         S_ISREG(input.st_mode) && S_ISREG(output.st_mode) &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

int runBatchMode(const CommandLine& commandLine, std::ostream& out) {
  const bool fromStandardInput =
      commandLine.batchFile.empty() || commandLine.batchFile == "-";
  BatchSettings settings;
  settings.format = commandLine.format;
  settings.jobs = commandLine.jobs;
  settings.options = commandLine.options;
  settings.keyed = commandLine.keyed;
  settings.rules = commandLine.rules;
  std::optional<BatchDensity> density;
  // The picture is drawn only of a whole batch: a run that ends early leaves
  // the file as it was.
  bool whole = false;
  if (!commandLine.density.file.empty()) {
    density.emplace(commandLine.density, settings.jobs);
    settings.solved = [&](unsigned worker, long long index,
                          const NumberedSolution& result) {
      density->add(worker, index, result.solution);
    };
    settings.finished = [&] { whole = true; };
  }
  int fd = STDIN_FILENO;
  if (!fromStandardInput) {
    settings.inputName = commandLine.batchFile;
    fd = ::open(commandLine.batchFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "Error! Cannot read input: %s: %s.\n",
                   commandLine.batchFile.c_str(), std::strerror(errno));
      return 1;
    }
  }
  int status = 1;
  if (isStandardOutput(fd)) {
    std::fprintf(stderr,
                 "Error! Cannot read input: %s: input file is output file.\n",
                 settings.inputName.c_str());
  } else {
    status = runBatch(fd, settings, out, std::cerr);
  }
  if (!fromStandardInput) ::close(fd);
  if (density && whole) {
    const std::string error = density->write();
    if (!error.empty()) {
      out.flush();
      std::fprintf(stderr, "Error! %s\n", error.c_str());
      status = 1;
    }
  }
  return status;
}

// Under a limit on the address space every malloc arena that a thread adds
// reserves 64 MiB of it, and where that fails the allocator tries again at
// nearly every allocation, which makes a batch many times slower. One arena
// shared by all threads costs little beside that.
void shareOneArenaUnderAddressLimit() {
#ifdef M_ARENA_MAX
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    ::mallopt(M_ARENA_MAX, 1);
  }
#endif
}

int runMode(int argc, const char* const* argv, std::ostream& out) {
  const ParsedCommandLine parsed = parseCommandLine(argc, argv, out);
  if (!parsed.commandLine) return parsed.status;
  const CommandLine& commandLine = *parsed.commandLine;
  switch (commandLine.mode) {
    case Mode::dialogue: {
      DescriptorInput standardInput(STDIN_FILENO);
      std::istream in(&standardInput);
      return runDialogue(in, out, commandLine.options);
    }
    case Mode::arguments:
      return runArgumentMode(commandLine.coefficients, commandLine.format,
                             commandLine.options, commandLine.rules,
                             commandLine.plotFile, out, std::cerr);
    case Mode::batch:
      return runBatchMode(commandLine, out);
  }
  return 1;
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  shareOneArenaUnderAddressLimit();
  FileDescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  try {
    return finishOutput(out, buffer, runMode(argc, argv, out));
  } catch (const std::bad_alloc&) {
    finishOutput(out, buffer, 1);
    std::fputs("polyroots: out of memory\n", stderr);
    return 1;
  }
}

}  // namespace polyroots
