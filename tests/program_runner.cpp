// Runs the built program through the shell and keeps what it printed.
#include "program_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace polyroots::tests {

namespace {

// Builds a shell command around the program, runs it with std::system, and returns its output,
// errors and exit status, passing all three streams through files in the temporary directory. The
// entry points differ in where the program and its input come from, and all end in runCommand.
// File names depend only on the process id, so runs within one process share them and must follow
// one another.
std::string contents(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

std::string stem() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  return (dir / ("polyroots_run_" + std::to_string(::getpid()))).string();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The prefix comes first, so it starts the launcher and program together: "prlimit --as=16777216
// -- " gives prefix, launcher, program, arguments, < 'in' > 'out' 2> 'err'. Program and arguments
// go in unquoted, so a path that needs quotes must bring them.
ProgramRun runCommand(const std::string& program, const std::string& inPath,
                      const std::string& arguments,
                      const std::string& outputRedirection,
                      const std::string& commandPrefix) {
  const std::string outPath = stem() + ".out";
  const std::string errPath = stem() + ".err";
  // Leaves an empty file to read back when outputRedirection sends the output elsewhere, as ">
  // /dev/full" does.
  std::ofstream(outPath, std::ios::binary).flush();
  const std::string output =
      outputRedirection.empty() ? "> '" + outPath + "'" : outputRedirection;
  const std::string command = commandPrefix + POLYROOTS_PROGRAM_LAUNCHER +
                              program + " " + arguments + " < '" + inPath +
                              "' " + output + " 2> '" + errPath + "'";
  const int raw = std::system(command.c_str());
  ProgramRun result{contents(outPath), contents(errPath),
                    WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

}  // namespace

bool limitsApply() {
  return !kSanitized && std::string(POLYROOTS_PROGRAM_LAUNCHER).empty();
}

ProgramRun runProgram(const std::string& input, const std::string& arguments,
                      const std::string& outputRedirection,
                      const std::string& commandPrefix) {
  const std::string inPath = stem() + ".in";
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // shell opens it.
  std::ofstream(inPath, std::ios::binary) << input;
  const ProgramRun run =
      runProgramOnFile(inPath, arguments, outputRedirection, commandPrefix);
  std::filesystem::remove(inPath);
  return run;
}

ProgramRun runProgramOnFile(const std::string& inPath,
                            const std::string& arguments,
                            const std::string& outputRedirection,
                            const std::string& commandPrefix) {
  return runCommand(POLYROOTS_PROGRAM, inPath, arguments, outputRedirection,
                    commandPrefix);
}

ProgramRun runProgramAt(const std::string& programPath,
                        const std::string& input,
                        const std::string& arguments) {
  const std::string inPath = stem() + ".in";
  std::ofstream(inPath, std::ios::binary) << input;
  const ProgramRun result =
      runCommand("'" + programPath + "'", inPath, arguments, "", "");
  std::filesystem::remove(inPath);
  return result;
}

}  // namespace polyroots::tests
