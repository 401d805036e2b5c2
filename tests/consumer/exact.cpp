// A program of a project that solves exactly with polyroots: x - 1/10 to 30
// digits, whose root must print as exactly one tenth.
#include <polyroots/exact.h>

#include <cstdio>
#include <string>

int main() {
  const std::string words[] = {"1", "-1/10"};
  polyroots::ExactOptions options;
  options.digits = 30;
  const polyroots::ExactSolution solution =
      polyroots::solveExact(words, options);
  if (solution.status != polyroots::Status::solved) {
    std::fprintf(stderr, "%s\n", solution.message.c_str());
    return 1;
  }
  const std::string expected = "1.0000000000000000000000000000000e-01";
  if (solution.realParts.size() != 1 || solution.realParts[0] != expected) {
    std::fprintf(
        stderr, "x - 1/10 gave %s, not %s\n",
        solution.realParts.empty() ? "no root" : solution.realParts[0].c_str(),
        expected.c_str());
    return 1;
  }
  std::printf("x - 1/10 to 30 digits: %s\n", solution.realParts[0].c_str());
  return 0;
}
