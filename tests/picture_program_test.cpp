// The built program's pictures: --plot beside the records it always wrote,
// --density over a whole batch, and files that cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_files.h"
#include "polyroots/picture.h"
#include "program_runner.h"

namespace {

using polyroots::kDensityOrigin;
using polyroots::tests::Png;
using polyroots::tests::ProgramRun;
using polyroots::tests::runProgram;
using polyroots::tests::TemporaryDirectory;

// A file that cannot be opened gives an empty string, so callers comparing two files should also
// check that one is not empty.
std::string contents(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// Keeps the path a single argument on a command line; the path itself must hold no single quote.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Runs the same polynomial, x^5 - 1, with and without --plot and compares the outputs as whole
// strings, so the picture may add nothing to the records in any of the three formats.
TEST(PlotProgram, DrawsBesideTheSameRecordsAsWithout) {
  for (const char* options : {"", "--format json", "--bounds --format csv"}) {
    SCOPED_TRACE(options);
    TemporaryDirectory directory;
    const std::string coefficients = " -- 1 0 0 0 0 -1";
    const ProgramRun plain = runProgram("", options + coefficients);
    const ProgramRun drawn =
        runProgram("", std::string(options) + " --plot " +
                           quoted(directory.file("roots.png")) + coefficients);
    EXPECT_EQ(drawn.output, plain.output);
    EXPECT_EQ(drawn.errors, "");
    EXPECT_EQ(drawn.status, 0);
    // The picture is the only entry, so no working file stays beside it.
    EXPECT_EQ(directory.names(), std::vector<std::string>{"roots.png"});
    EXPECT_TRUE(Png(directory.file("roots.png")).ok());
  }
}

TEST(PlotProgram, AFileThatCannotBeWrittenLeavesNothingBehind) {
  TemporaryDirectory directory;
  // A directory under the picture's own name makes writing fail even for a user with full rights.
  std::filesystem::create_directory(directory.file("roots.svg"));
  const ProgramRun run =
      runProgram("", "--format none --plot " +
                         quoted(directory.file("roots.svg")) + " 1 -3 2");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "Error! Cannot write picture: " + directory.file("roots.svg") +
                ": Is a directory.\n");
  EXPECT_EQ(run.status, 1);
  // Still just the directory made above: the failed attempt neither replaced it nor left a partial
  // file.
  EXPECT_EQ(directory.names(), std::vector<std::string>{"roots.svg"});
  // The records are written before the picture fails.
  const ProgramRun missing =
      runProgram("", "--plot /nonexistent/roots.png 1 -3 2");
  EXPECT_EQ(missing.output,
            "+2.000000000000000e+00 +0.000000000000000e+00I\n"
            "+1.000000000000000e+00 +0.000000000000000e+00I\n");
  EXPECT_EQ(missing.errors,
            "Error! Cannot write picture: /nonexistent/roots.png: No such "
            "file or directory.\n");
  EXPECT_EQ(missing.status, 1);
  // A polynomial that is not solved draws nothing.
  const ProgramRun unsolved =
      runProgram("", "--plot " + quoted(directory.file("roots.png")) + " 0 1");
  EXPECT_EQ(unsolved.status, 1);
  // roots.png is absent from the list.
  EXPECT_EQ(directory.names(), std::vector<std::string>{"roots.svg"});
}

// Regression: the guides were drawn whatever their size in pixels. The unit
// circle of a lone root at 1e-3 took 263 MB of SVG, and one at 1e-300 two
// minutes; two roots at +-1e308 overflowed the view's side, and their disks
// of 10^292 were stroked at a scale that never ended.
TEST(PlotProgram, PicturesOfTinyAndHugeRootsStaySmall) {
  for (const char* coefficients :
       {"1 -1e-3", "1 -1e-300", "1 0 1e-10", "1e-308 0 -1e308", "1 -1.5e308"}) {
    SCOPED_TRACE(coefficients);
    TemporaryDirectory directory;
    for (const char* name : {"roots.svg", "roots.pdf", "roots.png"}) {
      const std::string path = directory.file(name);
      const ProgramRun run = runProgram(
          "", "--format none --plot " + quoted(path) + " " + coefficients);
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(run.status, 0);
      EXPECT_LT(std::filesystem::file_size(path), 200'000u) << name;
    }
  }
}

// Regression: a read-only file was replaced, with the mode of a new file. A
// file that may not be written is left as it is, as cp leaves it; root may
// write it, so as root the program runs as nobody.
TEST(PlotProgram, LeavesAFileThatMayNotBeWrittenAsItIs) {
  const std::string user =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                       : "";
  if (std::system((user + "test -x " + quoted(POLYROOTS_PROGRAM)).c_str()) !=
      0) {
    GTEST_SKIP() << "the program is out of reach of the user nobody";
  }
  TemporaryDirectory directory;
  // Anyone may write in the directory: only the file's mode stands in the
  // way.
  std::filesystem::permissions(directory.file(""), std::filesystem::perms::all);
  const std::string path = directory.file("r.png");
  std::ofstream(path) << "old";
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const ProgramRun run = runProgram(
      "", "--format none --plot " + quoted(path) + " 1 -1", "", user);
  EXPECT_EQ(run.errors,
            "Error! Cannot write picture: " + path + ": Permission denied.\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(directory.names(), std::vector<std::string>{"r.png"});
}

// The 2,048 polynomials of order 10 with coefficients +1 and -1, one a line.
std::string littlewood10() {
  std::string lines;
  // The 11 bits of signs select the signs, bit k for the coefficient of x^k. Powers run from high
  // to low as the program expects them, so signs = 1 gives ten times 1 and then -1 for the
  // constant.
  for (int signs = 0; signs < 1 << 11; ++signs) {
    for (int k = 10; k >= 0; --k) {
      // The shift binds tighter than the &, and both tighter than the ?:, so this tests bit k
      // alone.
      lines += signs >> k & 1 ? "-1" : "1";
      lines += k > 0 ? ' ' : '\n';
    }
  }
  return lines;
}

// The files are compared byte by byte, so the split of the work among jobs must not show anywhere,
// not even in how the PNG is encoded.
TEST(DensityProgram, SameImageForAnyCountOfJobs) {
  TemporaryDirectory directory;
  const std::string batch = directory.file("littlewood10.txt");
  // The temporary stream closes at the end of this statement, so the whole batch is on disk before
  // the program starts.
  std::ofstream(batch) << "# every sign\n" << littlewood10();
  for (const char* jobs : {"1", "3", "8"}) {
    const ProgramRun run = runProgram(
        "", "--batch " + quoted(batch) + " --format none --jobs " + jobs +
                " --density " +
                quoted(directory.file(std::string("d") + jobs + ".png")));
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
  }
  const std::string one = contents(directory.file("d1.png"));
  // Without this, three missing files would read as equal empty strings and pass.
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(contents(directory.file("d3.png")), one);
  EXPECT_EQ(contents(directory.file("d8.png")), one);
  // The default: 1024 pixels wide.
  const Png png(directory.file("d1.png"));
  ASSERT_TRUE(png.ok());
  // The margin left of the plot comes on top of the 1024 pixels, so the image as a whole is wider.
  EXPECT_GT(png.width(), 1024 + kDensityOrigin.column);
}

// Real coefficients give complex roots in conjugate pairs, so the density above the real axis has
// to repeat below it. The window is centred on 0 and the height is odd, which puts the axis in the
// middle of row 150 and pairs row r with row 300 - r.
TEST(DensityProgram, LittlewoodImageIsAMirrorImageAboutTheRealAxis) {
  TemporaryDirectory directory;
  const std::string path = directory.file("d.png");
  // The records go on as usual beside the picture.
  const ProgramRun run = runProgram(littlewood10(),
                                    "--batch --format json --window=-2,2,-2,2 "
                                    "--size 301x301 --density " +
                                        quoted(path));
  EXPECT_EQ(run.status, 0);
  // One line of JSON for each of the 2,048 polynomials.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2048);
  const Png png(path);
  ASSERT_TRUE(png.ok());
  int shaded = 0;
  for (int row = 0; row < 301; ++row) {
    for (int column = 0; column < 301; ++column) {
      // Takes rows of the plot, not of the image: the origin skips the margins, whose contents
      // need not be symmetric.
      const auto at = [&](int r) {
        return png.at(kDensityOrigin.column + column, kDensityOrigin.row + r);
      };
      // ASSERT ends the test at the first mismatch, which would otherwise be reported for up to
      // 90,601 pixels.
      ASSERT_EQ(at(row), at(300 - row))
          << "column " << column << ", row " << row;
      shaded += !polyroots::tests::isWhite(at(row));
    }
  }
  // A blank plot is symmetric too, so a fair number of pixels must be shaded for the comparison to
  // mean something.
  EXPECT_GT(shaded, 1000);
}

// Regression: the height for square pixels overflowed for a lone root near
// the overflow threshold: 16,383 pixels instead of as many as for a lone root
// anywhere else.
TEST(DensityProgram, ALoneRootNearTheOverflowThresholdHasSquarePixels) {
  TemporaryDirectory directory;
  std::vector<int> heights;
  for (const char* root : {"1.5", "1.5e308"}) {
    const std::string path = directory.file(std::string(root) + ".png");
    const ProgramRun run =
        runProgram(std::string("1 -") + root + "\n",
                   "--batch --format none --density " + quoted(path));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    const Png png(path);
    ASSERT_TRUE(png.ok());
    heights.push_back(png.height());
  }
  EXPECT_EQ(heights[1], heights[0]);
}

// Regression: a batch that ended early replaced the picture by one of the
// polynomials it had counted so far, or of none.
TEST(DensityProgram, ARunThatEndsEarlyLeavesThePictureAsItWas) {
  TemporaryDirectory directory;
  const std::string picture = quoted(directory.file("d.png"));
  const std::string input = directory.file("in.txt");
  std::filesystem::create_directory(directory.file("lines"));
  struct Case {
    const char* name;
    std::string arguments;
    std::string outputRedirection;
    std::string errors;
  };
  const Case cases[] = {
      {"input is output", "--batch " + quoted(input), ">> " + quoted(input),
       "Error! Cannot read input: " + input + ": input file is output file.\n"},
      {"input is a directory", "--batch " + quoted(directory.file("lines")), "",
       "Error! Cannot read input: " + directory.file("lines") +
           ": Is a directory.\n"},
      {"output is full", "--batch " + quoted(input), "> /dev/full",
       "polyroots: write error: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(input) << "1 -3 2\n1 0 1\n";
    std::ofstream(directory.file("d.png")) << "the old picture";
    const ProgramRun run = runProgram("", c.arguments + " --density " + picture,
                                      c.outputRedirection);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(contents(directory.file("d.png")), "the old picture");
  }
  // A line that fails does not end the run: the picture shows the others.
  const ProgramRun failed =
      runProgram("1 -3 2\n1 x\n", "--batch --format none --density " + picture);
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(Png(directory.file("d.png")).ok());
}

// Regression: where Cairo had no memory for the density's image, its pixels
// were written through a null pointer. Under a limit on the address space the
// run draws its picture, or ends with one line and status 1 and leaves the
// old file: never with a signal.
TEST(DensityProgram, UnderALimitOnTheAddressSpaceDrawsOrFailsCleanly) {
  if (!polyroots::tests::limitsApply()) {
    GTEST_SKIP() << "under an emulator or a sanitizer";
  }
  TemporaryDirectory directory;
  const std::string path = directory.file("d.png");
  for (const long megabytes : {16, 64, 160, 200, 230, 260, 512}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MiB");
    std::ofstream(path) << "the old picture";
    const ProgramRun run = runProgram(
        "1 -3 2\n1 0 1\n",
        "--batch --format none --size 4000x4000 --window=-2,2,-2,2 --density " +
            quoted(path),
        "", "prlimit --as=" + std::to_string(megabytes << 20) + " -- ");
    if (run.status == 0) {
      EXPECT_EQ(run.errors, "");
      EXPECT_TRUE(Png(path).ok());
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
          << run.errors;
      EXPECT_EQ(contents(path), "the old picture");
    }
  }
}

// Regression: a signal during the write left the temporary file beside the
// picture. The program now removes it and ends by the same signal.
TEST(DensityProgram, ASignalDuringTheWriteLeavesNoTemporaryFile) {
  for (const auto& [name, number] :
       {std::pair("TERM", SIGTERM), std::pair("HUP", SIGHUP)}) {
    SCOPED_TRACE(name);
    TemporaryDirectory directory;
    // Killed once the temporary file is there, a second before the picture
    // would be written.
    const std::string script =
        "cd " + quoted(directory.file("")) +
        " || exit 1; printf '1 -3 2\\n' | " + quoted(POLYROOTS_PROGRAM) +
        " --batch --format none --size 4096x4096 --window=-2,2,-2,2"
        " --density d.png & pid=$!; i=0; while [ -z \"$(ls -A)\" ] && "
        "[ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done; kill -" +
        name + " $pid; wait $pid; echo $? > status";
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(directory.names(), std::vector<std::string>{"status"});
    EXPECT_EQ(contents(directory.file("status")),
              std::to_string(128 + number) + "\n");
  }
}

// Picture files as cp users expect: a name as long as a file name may be, a
// symbolic link written through to its target, and the permissions of the
// file replaced kept.
TEST(PlotProgram, WritesLongNamesThroughLinksKeepingPermissions) {
  TemporaryDirectory directory;
  const std::string longest = std::string(251, 'r') + ".png";
  const std::string plot = "--format none 1 -1 --plot ";
  EXPECT_EQ(runProgram("", plot + quoted(directory.file(longest))).status, 0);
  EXPECT_TRUE(Png(directory.file(longest)).ok());

  std::ofstream(directory.file("target.png")) << "old";
  std::filesystem::create_symlink("target.png", directory.file("link.png"));
  std::filesystem::permissions(directory.file("target.png"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read);
  const ProgramRun run =
      runProgram("", plot + quoted(directory.file("link.png")));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(directory.file("link.png")));
  EXPECT_TRUE(Png(directory.file("target.png")).ok());
  EXPECT_EQ(std::filesystem::status(directory.file("target.png")).permissions(),
            std::filesystem::perms::owner_read |
                std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(directory.names(),
            (std::vector<std::string>{"link.png", longest, "target.png"}));
}

// The subdirectory "no" does not exist, so the picture cannot be created. The roots still come out
// in full, and the failure shows only in the error text and the exit status.
TEST(DensityProgram, AFileThatCannotBeWrittenFailsAfterTheRecords) {
  TemporaryDirectory directory;
  const ProgramRun run = runProgram(
      "1 -3 2\n", "--batch --density " + quoted(directory.file("no/d.png")));
  EXPECT_EQ(run.output,
            "+2.000000000000000e+00 +0.000000000000000e+00I\n"
            "+1.000000000000000e+00 +0.000000000000000e+00I\n");
  EXPECT_EQ(run.errors,
            "Error! Cannot write picture: " + directory.file("no/d.png") +
                ": No such file or directory.\n");
  EXPECT_EQ(run.status, 1);
  // The missing subdirectory was not created along the way either.
  EXPECT_TRUE(directory.names().empty());
}

}  // namespace
