// The copied program's prefix, made afresh for each test and removed after.
#include "copied_program.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace polyroots::tests {

namespace fs = std::filesystem;

// The result is empty both when no line carries the NEEDED tag and when the pipe cannot be opened,
// so an empty string alone does not prove that there are no dependencies.
std::string neededLibraries(const std::string& program) {
  std::string needed;
  FILE* pipe = ::popen(("readelf -d -W '" + program + "'").c_str(), "r");
  if (pipe == nullptr) return needed;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text = line;
    if (text.find("(NEEDED)") != std::string::npos) needed += text;
  }
  ::pclose(pipe);
  return needed;
}

CopiedProgramTest::CopiedProgramTest(fs::path builtModule,
                                     fs::path installedModule)
    : builtModule_(std::move(builtModule)),
      installedModule_(std::move(installedModule)) {}

void CopiedProgramTest::SetUp() {
  // One prefix per process and module, as the tests of a binary may run
  // side by side.
  prefix_ =
      fs::temp_directory_path() / ("polyroots_" + builtModule_.stem().string() +
                                   "_" + std::to_string(::getpid()));
  // A killed run may have left a prefix under a process id that is now reused; copy_file without
  // overwrite_existing would throw on the program found there.
  fs::remove_all(prefix_);
  fs::create_directories(prefix_ / "bin");
  fs::copy_file(POLYROOTS_PROGRAM, program());
}

void CopiedProgramTest::TearDown() { fs::remove_all(prefix_); }

std::string CopiedProgramTest::program() const {
  return (prefix_ / "bin/polyroots").string();
}

// With an installed path of ../lib/m.so this gives prefix_/lib/m.so: the bin/.. pair is removed in
// the text alone, so the file need not exist yet.
fs::path CopiedProgramTest::installedModule() const {
  return (prefix_ / "bin" / installedModule_).lexically_normal();
}

fs::path CopiedProgramTest::moduleBeside() const {
  return prefix_ / "bin" / builtModule_.filename();
}

// copy_file makes no directories itself, so the parent has to exist first.
void CopiedProgramTest::place(const fs::path& from, const fs::path& to) const {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace polyroots::tests
