// The program copied into a prefix of its own, where a test places one of
// its modules beside it or where an install puts it, or none; and the shared
// libraries a program's dynamic section asks for.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace polyroots::tests {

// What readelf lists as the program's NEEDED libraries, one line each.
std::string neededLibraries(const std::string& program);

class CopiedProgramTest : public testing::Test {
 protected:
  // The module as built, and where an install puts it relative to bin/.
  CopiedProgramTest(std::filesystem::path builtModule,
                    std::filesystem::path installedModule);

  void SetUp() override;
  void TearDown() override;

  std::string program() const;
  std::filesystem::path installedModule() const;
  std::filesystem::path moduleBeside() const;
  // A copy of from at to, its directories made, replacing what is there.
  void place(const std::filesystem::path& from,
             const std::filesystem::path& to) const;

  const std::filesystem::path builtModule_;
  const std::filesystem::path installedModule_;
  std::filesystem::path prefix_;
};

}  // namespace polyroots::tests
