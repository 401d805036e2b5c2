// Runs the built program as a person or a script would, through the shell,
// and keeps everything it printed and its exit status.
#pragma once

#include <ostream>
#include <string>

namespace polyroots::tests {

struct ProgramRun {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status;          // exit status, or -1 when it did not exit normally
};

// One run of a table of them: its name, the arguments and standard input,
// and the whole output, errors and exit status expected.
struct ProgramCase {
  const char* name;
  const char* arguments;
  const char* input;
  const char* output;
  const char* errors;
  int status;
};

inline void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

// The program with arguments (shell words, appended as they are) and the
// given standard input. Standard output goes to a file that is read back,
// unless outputRedirection replaces it, as "> /dev/full" or ">&-" do. A
// command prefix starts the program, as "prlimit --as=16777216 -- " does.
ProgramRun runProgram(const std::string& input,
                      const std::string& arguments = "",
                      const std::string& outputRedirection = "",
                      const std::string& commandPrefix = "");

// The program at programPath, a copy of the built one, in its place.
ProgramRun runProgramAt(const std::string& programPath,
                        const std::string& input, const std::string& arguments);

// Whether limits on the address space and on threads say anything about the
// program: not under an emulator or a sanitizer, which need much of both
// themselves.
bool limitsApply();

// The program with standard input opened from the file at inputPath.
ProgramRun runProgramOnFile(const std::string& inputPath,
                            const std::string& arguments = "",
                            const std::string& outputRedirection = "",
                            const std::string& commandPrefix = "");

}  // namespace polyroots::tests
