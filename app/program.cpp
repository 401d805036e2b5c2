#include "program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <ostream>

#include "argument_mode.h"
#include "batch.h"
#include "batch_density.h"
#include "command_line.h"
#include "descriptor_input.h"
#include "dialogue.h"
#include "standard_output.h"

namespace polyroots {

namespace {

int runBatchMode(const CommandLine& commandLine, std::ostream& out) {
  const bool fromStandardInput =
      commandLine.batchFile.empty() || commandLine.batchFile == "-";
  int fd = STDIN_FILENO;
  if (!fromStandardInput) {
    fd = ::open(commandLine.batchFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "Error! Cannot read input: %s: %s.\n",
                   commandLine.batchFile.c_str(), std::strerror(errno));
      return 1;
    }
  }
  BatchSettings settings;
  settings.format = commandLine.format;
  settings.jobs = commandLine.jobs;
  settings.options = commandLine.options;
  settings.keyed = commandLine.keyed;
  std::optional<BatchDensity> density;
  if (!commandLine.density.file.empty()) {
    density.emplace(commandLine.density, settings.jobs);
    settings.solved = [&](unsigned worker, long long index,
                          const NumberedSolution& result) {
      density->add(worker, index, result.solution);
    };
  }
  int status = runBatch(fd, settings, out);
  if (!fromStandardInput) ::close(fd);
  if (density) {
    const std::string error = density->write();
    if (!error.empty()) {
      out.flush();
      std::fprintf(stderr, "Error! %s\n", error.c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  FileDescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  const ParsedCommandLine parsed = parseCommandLine(argc, argv, out);
  if (!parsed.commandLine) return finishOutput(out, buffer, parsed.status);
  const CommandLine& commandLine = *parsed.commandLine;
  int status = 0;
  switch (commandLine.mode) {
    case Mode::dialogue: {
      DescriptorInput standardInput(STDIN_FILENO);
      std::istream in(&standardInput);
      status = runDialogue(in, out, commandLine.options);
      break;
    }
    case Mode::arguments:
      status = runArgumentMode(commandLine.coefficients, commandLine.format,
                               commandLine.options, commandLine.plotFile, out,
                               std::cerr);
      break;
    case Mode::batch:
      status = runBatchMode(commandLine, out);
      break;
  }
  return finishOutput(out, buffer, status);
}

}  // namespace polyroots
