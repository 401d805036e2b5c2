// The exact component reaches the program as a module loaded only for the
// options that need it: the program itself needs none of FLINT, Arb, MPFR
// or GMP, and a copy of it finds the module where an install puts it, or
// says in one line why it cannot load it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "copied_program.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using polyroots::tests::neededLibraries;
using polyroots::tests::ProgramRun;
using polyroots::tests::runProgramAt;

TEST(ExactModule, ProgramStartsWithoutTheExactLibraries) {
  const std::string needed = neededLibraries(POLYROOTS_PROGRAM);
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  for (const char* library : {"flint", "arb", "mpfr", "gmp"}) {
    EXPECT_EQ(needed.find(library), std::string::npos) << needed;
  }
}

#ifdef POLYROOTS_TEST_HAS_EXACT
// The program copied into a prefix of its own, with the exact module.
class CopiedProgram : public polyroots::tests::CopiedProgramTest {
 protected:
  CopiedProgram()
      : CopiedProgramTest(POLYROOTS_TEST_EXACT_MODULE,
                          POLYROOTS_TEST_EXACT_MODULE_INSTALLED) {}
};

TEST_F(CopiedProgram, FindsTheModuleWhereAnInstallPutsIt) {
  place(POLYROOTS_TEST_EXACT_MODULE, installedModule());
  const ProgramRun run =
      runProgramAt(program(), "", "--multiplicity --exact 1 -1 1/4");
  EXPECT_EQ(run.output, "+5.000000000000000e-01 +0.000000000000000e+00I x2\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 0);
}

TEST_F(CopiedProgram, WithoutTheModuleNamesWhereItWasLookedFor) {
  for (const char* arguments :
       {"--exact 1 -1", "--multiplicity 1 -1", "--digits 5 --batch",
        "--count left 1 -1", "--classify --batch", "--real 1 -1"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = runProgramAt(program(), "1 -1\n", arguments);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "polyroots: cannot load the exact component: " +
                              installedModule().string() + ": no such file\n");
    EXPECT_EQ(run.status, 1);
  }
  // Without those options the module is never looked for.
  const ProgramRun run = runProgramAt(program(), "", "1 -1");
  EXPECT_EQ(run.output, "+1.000000000000000e+00 +0.000000000000000e+00I\n");
  EXPECT_EQ(run.status, 0);
}

// A module that cannot be loaded, or one of another polyroots, is refused
// in one line, even where a good one is installed.
TEST_F(CopiedProgram, RefusesAModuleItCannotUse) {
  place(POLYROOTS_TEST_EXACT_MODULE, installedModule());
  const fs::path text = prefix_ / "text.so";
  std::ofstream(text) << std::string(100, 'x');
  struct Case {
    const char* name;
    fs::path module;
    std::string error;  // after the path
  };
  const Case cases[] = {
      {"NoSharedObject", text, ": invalid ELF header"},
      {"OfAnotherVersion", POLYROOTS_TEST_STALE_EXACT_MODULE,
       " is of polyroots 0.9.0, not " POLYROOTS_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(moduleBeside());
    fs::copy_file(c.module, moduleBeside());
    const ProgramRun run = runProgramAt(program(), "", "--exact 1 -1");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "polyroots: cannot load the exact component: " +
                              moduleBeside().string() + c.error + "\n");
    EXPECT_EQ(run.status, 1);
  }
}
#endif

}  // namespace
