// A batch line split into its words.
#include "app/polynomial_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace polyroots {
namespace {

using Words = std::vector<std::string_view>;

TEST(SplitBatchLine, SeparatesBySpacesTabsAndCommas) {
  const struct {
    std::string_view line;
    Words words;
  } cases[] = {
      {"1 -6 11 -6", {"1", "-6", "11", "-6"}},
      {"  1\t2  ", {"1", "2"}},
      {"1,2, 3 ,4", {"1", "2", "3", "4"}},
      {"1 2\r", {"1", "2"}},
      // An empty field stays, so that it is reported rather than skipped.
      {"1,,2", {"1", "", "2"}},
      {",1", {"", "1"}},
      {"1,", {"1", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitBatchLine(c.line), c.words) << c.line;
  }
}

}  // namespace
}  // namespace polyroots
