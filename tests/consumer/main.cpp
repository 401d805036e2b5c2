// A program of a project that uses polyroots: solves x^3 - 6x^2 + 11x - 6
// and checks that it gets the roots 3, 2 and 1, in that order, exactly.
#include <polyroots/polyroots.h>
#include <polyroots/version.h>

#include <complex>
#include <cstdio>
#include <cstring>

int main() {
  const double coefficients[] = {1, -6, 11, -6};
  const polyroots::Solution solution = polyroots::solve(coefficients);
  const std::complex<double> expected[] = {3, 2, 1};
  bool matches = solution.status == polyroots::Status::solved &&
                 solution.found == 3 && solution.roots.size() == 3;
  for (std::size_t j = 0; matches && j < 3; ++j) {
    matches = solution.roots[j] == expected[j];
  }
  if (!matches) {
    std::fprintf(stderr, "polyroots %s: x^3 - 6x^2 + 11x - 6 gave %d roots:",
                 polyroots::version(), solution.found);
    for (const std::complex<double>& root : solution.roots) {
      std::fprintf(stderr, " %a%+aI", root.real(), root.imag());
    }
    std::fprintf(stderr, " %s\n", solution.message.c_str());
    return 1;
  }
  // The header and the library come from the same build.
  if (std::strcmp(polyroots::version(), polyroots::kVersion) != 0) {
    std::fprintf(stderr, "library %s, headers %s\n", polyroots::version(),
                 polyroots::kVersion);
    return 1;
  }
  std::printf("polyroots %s: roots 3, 2, 1\n", polyroots::version());
  return 0;
}
