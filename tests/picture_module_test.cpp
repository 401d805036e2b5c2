// The pictures reach the program as a module loaded only when it draws: the
// program itself needs none of Cairo's libraries, a copy of it finds the
// module where an install puts it, and a picture that cannot be drawn for
// want of a usable module fails in one line after the records, as any
// picture that cannot be written does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "copied_program.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;
using polyroots::tests::neededLibraries;
using polyroots::tests::ProgramRun;
using polyroots::tests::runProgramAt;

std::string contents(const fs::path& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

TEST(PictureModule, ProgramStartsWithoutCairo) {
  const std::string needed = neededLibraries(POLYROOTS_PROGRAM);
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  for (const char* library :
       {"cairo", "pixman", "png", "X11", "xcb", "fontconfig", "freetype"}) {
    EXPECT_EQ(needed.find(library), std::string::npos) << needed;
  }
}

// The program copied into a prefix of its own, with the picture module.
class CopiedProgramPictures : public polyroots::tests::CopiedProgramTest {
 protected:
  CopiedProgramPictures()
      : CopiedProgramTest(POLYROOTS_TEST_PICTURE_MODULE,
                          POLYROOTS_TEST_PICTURE_MODULE_INSTALLED) {}
  std::string picture() const { return (prefix_ / "roots.svg").string(); }
};

// The installed module draws what the built program draws, bit for bit.
TEST_F(CopiedProgramPictures, DrawsThroughTheModuleWhereAnInstallPutsIt) {
  place(POLYROOTS_TEST_PICTURE_MODULE, installedModule());
  const std::string arguments = "--format none 1 0 -2 --plot ";
  const ProgramRun run = runProgramAt(program(), "", arguments + picture());
#ifdef POLYROOTS_TEST_HAS_CAIRO
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 0);
  const std::string built = (prefix_ / "built.svg").string();
  ASSERT_EQ(polyroots::tests::runProgram("", arguments + built).status, 0);
  EXPECT_EQ(contents(picture()), contents(built));
#else
  EXPECT_EQ(run.errors, "Error! Cannot write picture: " + picture() +
                            ": this polyroots was built without Cairo, which "
                            "draws pictures.\n");
  EXPECT_EQ(run.status, 1);
#endif
}

TEST_F(CopiedProgramPictures, WithoutTheModuleAPictureFailsAfterTheRecords) {
  const std::string records =
      "+2.000000000000000e+00 +0.000000000000000e+00I\n"
      "+1.000000000000000e+00 +0.000000000000000e+00I\n";
  const std::string density = (prefix_ / "density.png").string();
  struct Case {
    const char* name;
    std::string input;
    std::string arguments;
    std::string path;
  };
  const Case cases[] = {
      {"Plot", "", "--plot " + picture() + " 1 -3 2", picture()},
      {"Density", "1 -3 2\n", "--batch --density " + density, density},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = runProgramAt(program(), c.input, c.arguments);
    EXPECT_EQ(run.output, records);
    EXPECT_EQ(run.errors, "Error! Cannot write picture: " + c.path +
                              ": cannot load the picture module: " +
                              installedModule().string() + ": no such file.\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(c.path));
  }
  // Without a picture the module is never looked for.
  const ProgramRun run = runProgramAt(program(), "", "1 -3 2");
  EXPECT_EQ(run.output, records);
  EXPECT_EQ(run.status, 0);
}

// A module that cannot be loaded, or one of another build, is refused in one
// line, even where a good one is installed.
TEST_F(CopiedProgramPictures, RefusesAModuleItCannotUse) {
  place(POLYROOTS_TEST_PICTURE_MODULE, installedModule());
  const fs::path text = prefix_ / "text.so";
  std::ofstream(text) << std::string(100, 'x');
  struct Case {
    const char* name;
    fs::path module;
    std::string error;  // after the path
  };
  const Case cases[] = {
      {"NoSharedObject", text, ": invalid ELF header"},
      {"OfAnotherVersion", POLYROOTS_TEST_STALE_PICTURE_MODULE,
       " is of polyroots 0.9.0, not " POLYROOTS_VERSION},
      {"WithOtherRecords", POLYROOTS_TEST_OTHER_RECORDS_PICTURE_MODULE,
       " is of another build of polyroots " POLYROOTS_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(c.module, moduleBeside());
    const ProgramRun run =
        runProgramAt(program(), "", "--plot " + picture() + " 1 -1");
    EXPECT_EQ(run.output, "+1.000000000000000e+00 +0.000000000000000e+00I\n");
    EXPECT_EQ(run.errors, "Error! Cannot write picture: " + picture() +
                              ": cannot load the picture module: " +
                              moduleBeside().string() + c.error + ".\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(picture()));
  }
}

}  // namespace
